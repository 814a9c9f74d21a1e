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

// The three-dimensional menu window: the parameters of the analysis and the two load tables.
class frm3D : public QMainWindow
{
    Q_OBJECT
public:
    frm3D(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent = nullptr);

    void Form_Load();

    QAction *mnuGeneral, *mnuSurchargel, *mnuLineLoad, *mnuHelp;
    StatusLabel *lblGeneral, *lblSurcharge, *lblLine;
    QPushButton *cmdOK;

public slots:
    void mnuGeneral_Click();
    void mnuSurchargel_Click();
    void mnuLineLoad_Click();
    void mnuHelp_Click();
    void cmdOK_Click();

private:
    AppContext &m_ctx;
    Problem &m_problem;
    ProgramState &m_state;
    InputProgram &m_program;
};

// What both kinds of three-dimensional dialog hold: nine rows, OK and Help.
class ThreeDDialog : public QWidget
{
    Q_OBJECT
public:
    NumberBox *txtNcol, *txtHlll, *txtNSL, *txtNldl;
    QPushButton *cmdHelp, *cmdOK;

protected:
    ThreeDDialog(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent);
    // Stores the four values both dialogs share, sets the menu window's words and closes.
    void finishOk();
    void fillCommon();

    AppContext &m_ctx;
    Problem &m_problem;
    ProgramState &m_state;
    InputProgram &m_program;
};

// Parameters of the analysis with ellipsoidal ends (THREED = 1).
class frm3D1 : public ThreeDDialog
{
    Q_OBJECT
public:
    frm3D1(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent = nullptr);

    void Form_Load();

    NumberBox *txtHcl, *txtHel, *txtHLFM, *txtLHR, *txtNPRT3D1;
    QLabel *Label7, *Label8, *Label9, *Label11, *Label14, *Label15;

public slots:
    void cmdOK_Click();
    void cmdHelp_Click();
};

// Parameters of the analysis with end planes (THREED = 2).
class frm3D2 : public ThreeDDialog
{
    Q_OBJECT
public:
    frm3D2(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent = nullptr);

    void Form_Load();

    NumberBox *txtHtw, *txtPntw, *txtSlep, *txtAnep, *txtSsep;
    QLabel *Label9, *Label10, *Label12, *Label13, *Label14;

public slots:
    void cmdOK_Click();
    void cmdHelp_Click();
};

} // namespace zovek
