#pragma once

#include <QMainWindow>
#include <QWidget>

class QAction;
class QLabel;
class QPushButton;

namespace zovek {

struct AppContext;
struct Problem;
struct ProgramState;
class InputProgram;
class NumberBox;
class StatusLabel;

// The pore pressure menu window: the main ratio and the soils with ratios of their own.
class frmPressure : public QMainWindow
{
    Q_OBJECT
public:
    frmPressure(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program,
                QWidget *parent = nullptr);

    void Form_Load();

    QAction *mnuGeneral, *mnuAppr, *mnuHelp;
    StatusLabel *lblMain, *lblAdditional;
    QPushButton *cmdOK;

public slots:
    void mnuGeneral_Click();
    void mnuAppr_Click();
    void mnuHelp_Click();
    void cmdOK_Click();

private:
    Problem &m_problem;
    ProgramState &m_state;
    InputProgram &m_program;
};

// The main pore pressure ratio and the number of soils with a ratio of their own.
class frmMppr : public QWidget
{
    Q_OBJECT
public:
    frmMppr(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent = nullptr);

    void Form_Load();

    QLabel *lblRu, *lblNsdp;
    NumberBox *txtRu, *txtNsdp;
    QPushButton *cmdHelp, *cmdOK;

public slots:
    void cmdOK_Click();

private:
    AppContext &m_ctx;
    Problem &m_problem;
    ProgramState &m_state;
    InputProgram &m_program;
};

} // namespace zovek
