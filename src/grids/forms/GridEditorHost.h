#pragma once

#include "input/DataGroups.h"

#include <string>

namespace zovek {

// What a grid editor asks of the program around it.
class GridEditorHost
{
public:
    virtual ~GridEditorHost() = default;
    // A data group's status word, on the window that shows it, becomes "done".
    virtual void setDone(const std::string &form, const std::string &label) = 0;
    // Opens the item-list editor afresh from the hand-over values.
    virtual void openList() = 0;
    // Opens the table editor afresh from the hand-over values.
    virtual void openTable() = 0;
    // Shows the help of a screen or table afresh on that screen's topic in book.
    virtual void openHelp(HelpBook book, ScreenCode screen) = 0;
};

} // namespace zovek
