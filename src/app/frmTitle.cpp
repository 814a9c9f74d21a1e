#include "frmTitle.h"

#include "platform/Twips.h"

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

    Label1 = new QLabel(QStringLiteral("DISCLAIMER"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setPointSize(24);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setStyleSheet(QStringLiteral("color: #0000ff"));
    placeTw(Label1, 240, 360, 8172, 612);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setText(QStringLiteral(
        "ZOVEK prepares the data of slope stability problems and shows the results of the analysis. "
        "Although every reasonable effort has been made to make the program and its results correct, "
        "no responsibility is assumed for any results obtained with it or for any use made of them. "
        "The user alone is responsible for checking the data, the results and their fitness for any "
        "purpose."));
    placeTw(Label2, 480, 1440, 7812, 2772);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    placeTw(cmdOK, 4080, 4320, 855, 495);
    connect(cmdOK, &QPushButton::clicked, this, &frmTitle::cmdOK_Click);
}

void frmTitle::cmdOK_Click()
{
    accept();
}

} // namespace zovek
