#include "frmGeneral.h"

#include "InputWidgets.h"
#include "frmVuruzavu.h"
#include "input/Problem.h"
#include "input/ProgramState.h"
#include "platform/AppContext.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"

#include <QPushButton>


namespace zovek {

namespace {

struct BoxSpec {
    const char *name;
    const char *caption;
};

// Top to bottom, as the boxes stand.
const BoxSpec kBoxes[] = {
    {"txtNbl", "Number of boundary lines (NBL)"},
    {"txtNcase", "Number of static and seismic cases (NCASE)"},
    {"txtNprt", "Printout (0=summary, 1=each circle, 2=detailed, 3=very detailed) (NPRT)"},
    {"txtNsli", "Number of slices (NSLI)"},
    {"txtNsub", "Subdivision of slices (1=yes, 0=no) (NSUB)"},
    {"txtNac", "Number of additional circles (NAC)"},
    {"txtUnit", "System of units (0=English unit, 1=SI unit) (UNIT)"},
    {"txtDmin", "Minimum depth of tallest slice (DMIN)"},
    {"txtNrcz", "Number of radius control zones (NRCZ)"},
    {"txtNspg", "Seepage condition (0=no, 1=piezometric, 2=pore pressure ratio) (NSPG)"},
    {"txtNsrch", "Search or grid (0=grid first, 1 to 5 =search only with 1 to 5 centers, -1=single (NSRCH)"},
    {"txtMthd", "Method (1=normal, 2=simplified Bishop, 3=original Spencer, 4=Spencer (MTHD)"},
    {"txtNfo", "Number of internal and external forces (NFO)"},
    {"txtSsn", "Soft soil number as planes of weakness (SSN)"},
    {"txtNNS", "Number of noncircular failure surfaces (NNS)"},
    {"txtThreed", "2D or 3D analysis (0=2D, 1=3D with ellipse, 2=3D with end planes) (THREED)"},
    {"txtProb", "Reliability (0=no, 1=high variations, 2=medium variations, and 3=low variations  (PROB)"},
};

} // namespace

frmGeneral::frmGeneral(AppContext &ctx, Problem &problem, ProgramState &state, InputProgram &program, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_problem(problem), m_state(state), m_program(program)
{
    setObjectName(QStringLiteral("frmGeneral"));
    setWindowTitle(QStringLiteral("1.5  General Information"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    lalTitle = new QLabel(QStringLiteral("TITLE"), this);
    lalTitle->setObjectName(QStringLiteral("lalTitle"));
    lalTitle->move(twips(120), twips(120));
    lalTitle->adjustSize();
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setFont(QFont(QStringLiteral("Courier New"), 10));
    txtTitle->setMaxLength(60);
    placeTw(txtTitle, 960, 70, 8175, 375);

    std::array<NumberBox **, 17> boxes = {&txtNbl, &txtNcase, &txtNprt, &txtNsli, &txtNsub, &txtNac,
                                          &txtUnit, &txtDmin, &txtNrcz, &txtNspg, &txtNsrch, &txtMthd,
                                          &txtNfo, &txtSsn, &txtNNS, &txtThreed, &txtProb};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int top = 480 + 240 * int(i);
        auto *caption = new QLabel(QLatin1String(kBoxes[i].caption), this);
        placeTw(caption, 120, top, 7455, 285);
        if (i == 6)
            lblGw = caption;
        auto *box = new NumberBox(this);
        box->setObjectName(QLatin1String(kBoxes[i].name));
        placeTw(box, 7680, top, 735, 285);
        *boxes[i] = box;
    }
    lblGw->setObjectName(QStringLiteral("lblGw"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeTw(Label2, 8460, 480 + 240 * 7, 600, 285);

    // The help windows come with the help system; until then Help does nothing.
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    placeTw(cmdHelp, 8520, 600, 855, 495);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTw(cmdOK, 4080, 5040, 1215, 495);

    // Every change of the PROB box counts, the first fill included.
    txtProb->setText(QStringLiteral(" "));
    connect(txtProb, &QLineEdit::textChanged, this, &frmGeneral::txtProb_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmGeneral::cmdOK_Click);
}

void frmGeneral::Form_Load()
{
    m_state.InputScreenCode = 2;
    show();
    centreWindowTw(this, 9615, 6450, -200);

    const Problem &p = m_problem;
    txtTitle->setText(QString::fromStdString(p.TITLE));
    txtNbl->fill(p.NBL);
    txtNcase->fill(p.NCASE);
    txtNprt->fill(p.NPRT);
    txtNsli->fill(p.NSLI);
    txtNsub->fill(p.NSUB);
    txtNac->fill(p.NAC);
    txtUnit->setText(QString::number(p.UNIT));
    txtDmin->fill(p.DMIN);
    txtNrcz->fill(p.NRCZ);
    txtNspg->fill(p.NSPG);
    txtNsrch->fill(p.NSRCH);
    txtMthd->fill(p.MTHD);
    txtNfo->fill(p.NFO);
    txtSsn->fill(p.SSN);
    txtNNS->fill(p.NNS);
    txtThreed->fill(p.THREED);
    txtProb->fill(p.PROB);
    Label2->setText(p.UNIT == 1 ? QStringLiteral("m") : QStringLiteral("ft"));

    setDone(m_program.inputScreen().lblGeneral);
}

void frmGeneral::txtProb_Change()
{
    m_state.RelDefaultsDue = 1;
}

void frmGeneral::cmdOK_Click()
{
    Problem &p = m_problem;
    p.TITLE = txtTitle->text().toStdString();
    if (txtNbl->text().isEmpty()) {
        m_ctx.prompts.message(QStringLiteral("NBL should not be left blank"));
        return;
    }

    // Counts beyond their tables, and a UNIT beyond a 16-bit whole number, are refused before
    // anything is stored, so nothing overflows later.
    const double unit = roundHalfEven(txtUnit->number());
    if (!(unit >= -32768 && unit <= 32767)) {
        m_ctx.prompts.message(QStringLiteral("UNIT should be 0 for English units or 1 for SI units"));
        return;
    }
    const struct {
        NumberBox *box;
        const char *name;
        int most;
    } limits[] = {{txtNbl, "NBL", 50}, {txtNcase, "NCASE", 5}, {txtNrcz, "NRCZ", 20},
                  {txtNsrch, "NSRCH", 5}, {txtNfo, "NFO", 100}, {txtNNS, "NNS", 20}};
    for (const auto &l : limits) {
        if (roundHalfEven(l.box->number()) > l.most) {
            m_ctx.prompts.message(QStringLiteral("%1 should not be more than %2").arg(QLatin1String(l.name)).arg(l.most));
            return;
        }
    }

    auto num = [](NumberBox *b) { return InputValue::float64(b->number()); };
    p.NBL = num(txtNbl);
    p.NSOIL = InputValue::float64(txtNbl->number() - 1);
    p.NCASE = num(txtNcase);
    p.NPRT = num(txtNprt);
    p.NSLI = num(txtNsli);
    p.NSUB = num(txtNsub);
    p.NAC = num(txtNac);
    p.UNIT = std::int16_t(unit);
    p.DMIN = num(txtDmin);
    p.NRCZ = num(txtNrcz);
    p.NSPG = num(txtNspg);
    p.NSRCH = num(txtNsrch);
    p.MTHD = num(txtMthd);
    p.NFO = num(txtNfo);
    p.SSN = num(txtSsn);
    p.NNS = num(txtNNS);
    p.THREED = num(txtThreed);
    p.PROB = num(txtProb);

    if (p.TITLE.find(',') != std::string::npos) {
        m_ctx.prompts.message(QStringLiteral("Comma cannot use in TITLE.  Use semicolon instead."));
        return;
    }
    const bool si = p.UNIT == 1;
    p.GAMW = InputValue::float64(si ? 9.81 : 62.4);
    Label2->setText(si ? QStringLiteral("m") : QStringLiteral("ft"));
    if (!p.NNS.equals(0))
        p.NSRCH = InputValue::int16(-1);

    frmVuruzavu &screen = m_program.inputScreen();
    setDependent(screen.lblSeismic, !p.NCASE.equals(1));
    setDependent(screen.lblWater, !p.NSPG.equals(0));
    setDependent(screen.lblForce, !p.NFO.equals(0));
    setDependent(screen.lblNoncircular, !p.NNS.equals(0));
    setDependent(screen.lblRadius, p.NNS.equals(0));
    setDependent(screen.lbl3D, !p.THREED.equals(0));
    setDependent(screen.lblReliability, !p.PROB.equals(0));
    close();
}

} // namespace zovek
