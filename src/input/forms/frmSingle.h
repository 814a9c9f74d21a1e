#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zovek {

struct AppContext;
struct Problem;
struct ProgramState;
class InputProgram;
class NumberBox;

// The centre and radius of a single circle, or the moment centre of noncircular surfaces.
class frmSingle : public QWidget
{
    Q_OBJECT
public:
    frmSingle(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent = nullptr);

    void Form_Load();

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    NumberBox *txtXc, *txtYc, *txtR;
    QPushButton *cmdOK, *cmdHelp;

public slots:
    void cmdOK_Click();

private:
    AppContext &m_ctx;
    Problem &m_problem;
    ProgramState &m_state;
    InputProgram &m_program;
};

} // namespace zovek
