/*
 * Prints text on a Printer in pages, each later page headed by its number. printPagedText cuts the
 * text at line feeds and hands each line to a Pager. The Pager opens with blank lines, a font and
 * a title, then starts a new page when its line count reaches the page's limit.
 */
#include "platform/TextPaging.h"

#include <algorithm>

namespace zovek {

bool requestFont(Printer &printer, const PrintFont &font)
{
    // Either order asks for bold, name and size, stopping at the first refusal; boldFirst only
    // sets the order.
    if (font.boldFirst)
        return printer.setFontBold(true) && printer.setFontName(font.name) && printer.setFontSize(font.points);
    return printer.setFontName(font.name) && printer.setFontBold(true) && printer.setFontSize(font.points);
}

namespace {

class Pager
{
public:
    Pager(Printer &printer, const TextPageLayout &layout) : m_printer(printer), m_layout(layout) {}

    void open()
    {
        if (m_layout.openingFontFirst)
            m_tab = requestFont(m_printer, m_layout.openingFont);
        blanks(m_layout.openingBlankLines);
        if (!m_layout.openingFontFirst)
            m_tab = requestFont(m_printer, m_layout.openingFont);
        if (m_layout.title) {
            print(*m_layout.title);
            if (m_tab)
                requestFont(m_printer, m_layout.bodyFont);
            blanks(1);
        }
        m_count = m_layout.firstPageCount;
        m_limit = m_layout.firstPageLimit;
    }

    void line(std::string_view text)
    {
        print(text);
        ++m_count;
        // Only an exact match ends a page, so a limit the count never equals, such as 0, never
        // ends one.
        if (double(m_count) != m_limit)
            return;
        m_printer.endDoc();
        ++m_page;
        m_limit = m_layout.laterPageLimit;
        if (m_tab)
            requestFont(m_printer, m_layout.bodyFont);
        m_count = 0;
        blanks(m_layout.headerBlanksBefore);
        // On page 2 this prints headerLead, 2, headerTail; header lines do not count toward
        // m_count.
        print(m_layout.headerLead + std::to_string(m_page) + m_layout.headerTail);
        blanks(m_layout.headerBlanksAfter);
    }

    std::int64_t close()
    {
        m_printer.endDoc();
        return m_page;
    }

private:
    void print(std::string_view text)
    {
        // Tabbed lines start at tabColumn - 1, never below 0: tabColumn 9 gives column 8.
        m_printer.printLine(std::string(text), m_tab ? std::max(0, m_layout.tabColumn - 1) : 0);
    }
    void blanks(int n)
    {
        for (int i = 0; i < n; ++i)
            m_printer.printLine(std::string());
    }

    Printer &m_printer;
    const TextPageLayout &m_layout;
    bool m_tab = false;
    std::int64_t m_count = 0;
    std::int64_t m_page = 1;
    double m_limit = 0;
};

} // namespace

std::int64_t printPagedText(Printer &printer, const TextPageLayout &layout, std::string_view text)
{
    Pager pager(printer, layout);
    pager.open();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        // A last line without a line feed is still printed. A trailing line feed adds no empty
        // line, and an empty text prints only the opening.
        if (lf == std::string_view::npos) {
            pager.line(text.substr(start));
            break;
        }
        std::size_t end = lf;
        if (end > start && text[end - 1] == '\r')
            --end;
        pager.line(text.substr(start, end - start));
        start = lf + 1;
    }
    return pager.close();
}

} // namespace zovek
