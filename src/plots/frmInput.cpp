#include "plots/frmInput.h"

#include "platform/ui/FormKit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Twips.h"
#include "plots/NumberFormat.h"
#include "plots/PlanRanges.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zovek {

namespace {

// A box's number as a 32-bit float; one beyond that range becomes infinite, which the check
// of the answers refuses.
float boxFloat(double v)
{
    if (std::fabs(v) > std::numeric_limits<float>::max())
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}
QString text32(float v) { return QString::fromStdString(plainNumberText(v, 7)); }

} // namespace

frmInput::frmInput(QWidget *parent) : AxisRangeDialog(parent)
{
    setWindowTitle(QStringLiteral("DIZI3V INPUT BOX"));
    const QFont font = dialogFont();
    constexpr std::uint32_t red = 0x000000FF, black = 0;
    auto label = [&](const char *name, const char *text, int left, int top, int width, int height,
                     std::uint32_t colour) {
        QLabel *l = makeLabel(this, name, QString::fromLatin1(text), left, top, width, height, colour);
        l->setFont(font);
        return l;
    };
    txtPost = noteBox("txtPost", 0, 0, 5775, 1095, 9);
    txtPost->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the advice wraps
    lblXmin = label("lblXmin", "Xmin", 120, 1320, 480, 255, red);
    txtXmin = valueBox("txtXmin", 840, 1320, 975, 315);
    lblXmax = label("lblXmax", "Xmax", 2040, 1320, 615, 315, red);
    txtXmax = valueBox("txtXmax", 2760, 1320, 975, 315);
    lblYmax = label("lblYmax", "Ymax", 3960, 1320, 615, 315, red);
    txtYmax = valueBox("txtYmax", 4680, 1320, 975, 315);
    lblXdiv = label("lblXdiv", "X-Div", 120, 1800, 615, 315, red);
    txtXdiv = valueBox("txtXdiv", 840, 1800, 975, 315);
    lblYdiv = label("lblYdiv", "Y-Div", 2040, 1800, 615, 315, red);
    txtYdiv = valueBox("txtYdiv", 2760, 1800, 975, 315);
    lblYmin = label("lblYmin", "Ymin", 3960, 1800, 615, 255, red);
    txtYmin = valueBox("txtYmin", 4680, 1800, 975, 285);
    Label1 = label("Label1", "", 120, 2280, 5655, 855, black);
    Label1->setWordWrap(true);
    cmdDraw = makeButton(this, "cmdDraw", QStringLiteral("&OK"), 2520, 3360, 975, 495);
    cmdDraw->setFont(font);
    connect(cmdDraw, &QPushButton::clicked, this, &frmInput::cmdDraw_Click);
    setTabChain({txtXmin, txtXmax, txtYmax, txtXdiv, txtYdiv, txtPost, cmdDraw, txtYmin});
}

std::vector<AxisRangeDialog::NamedBox> frmInput::valueBoxes() const
{
    return {{txtXmin, lblXmin}, {txtXmax, lblXmax}, {txtYmax, lblYmax},
            {txtXdiv, lblXdiv}, {txtYdiv, lblYdiv}, {txtYmin, lblYmin}};
}

bool frmInput::answersAccepted()
{
    if (!AxisRangeDialog::answersAccepted())
        return false;
    auto value = [](const QLineEdit *box) { return boxFloat(boxValue(box)); };
    const PlanRangeAnswers a{value(txtXmin), value(txtXmax), value(txtYmin),
                             value(txtYmax), value(txtXdiv), value(txtYdiv)};
    const std::string problem = checkPlanAnswers(a);
    if (problem.empty())
        return true;
    if (Prompts *ask = prompts())
        ask->message(QString::fromStdString(problem));
    return false;
}

void frmInput::cmdDraw_Click()
{
    acceptAnswers();
}

void frmInput::Form_Load()
{
    Label1->setText(QStringLiteral(
        "Because of symmetry, Ymin is always 0.  However, if the first column, or HCL, is too long, a large Ymin "
        "other than 0 may be used so that the ellipsoidal part can be shown in a larger scale.  To obtain a better "
        "plot, Ymax and Y-Div may also be adjusted."));
    txtXmin->setText(text32(Xmin));
    txtXmax->setText(text32(Xmax));
    txtYmax->setText(text32(Ymax));
    txtYmin->setText(text32(Ymin));
    txtXdiv->setText(text32(Xdiv));
    txtYdiv->setText(text32(Ydiv));
    txtPost->setPlainText(Post);
    txtXmin->setFocus();
    showAndWait(5880, 4044, -200);
    Xmin = boxFloat(boxValue(txtXmin));
    Xmax = boxFloat(boxValue(txtXmax));
    Ymax = boxFloat(boxValue(txtYmax));
    Ymin = boxFloat(boxValue(txtYmin));
    Xdiv = boxFloat(boxValue(txtXdiv));
    Ydiv = boxFloat(boxValue(txtYdiv));
    hide();
}

} // namespace zovek
