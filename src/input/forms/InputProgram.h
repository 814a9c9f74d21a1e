#pragma once

#include "input/DataGroups.h"
#include "input/GroupMenu.h"
#include "platform/core/FileStamp.h"
#include "platform/ui/FormSlot.h"

#include <functional>
#include <memory>
#include <string>

namespace zovek {

struct AppContext;
struct Problem;
struct ProgramState;
class MainScreenPort;
class frmVuruzavu;
class frmGeneral;
class InputDialogs;

// What the input screen keeps while it is closed and opened again.
struct InputScreenMemory {
    std::string FileName;   // what Save writes: a bare name after New and Save As, the full name after Old
    std::string FileBase;   // the name Old read, without folder and extension
    std::string FileFolder; // where a bare FileName is written: the folder New, Old or Save As worked in
    // Old stopped at a mistake: the model holds a fragment of that file, so Save asks for a
    // name before it writes anything, and never replaces the file unasked.
    bool ReadFailed = false;
    // What the data file held when Old read it or the screen last wrote it.
    FileStamp Stamp;
    // The problem as New or Old gave it or as it was last saved (or given up at a close box):
    // EXIT and the close box ask only when the problem differs from it.
    std::shared_ptr<const Problem> Settled;
    // FileName is the one New gave, not one the user chose or a file was read from: a file
    // already there under it is someone else's, so Save asks before it replaces it.
    bool NameFromNew = false;
};

class InputProgram;

// Windows built in libraries that come after this one (the grid editors) open through a host
// that the application gives each input program.
class InputWindowHost
{
public:
    virtual ~InputWindowHost() = default;
    // False for a window the host does not keep.
    virtual bool open(InputWindow w) = 0;
    // Every window the host keeps goes, stored or not.
    virtual void closeAll() = 0;
};

// The input program's windows, one instance each for the run, and how they reach each other.
class InputProgram
{
public:
    InputProgram(AppContext &ctx, Problem &problem, ProgramState &state, MainScreenPort &main,
                 FormSlot<frmVuruzavu> &inputSlot);
    ~InputProgram();

    // The main screen's button: load the input screen unless it is open, then show it.
    frmVuruzavu *openInputScreen();
    // For a dialog writing a status word: the input screen, built again and shown if it was closed.
    frmVuruzavu &inputScreen();
    // The program is to end: the input screen's question for a problem changed since New, Old
    // or its last save, asked also when the screen is closed. False keeps the program running.
    bool mayEndProgram();
    // New or Old has given a problem, and it differs from the one last settled.
    bool problemChanged() const;
    // Opens a menu's window; one already open is left as it is. Returns false for a window not
    // yet part of the program.
    bool openWindow(InputWindow w);
    // The windows of the libraries built after this one.
    void setWindowHost(std::unique_ptr<InputWindowHost> host);
    // New or Old replaced the problem: every dialog and table opened on the one before goes
    // unstored, so that none writes into this one.
    void closeProblemWindows();

    // Shows the help window of book afresh on the topic that screen has there; each screen
    // passes itself, so no code stored by another screen decides the topic.
    void openHelp(HelpBook book, ScreenCode screen);
    // Builds a help window on a topic; the help system lives in a library after this one.
    using HelpOpener = std::function<void(HelpBook, ScreenCode)>;
    void setHelpOpener(HelpOpener opener) { m_openHelp = std::move(opener); }

    AppContext &context() { return m_ctx; }
    Problem &problem() { return m_problem; }
    ProgramState &state() { return m_state; }

    FormSlot<frmGeneral> general;
    // The other dialogs and menu windows.
    InputDialogs &dialogs() { return *m_dialogs; }
    InputScreenMemory memory;

private:
    frmVuruzavu *makeInputScreen();

    AppContext &m_ctx;
    Problem &m_problem;
    ProgramState &m_state;
    MainScreenPort &m_main;
    FormSlot<frmVuruzavu> &m_input;
    std::unique_ptr<InputWindowHost> m_more;
    std::unique_ptr<InputDialogs> m_dialogs;
    HelpOpener m_openHelp;
};

} // namespace zovek
