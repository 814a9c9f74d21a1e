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

// The seepage menu window: the five groups of the water-table input.
class frmWater : public QMainWindow
{
    Q_OBJECT
public:
    frmWater(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent = nullptr);

    void Form_Load();

    QAction *mnuGeneral, *mnuCoordinates, *mnuAdditionalW, *mnuAdditionalP, *mnuBoundary, *mnuHelp;
    StatusLabel *lblGeneral, *lblCoordinates, *lblAdditionalW, *lblAdditionalP, *lblBoundary;
    QPushButton *cmdWater;

public slots:
    void mnuGeneral_Click();
    void mnuCoordinates_Click();
    void mnuAdditionalW_Click();
    void mnuAdditionalP_Click();
    void mnuBoundary_Click();
    void mnuHelp_Click();
    void cmdWater_Click();

private:
    void refuse(const QString &text);

    AppContext &m_ctx;
    Problem &m_problem;
    ProgramState &m_state;
    InputProgram &m_program;
};

// The counts of the water-table input.
class frmGiwt : public QWidget
{
    Q_OBJECT
public:
    frmGiwt(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent = nullptr);

    void Form_Load();

    QLabel *lblNpwt, *lblSnpwt, *lblNsdw, *lblNsdp, *lblNlru;
    NumberBox *txtNpwt, *txtSnpwt, *txtNsdw, *txtNsdp, *txtNlru;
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
