#include "HelpPrinting.h"

#include "platform/Printer.h"

#include <cstdint>
#include <string_view>

namespace zovek {

std::string helpSectionNumber(long long code)
{
    if (code < 49)
        return "2." + std::to_string(code);
    return "1." + std::to_string(code - 96);
}

namespace {

struct PagingRule
{
    int firstLimit;  // line counter value that fills the first page (the counter starts at 2)
    int laterLimit;  // and every later page (the counter starts at 0)
    const char *bodyFont;
};

constexpr int kTitleColumn = 13; // print column 14, counted from 1

PrintOutcome printPaged(Printer &printer, const PagingRule &rule, const std::string &title, const std::string &text,
                        const std::string &headerLead)
{
    try {
        // A title font the printer refuses leaves the whole printout in its current font at
        // the left margin, with no further font settings.
        bool fontSet = false;
        try {
            printer.setFontName("MS Sans Serif");
            printer.setFontBold(true);
            printer.setFontSize(12);
            fontSet = true;
        } catch (const PrinterError &) {
        }
        const int column = fontSet ? kTitleColumn : 0;
        auto setBody = [&] {
            if (!fontSet)
                return;
            printer.setFontName(rule.bodyFont);
            printer.setFontBold(true);
            printer.setFontSize(10);
        };

        for (int i = 0; i < 4; ++i)
            printer.printLine("", 0);
        printer.printLine(title, column);
        setBody();
        printer.printLine("", 0);

        int limit = rule.firstLimit;
        int counter = 2;
        std::int64_t page = 1;
        std::string_view rest = text;
        while (!rest.empty()) {
            const size_t lf = rest.find('\n');
            std::string_view line = rest.substr(0, lf);
            rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
            // Only a carriage return is dropped, and a last line without a line end prints too.
            if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            printer.printLine(std::string(line), column);
            if (++counter == limit) {
                printer.endDoc();
                limit = rule.laterLimit;
                setBody();
                ++page;
                counter = 0;
                printer.printLine("", 0);
                printer.printLine("", 0);
                printer.printLine(headerLead + "  (page " + std::to_string(page) + ")", column);
                printer.printLine("", 0);
            }
        }
        printer.endDoc();
        return {};
    } catch (const PrinterError &e) {
        // Hand back what was begun, so the printer is free for the next job.
        try {
            printer.endDoc();
        } catch (const PrinterError &) {
        }
        return {e.what()};
    }
}

} // namespace

PrintOutcome PrintHelpText(Printer &printer, const std::string &title, const std::string &text,
                           const std::string &section)
{
    return printPaged(printer, {55, 57, "Courier New"}, title, text, section);
}

PrintOutcome PrintInputHelp(Printer &printer, const std::string &title, const std::string &text,
                            const std::string &caption)
{
    return printPaged(printer, {60, 63, "Courier"}, title, text, caption);
}

} // namespace zovek
