#include "AppFixture.h"
#include "HelpFixture.h"
#include "InputUser.h"
#include "Patience.h"
#include "PdfPages.h"
#include "PrintedPaper.h"
#include "RecordingPrinter.h"
#include "SmallFileSystem.h"
#include "Unprivileged.h"
#include "UserHome.h"

#include "app/FirstStart.h"
#include "app/frmZOVEK.h"
#include "help/HelpWindows.h"
#include "input/Problem.h"
#include "platform/ui/Chooser.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QLayout>
#include <QtTest>

#include <algorithm>
#include <set>
#include <cerrno>

#include <sys/stat.h>

using namespace zovek;

namespace {

int heightTw(QWidget *w) { return w->height() * kTwipsPerPixel; }
int widthTw(QWidget *w) { return w->width() * kTwipsPerPixel; }

QString menuCaptions(HelpWindow *w)
{
    QStringList out;
    for (QAction *a : w->menuBar()->actions())
        out << a->text();
    return out.join(QLatin1Char('|'));
}

QStringList labelTexts(HelpWindow *w)
{
    QStringList out;
    for (QLabel *l : w->figureLabels)
        out << l->text();
    return out;
}

// The labels' texts as the record says they read in one unit system.
QStringList captionsFor(const HelpRecord &r, bool si)
{
    QStringList out;
    for (const OverlayCaption &c : r.captions)
        out << QString::fromStdString(si && !c.siText.empty() ? c.siText : c.text);
    return out;
}

QString displayed(const std::string &text)
{
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::vector<std::string> printedLines(const RecordingPrinter &printer)
{
    std::vector<std::string> out;
    for (const auto &job : printer.jobs())
        for (const auto &page : job.pages)
            for (const auto &line : page.lines)
                out.push_back(line.text);
    return out;
}

void shoot(QWidget *w, const QString &name)
{
    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT "/examples"));
    QVERIFY(w->grab().save(QStringLiteral(ZOVEK_TEST_OUT "/examples/") + name + QStringLiteral(".png")));
}

// The program with the recording printer.
struct Program
{
    AppFixture fx;
    RecordingPrinter printer;

    Program()
    {
        fx.writeDataPath({fx.appFolder() + QLatin1Char('/')});
        fx.start();
        fx.app().setPrinter(&printer);
    }
    frmZOVEK *main() { return fx.main(); }
    HelpWindows &windows() { return fx.app().help(); }
    void choose(const QString &item)
    {
        auto *a = main()->findChild<QAction *>(item);
        QVERIFY2(a, qPrintable(item));
        QVERIFY2(a->isEnabled(), qPrintable(item + QStringLiteral(" is disabled")));
        a->trigger();
    }
};

struct Row
{
    const char *form, *caption, *title, *item;
    int H, W, T, K, F, si;
    const char *printText;
    bool editable, rebuilt;
};

const Row kRows[] = {
    {"frmEx1", "Ex1", "Refuse Dam Constructed by Upstream Method (EX1)", "mnuEX1", 6450, 9700, 2520, 2600, 3200, 2,
     "Print&Text", false, true},
    {"frmEx2", "Ex2", "Steep Slope Reinforced by Geogrids (EX2)", "mnuEX2", 6450, 9800, 3840, 3750, 4300, 11,
     "Print&Text", false, true},
    {"frmEx3", "Ex3", "Soil Nails for Shotcrete Walls (EX3A, EX3B, and EX3C)", "mnuEX3", 6450, 9700, 3960, 4200, 4780,
     7, "Print&Text", false, true},
    {"frmEx4", "Ex4", "Composite failure Surfaces (EX4)", "mnuEX4", 6450, 9800, 3360, 3300, 3850, 8, "&PrintText",
     true, true},
    {"frmEx5", "Ex5", "Noncircular failure surfaces (EX5)", "mnuEX5", 6450, 9800, 3000, 3200, 3700, 0, "&PrintText",
     false, true},
    {"frmEX6", "EX6", "Cut Slope with Tension Crack (EX6A and EX6B)", "mnuEX6", 6450, 9800, 2880, 3000, 3755, 9,
     "&PrintText", false, true},
    {"frmEx7", "EX7", "Undrained Shear Strength increasing Linearly with Depth (Ex7A, EX7B)", "mnuEX7", 6450, 9800,
     3480, 3500, 4200, 19, "&PrintText", false, true},
    {"frmEx8", "Ex8", "Embankment with Cohesionless Granular material (Ex8A and EX8B)", "mnuEX8", 6450, 9800, 3480,
     3700, 4200, 9, "&PrintText", false, true},
    {"frmEX9", "EX9", "Analysis of Submerged Slope (EX9A and EX9B)", "mnuEX9", 6450, 9800, 2520, 2600, 3430, 6,
     "&PrintText", false, true},
    {"frmEX10", "EX10", "Example on Reliability Analysis (Ex10)", "mnuEX10", 6450, 9800, 2760, 3000, 3550, 7,
     "&PrintText", false, true},
    {"frmEx11", "EX11", "Heavy Surcharge Loads of Limited Length (EX11)", "mnuEX11", 6450, 9900, 3240, 3300, 3825, 2,
     "&PrintText", false, true},
    {"frmEx12", "EX12", "Embankment across a Narrow Valley with THREED = 2 (Ex12)", "mnuEX12", 6450, 9800, 3600, 3700,
     4050, 4, "&PrintText", false, true},
    {"frmEX13", "EX13", "Embankment across a Narrow Valley with THREED = 1 (EX13)", "mnuEX13", 6450, 9800, 3600, 3700,
     4050, 4, "&PrintText", false, true},
    {"frmEX14", "EX14", "Landfill With Geotextiles and Noncircular Failure Surface (EX14)", "mnuEX14", 6450, 9800,
     2280, 2400, 3050, 3, "&PrintText", false, true},
    {"frmEX15", "EX15", "Landfill with Geotextiles and Composite failure Surface(EX15)", "mnuEX15", 6450, 9800, 2040,
     2100, 2850, 4, "&PrintText", false, true},
    {"frmEX16", "EX16", "Effect of Embankment Length on Factor of Safety (EX16)", "mnuEx16", 6450, 9800, 2640, 2815,
     3300, 2, "Print&Text", false, true},
    {"frmEX17", "EX17", "Effect of Bench Length on Factor of Safety (EX17)", "mnuEX17", 6450, 9700, 2880, 3000, 3300,
     1, "Print&Text", false, true},
    {"frmSp1", "SP1", "Sample Problem 1: Earth Dam with THREED = 0 (SP1)", "mnuSP1", 6450, 9700, 3720, 3800, 4295, 0,
     "Print&Text", false, false},
    {"frmSP2", "SP2", "Sample Problem 2: Global Stability of Retaining Wall (SP2)", "mnuSP2", 6450, 9700, 3285, 3400,
     3900, 0, "Print&Text", false, false},
    {"frmSP3", "SP3", "Sample Problem 3: Earth Dam with THREED = 1 (SP3A)", "mnuSP3", 6550, 9800, 4200, 4500, 5055, 0,
     "Print&Text", true, false},
    {"frmSP4", "SP4", "Sample Problem 4: Earth Dam with THREED = 2 (SP4)", "mnuSP4", 6450, 9850, 4320, 4500, 5055, 0,
     "Print&Text", true, false},
};

void addRows()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kRows)); ++i)
        QTest::newRow(kRows[i].form) << i;
}

} // namespace

class TestExamples : public QObject
{
    Q_OBJECT
private slots:
    void windowTable_data() { addRows(); }
    void windowTable();
    void menuItemsOpenTheirWindows_data() { addRows(); }
    void menuItemsOpenTheirWindows();
    void unitIsReadOnceAtOpening();
    void printFigureRestoresTheStandardHeight();
    void resizeThreshold();
    void minimizedOrNarrowKeepsTheTextBox();
    void printTextTakesTheEditedLastLine();
    void continuationHeaders();
    void printTextWithoutAPrinter();
    void printTextIntoAnUnwritableFolder();
    void printTextKeepsEveryLineOnThePaper_data();
    void printTextKeepsEveryLineOnThePaper();
    void printFigureLeavesTheCaretOut();
    void printingOntoANearlyFullDisk_data();
    void printingOntoANearlyFullDisk();
    void firstStartInstallsTheSamples();
    void firstStartKeepsTheUsersFiles();
    void firstStartWithoutAWritableFolder_data();
    void firstStartWithoutAWritableFolder();
};

// Each of the 21 windows against its row: the record as loaded and the window as it opens.
void TestExamples::windowTable()
{
    QFETCH(int, row);
    const Row &t = kRows[row];
    const QString form = QLatin1String(t.form);
    QString error;
    const std::optional<HelpRecord> record = loadHelpFolder(QStringLiteral(":/examples/") + form, error);
    QVERIFY2(record, qPrintable(error));
    const HelpRecord &r = *record;
    QCOMPARE(QString::fromStdString(r.caption), QLatin1String(t.caption));
    QCOMPARE(QString::fromStdString(r.title), QLatin1String(t.title));
    QCOMPARE(r.height, t.H);
    QCOMPARE(r.width, t.W);
    QCOMPARE(r.shift, -200);
    QCOMPARE(r.textRect.top, t.T);
    QCOMPARE(r.allowance, t.K);
    QCOMPARE(r.printHeight, std::optional<int>(t.F));
    QCOMPARE(r.threshold, std::optional<int>(6000));
    QCOMPARE(r.widthAllowance, 200);
    QCOMPARE(r.editable, t.editable);
    QCOMPARE(r.variant, HelpRecord::Variant::Figure);
    // frmSP2 alone keeps its design width; frmEx1 alone stores a topic.
    QCOMPARE(r.textWidth.has_value(), form == QLatin1String("frmSP2"));
    QCOMPARE(r.helpTopic, form == QLatin1String("frmEx1") ? std::optional<int>(45) : std::nullopt);
    QCOMPARE(r.titleFont, (FontSpec{"MS Sans Serif", 12, true}));
    QCOMPARE(r.textFont, (FontSpec{"Courier New", 9.6, true}));
    int si = 0;
    for (const OverlayCaption &c : r.captions)
        si += c.siText.empty() ? 0 : 1;
    QCOMPARE(si, t.si);

    Program p;
    p.choose(QLatin1String(t.item));
    HelpWindow *w = p.windows().window(form);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QLatin1String(t.caption));
    QCOMPARE(w->Label1->text(), QLatin1String(t.title));
    QCOMPARE(w->size(), QSize(twips(t.W), twips(t.H)));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(w->pos(), QPoint(screen.left() + screen.width() / 2 - w->width() / 2,
                              screen.top() + screen.height() / 2 - w->height() / 2 - twips(200)));
    QCOMPARE(menuCaptions(w), QLatin1String(t.printText) + QStringLiteral("|Print&Figure|E&xit"));
    QCOMPARE(w->txtHelp->isReadOnly(), !t.editable);
    // The designed size, set smaller only where a quoted data line runs past the 78 characters
    // that the texts keep to and would wrap.
    const QStringList shown = w->txtHelp->toPlainText().split(QLatin1Char('\n'));
    if (std::any_of(shown.begin(), shown.end(), [](const QString &l) { return l.size() > 78; }))
        QVERIFY(w->txtHelp->font().pointSizeF() < 9.6);
    else
        QCOMPARE(w->txtHelp->font().pointSizeF(), 9.6);
    QVERIFY(w->txtHelp->font().bold());
    QCOMPARE(w->txtHelp->y(), twips(t.T));
    QCOMPARE(w->txtHelp->height(), fittedTextHeight(w, t.K));
    if (r.textWidth)
        QCOMPARE(w->txtHelp->width(), twips(*r.textWidth));
    else
        QCOMPARE(w->txtHelp->width(), fittedTextWidth(w));
    // The text once, scrolled to its start; the design captions for UNIT 0.
    QCOMPARE(w->txtHelp->toPlainText(), displayed(r.text));
    QCOMPARE(w->txtHelp->verticalScrollBar()->value(), 0);
    QCOMPARE(labelTexts(w), captionsFor(r, false));

    // Print Figure at F: the client area below the menu bar, then 6450 high.
    const int menuTw = heightTw(w) - heightTw(w->client());
    w->mnuPrintFigure->trigger();
    QCOMPARE(int(p.printer.jobs().size()), 1);
    QCOMPARE(p.printer.jobs()[0].pages.at(0).windowImages.at(0).height, twips(t.F - menuTw));
    QCOMPARE(w->height(), twips(6450));
    if (form.startsWith(QLatin1String("frmSP")) || form == QLatin1String("frmSp1")) {
        w->resize(w->width(), twips(t.H));
        shoot(w, form);
    }
    QVERIFY(p.fx.promptsDone());
}

// SP items only open: an open window keeps its place, size, scroll and edit. EX items rebuild.
void TestExamples::menuItemsOpenTheirWindows()
{
    QFETCH(int, row);
    const Row &t = kRows[row];
    const QString form = QLatin1String(t.form);
    Program p;
    p.choose(QLatin1String(t.item));
    QPointer<HelpWindow> w = p.windows().window(form);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QLatin1String(t.caption));
    const QString original = w->txtHelp->toPlainText();
    const QRect opened = w->geometry();

    w->move(w->pos() + QPoint(13, 17));
    w->resize(w->width() + 30, w->height() + 45);
    w->txtHelp->setPlainText(original + QStringLiteral("typed by the user"));
    QScrollBar *bar = w->txtHelp->verticalScrollBar();
    bar->setValue(bar->maximum());
    const QRect moved = w->geometry();
    const int scrolled = bar->value();
    QVERIFY(moved != opened);

    p.choose(QLatin1String(t.item));
    if (!t.rebuilt) {
        QCOMPARE(p.windows().window(form), w.data());
        QCOMPARE(w->geometry(), moved);
        QCOMPARE(w->txtHelp->verticalScrollBar()->value(), scrolled);
        QVERIFY(w->txtHelp->toPlainText().endsWith(QStringLiteral("typed by the user")));
    } else {
        QVERIFY(w.isNull());
        HelpWindow *again = p.windows().window(form);
        QVERIFY(again && again->isVisible());
        QCOMPARE(again->geometry(), opened);
        QCOMPARE(again->txtHelp->toPlainText(), original);
        QCOMPARE(again->txtHelp->verticalScrollBar()->value(), 0);
    }
    QVERIFY(p.fx.promptsDone());
}

// UNIT counts as it stands when the window opens: 1 gives the SI captions, any other value the
// design ones, and a later change shows only once the item rebuilds the window.
void TestExamples::unitIsReadOnceAtOpening()
{
    Program p;
    const QString form = QStringLiteral("frmEx1");
    p.fx.app().problem().UNIT = 2;
    p.choose(QStringLiteral("mnuEX1"));
    HelpWindow *w = p.windows().window(form);
    const HelpRecord r = w->record();
    QVERIFY(captionsFor(r, true) != captionsFor(r, false));
    QCOMPARE(labelTexts(w), captionsFor(r, false));
    p.fx.app().problem().UNIT = 1;
    QCOMPARE(labelTexts(w), captionsFor(r, false));
    p.choose(QStringLiteral("mnuEX1"));
    w = p.windows().window(form);
    QCOMPARE(labelTexts(w), captionsFor(r, true));
    p.fx.app().problem().UNIT = 0;
    QCOMPARE(labelTexts(w), captionsFor(r, true));
    p.choose(QStringLiteral("mnuEX1"));
    QCOMPARE(labelTexts(p.windows().window(form)), captionsFor(r, false));

    // The sample problems never switch.
    p.fx.app().problem().UNIT = 1;
    p.choose(QStringLiteral("mnuSP1"));
    HelpWindow *sp = p.windows().window(QStringLiteral("frmSp1"));
    QCOMPARE(labelTexts(sp), captionsFor(sp->record(), false));
    QVERIFY(p.fx.promptsDone());
}

void TestExamples::printFigureRestoresTheStandardHeight()
{
    Program p;
    p.choose(QStringLiteral("mnuSP3"));
    HelpWindow *w = p.windows().window(QStringLiteral("frmSP3"));
    QCOMPARE(w->height(), twips(6550));
    const int width = w->width();
    w->mnuPrintFigure->trigger();
    QCOMPARE(w->height(), twips(6450));
    QCOMPARE(w->width(), width);
    QCOMPARE(w->txtHelp->height(), twips(heightTw(w->client()) - 4500));

    // A maximized window is printed as it stands and stays maximized.
    w->showMaximized();
    const QSize maximized = w->size();
    w->mnuPrintFigure->trigger();
    QCOMPARE(int(p.printer.jobs().size()), 2);
    QVERIFY(w->isMaximized());
    QCOMPARE(w->size(), maximized);
    QVERIFY(p.fx.promptsDone());
}

// Above 6000 twips the text box's height follows the window; at 6000 and below it stays, as far
// as the client area holds it.
void TestExamples::resizeThreshold()
{
    Program p;
    p.choose(QStringLiteral("mnuSP1"));
    HelpWindow *w = p.windows().window(QStringLiteral("frmSp1"));
    const int before = w->txtHelp->height();
    w->resize(w->width(), twips(4500));
    QCOMPARE(w->txtHelp->height(), shownTextHeight(w, before));
    QVERIFY(w->txtHelp->height() < before);
    w->resize(w->width(), twips(6000));
    QCOMPARE(heightTw(w), 6000);
    QCOMPARE(w->txtHelp->height(), shownTextHeight(w, before));
    w->resize(w->width(), twips(6000) + 1);
    QVERIFY(heightTw(w) > 6000);
    QCOMPARE(w->txtHelp->height(), twips(heightTw(w->client()) - 3800));
    QVERIFY(w->txtHelp->height() < before);

    // frmSP2's text box keeps its design width whatever the window's width.
    p.choose(QStringLiteral("mnuSP2"));
    HelpWindow *sp2 = p.windows().window(QStringLiteral("frmSP2"));
    const int designWidth = sp2->txtHelp->width();
    sp2->resize(sp2->width() + 60, sp2->height() + 30);
    QCOMPARE(sp2->txtHelp->width(), designWidth);
    QCOMPARE(sp2->txtHelp->height(), twips(heightTw(sp2->client()) - 3400));
}

void TestExamples::minimizedOrNarrowKeepsTheTextBox()
{
    Program p;
    p.choose(QStringLiteral("mnuSP4"));
    HelpWindow *w = p.windows().window(QStringLiteral("frmSP4"));
    const QRect box = w->txtHelp->geometry();
    w->showMinimized();
    w->Form_Resize();
    QCOMPARE(w->txtHelp->geometry(), box);
    w->showNormal();

    // Dragged narrower than 200 twips of client width, where the width step would be negative,
    // the window stops at its least width: the box is still fitted across and keeps its top.
    w->resize(twips(180), w->height());
    QVERIFY(widthTw(w->client()) > 200);
    QCOMPARE(w->txtHelp->geometry(), QRect(box.topLeft(), QSize(twips(widthTw(w->client()) - 200), box.height())));
    w->mnuPrintFigure->trigger();
    QVERIFY(w->isVisible());
    QCOMPARE(w->height(), twips(6450));
    QVERIFY(p.fx.promptsDone());
}

// The user's edit is what prints, its last line too when it has no line end.
void TestExamples::printTextTakesTheEditedLastLine()
{
    Program p;
    p.choose(QStringLiteral("mnuSP3"));
    HelpWindow *w = p.windows().window(QStringLiteral("frmSP3"));
    w->txtHelp->setFocus();
    w->txtHelp->selectAll();
    QTest::keyClicks(w->txtHelp, QStringLiteral("first line"));
    QTest::keyClick(w->txtHelp, Qt::Key_Return);
    QTest::keyClicks(w->txtHelp, QStringLiteral("last line, no line end"));
    w->mnuPrintText->trigger();
    const std::vector<std::string> lines = printedLines(p.printer);
    QVERIFY(lines.size() >= 2);
    QCOMPARE(QString::fromStdString(lines[lines.size() - 2]), QStringLiteral("first line"));
    QCOMPARE(QString::fromStdString(lines.back()), QStringLiteral("last line, no line end"));
    QVERIFY(p.fx.promptsDone());
}

// An example's later pages carry its own section whatever topic was chosen last: frmEx1 stores
// and uses 45, the others their caption.
void TestExamples::continuationHeaders()
{
    Program p;
    p.main()->mnuMSATR->trigger();
    QCOMPARE(p.fx.app().state().HelpTopic, HelpTopicCode::MainScreenAndTestRuns);

    p.choose(QStringLiteral("mnuSP1"));
    p.windows().window(QStringLiteral("frmSp1"))->mnuPrintText->trigger();
    QVERIFY(p.printer.jobs().size() >= 2);
    QCOMPARE(QString::fromStdString(p.printer.jobs()[1].pages.at(0).lines.at(2).text), QStringLiteral("SP1  (page 2)"));
    QCOMPARE(p.fx.app().state().HelpTopic, HelpTopicCode::MainScreenAndTestRuns);

    p.choose(QStringLiteral("mnuEX1"));
    const size_t before = p.printer.jobs().size();
    p.windows().window(QStringLiteral("frmEx1"))->mnuPrintText->trigger();
    QVERIFY(p.printer.jobs().size() >= before + 2);
    QCOMPARE(QString::fromStdString(p.printer.jobs()[before + 1].pages.at(0).lines.at(2).text),
             QStringLiteral("2.45  (page 2)"));
    QCOMPARE(p.fx.app().state().HelpTopic, manualTopic(45));
    QVERIFY(p.fx.promptsDone());
}

namespace {

// The program on the host printer, its data folder one the test makes, with SP1's window open.
struct HostProgram
{
    AppFixture fx;
    QString data;
    HelpWindow *sp1 = nullptr;

    explicit HostProgram(const QString &folder)
    {
        data = fx.makeFolder(folder);
        fx.writeDataPath({data});
        fx.start();
        fx.main()->findChild<QAction *>(QStringLiteral("mnuSP1"))->trigger();
        sp1 = fx.app().help().window(QStringLiteral("frmSp1"));
    }
};

} // namespace

// Without a printer, SP1's Print Text is one PDF file in the data folder holding every page the
// text makes, and one notice after it.
void TestExamples::printTextWithoutAPrinter()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    int pages = 0;
    {
        Program p;
        p.choose(QStringLiteral("mnuSP1"));
        p.windows().window(QStringLiteral("frmSp1"))->mnuPrintText->trigger();
        for (const auto &job : p.printer.jobs())
            pages += int(job.pages.size());
    }
    QVERIFY(pages >= 2);

    HostProgram p(QStringLiteral("data"));
    QVERIFY(p.sp1);
    const QString pdf = p.data + QStringLiteral("ZOVEK-print-1.pdf");
    p.fx.prompts.expectMessage(QStringLiteral("The printout was written to ") + pdf);
    p.sp1->mnuPrintText->trigger();
    QVERIFY(p.fx.promptsDone());
    QCOMPARE(QDir(p.data).entryList(QDir::Files), QStringList{QStringLiteral("ZOVEK-print-1.pdf")});
    QCOMPARE(pdfPages(pdf), pages);
}

// As an ordinary user whose data folder cannot be written: the failure is told once, with the
// reason, the restart included, and no file is said to be written or left behind.
void TestExamples::printTextIntoAnUnwritableFolder()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    HostProgram p(QStringLiteral("locked"));
    QVERIFY(p.sp1);
    QCOMPARE(::chmod(QFile::encodeName(p.fx.root()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(p.data).constData(), 0555), 0);
    Unprivileged::own(p.data);
    p.fx.prompts.expectMessage(printoutFileFailed(QStringLiteral("The text"), p.data + QStringLiteral("ZOVEK-print-1.pdf"),
                                                  EACCES, QStringLiteral("PrintText")));
    {
        Unprivileged user;
        QVERIFY2(user.active(), Unprivileged::kRefused);
        p.sp1->mnuPrintText->trigger();
    }
    QVERIFY(p.fx.promptsDone());
    QCOMPARE(p.fx.prompts.asked().size(), 1);
    QVERIFY(QDir(p.data).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestExamples::printTextKeepsEveryLineOnThePaper_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    // Quoted data lines of 83 characters (EX7 and EX10), titles too long for 12 points at
    // column 14 (EX7 and Ex8), and a text whose lines keep to 78 characters (SP1).
    QTest::newRow("EX7") << "mnuEX7" << "frmEx7";
    QTest::newRow("Ex8") << "mnuEX8" << "frmEx8";
    QTest::newRow("EX10") << "mnuEX10" << "frmEX10";
    QTest::newRow("SP1") << "mnuSP1" << "frmSp1";
}

// Print Text on the host printer: every line the window shows, and its title, goes onto the
// paper whole, inside the printable area, each on one printed line; the text in one size.
void TestExamples::printTextKeepsEveryLineOnThePaper()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    HostProgram p(QStringLiteral("data"));
    PaperRecord paper;
    HostPrinter host([&] { return p.data.toStdString(); }, paper.paperMaker());
    p.fx.app().setPrinter(&host);
    p.fx.main()->findChild<QAction *>(item)->trigger();
    HelpWindow *w = p.fx.app().help().window(form);
    QVERIFY(w);
    const QString pdf = p.data + QStringLiteral("ZOVEK-print-1.pdf");
    p.fx.prompts.expectMessage(QStringLiteral("The printout was written to ") + pdf);
    w->mnuPrintText->trigger();
    QVERIFY(p.fx.promptsDone());

    const QString off = lineOffThePage(paper);
    QVERIFY2(off.isEmpty(), qPrintable(off));
    // The first sheet opens with the title, each later one with its header; the blank lines
    // around them draw nothing, and neither do the text's own empty lines.
    const auto &drawn = paper.lines;
    QCOMPARE(QString::fromStdString(drawn.at(0).text), w->Label1->text());
    QStringList printed;
    std::set<double> sizes;
    int sheet = 0;
    for (size_t i = 1; i < drawn.size(); ++i) {
        if (drawn[i].sheet != sheet) {
            QCOMPARE(drawn[i].sheet, sheet + 1);
            sheet = drawn[i].sheet;
            QVERIFY(QString::fromStdString(drawn[i].text).contains(QString::number(sheet + 1)));
            continue;
        }
        printed << QString::fromStdString(drawn[i].text);
        sizes.insert(drawn[i].points);
    }
    QCOMPARE(sheet + 1, paper.sheets);
    QStringList shown = w->txtHelp->toPlainText().split(QLatin1Char('\n'));
    shown.removeLast();  // the text ends with a line end
    shown.removeAll(QString());
    QCOMPARE(printed, shown);
    QCOMPARE(int(sizes.size()), 1);
    const bool wide = std::any_of(shown.begin(), shown.end(), [](const QString &l) { return l.size() > 71; });
    QVERIFY(wide ? *sizes.begin() < 10 : *sizes.begin() == 10);
    QVERIFY(*sizes.begin() >= 8);
}

// The caret that blinks in the text box is no part of the printed figure: the picture differs
// from the window on the screen only where the caret stands.
void TestExamples::printFigureLeavesTheCaretOut()
{
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);  // a caret that stays shown
    Program p;
    p.choose(QStringLiteral("mnuSP1"));
    HelpWindow *w = p.windows().window(QStringLiteral("frmSp1"));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, kPatienceMs));
    w->txtHelp->setFocus();
    QVERIFY(w->txtHelp->hasFocus());
    // The window on the screen at the figure band, below the least size a user can drag it to.
    w->client()->setMinimumSize(0, 0);
    w->layout()->activate();
    w->resize(w->width(), twips(4295));
    const QRect caret = QRect(w->txtHelp->viewport()->mapTo(w->client(), w->txtHelp->cursorRect().topLeft()),
                              w->txtHelp->cursorRect().size())
                            .adjusted(-1, -1, 1, 1);
    const QImage screen = w->client()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    w->mnuPrintFigure->trigger();
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
    const WindowImage &image = p.printer.jobs().at(0).pages.at(0).windowImages.at(0);
    QCOMPARE(QSize(image.width, image.height), screen.size());
    int differing = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[size_t(y) * size_t(image.width) + size_t(x)] != screen.pixel(x, y)) {
                QVERIFY2(caret.contains(x, y), qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
                ++differing;
            }
    QVERIFY2(differing > 0, "the printed picture is the screen's, caret and all");
    QVERIFY(p.fx.promptsDone());
}

void TestExamples::printingOntoANearlyFullDisk_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("room");
    for (const int room : {8192, 20480}) {
        QTest::addRow("SP1's Print Figure, %d KiB free", room / 1024) << "figure" << room;
        QTest::addRow("SP1's Print Text, %d KiB free", room / 1024) << "text" << room;
    }
}

// A data folder on a disk with a few kilobytes free: the printout fails once with the host's
// reason, and neither a PDF nor its temporary file is left.
void TestExamples::printingOntoANearlyFullDisk()
{
    QFETCH(QString, command);
    QFETCH(int, room);
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    HostProgram p(QStringLiteral("data"));
    QVERIFY(p.sp1);
    MOUNT_SMALL_FILE_SYSTEM(disk, p.data);
    const QString filled = SmallFileSystem::fillLeaving(p.data, room);
    QVERIFY2(filled.isEmpty(), qPrintable(filled));
    const bool figure = command == QLatin1String("figure");
    p.fx.prompts.expectMessage(printoutFileFailed(figure ? QStringLiteral("The figure") : QStringLiteral("The text"),
                                                  p.data + QStringLiteral("ZOVEK-print-1.pdf"), ENOSPC,
                                                  figure ? QStringLiteral("PrintFigure") : QStringLiteral("PrintText")));
    (figure ? p.sp1->mnuPrintFigure : p.sp1->mnuPrintText)->trigger();
    QVERIFY(p.fx.promptsDone());
    QCOMPARE(p.fx.prompts.asked().size(), 1);
    QCOMPARE(QDir(p.data).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("filler")});
}

// No remembered folder: the data folder is made, every sample goes in, and the program starts there.
void TestExamples::firstStartInstallsTheSamples()
{
    AppFixture fx;
    frmZOVEK *m = fx.start();
    const QString data = fx.userDataFolder();
    QVERIFY(!QFileInfo::exists(fx.appFolder() + QStringLiteral("/data")));
    const QStringList shipped = QDir(QStringLiteral(ZOVEK_SAMPLES)).entryList(QDir::Files, QDir::Name);
    QVERIFY(shipped.contains(QStringLiteral("SP1.DAT")));
    QCOMPARE(QDir(data).entryList(QDir::Files, QDir::Name), shipped);
    for (const QString &name : shipped) {
        QFile a(QStringLiteral(ZOVEK_SAMPLES "/") + name), b(data + name);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(name));
        QVERIFY(b.permissions() & QFileDevice::WriteOwner);
    }
    QCOMPARE(m->MainDataPath, data);
    QCOMPARE(m->cmbDataPath->text(), data);
    QCOMPARE(fx.readDataPath(), (data + QStringLiteral("\r\n")).toUtf8());
    QStringList listed;
    for (int i = 0; i < m->cmbFileName->listCount(); ++i)
        listed << m->cmbFileName->item(i);
    for (const char *sp : {"SP1.DAT", "SP2.DAT", "SP3.DAT", "SP4.DAT"})
        QVERIFY2(listed.contains(QLatin1String(sp)), sp);

    // A new user's first steps: the input program opens SP1.DAT from there and shows its title.
    m->cmdVuruzavu->click();
    frmVuruzavu *in = fx.app().forms().input.form();
    QVERIFY(in && in->isVisible());
    fx.prompts.expectOpenFile(data + QStringLiteral("SP1.DAT"));
    in->mnuOpen->trigger();
    in->mnuGeneral->trigger();
    frmGeneral *g = fx.app().forms().inputProgram->general.form();
    QVERIFY(g && g->isVisible());
    QCOMPARE(g->txtTitle->text(), QStringLiteral("SAMPLE PROBLEM WITH THREED = 0 (SP1)"));
    QVERIFY(fx.promptsDone());

    // EXIT right away (the problem only opened, nothing to ask about) keeps the sample folder:
    // the second start is there again.
    m->cmdExit->click();
    QVERIFY(fx.promptsDone());
    QCOMPARE(fx.readDataPath(), (data + QStringLiteral("\r\n")).toUtf8());
    m = fx.start();
    QCOMPARE(m->MainDataPath, data);
    listed.clear();
    for (int i = 0; i < m->cmbFileName->listCount(); ++i)
        listed << m->cmbFileName->item(i);
    for (const char *sp : {"SP1.DAT", "SP2.DAT", "SP3.DAT", "SP4.DAT"})
        QVERIFY2(listed.contains(QLatin1String(sp)), sp);
    QVERIFY(fx.promptsDone());
}

void TestExamples::firstStartKeepsTheUsersFiles()
{
    AppFixture fx;
    const QString data = fx.userDataFolder();
    QVERIFY(QDir().mkpath(data));
    {
        QFile f(data + QStringLiteral("SP1.DAT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the user's own problem\r\n");
    }
    fx.start();
    QFile f(data + QStringLiteral("SP1.DAT"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("the user's own problem\r\n"));
    QVERIFY(QFile::exists(data + QStringLiteral("SP2.DAT")));
    QVERIFY(fx.promptsDone());

    // A later start remembers its folder and copies nothing again.
    QFile::remove(data + QStringLiteral("SP2.DAT"));
    fx.start();
    QVERIFY(!QFile::exists(data + QStringLiteral("SP2.DAT")));
    QCOMPARE(fx.main()->MainDataPath, data);
}

void TestExamples::firstStartWithoutAWritableFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("installed copy: the program's folders read-only") << "installed";
    QTest::newRow("a file where the user's data folder belongs") << "file in the way";
    QTest::newRow("a file where the user's share folder belongs") << "file further up";
    QTest::newRow("nothing the user may write, nothing installed") << "nothing";
}

// An ordinary user's first start of a copy whose folders the user cannot write: the samples go
// into the user's own data folder as they always do, the folder list into the user's
// configuration folder, and nothing is said; the next start remembers that folder. Where the
// user's data folder cannot be made, a message says so and the program runs on its own folder.
void TestExamples::firstStartWithoutAWritableFolder()
{
    QFETCH(QString, kind);
    AppFixture fx;
    fx.hostDataPath = true;
    const QString home = fx.makeFolder(QStringLiteral("home"));
    const UserHome homeFolders(home);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(fx.root(), QFile::permissions(fx.root()) | QFileDevice::ExeOther);
    Unprivileged::own(home);
    const QString user = home + QStringLiteral("share/zovek/data");
    if (kind == QLatin1String("installed")) {
        const QString installed = fx.installedSamples();
        QVERIFY(QDir().mkpath(installed));
        QVERIFY(QFile::copy(QStringLiteral(ZOVEK_SAMPLES "/SP1.DAT"), installed + QStringLiteral("SP1.DAT")));
        QVERIFY(QFile::setPermissions(installed, readOnly));
    } else if (kind == QLatin1String("file in the way")) {
        QVERIFY(QDir().mkpath(home + QStringLiteral("share/zovek")));
        AppFixture::touch(home + QStringLiteral("share/zovek"), {QStringLiteral("data")});
        Unprivileged::own(home + QStringLiteral("share"));
        Unprivileged::own(home + QStringLiteral("share/zovek"));
    } else if (kind == QLatin1String("file further up")) {
        AppFixture::touch(home, {QStringLiteral("share")});
        Unprivileged::own(home + QStringLiteral("share"));
    } else {
        QVERIFY(QFile::setPermissions(home, readOnly));
    }
    QVERIFY(QFile::setPermissions(fx.appFolder(), readOnly));
    frmZOVEK *m = nullptr;
    {
        // Root writes whatever the permissions say: the program starts as an ordinary user.
        Unprivileged asUser;
        QVERIFY2(asUser.active(), Unprivileged::kRefused);
        if (kind != QLatin1String("installed"))
            fx.prompts.expectMessage({});
        m = fx.start();
        QVERIFY(fx.promptsDone());
        // Started again, the program finds its folder remembered and says nothing (with no
        // folder to remember it in, it says it again).
        if (kind != QLatin1String("nothing")) {
            m = fx.start();
            QVERIFY(fx.promptsDone());
        }
    }
    QFile::setPermissions(fx.appFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(m && m->isVisible());
    if (kind != QLatin1String("installed")) {
        // Nothing was copied anywhere, and the message says so rather than that some were.
        QCOMPARE(fx.prompts.messages().size(), 1);
        // The message names the level that is no folder, not the data folder below it.
        const QString why = kind == QLatin1String("nothing")
                                ? home + QStringLiteral("share: ") + QString::fromUtf8(std::strerror(EACCES))
                            : kind == QLatin1String("file further up") ? home + QStringLiteral("share: not a folder")
                                                                        : user + QStringLiteral(": not a folder");
        QCOMPARE(fx.prompts.messages().value(0),
                 QStringLiteral("No folder could take the sample problems:\n") + why +
                     QStringLiteral("\n\nNone of them was copied, and the program starts in its own folder ") +
                     fx.appFolder() + QLatin1Char('.'));
        QCOMPARE(m->MainDataPath, fx.appFolder() + QLatin1Char('/'));
        QCOMPARE(QDir(fx.appFolder()).entryList(QDir::Files), QStringList());
        return;
    }
    QCOMPARE(fx.prompts.messages(), QStringList());
    QCOMPARE(m->MainDataPath, user + QLatin1Char('/'));
    QCOMPARE(QDir(user).entryList(QDir::Files, QDir::Name),
             QDir(QStringLiteral(ZOVEK_SAMPLES)).entryList(QDir::Files, QDir::Name));
    QVERIFY(m->cmbFileName->items().contains(QStringLiteral("SP1.DAT")));
    QFile list(home + QStringLiteral("config/zovek/DataPath"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), (user + QStringLiteral("/\r\n")).toUtf8());
}

QTEST_MAIN(TestExamples)
#include "tst_examples.moc"
