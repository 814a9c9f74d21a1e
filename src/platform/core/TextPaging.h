#pragma once

#include "platform/core/Printer.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zovek {

// A font as a printout asks for it: face, size and bold on, one setting at a time. A printer
// may refuse a setting; the settings after a refused one are not asked.
struct PrintFont
{
    std::string name;
    double points = 10;
    bool boldFirst = false;  // bold before the face (the editor's order) or after it
};

// Asks the printer for the font; true when every setting was accepted.
bool requestFont(Printer &printer, const PrintFont &font);

// How a text goes onto numbered pages. Lines are counted; when the count reaches the page's
// limit the page is full and ends as a printer document of its own, and the next page opens
// with its header block. While the opening font request held, the title, the text lines and
// the headers stand at the tab column and every page break asks for the body font again;
// when it failed they stand at the left margin in whatever font the printer has.
struct TextPageLayout
{
    // First page: the opening font (asked before or after the blank lines that open the
    // page), then the title when there is one, followed by the body font and one blank line.
    PrintFont openingFont;
    bool openingFontFirst = false;
    int openingBlankLines = 0;
    std::optional<std::string> title;
    // What the first page's block counts as lines, and the count at which that page is full.
    std::int64_t firstPageCount = 0;
    double firstPageLimit = 0;

    // Later pages: blank lines, the header (lead, page number, tail), blank lines; the count
    // starts again at 0. A limit the count never equals (0, negative, fractional, beyond
    // the text) makes no page break at all.
    double laterPageLimit = 0;
    int headerBlanksBefore = 0;
    int headerBlanksAfter = 1;
    std::string headerLead;
    std::string headerTail;

    PrintFont bodyFont;
    int tabColumn = 1;  // print column of the title, lines and headers; the first column is 1

    // Where a line would run past the page's printable width: with a smallest size, the title
    // font, and the body font for the whole text and its headers, are each asked half a point
    // smaller at a time until everything fits or that size is reached; with none, the sizes
    // stay as asked.
    double smallestPoints = 0;
};

// A text handed out a line at a time, so that a long one is never held a second time: `count`
// lines, and from(first, take) hands lines first, first + 1, ... (each without its end) to take
// until the text ends or take answers false.
using LineTaker = std::function<bool(std::string_view)>;
struct TextLines
{
    std::int64_t count = 0;
    std::function<void(std::int64_t first, const LineTaker &take)> from;
};

// Told, after each page and every few hundred lines within one, how many of the text's lines
// have gone to the printer; it answers false to break the printout off.
using PrintProgress = std::function<bool(std::int64_t linesDone, std::int64_t lines)>;

// What printPagedText throws when its progress answered false. What went to the printer by then
// is not a whole printout, so the caller drops it.
struct PrintCancelled : std::exception
{
    const char *what() const noexcept override { return "the printout was cancelled"; }
};

// Prints the text line by line through the layout and ends the last document. Lines end at
// LF, a CR just before the LF is dropped, and a last line without a line end is printed too.
// A line that runs past the printable width goes on at the same column on further printed lines,
// broken after a blank where it can be; it still counts as one line of its page, and the printer
// is told of every printed line the page holds, so that it sets a page of continued lines closer
// and smaller, as it does a page of many lines, rather than let it spill onto further sheets.
// Returns the number of pages (printer documents) the printout made.
std::int64_t printPagedText(Printer &printer, const TextPageLayout &layout, std::string_view text,
                            const PrintProgress &progress = {});
std::int64_t printPagedText(Printer &printer, const TextPageLayout &layout, const TextLines &lines,
                            const PrintProgress &progress = {});

} // namespace zovek
