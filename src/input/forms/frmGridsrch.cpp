#include "frmGridsrch.h"

#include "DialogParts.h"
#include "InputDialogs.h"
#include "InputWidgets.h"
#include "frmVuruzavu.h"
#include "input/ScreenCode.h"
#include "input/DefaultGrid.h"
#include "input/Problem.h"
#include "input/ProgramState.h"
#include "platform/ui/AppContext.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Twips.h"

#include <QMenuBar>
#include <QPushButton>

namespace zovek {

frmGridsrch::frmGridsrch(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program,
                         QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_problem(problem), m_state(state), m_program(program)
{
    setObjectName(QStringLiteral("frmGridsrch"));
    setWindowTitle(QStringLiteral(" 1.11.1  Grid and Search"));
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));
    auto *body = new QWidget(this);
    setCentralWidget(body);

    QMenuBar *bar = menuBar();
    mnuDefault = makeDirectMenu(bar, "mnuDefault", "&Default");
    mnuGrid = makeDirectMenu(bar, "mnuGrid", "&Grid");
    mnuDivision = makeDirectMenu(bar, "mnuDivision", "&Search");
    mnuHelp = makeDirectMenu(bar, "mnuHelp", "&Help");

    lblDefault = makeStatusLabel(body, "lblDefault", "Click this menu if you want to generate the default grid and search",
                                 120, 495, inputStatus());
    lblGrid = makeStatusLabel(body, "lblGrid", "Coordinates of 3 points for grid", 960, 495, inputStatus());
    lblSearch = makeStatusLabel(body, "lblSearch", "Division of grid and increments for search", 1680, 495,
                                inputStatus());
    keepUnderMenuTitles(bar, {{mnuDefault, lblDefault}, {mnuGrid, lblGrid}, {mnuDivision, lblSearch}});
    cmdOK = makeButton(body, "cmdOK", "&OK", 4080, 4200, 975, 495);

    connect(mnuDefault, &QAction::triggered, this, &frmGridsrch::mnuDefault_Click);
    connect(mnuGrid, &QAction::triggered, this, &frmGridsrch::mnuGrid_Click);
    connect(mnuDivision, &QAction::triggered, this, &frmGridsrch::mnuDivision_Click);
    connect(mnuHelp, &QAction::triggered, this, &frmGridsrch::mnuHelp_Click);
    connect(lblDefault, &StatusLabel::clicked, this, &frmGridsrch::mnuDefault_Click);
    connect(lblGrid, &StatusLabel::clicked, this, &frmGridsrch::mnuGrid_Click);
    connect(lblSearch, &StatusLabel::clicked, this, &frmGridsrch::mnuDivision_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmGridsrch::cmdOK_Click);
}

void frmGridsrch::Form_Load()
{
    m_state.InputScreenCode = ScreenCode::GridSearch;
    show();
    centreWindowTw(this, 9615, 6450, -200);
}

void frmGridsrch::mnuDefault_Click()
{
    switch (defaultGrid(m_problem)) {
    case DefaultGridOutcome::NoGroundLine:
        m_ctx.prompts.message(QLatin1String(kNoGroundLine));
        return;
    case DefaultGridOutcome::VerticalFace:
        return;
    case DefaultGridOutcome::Special:
        m_ctx.prompts.message(QLatin1String(kDefaultGridSpecial));
        break;
    case DefaultGridOutcome::Grid:
        break;
    }
    setStatus(lblGrid, defaultStatus());
    setStatus(lblSearch, defaultStatus());
    setDone(lblDefault);
}

void frmGridsrch::mnuGrid_Click()
{
    m_state.InputScreenCode = ScreenCode::GridPoints;
    m_state.TableCols = 3;
    m_state.TableRows = InputValue::int16(3);
    m_program.openWindow(InputWindow::Spread2);
}

void frmGridsrch::mnuDivision_Click()
{
    m_state.InputScreenCode = ScreenCode::SearchDivision;
    m_program.dialogs().divisionWindow();
}

void frmGridsrch::mnuHelp_Click()
{
    m_state.InputScreenCode = ScreenCode::GridSearch;
    m_program.openHelp(HelpBook::Screens, ScreenCode::GridSearch);
}

void frmGridsrch::cmdOK_Click()
{
    close();
    setDone(m_program.inputScreen().lblSearch);
}

// ---- Divisions and search increments

frmDivision::frmDivision(AppContext &ctx, Problem &problem, ProgramState &, InputProgram &program, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_problem(problem), m_program(program)
{
    setObjectName(QStringLiteral("frmDivision"));
    setWindowTitle(QStringLiteral("1.11.3  Divisions of Grid and Increments for Search"));
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));

    Label1 = makeLabel(this, "Label1", QStringLiteral("Number of divisions between points 1 and 2  (ND12)"), 120, 120, 5655, 255);
    Label2 = makeLabel(this, "Label2", QStringLiteral("Number of divisions between points 2 and 3  (ND23)"), 120, 480, 5655, 255);
    Label3 = makeLabel(this, "Label3",
                       QStringLiteral("X increment for search (0 if no search in x direcetion)  (XINC)"), 120, 840, 5655, 255);
    Label4 = makeLabel(this, "Label4",
                       QStringLiteral("  Y increment for search (0 if no search in y direction)  (YINC)"), 120, 1200, 5655, 255);
    txtNd12 = makeBox(this, "txtNd12", 5880, 120, 855, 285);
    txtNd23 = makeBox(this, "txtNd23", 5880, 480, 855, 285);
    txtXinc = makeBox(this, "txtXinc", 5880, 840, 855, 285);
    txtYinc = makeBox(this, "txtYinc", 5880, 1200, 855, 285);
    Label5 = makeLabel(this, "Label5", QStringLiteral("ft"), 6840, 840, 495, 255);
    Label6 = makeLabel(this, "Label6", QStringLiteral("ft"), 6840, 1200, 495, 255);
    cmdOK = makeButton(this, "cmdOK", "&OK", 3600, 4800, 855, 495);
    cmdHelp = makeButton(this, "cmdHelp", "&Help", 8520, 120, 735, 495);

    connect(cmdOK, &QPushButton::clicked, this, &frmDivision::cmdOK_Click);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { m_program.openHelp(HelpBook::Screens, ScreenCode::SearchDivision); });
}

void frmDivision::Form_Load()
{
    show();
    centreWindowTw(this, 9615, 6450, -200);
    const Problem &p = m_problem;
    txtNd12->fill(p.ND12);
    txtNd23->fill(p.ND23);
    txtXinc->fill(p.XINC(1));
    txtYinc->fill(p.YINC(1));
    if (p.UNIT == 1) {
        Label5->setText(QStringLiteral("m"));
        Label6->setText(QStringLiteral("m"));
    }
}

void frmDivision::cmdOK_Click()
{
    if (!boxesHoldNumbers(this, m_ctx.prompts))
        return;
    // Here an empty box keeps what is stored.
    auto take = [](NumberBox *b, InputValue &v) {
        if (!b->text().isEmpty())
            v = InputValue::float64(b->number());
    };
    Problem &p = m_problem;
    take(txtNd12, p.ND12);
    take(txtNd23, p.ND23);
    take(txtXinc, p.XINC(1));
    take(txtYinc, p.YINC(1));
    close();
    setDone(m_program.dialogs().gridsrchWindow().lblSearch);
}

} // namespace zovek
