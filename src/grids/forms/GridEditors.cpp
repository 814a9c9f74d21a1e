#include "GridEditors.h"

#include "GridEditorHost.h"
#include "InputScreenDone.h"
#include "frmSpread1.h"
#include "frmSpread2.h"
#include "frmSpread3.h"

#include "input/forms/InputDialogs.h"
#include "input/forms/InputProgram.h"
#include "platform/ui/FormSlot.h"

namespace zovek {

namespace {

// The grid editors of one input program: one window of each kind for the run.
class GridEditors : public InputWindowHost, public GridEditorHost
{
public:
    explicit GridEditors(InputProgram &program) : m_program(program)
    {
        m_table.setFactory(
            [this] { return new frmSpread2(m_program.context(), m_program.problem(), m_program.state(), *this); });
        m_list.setFactory(
            [this] { return new frmSpread1(m_program.context(), m_program.problem(), m_program.state(), *this); });
        m_reliability.setFactory(
            [this] { return new frmSpread3(m_program.context(), m_program.problem(), m_program.state(), *this); });
    }
    bool open(InputWindow w) override
    {
        switch (w) {
        case InputWindow::Spread1:
            openList();
            return true;
        case InputWindow::Spread2:
            openTable();
            return true;
        case InputWindow::Spread3:
            m_reliability.reopen()->Form_Load();
            return true;
        default: return false;
        }
    }

    void closeAll() override
    {
        m_list.unload();
        m_table.unload();
        m_reliability.unload();
    }

    // An editor open for one group is built again for the group now asked for, so it never
    // writes back into the group it was opened on.
    void openTable() override { m_table.reopen()->Form_Load(); }
    void openList() override
    {
        // A list left for another runs no close box of its own.
        if (frmSpread1 *open = m_list.form())
            open->abandonLineEdits();
        m_list.reopen()->Form_Load();
    }

    void openHelp(HelpBook book, ScreenCode screen) override { m_program.openHelp(book, screen); }

    void setDone(const std::string &form, const std::string &label) override
    {
        if (form == "frmVuruzavu")
            inputScreenDone(m_program, label);
        else
            m_program.dialogs().setDone(form, label);
    }

private:
    InputProgram &m_program;
    FormSlot<frmSpread1> m_list;
    FormSlot<frmSpread2> m_table;
    FormSlot<frmSpread3> m_reliability;
};

} // namespace

std::unique_ptr<InputWindowHost> makeGridEditors(InputProgram &program)
{
    return std::make_unique<GridEditors>(program);
}

} // namespace zovek
