#pragma once

#include <string>

namespace zovek {

class Printer;

// The section number a help topic's printout carries in its continuation headers: "2." and the
// code for the manual's topics (below 49), "1." and the code less 96 for the main-menu help.
std::string helpSectionNumber(long long code);

// What became of a printout: empty when every page reached the printer, else why it stopped.
struct PrintOutcome
{
    std::string failure;
    bool ok() const { return failure.empty(); }
};

// A help or example window's title and text, paged: 53 lines on the first page under the
// title, 57 on each later one under a header of the section number and the page.
PrintOutcome PrintHelpText(Printer &printer, const std::string &title, const std::string &text,
                           const std::string &section);
// An input-help window's: 58 and 63 lines, the header led by the window's caption.
PrintOutcome PrintInputHelp(Printer &printer, const std::string &title, const std::string &text,
                            const std::string &caption);

} // namespace zovek
