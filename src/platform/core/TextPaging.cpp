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
    Pager(Printer &printer, const TextPageLayout &layout, const TextLines &lines, const PrintProgress &progress)
        : m_printer(printer), m_layout(layout), m_lines(lines), m_progress(progress), m_title(layout.openingFont),
          m_body(layout.bodyFont)
    {
    }

    std::int64_t run()
    {
        open();
        // Every page is planned, the last one too when it holds only its header.
        do
            planPage();
        while (printPage());
        m_printer.endDoc();
        return m_page;
    }

private:
    // A text line that goes on onto a further printed line: its bytes before the break.
    struct Cut
    {
        std::int64_t line;
        std::size_t bytes;
    };

    // Every so many lines the progress is told, so that a page of thousands does not hold it up.
    static constexpr std::int64_t kProgressLines = 512;

    void open()
    {
        if (m_layout.smallestPoints > 0) {
            if (m_layout.title)
                m_title.points = fitted(m_title, [&](const auto &take) { take(*m_layout.title); });
            // The highest page number the printout could reach stands in for every header.
            const std::string header =
                m_layout.headerLead + std::to_string(m_lines.count + 2) + m_layout.headerTail;
            const auto body = [&](const auto &take) {
                m_lines.from(0, [&](std::string_view line) {
                    take(line);
                    return true;
                });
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
    }

    int column() const { return m_tab ? std::max(0, m_layout.tabColumn - 1) : 0; }

    // Before a page's text lines: the printer is told how many lines the page holds (what it
    // printed so far, then as many text lines as its limit asks for, or the rest of the text
    // where there is no limit), and the text lines are cut to the width of the size it answers.
    // Where some go on onto further printed lines, the page holds more lines, is drawn smaller,
    // and at that size its lines need fewer parts: the fewest lines the page can be told of, so
    // that its lines cut at the size it then answers still fit, are sought in a few steps.
    void planPage()
    {
        const std::int64_t rest = m_lines.count - m_next;
        const std::int64_t asked = reached(m_limit, m_count) ? std::int64_t(m_limit) - m_count : rest;
        m_pageEnd = m_next + std::min(asked, rest);
        m_cutsTaken = 0;
        const auto announce = [&](std::int64_t rows) { return m_printer.pageLines(m_pageRows + rows); };
        const double full = announce(asked);
        cutPage(m_cuts);
        if (m_cuts.empty())
            return;
        std::int64_t fits = asked + std::int64_t(m_cuts.size());
        const double size = announce(fits);
        // A printer that draws a page no smaller for more lines (one that does not shrink pages,
        // or one already at its least size) draws it at that size: its lines are cut for it.
        if (announce(2 * fits + 1) == size) {
            announce(fits);
            if (size < full)
                cutPage(m_cuts);
            return;
        }
        std::vector<Cut> probe;
        std::int64_t tooFew = asked;
        for (int step = 0; step < 5 && fits - tooFew > std::max<std::int64_t>(1, fits / 64); ++step) {
            const std::int64_t mid = tooFew + (fits - tooFew) / 2;
            announce(mid);
            cutPage(probe);
            if (asked + std::int64_t(probe.size()) <= mid) {
                fits = mid;
                std::swap(m_cuts, probe);
            } else {
                tooFew = mid;
            }
        }
        announce(fits);
    }

    // Cuts the page's text lines at the size the printer last answered for it.
    void cutPage(std::vector<Cut> &cuts)
    {
        cuts.clear();
        std::int64_t at = m_next;
        m_lines.from(m_next, [&](std::string_view line) {
            for (std::size_t cut; (cut = fittingPart(line, column())) < line.size(); line.remove_prefix(cut))
                cuts.push_back({at, cut});
            if (++at % kProgressLines == 0)
                tell();
            return at < m_pageEnd;
        });
    }

    // True when the page filled up and the next one has begun.
    bool printPage()
    {
        bool full = false;
        if (m_next >= m_pageEnd)
            return false;
        m_lines.from(m_next, [&](std::string_view line) {
            while (m_cutsTaken < m_cuts.size() && m_cuts[m_cutsTaken].line == m_next) {
                const std::size_t cut = m_cuts[m_cutsTaken++].bytes;
                printRow(line.substr(0, cut));
                line.remove_prefix(cut);
            }
            printRow(line);
            ++m_next;
            ++m_count;
            if (m_next % kProgressLines == 0)
                tell();
            if (double(m_count) == m_limit) {
                pageBreak();
                full = true;
                return false;
            }
            return m_next < m_pageEnd;
        });
        return full;
    }

    // The page is full: it ends as a document of its own, and the next one opens with its header.
    void pageBreak()
    {
        m_printer.endDoc();
        tell();
        ++m_page;
        m_limit = m_layout.laterPageLimit;
        if (m_tab)
            requestFont(m_printer, m_body);
        m_count = 0;
        m_pageRows = 0;
        blanks(m_layout.headerBlanksBefore);
        print(m_layout.headerLead + std::to_string(m_page) + m_layout.headerTail);
        blanks(m_layout.headerBlanksAfter);
    }

    void tell()
    {
        if (m_progress && !m_progress(m_next, m_lines.count))
            throw PrintCancelled();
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

    void printRow(std::string_view text, int col)
    {
        m_printer.printLine(std::string(text), col);
        ++m_pageRows;
    }
    void printRow(std::string_view text) { printRow(text, column()); }

    // Prints a title or header, continued on further printed lines where it runs past the
    // printable width.
    void print(std::string_view text)
    {
        for (;;) {
            const std::size_t cut = fittingPart(text, column());
            printRow(text.substr(0, cut));
            if (cut >= text.size())
                return;
            text.remove_prefix(cut);
        }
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

    void blanks(int n)
    {
        for (int i = 0; i < n; ++i)
            printRow({}, 0);
    }

    Printer &m_printer;
    const TextPageLayout &m_layout;
    const TextLines &m_lines;
    const PrintProgress &m_progress;
    PrintFont m_title, m_body;
    bool m_tab = false;
    std::int64_t m_count = 0;     // text lines on the page, as its limit counts them
    std::int64_t m_pageRows = 0;  // printed lines on the page, blank ones and headers too
    std::int64_t m_page = 1;
    double m_limit = 0;
    std::int64_t m_next = 0;     // the next text line to print
    std::int64_t m_pageEnd = 0;  // the text line after the page's last
    std::vector<Cut> m_cuts;     // the page's breaks, in order
    std::size_t m_cutsTaken = 0;
    std::size_t m_lastFit = 0;  // the bytes that fitted of the line cut last
};

} // namespace

std::int64_t printPagedText(Printer &printer, const TextPageLayout &layout, const TextLines &lines,
                            const PrintProgress &progress)
{
    return Pager(printer, layout, lines, progress).run();
}

std::int64_t printPagedText(Printer &printer, const TextPageLayout &layout, std::string_view text,
                            const PrintProgress &progress)
{
    const std::vector<std::string_view> split = splitLines(text);
    const TextLines lines{std::int64_t(split.size()), [&](std::int64_t first, const LineTaker &take) {
                              for (auto i = std::size_t(first); i < split.size() && take(split[i]); ++i) {
                              }
                          }};
    return printPagedText(printer, layout, lines, progress);
}

} // namespace zovek
