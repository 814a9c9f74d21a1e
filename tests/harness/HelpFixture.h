#pragma once

#include "help/HelpWindow.h"
#include "help/HelpWindows.h"
#include "input/ProgramState.h"
#include "RecordingPrinter.h"
#include "platform/ScriptedPrompts.h"

#include <QLabel>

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

} // namespace zovek
