#include "frmSpread3.h"

#include "CellBox.h"
#include "GridEditorHost.h"
#include "input/ScreenCode.h"
#include "input/ProgramState.h"
#include "input/forms/InputWidgets.h"
#include "platform/FormKit.h"
#include "platform/GridControl.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace zovek {

frmSpread3::frmSpread3(AppContext &ctx, Problem &problem, ProgramState &state, GridEditorHost &host, QWidget *parent)
    : GridEditorWindow(GridEditor::Reliability, ctx, problem, state, host, parent)
{
    setObjectName(QStringLiteral("frmSpread3"));
    const ReliabilityLayout l = reliabilityLayout();
    Label3 = new QLabel(this);
    placeTw(Label3, 240, 120, 6735, 255);
    setFitted(Label3, q(l.cvspLabel));
    txtCVSP = new NumberBox(this);
    placeTw(txtCVSP, 7080, 120, 1215, 285);
    Label5 = new QLabel(this);
    placeTw(Label5, 240, 480, 6735, 255);
    setFitted(Label5, q(l.cvfsLabel));
    txtCVFS = new NumberBox(this);
    placeTw(txtCVFS, 7080, 480, 1215, 285);
    Label2 = makeLabel("Label2", QColor(0x80, 0x40, 0x40), 9.6, 360, 840, 9135, 255);
    Label1 = makeLabel("Label1", QColor(0, 0, 0xFF), 9.6, 120, 3996, 9252, 252);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    QPalette pal = Label6->palette();
    pal.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
    Label6->setPalette(pal);
    placeTw(Label6, 120, 4320, 9372, 1212);
    placeTw(GridSpreadsheet, 120, 1080, 9255, 2895);
    BtnRun = zovek::makeButton(this, "BtnRun", QStringLiteral("&OK"), 4440, 5640, 855, 372);
    cmdHelp = zovek::makeButton(this, "cmdHelp", QStringLiteral("&Help"), 8760, 120, 615, 495);
    connect(BtnRun, &QPushButton::clicked, this, &frmSpread3::BtnRun_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSpread3::cmdHelp_Click);
    // The boxes empty themselves on a click (NumberBox), as txtCVSP_Click and txtCVFS_Click do.
}

void frmSpread3::Form_Load()
{
    show();
    centreWindowTw(this, 9615, 6550, -200);
    m_shape = openReliability(m_state);
    SetupGrid();
}

void frmSpread3::SetupGrid()
{
    const ReliabilityLayout l = reliabilityLayout();
    ReliabilityView v = buildReliability(m_shape, m_problem, m_state);
    txtCVSP->setText(q(v.cvspText));
    txtCVFS->setText(q(v.cvfsText));
    setWindowTitle(q(l.caption));
    setFitted(Label2, q(l.unitLine));
    setFitted(Label1, q(l.hint));
    Label6->setText(q(l.tssNote));
    GridSpreadsheet->setSize(m_shape.rows + 1, m_shape.cols);
    for (int c = 0; c < GridSpreadsheet->cols(); ++c)
        GridSpreadsheet->setColWidthTw(c, c <= 1 ? l.narrowWidth : l.columnWidth);
    for (int c = 0; c < int(l.headers.size()); ++c)
        SetColHeader(q(cellAt(v.cells, 0, c)), c);
    for (int r = 1; r < GridSpreadsheet->rows(); ++r)
        for (int c = 0; c < GridSpreadsheet->cols(); ++c)
            GridSpreadsheet->setText(r, c, q(cellAt(v.cells, r, c)));
    if (v.message)
        message(*v.message);
    if (v.currentAtStart)
        GridSpreadsheet->setCurrent(1, 1);
}

void frmSpread3::cmdHelp_Click()
{
    m_state.InputScreenCode = ScreenCode::Reliability;
    m_host.openHelp(HelpBook::Tables, ScreenCode::Reliability);
}

void frmSpread3::BtnRun_Click()
{
    // A value still open in the box goes into its cell, as Enter would put it there.
    if (TxtCell->isVisible())
        EditKeyCode(GridSpreadsheet, TxtCell, KeyEnter, NoShift);
    if (const auto m = reliabilityOk(m_shape, cells(), txtCVSP->text().toStdString(), txtCVFS->text().toStdString(),
                                     m_problem)) {
        message(*m);
        return;
    }
    m_host.setDone("frmVuruzavu", "lblReliability");
    close();
}

} // namespace zovek
