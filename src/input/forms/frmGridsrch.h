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

// The grid-and-search menu window: the default grid, the three grid points and the divisions.
class frmGridsrch : public QMainWindow
{
    Q_OBJECT
public:
    frmGridsrch(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program,
                QWidget *parent = nullptr);

    void Form_Load();

    QAction *mnuDefault, *mnuGrid, *mnuDivision, *mnuHelp;
    StatusLabel *lblDefault, *lblGrid, *lblSearch;
    QPushButton *cmdOK;

public slots:
    void mnuDefault_Click();
    void mnuGrid_Click();
    void mnuDivision_Click();
    void mnuHelp_Click();
    void cmdOK_Click();

private:
    AppContext &m_ctx;
    Problem &m_problem;
    ProgramState &m_state;
    InputProgram &m_program;
};

// The division counts of the grid and the search increments.
class frmDivision : public QWidget
{
    Q_OBJECT
public:
    frmDivision(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program,
                QWidget *parent = nullptr);

    void Form_Load();

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    NumberBox *txtNd12, *txtNd23, *txtXinc, *txtYinc;
    QPushButton *cmdOK, *cmdHelp;

public slots:
    void cmdOK_Click();

private:
    AppContext &m_ctx;
    Problem &m_problem;
    InputProgram &m_program;
};

} // namespace zovek
