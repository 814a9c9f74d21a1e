#pragma once

#include "help/HelpWindow.h"
#include "help/HelpWindows.h"
#include "input/ProgramState.h"
#include "RecordingPrinter.h"
#include "platform/testing/ScriptedPrompts.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>

namespace zovek {

// What a help or example window is given by the program, as tests stand it in: a recording
// printer, scripted prompts, the shared state, and the unit system a window reads as it opens.
struct HelpFixture
{
    ProgramState state;
    RecordingPrinter printer;
    ScriptedPrompts prompts;
    bool si = false;

    HelpServices services()
    {
        HelpServices s;
        s.printer = [this] { return &printer; };
        s.prompts = &prompts;
        s.state = &state;
        s.siUnits = [this] { return si; };
        return s;
    }
};

// The program's help and example windows over the real content, on the fixture's services.
struct HelpWindowsFixture : HelpFixture
{
    HelpWindows windows{services()};
};

// A window's figure caption by its name, or null.
inline QLabel *figureLabel(const HelpWindow *w, const QString &name)
{
    for (QLabel *l : w->figureLabels)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

// How much of a text box kept at a height or width (pixels) shows: all of it, or as much as ends
// at the client area's lower or right edge.
inline int shownTextHeight(const HelpWindow *w, int px)
{
    return std::max(0, std::min(px, w->client()->height() - w->txtHelp->y()));
}
inline int shownTextWidth(const HelpWindow *w, int px)
{
    return std::max(0, std::min(px, w->client()->width() - w->txtHelp->x()));
}

// The text box's fitted height and width: the client area less the window's allowance down and
// its margin across, ending at the client area's lower and right edges where that would reach
// past them.
inline int fittedTextHeight(const HelpWindow *w, int allowanceTw)
{
    return shownTextHeight(w, twips(w->client()->height() * kTwipsPerPixel - allowanceTw));
}
inline int fittedTextWidth(const HelpWindow *w, int marginTw = 200)
{
    return shownTextWidth(w, twips(w->client()->width() * kTwipsPerPixel - marginTw));
}

} // namespace zovek
