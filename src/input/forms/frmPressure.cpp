#include "frmPressure.h"

#include "DialogParts.h"
#include "InputDialogs.h"
#include "InputWidgets.h"
#include "frmVuruzavu.h"
#include "input/ScreenCode.h"
#include "input/Problem.h"
#include "input/ProgramState.h"
#include "platform/ui/AppContext.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Twips.h"

#include <QMenuBar>
#include <QPushButton>

namespace zovek {

frmPressure::frmPressure(AppContext &, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent)
    : QMainWindow(parent), m_problem(problem), m_state(state), m_program(program)
{
    setObjectName(QStringLiteral("frmPressure"));
    setWindowTitle(QStringLiteral("1.10.8  Pore Pressure Ratios"));
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));
    auto *body = new QWidget(this);
    setCentralWidget(body);

    QMenuBar *bar = menuBar();
    mnuGeneral = makeDirectMenu(bar, "mnuGeneral", "&General");
    mnuAppr = makeDirectMenu(bar, "mnuAppr", "&Additional");
    mnuHelp = makeDirectMenu(bar, "mnuHelp", "&Help");

    lblMain = makeStatusLabel(body, "lblMain", "General Information for Pore Pressure Ratios", 240, 375, inputStatus());
    lblAdditional = makeStatusLabel(body, "lblAdditional", "Additional pore pressure ratios", 960, 495, blankStatus());
    keepUnderMenuTitles(bar, {{mnuGeneral, lblMain}, {mnuAppr, lblAdditional}});
    onWindowColour(lblMain);
    onWindowColour(lblAdditional);
    cmdOK = makeButton(body, "cmdOK", "&OK", 3120, 4560, 1095, 495);

    connect(mnuGeneral, &QAction::triggered, this, &frmPressure::mnuGeneral_Click);
    connect(mnuAppr, &QAction::triggered, this, &frmPressure::mnuAppr_Click);
    connect(mnuHelp, &QAction::triggered, this, &frmPressure::mnuHelp_Click);
    connect(lblMain, &StatusLabel::clicked, this, &frmPressure::mnuGeneral_Click);
    connect(lblAdditional, &StatusLabel::clicked, this, &frmPressure::mnuAppr_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPressure::cmdOK_Click);
}

void frmPressure::Form_Load()
{
    m_state.InputScreenCode = ScreenCode::PorePressure;
    show();
    centreWindowTw(this, 9615, 6450, -200);
}

void frmPressure::mnuGeneral_Click()
{
    show();
    // A dialog already open is left where it stands; only a new one comes to the front.
    const bool fresh = !m_program.dialogs().mppr.isLoaded();
    frmMppr &d = m_program.dialogs().mpprWindow();
    if (fresh) {
        d.raise();
        d.activateWindow();
    }
}

void frmPressure::mnuAppr_Click()
{
    // A count of 0 is handed over like any other; the table editor shows no lines then.
    m_state.InputScreenCode = ScreenCode::PorePressureRatios;
    m_state.TableCols = 3;
    m_state.TableRows = m_problem.NSDP;
    m_program.openWindow(InputWindow::Spread2);
}

void frmPressure::mnuHelp_Click()
{
    m_state.InputScreenCode = ScreenCode::PorePressure;
    m_program.openHelp(HelpBook::Screens, ScreenCode::PorePressure);
}

void frmPressure::cmdOK_Click()
{
    setDone(m_program.inputScreen().lblWater);
    close();
}

// ---- Main pore pressure ratio

frmMppr::frmMppr(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_problem(problem), m_state(state), m_program(program)
{
    setObjectName(QStringLiteral("frmMppr"));
    setWindowTitle(QStringLiteral("1.10.9  General Information for Pore Pressure Ratios"));
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));

    lblRu = makeLabel(this, "lblRu", QStringLiteral("Main pore pressure ratio  (RU)"), 240, 120, 5175, 255, StatusRed);
    lblNsdp = makeLabel(this, "lblNsdp", QStringLiteral("Number of soils with different pore pressure ratios  (NSDP)"),
                        240, 480, 5175, 255);
    onWindowColour(lblRu);
    onWindowColour(lblNsdp);
    txtRu = makeBox(this, "txtRu", 5520, 120, 975, 285);
    txtNsdp = makeBox(this, "txtNsdp", 5520, 480, 975, 285);
    cmdHelp = makeButton(this, "cmdHelp", "&Help", 8520, 120, 735, 495);
    cmdOK = makeButton(this, "cmdOK", "&OK", 2880, 5040, 1095, 495);
    setTabOrder(txtRu, txtNsdp);
    setTabOrder(txtNsdp, cmdOK);
    setTabOrder(cmdOK, cmdHelp);

    connect(cmdOK, &QPushButton::clicked, this, &frmMppr::cmdOK_Click);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { m_program.openHelp(HelpBook::Screens, ScreenCode::PorePressureGeneral); });
}

void frmMppr::Form_Load()
{
    m_state.InputScreenCode = ScreenCode::PorePressureGeneral;
    show();
    centreWindowTw(this, 9615, 6450, -200);
    txtRu->fill(m_problem.RU(50));
    txtNsdp->fill(m_problem.NSDP);
}

void frmMppr::cmdOK_Click()
{
    if (!boxesHoldNumbers(this, m_ctx.prompts))
        return;
    Problem &p = m_problem;
    // The ratio is taken before the check, so an empty box leaves 0 stored.
    p.RU(50) = InputValue::float64(txtRu->number());
    if (txtRu->text().isEmpty()) {
        m_ctx.prompts.message(QStringLiteral("RU should not be left blank"));
        return;
    }
    p.NSDP = InputValue::float64(txtNsdp->number());
    frmPressure &w = m_program.dialogs().pressureWindow();
    setDone(w.lblMain);
    setDependent(w.lblAdditional, !p.NSDP.equals(0));
    close();
}

} // namespace zovek
