#include "frmZOVEK.h"

#include "app/frmTitle.h"
#include "platform/AppContext.h"
#include "platform/Chooser.h"
#include "platform/ErrorText.h"
#include "platform/FillFileList.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/SaveFile.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace zovek {

namespace {

const QString kSepText = QString(QChar::fromLatin1(kSep));

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int l, int t, int w, int h)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    placeTw(label, l, t, w, h);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, int left, int width)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    placeTw(b, left, 5160, width, 495);
    return b;
}

} // namespace

frmZOVEK::frmZOVEK(AppContext &ctx, QWidget *parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmZOVEK"));
    setWindowTitle(QStringLiteral("Main Screen"));

    Label5 = makeLabel(this, "Label5", QStringLiteral("Data Path"), 720, 120, 1092, 252);
    cmbDataPath = new Chooser(this);
    cmbDataPath->setObjectName(QStringLiteral("cmbDataPath"));
    placeTw(cmbDataPath, 1800, 120, 2175, 315);
    Label6 = makeLabel(this, "Label6", QStringLiteral("File Name"), 5280, 120, 1092, 372);
    cmbFileName = new Chooser(this);
    cmbFileName->setObjectName(QStringLiteral("cmbFileName"));
    placeTw(cmbFileName, 6360, 120, 2175, 315);

    Label1 = makeLabel(this, "Label1", QStringLiteral("A Computer Program for Stability Analysis of Earth Slopes"),
                       240, 600, 9252, 492);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: #ff0000"));
    QFont f = Label1->font();
    f.setPointSize(14);
    Label1->setFont(f);

    Label2 = makeLabel(this, "Label2", QStringLiteral("ZOVEK"), 240, 1080, 9132, 732);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: #0000ff"));
    QFont big = Label2->font();
    big.setPointSize(30);
    big.setBold(true);
    Label2->setFont(big);

    Label3 = makeLabel(this, "Label3",
                       QStringLiteral("Limit Equilibrium in Two and Three Dimensions: Circular, Composite and Noncircular Surfaces"),
                       240, 1680, 9132, 372);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setStyleSheet(QStringLiteral("color: #0000ff"));
    Label4 = makeLabel(this, "Label4", QStringLiteral("Prepare the data, run the analysis, and view the results"),
                       120, 2160, 9372, 372);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("color: #800080"));

    cmdManual = makeButton(this, "cmdManual", QStringLiteral(" &MANUAL"), 120, 1215);
    cmdVuruzavu = makeButton(this, "cmdVuruzavu", QStringLiteral(" ZOVEK&INP"), 1440, 1215);
    cmdANALYSIS = makeButton(this, "cmdANALYSIS", QStringLiteral("&ZOVEK"), 2760, 1335);
    cmdEdit = makeButton(this, "cmdEdit", QStringLiteral("&EDITOR"), 4200, 1095);
    cmdGraph = makeButton(this, "cmdGraph", QStringLiteral("&SECTION"), 5400, 975);
    cmdContour = makeButton(this, "cmdContour", QStringLiteral("&CONTOUR"), 6480, 1095);
    cmdDIZI3V = makeButton(this, "cmdDIZI3V", QStringLiteral("&DIZI3V"), 7680, 975);
    cmdExit = makeButton(this, "cmdExit", QStringLiteral("E&XIT"), 8760, 732);
    // Buttons wait for their windows; the application enables each as it wires it.
    for (QPushButton *b : {cmdManual, cmdVuruzavu, cmdANALYSIS, cmdEdit, cmdGraph, cmdContour, cmdDIZI3V})
        b->setEnabled(false);

    setTabOrder(cmbDataPath, cmbFileName);
    setTabOrder(cmbFileName, cmdVuruzavu);
    setTabOrder(cmdVuruzavu, cmdANALYSIS);
    setTabOrder(cmdANALYSIS, cmdEdit);
    setTabOrder(cmdEdit, cmdGraph);
    setTabOrder(cmdGraph, cmdContour);
    setTabOrder(cmdContour, cmdDIZI3V);
    setTabOrder(cmdDIZI3V, cmdExit);
    setTabOrder(cmdExit, cmdManual);

    connect(cmbDataPath, &Chooser::change, this, &frmZOVEK::cmbDataPath_Change);
    connect(cmbDataPath, &Chooser::click, this, &frmZOVEK::cmbDataPath_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmZOVEK::cmdExit_Click);
}

frmZOVEK::~frmZOVEK()
{
    // The choosers outlive this object's own part while QWidget tears them down.
    cmbDataPath->disconnect(this);
}

void frmZOVEK::Form_Load()
{
    {
        frmTitle title(this);
        title.exec();
    }
    centreWindowTw(this, 9648, 6800, 300);
    setFixedSize(size());

    AppDir = m_ctx.appFolder + kSepText;
    if (AppDir.endsWith(kSepText + kSepText))
        AppDir.chop(1);

    std::string bytes;
    if (readWholeFile(m_ctx.dataPathFile.toStdString(), bytes) != 0) {
        startUpFallback();
        return;
    }
    history = FolderHistory::fromDataPath(bytes);

    const QString first = QString::fromStdString(history.DataPathList[1]);
    MainDataPath = first.isEmpty() ? m_ctx.appFolder + kSepText : first;
    cmbDataPath->setText(MainDataPath);
    for (int i = 1; i <= history.PathCount; ++i)
        cmbDataPath->addItem(QString::fromStdString(history.DataPathList[size_t(i)]));

    // From here on any failure, the listing's included, means the default folder is not usable.
    if (changeFolder(MainDataPath.toStdString()) != 0 || listDataFiles() != 0)
        m_ctx.prompts.message(QStringLiteral("The default data path does not exist, please type in the correct data "
                                             "path in the Data Path box"));
}

void frmZOVEK::startUpFallback()
{
    // Only a DataPath that held nothing is replaced; remembered folders are never overwritten.
    const QString appFolderSep = m_ctx.appFolder + kSepText;
    if (history.PathCount == 0)
        saveUserFile(m_ctx.dataPathFile.toStdString(), (appFolderSep + QStringLiteral("\r\n")).toStdString());
    MainDataPath = appFolderSep;
    changeFolder(MainDataPath.toStdString());
    cmbDataPath->setText(MainDataPath);
    listDataFiles();
}

int frmZOVEK::listDataFiles()
{
    int err = 0;
    FillFileList(MainDataPath, QStringLiteral("*.dat"), *cmbFileName, &err);
    return err;
}

void frmZOVEK::cmbDataPath_Change()
{
    cmbDataPath_Click();
}

void frmZOVEK::cmbDataPath_Click()
{
    cmbFileName->setText(QString());
    MainDataPath = cmbDataPath->text();
    // There are no drives to change to here, so only the listing can fail.
    if (listDataFiles() != 0) {
        m_ctx.prompts.message(QStringLiteral("The default data path is Drive A:, please place a disk in drive A: and then "
                                             "click OK.  If you are not using Drive A:, you can still click OK but change "
                                             "A:\\ in the DataPath box to the folder you want."));
    }
}

bool frmZOVEK::updateFolderHistory()
{
    const QString text = cmbDataPath->text();
    if (equalsIgnoringCase(text.toStdString(), history.DataPathList[1]))
        return true;
    MainDataPath = text;
    if (!text.endsWith(kSepText)) {
        m_ctx.prompts.message(QStringLiteral("ERROR: Please add a '%1' at the end of ").arg(kSepText) + text);
        return false;
    }
    const std::string folder = text.toStdString();
    if (!folderExists(folder)) {
        const auto answer = m_ctx.prompts.message(QStringLiteral("A folder with the name of ") + text +
                                                      QStringLiteral(" does not exist.  Do you want to create it?"),
                                                  Prompts::Buttons::YesNo);
        if (answer != Prompts::Answer::Yes)
            return false;
        if (const int err = createFolder(folder)) {
            m_ctx.prompts.message(QStringLiteral("The folder ") + text +
                                  QStringLiteral(" could not be created.  Please check the name and try again.\n\n") +
                                  QString::fromStdString(errorText(err)));
            return false;
        }
    }
    const FolderHistory::Change change = history.insertAtTop(folder);
    if (change.droppedOldest)
        cmbDataPath->removeItem(cmbDataPath->listCount() - 1);
    cmbDataPath->addItem(text, 0);
    if (change.removedListItem >= 0)
        cmbDataPath->removeItem(change.removedListItem);
    cmbDataPath->setText(MainDataPath);
    return true;
}

void frmZOVEK::cmdExit_Click()
{
    if (const FileFault fault = saveUserFile(m_ctx.dataPathFile.toStdString(), history.toDataPath())) {
        m_ctx.prompts.message(QStringLiteral("The list of data folders could not be saved in ") + m_ctx.dataPathFile +
                              QStringLiteral(".\n\n") + QString::fromStdString(errorMessage(fault)));
    }
    m_ctx.quit();
}

void frmZOVEK::paintEvent(QPaintEvent *)
{
    // A drawn slope with a trial circle behind the controls.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width(), h = height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(225, 238, 250));
    sky.setColorAt(1, QColor(245, 248, 252));
    p.fillRect(rect(), sky);

    QPainterPath ground;
    ground.moveTo(0, h * 0.80);
    ground.lineTo(w * 0.30, h * 0.80);
    ground.lineTo(w * 0.62, h * 0.52);
    ground.lineTo(w, h * 0.52);
    ground.lineTo(w, h);
    ground.lineTo(0, h);
    ground.closeSubpath();
    p.fillPath(ground, QColor(214, 196, 160));
    p.setPen(QPen(QColor(120, 96, 60), 2));
    p.drawPath(ground);

    p.setPen(QPen(QColor(60, 110, 190), 1.5, Qt::DashLine));
    p.drawLine(QPointF(0, h * 0.84), QPointF(w * 0.40, h * 0.78));
    p.drawLine(QPointF(w * 0.40, h * 0.78), QPointF(w, h * 0.60));

    p.setPen(QPen(QColor(200, 40, 40), 2));
    const QPointF centre(w * 0.42, h * 0.18);
    const qreal r = h * 0.66;
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -35 * 16, -80 * 16);
}

} // namespace zovek
