#pragma once

#include "InputProgram.h"
#include "platform/ui/FormSlot.h"

#include <string>

namespace zovek {

class frmGridsrch;
class frmDivision;
class frmSingle;
class frmWater;
class frmGiwt;
class frmPressure;
class frmMppr;
class frm3D;
class frm3D1;
class frm3D2;
class StatusLabel;

// The dialogs and menu windows of the input program beside General information: one instance
// each for the run.
class InputDialogs
{
public:
    explicit InputDialogs(InputProgram &program);
    ~InputDialogs();

    // The menus' windows: Water, Pressure, Gridsrch, Single, ThreeD. False for any other.
    bool open(InputWindow w);
    // Every window kept here goes, dialogs before the menu windows.
    void unloadAll();

    // A window loaded unless it is open, then returned; one already open is left as it is.
    // A dialog writing into a closed menu window builds it again this way.
    frmGridsrch &gridsrchWindow();
    frmDivision &divisionWindow();
    frmSingle &singleWindow();
    frmWater &waterWindow();
    frmGiwt &giwtWindow();
    frmPressure &pressureWindow();
    frmMppr &mpprWindow();
    frm3D &threeDWindow();
    frm3D1 &threeD1Window();
    frm3D2 &threeD2Window();

    // A grid editor's OK: that window's status label reads "done", the window built again
    // first if it was closed. False for a form or label not kept here.
    bool setDone(const std::string &form, const std::string &label);
    // The status label of a menu window kept here, the window built again first if it was
    // closed; nullptr for a form or label not kept here.
    StatusLabel *statusLabel(const std::string &form, const std::string &label);

    // Freed in reverse order: dialogs before the menu windows they write into.
    FormSlot<frmGridsrch> gridsrch;
    FormSlot<frmDivision> division;
    FormSlot<frmSingle> single;
    FormSlot<frmWater> water;
    FormSlot<frmGiwt> giwt;
    FormSlot<frmPressure> pressure;
    FormSlot<frmMppr> mppr;
    FormSlot<frm3D> threeD;
    FormSlot<frm3D1> threeD1;
    FormSlot<frm3D2> threeD2;

private:
    InputProgram &m_program;
};

} // namespace zovek
