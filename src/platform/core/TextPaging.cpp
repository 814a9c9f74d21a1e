#include "platform/core/TextPaging.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zovek {

bool requestFont(Printer &printer, const PrintFont &font)
{
    if (font.boldFirst)
        return printer.setFontBold(true) && printer.setFontName(font.name) && printer.setFontSize(font.points);
    return printer.setFontName(font.name) && printer.setFontBold(true) && printer.setFontSize(font.points);
}

namespace {

// The text's lines: cut at LF, the CR before it dropped, a last line without a line end kept.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::size_t end = lf;
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte at which the character that holds byte n ends (n itself on a character's start).
std::size_t characterEnd(std::string_view text, std::size_t n)
{
    while (n < text.size() && isContinuationByte(text[n]))
        ++n;
    return std::min(n, text.size());
}

// The byte at which the character that holds byte n starts.
std::size_t characterStart(std::string_view text, std::size_t n)
{
    while (n > 0 && n < text.size() && isContinuationByte(text[n]))
        --n;
    return n;
}

// A count that reaches `limit` when it starts at `from`: the limit is a whole number above it.
bool reached(double limit, std::int64_t from)
{
    return limit > double(from) && limit == std::floor(limit) && limit < 9e18;
}

class Pager
{
public:
    Pager(Printer &printer, const TextPageLayout &layout, const TextLines &lines)
        : m_printer(printer), m_layout(layout), m_lines(lines), m_title(layout.openingFont), m_body(layout.bodyFont)
    {
    }

    void open()
    {
        if (m_layout.smallestPoints > 0) {
            if (m_layout.title)
                m_title.points = fitted(m_title, [&](const LineTaker &take) { take(*m_layout.title); });
            // The highest page number the printout could reach stands in for every header.
            const std::string header = m_layout.headerLead + std::to_string(lineCount() + 2) + m_layout.headerTail;
            const auto body = [&](const LineTaker &take) {
                m_lines(take);
                take(header);
            };
            m_body.points = fitted(m_body, body);
            // Without a title the first page's lines stand in the opening font.
            if (!m_layout.title)
                m_title.points = fitted(m_title, body);
        }
        if (m_layout.openingFontFirst)
            m_tab = requestFont(m_printer, m_title);
        blanks(m_layout.openingBlankLines);
        if (!m_layout.openingFontFirst)
            m_tab = requestFont(m_printer, m_title);
        if (m_layout.title) {
            print(*m_layout.title);
            if (m_tab)
                requestFont(m_printer, m_body);
            blanks(1);
        }
        m_count = m_layout.firstPageCount;
        m_limit = m_layout.firstPageLimit;
        planPage(m_layout.openingBlankLines + (m_layout.title ? 2 : 0));
    }

    void line(std::string_view text)
    {
        print(text, [this] { counted(); });
    }

    std::int64_t close()
    {
        m_printer.endDoc();
        return m_page;
    }

private:
    int column() const { return m_tab ? std::max(0, m_layout.tabColumn - 1) : 0; }

    std::int64_t lineCount()
    {
        if (!m_lineCount) {
            std::int64_t count = 0;
            m_lines([&](std::string_view) { ++count; });
            m_lineCount = count;
        }
        return *m_lineCount;
    }

    // Tells the printer how many lines the page just begun holds, `block` lines before the text
    // and then as many as its limit asks for, so that lines are cut at the width of the size the
    // page is drawn in, and every page of the text is drawn in the same size. A page without a
    // limit holds the whole text.
    void planPage(std::int64_t block)
    {
        m_printer.pageLines(block + (reached(m_limit, m_count) ? std::int64_t(m_limit) - m_count : lineCount()));
    }

    // The largest size, down to the smallest one, at which every line fits across the page.
    template <class Lines> double fitted(const PrintFont &font, const Lines &lines)
    {
        const auto reach = [&](std::string_view line, double points) {
            return m_printer.reach(std::string(line), std::max(0, m_layout.tabColumn - 1),
                                   PrintFace{font.name, points, true});
        };
        std::vector<std::string> wide;
        double widest = 0;
        lines([&](std::string_view line) {
            const double r = reach(line, font.points);
            if (r > 1)
                wide.emplace_back(line);
            widest = std::max(widest, r);
        });
        if (wide.empty())
            return font.points;
        const double smallest = m_layout.smallestPoints;
        // Widths grow with the size: start from the size the widest line asks for.
        double points = std::max(smallest, std::min(font.points - 0.5, std::floor(font.points / widest * 2) / 2));
        const auto fits = [&](double p) {
            return std::all_of(wide.begin(), wide.end(), [&](const std::string &line) { return reach(line, p) <= 1; });
        };
        while (points > smallest && !fits(points))
            points = std::max(smallest, points - 0.5);
        return points;
    }

    // Prints the text, continued on further printed lines where it runs past the printable
    // width; `each` runs after every printed line.
    template <class Each> void print(std::string_view text, Each each)
    {
        const int col = column();
        for (;;) {
            const std::size_t cut = fittingPart(text, col);
            m_printer.printLine(std::string(text.substr(0, cut)), col);
            each();
            if (cut >= text.size())
                return;
            text.remove_prefix(cut);
        }
    }
    void print(std::string_view text)
    {
        print(text, [] {});
    }

    // How many bytes of the text go on one printed line: all of it when it fits; else as many
    // whole characters as fit, cut after the last blank among them when there is one past
    // something to show; at least one character.
    std::size_t fittingPart(std::string_view text, int col)
    {
        const auto fits = [&](std::size_t n) { return m_printer.reach(std::string(text.substr(0, n)), col, {}) <= 1; };
        if (text.empty())
            return 0;
        // Measured near where the last cut fell, in steps that double outwards from there, so that
        // a line costs what its characters cost however long it is; a line no longer than that
        // is measured once.
        std::size_t fit = 0, over = characterEnd(text, m_lastFit > 0 ? m_lastFit : 256);
        if (fits(over)) {
            for (std::size_t step = 1;; step *= 2) {
                if (over == text.size())
                    return over;
                fit = over;
                over = characterEnd(text, fit + step);
                if (!fits(over))
                    break;
            }
        } else {
            for (std::size_t step = 1; over > step; step *= 2) {
                const std::size_t less = characterStart(text, over - step);
                if (fits(less)) {
                    fit = less;
                    break;
                }
                over = less;
            }
        }
        std::vector<std::size_t> ends;  // where each character between the two ends
        for (std::size_t i = fit + 1; i < over; ++i)
            if (!isContinuationByte(text[i]))
                ends.push_back(i);
        // The first character that does not fit; the one before it is the last that does.
        const auto firstOver =
            std::partition_point(ends.begin(), ends.end(), [&](std::size_t end) { return fits(end); });
        if (firstOver != ends.begin())
            fit = *(firstOver - 1);
        if (fit == 0)
            return characterEnd(text, 1);
        m_lastFit = fit;
        const std::size_t blank = text.substr(0, fit).find_last_of(' ');
        if (blank != std::string_view::npos && text.substr(0, blank).find_first_not_of(' ') != std::string_view::npos)
            return blank + 1;
        return fit;
    }

    void counted()
    {
        ++m_count;
        if (double(m_count) != m_limit)
            return;
        m_printer.endDoc();
        ++m_page;
        m_limit = m_layout.laterPageLimit;
        if (m_tab)
            requestFont(m_printer, m_body);
        m_count = 0;
        planPage(m_layout.headerBlanksBefore + 1 + m_layout.headerBlanksAfter);
        blanks(m_layout.headerBlanksBefore);
        print(m_layout.headerLead + std::to_string(m_page) + m_layout.headerTail);
        blanks(m_layout.headerBlanksAfter);
    }

    void blanks(int n)
    {
        for (int i = 0; i < n; ++i)
            m_printer.printLine(std::string());
    }

    Printer &m_printer;
    const TextPageLayout &m_layout;
    const TextLines &m_lines;
    PrintFont m_title, m_body;
    bool m_tab = false;
    std::int64_t m_count = 0;
    std::int64_t m_page = 1;
    double m_limit = 0;
    std::optional<std::int64_t> m_lineCount;
    std::size_t m_lastFit = 0;  // the bytes that fitted of the line cut last
};

} // namespace

std::int64_t printPagedText(Printer &printer, const TextPageLayout &layout, const TextLines &lines)
{
    Pager pager(printer, layout, lines);
    pager.open();
    lines([&](std::string_view line) { pager.line(line); });
    return pager.close();
}

std::int64_t printPagedText(Printer &printer, const TextPageLayout &layout, std::string_view text)
{
    const std::vector<std::string_view> split = splitLines(text);
    return printPagedText(printer, layout, [&](const LineTaker &take) {
        for (std::string_view line : split)
            take(line);
    });
}

} // namespace zovek
