#pragma once

#include <vector>

namespace zovek {

// A printed line's height, in device units at the size it was asked for: its font's ascent and
// descent, and how far its characters ink above and below the baseline (a line of blanks has no
// ink).
struct SheetLine
{
    double ascent = 0, descent = 0;
    bool inked = false;
    double inkAbove = 0, inkBelow = 0;
};

// Where the lines of one page go: every font's size times fontScale, and each line's baseline,
// measured down from the top of the printable area, and its sheet.
struct SheetPlacement
{
    double fontScale = 1;
    std::vector<double> baselines;
    std::vector<int> sheets;
};

// Lays out one page's lines, in order, on a printable area `height` device units high, keeping
// every line's ink inside it with a unit to spare at the foot. Lines that fit at the fonts' own
// spacing keep it. Otherwise the steps from one baseline to the next are shortened, all in the
// same proportion, as far as keeps a unit between one line's ink and the ink of the next inked
// line; then, where that is not enough, every font shrinks, down to leastScale of its size. Only
// a page that does not fit even so goes on onto further sheets, at the least size and the fonts'
// spacing, each sheet beginning where its first line's ink or ascent allows.
SheetPlacement placeOnSheet(const std::vector<SheetLine> &lines, double height, double leastScale);

} // namespace zovek
