#include "frmTitle.h"

#include "platform/ui/FormKit.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace zovek {

frmTitle::frmTitle(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTitle"));
    setWindowTitle(QStringLiteral("Disclaimer"));
    setModal(true);
    centreWindowTw(this, 8604, 5124);
    setFixedSize(size());

    Label1 = makeLabel(this, "Label1", QStringLiteral("DISCLAIMER"), 240, 360, 8172, 612);
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setPointSize(24);
    big.setBold(true);
    Label1->setFont(big);
    setTextColour(Label1, classicColour(9));

    Label2 = makeLabel(this, "Label2", QString(), 480, 1440, 7812, 2772);
    Label2->setWordWrap(true);
    Label2->setText(QStringLiteral(
        "ZOVEK prepares the data of slope stability problems and shows the results of the analysis. "
        "Although every reasonable effort has been made to make the program and its results correct, "
        "no responsibility is assumed for any results obtained with it or for any use made of them. "
        "The user alone is responsible for checking the data, the results and their fitness for any "
        "purpose."));

    cmdOK = makeButton(this, "cmdOK", QStringLiteral("&OK"), 4080, 4320, 855, 495);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmTitle::cmdOK_Click);
}

void frmTitle::cmdOK_Click()
{
    accept();
}

} // namespace zovek
