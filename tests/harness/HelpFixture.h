#pragma once

#include "help/HelpWindow.h"
#include "input/ProgramState.h"
#include "RecordingPrinter.h"
#include "platform/ScriptedPrompts.h"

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

} // namespace zovek
