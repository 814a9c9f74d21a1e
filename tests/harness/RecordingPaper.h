#pragma once

#include "platform/print/HostPrinter.h"

#include <QFont>

#include <string>
#include <vector>

namespace zovek {

// What a printout put on the paper, as the host printer draws it: each text line with its font,
// where it starts and its sheet, and the box it covers, in device pixels from the top left corner
// of the page's printable area. Across, the box runs from the line's start to its end (blanks at
// its end count for nothing); down, it is the ink of its characters (none, at the baseline, for a
// line of blanks). Filled by the paper that paperMaker() makes, for the printout begun last.
struct PaperRecord
{
    struct Line
    {
        std::string text;
        int sheet = 0;
        double points = 0;
        double x = 0, baseline = 0, ascent = 0, descent = 0;  // the font's ascent and descent
        double digit = 0;  // the advance of a 0 in the line's font
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    std::vector<Line> lines;
    int sheets = 0;
    double width = 0, height = 0;  // the printable area
    // Whether the busy pointer was up at every line and page drawn.
    bool busyThroughout = true;
    // The dots per inch the paper has, as a coarser printer's (0: the writer's own); kept from one
    // printout to the next.
    int resolution = 0;

    // A paper for HostPrinter that draws nothing and records into this.
    HostPrinter::PaperMaker paperMaker();
};

} // namespace zovek
