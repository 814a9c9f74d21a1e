#include "HelpPrinting.h"

#include "platform/core/Printer.h"
#include "platform/core/TextPaging.h"

namespace zovek {

std::string helpSectionNumber(long long code)
{
    if (code < 49)
        return "2." + std::to_string(code);
    return "1." + std::to_string(code - 96);
}

namespace {

// Four blank lines and the title in the title font at print column 14, a blank line, then the
// text in the body font; a full page ends as a printer document of its own and the next opens
// with two blank lines, its header and one blank line.
PrintOutcome printPaged(Printer &printer, const std::string &title, const std::string &text, const std::string &lead,
                        double firstLimit, double laterLimit, const char *bodyFont)
{
    TextPageLayout layout;
    layout.openingFont = {"MS Sans Serif", 12, false};
    layout.openingFontFirst = true;
    layout.openingBlankLines = 4;
    layout.title = title;
    layout.firstPageCount = 2;
    layout.firstPageLimit = firstLimit;
    layout.laterPageLimit = laterLimit;
    layout.headerBlanksBefore = 2;
    layout.headerBlanksAfter = 1;
    layout.headerLead = lead + "  (page ";
    layout.headerTail = ")";
    layout.bodyFont = {bodyFont, 10, false};
    layout.tabColumn = 14;
    // The faces that stand in for the designed ones run wider: title and text are set smaller,
    // as on the screen, rather than run off the paper.
    layout.smallestPoints = 6;
    // A printer that breaks down gets the printout once more from its opening block; the pages
    // it already took stay in the job. A second breakdown ends the printout with its reason.
    for (int attempt = 1;; ++attempt) {
        try {
            printPagedText(printer, layout, text);
            return {};
        } catch (const PrinterError &e) {
            if (attempt < 2)
                continue;
            // Hand back what was begun, so the printer is free for the next job.
            try {
                printer.endDoc();
            } catch (const PrinterError &) {
            }
            return {e.what()};
        }
    }
}

} // namespace

PrintOutcome PrintHelpText(Printer &printer, const std::string &title, const std::string &text,
                           const std::string &section)
{
    return printPaged(printer, title, text, section, 55, 57, "Courier New");
}

PrintOutcome PrintInputHelp(Printer &printer, const std::string &title, const std::string &text,
                            const std::string &caption)
{
    return printPaged(printer, title, text, caption, 60, 63, "Courier");
}

} // namespace zovek
