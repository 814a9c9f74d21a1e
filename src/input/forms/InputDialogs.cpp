#include "InputDialogs.h"

#include "InputWidgets.h"
#include "frm3D.h"
#include "frmGridsrch.h"
#include "frmPressure.h"
#include "frmSingle.h"
#include "frmWater.h"

#include <QLabel>

namespace zovek {

namespace {

template <class F>
F &loaded(FormSlot<F> &slot)
{
    if (!slot.isLoaded())
        slot.load()->Form_Load();
    return *slot.form();
}

} // namespace

InputDialogs::InputDialogs(InputProgram &program) : m_program(program)
{
    auto maker = [this](auto *tag) {
        using F = std::remove_pointer_t<decltype(tag)>;
        return [this] {
            InputProgram &p = m_program;
            return new F(p.context(), p.problem(), p.state(), p);
        };
    };
    gridsrch.setFactory(maker((frmGridsrch *)nullptr));
    division.setFactory(maker((frmDivision *)nullptr));
    single.setFactory(maker((frmSingle *)nullptr));
    water.setFactory(maker((frmWater *)nullptr));
    giwt.setFactory(maker((frmGiwt *)nullptr));
    pressure.setFactory(maker((frmPressure *)nullptr));
    mppr.setFactory(maker((frmMppr *)nullptr));
    threeD.setFactory(maker((frm3D *)nullptr));
    threeD1.setFactory(maker((frm3D1 *)nullptr));
    threeD2.setFactory(maker((frm3D2 *)nullptr));
}

InputDialogs::~InputDialogs() = default;

bool InputDialogs::open(InputWindow w)
{
    switch (w) {
    case InputWindow::Water: waterWindow(); return true;
    case InputWindow::Pressure: pressureWindow(); return true;
    case InputWindow::Gridsrch: gridsrchWindow(); return true;
    case InputWindow::Single: singleWindow(); return true;
    case InputWindow::ThreeD: threeDWindow(); return true;
    default: return false;
    }
}

void InputDialogs::unloadAll()
{
    threeD2.unload();
    threeD1.unload();
    threeD.unload();
    mppr.unload();
    pressure.unload();
    giwt.unload();
    water.unload();
    single.unload();
    division.unload();
    gridsrch.unload();
}

frmGridsrch &InputDialogs::gridsrchWindow() { return loaded(gridsrch); }
frmDivision &InputDialogs::divisionWindow() { return loaded(division); }
frmSingle &InputDialogs::singleWindow() { return loaded(single); }
frmWater &InputDialogs::waterWindow() { return loaded(water); }
frmGiwt &InputDialogs::giwtWindow() { return loaded(giwt); }
frmPressure &InputDialogs::pressureWindow() { return loaded(pressure); }
frmMppr &InputDialogs::mpprWindow() { return loaded(mppr); }
frm3D &InputDialogs::threeDWindow() { return loaded(threeD); }
frm3D1 &InputDialogs::threeD1Window() { return loaded(threeD1); }
frm3D2 &InputDialogs::threeD2Window() { return loaded(threeD2); }

StatusLabel *InputDialogs::statusLabel(const std::string &form, const std::string &label)
{
    QWidget *w = nullptr;
    if (form == "frmWater")
        w = &waterWindow();
    else if (form == "frmPressure")
        w = &pressureWindow();
    else if (form == "frmGridsrch")
        w = &gridsrchWindow();
    else if (form == "frm3D")
        w = &threeDWindow();
    return w ? w->findChild<StatusLabel *>(QString::fromStdString(label)) : nullptr;
}

bool InputDialogs::setDone(const std::string &form, const std::string &label)
{
    StatusLabel *l = statusLabel(form, label);
    if (!l)
        return false;
    zovek::setDone(l);
    return true;
}

} // namespace zovek
