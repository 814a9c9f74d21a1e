#include "help/HelpWindows.h"
#include "input/ProgramState.h"
#include "RecordingPrinter.h"
#include "platform/ScriptedPrompts.h"
#include "platform/Twips.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using namespace zovek;

namespace {

// A program's worth of help windows: the real content, and the test folders behind it.
struct Help
{
    ProgramState state;
    RecordingPrinter printer;
    ScriptedPrompts prompts;
    bool si = false;
    HelpWindows windows;

    Help()
        : windows(services(), {QStringLiteral(":/help"), QStringLiteral(":/examples"), QStringLiteral(ZOVEK_TEST_DATA "/help")})
    {}
    HelpServices services()
    {
        HelpServices s;
        s.printer = [this] { return &printer; };
        s.prompts = &prompts;
        s.state = &state;
        s.siUnits = [this] { return si; };
        return s;
    }
    HelpWindow *topic(const QString &form, InputValue code)
    {
        state.HelpTopic = code;
        return windows.reopen(form);
    }
};

QString menuCaptions(HelpWindow *w)
{
    QStringList out;
    for (QAction *a : w->menuBar()->actions())
        out << a->text();
    return out.join('|');
}

int heightTw(QWidget *w) { return w->height() * kTwipsPerPixel; }
int widthTw(QWidget *w) { return w->width() * kTwipsPerPixel; }

void shoot(QWidget *w, const QString &name)
{
    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT "/help"));
    QVERIFY(w->grab().save(QStringLiteral(ZOVEK_TEST_OUT "/help/") + name + QStringLiteral(".png")));
}

// Where a window of this size stands: centred across, shifted from the vertical centre.
QPoint placeOf(QWidget *w, int shiftTw)
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QPoint(s.left() + s.width() / 2 - w->width() / 2, s.top() + s.height() / 2 - w->height() / 2 + twips(shiftTw));
}

} // namespace

class TestHelpWindows : public QObject
{
    Q_OBJECT
private slots:
    void topicsOpenWithCaptionAndTitle_data();
    void topicsOpenWithCaptionAndTitle();
    void unknownCodes_data();
    void unknownCodes();
    void resizeThreshold();
    void resizeWithoutThreshold_data();
    void resizeWithoutThreshold();
    void printFigureAtItsHeight();
    void printFailuresLeaveTheWindowUsable();
    void printTextCarriesTheWindowsSection();
    void openingRules();
    void siCaptions();
    void missingContentIsReported();
    void editedTextPrintsItsLastLine();
    void everyContentWindowOpens_data();
    void everyContentWindowOpens();
};

void TestHelpWindows::topicsOpenWithCaptionAndTitle_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");

    const struct { int code; const char *caption, *title; } manual[] = {
        {98, "Main 1", "Where to find Help?"},
        {1, "Manual 1", " 1.  General Description"},
        {10, "Manual 10 ", " 10.  Types of Seepage"},
        {19, "Manual 19 ", "19.  Single Center or Circle"},
        {27, "Manual 27", "27.  Assignment of a Large Factor of Safety"},
        {33, "Manual 33", " 33.  Printed Output"},
        {34, "Manual 34 ", " 34.  Input Parameters"},
        {35, "Manual 35 ", " 35.  General Description of 3D Analysis"},
        {38, "Manual 38 ", " 38.  Comparison of 2D and 3D  Analyses"},
        {39, "Manual 39 ", " 39.  Line and Surcharge Loads for 3D Analysis"},
        {40, "Manual 40 ", " 40.  Circular failure Surfaces with THREED = 1"},
        {45, "Manual 45 ", " 45.  Additional Input Parameters"},
        {46, "Manual 46 ", " 46.  Additional Error and Warning Messages"},
        {47, "Manual 47 ", " 47.  References"},
    };
    for (const auto &t : manual)
        QTest::addRow("frmHelp %d", t.code) << "frmHelp" << t.code << t.caption << t.title;
    const struct { int code; const char *caption, *title; } mainMenu[] = {
        {94, "Main 3", "General Description"},       {95, "Main 4", "General Description"},
        {96, "Main 5", "General Description"},       {97, "Main 6", "General Description"},
        {99, "Main 2", "Main Screen and Test Runs"}, {100, "Editor", "Help"},
        {102, "Main 7", "Data Arrangement"},
    };
    for (const auto &t : mainMenu)
        QTest::addRow("frmHelp99 %d", t.code) << "frmHelp99" << t.code << t.caption << t.title;
}

void TestHelpWindows::topicsOpenWithCaptionAndTitle()
{
    QFETCH(QString, form);
    QFETCH(int, code);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    Help help;
    HelpWindow *w = help.topic(form, InputValue::int16(std::int16_t(code)));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->Label1->text(), title);
    QCOMPARE(menuCaptions(w), QString("&Print|E&xit"));
    QVERIFY(w->txtHelp->isReadOnly());
    QVERIFY(!w->txtHelp->toPlainText().isEmpty());
    QCOMPARE(w->txtHelp->verticalScrollBar()->value(), 0);
    QCOMPARE(w->Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    const bool mainMenu = form == "frmHelp99";
    QCOMPARE(w->size(), QSize(twips(mainMenu ? 9680 : 9700), twips(mainMenu ? 4500 : 6450)));
    QCOMPARE(w->pos(), placeOf(w, mainMenu ? 500 : -200));
    // The text box is fitted at once: the client area less 200 across and K down.
    QCOMPARE(w->txtHelp->width(), twips(widthTw(w->client()) - 200));
    QCOMPARE(w->txtHelp->height(), twips(heightTw(w->client()) - (mainMenu ? 400 : 600)));
    QCOMPARE(w->txtHelp->y(), twips(mainMenu ? 360 : 480));
    // Opening reads the code and leaves it.
    QVERIFY(help.state.HelpTopic.equals(code));
    shoot(w, QStringLiteral("%1-%2").arg(form).arg(code));
}

void TestHelpWindows::unknownCodes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<InputValue>("code");
    QTest::addColumn<bool>("shown");
    QTest::newRow("frmHelp: 0 at start-up") << "frmHelp" << InputValue::int16(0) << true;
    QTest::newRow("frmHelp: never stored") << "frmHelp" << InputValue() << true;
    QTest::newRow("frmHelp: a main-menu code") << "frmHelp" << InputValue::int16(99) << true;
    QTest::newRow("frmHelp: 98.5 is no code") << "frmHelp" << InputValue::float64(98.5) << true;
    QTest::newRow("frmHelp: a text") << "frmHelp" << InputValue::text("help") << true;
    QTest::newRow("frmHelp99: 0") << "frmHelp99" << InputValue::int16(0) << false;
    QTest::newRow("frmHelp99: 98 belongs to frmHelp") << "frmHelp99" << InputValue::int16(98) << false;
    QTest::newRow("frmHelp99: 101 lies between") << "frmHelp99" << InputValue::int16(101) << false;
    QTest::newRow("frmHelp3: neither 3 nor 6") << "frmHelp3" << InputValue::int16(5) << true;
}

void TestHelpWindows::unknownCodes()
{
    QFETCH(QString, form);
    QFETCH(InputValue, code);
    QFETCH(bool, shown);
    Help help;
    HelpWindow *w = help.topic(form, code);
    QVERIFY(w);
    QCOMPARE(help.windows.window(form), w);
    QCOMPARE(w->isVisible(), shown);
    // The design caption: empty, or what the window was drawn with.
    QCOMPARE(w->windowTitle(), form == "frmHelp3" ? QString("Form1") : QString());
    QCOMPARE(w->Label1->text(), QString(" "));
    QCOMPARE(w->txtHelp->toPlainText(), QString());
    if (shown) {
        QCOMPARE(w->size(), QSize(twips(9700), twips(6450)));
        // Print hands on the blank title and the empty text: one page.
        (w->mnuPrint ? w->mnuPrint : w->mnuPrintText)->trigger();
        QCOMPARE(int(help.printer.jobs().size()), 1);
        QCOMPARE(QString::fromStdString(help.printer.jobs()[0].pages[0].lines.at(4).text), QString(" "));
        QCOMPARE(int(help.printer.jobs()[0].pages[0].lines.size()), 6);
    } else {
        // Loaded and hidden: opening it again leaves it so.
        QCOMPARE(help.windows.open(form), w);
        QVERIFY(!w->isVisible());
    }
    // The next known code builds the window normally.
    const QMap<QString, std::pair<int, QString>> known = {
        {"frmHelp", {98, "Main 1"}}, {"frmHelp99", {99, "Main 2"}}, {"frmHelp3", {6, "Manual 6"}}};
    HelpWindow *next = help.topic(form, InputValue::int16(std::int16_t(known[form].first)));
    QVERIFY(next->isVisible());
    QCOMPARE(next->windowTitle(), known[form].second);
    QVERIFY(!next->txtHelp->toPlainText().isEmpty());
}

void TestHelpWindows::resizeThreshold()
{
    Help help;
    HelpWindow *w = help.windows.open("frmFigureTest");
    QVERIFY(w);
    const int fitted = twips(heightTw(w->client()) - 3000);
    QCOMPARE(w->txtHelp->height(), fitted);
    const int menuTw = heightTw(w) - heightTw(w->client());

    // At 6000 the height stays as it was; the width is fitted all the same.
    w->resize(w->width() + 20, twips(6000));
    QCOMPARE(heightTw(w), 6000);
    QCOMPARE(w->txtHelp->height(), fitted);
    QCOMPARE(w->txtHelp->width(), twips(widthTw(w->client()) - 200));
    // The next size above it (one pixel, 15 twips) fits the height to the client area less K.
    w->resize(w->width(), twips(6015));
    QCOMPARE(heightTw(w), 6015);
    QCOMPARE(w->txtHelp->height(), twips(6015 - menuTw - 3000));
    w->resize(w->width(), twips(9000));
    QCOMPARE(w->txtHelp->height(), twips(9000 - menuTw - 3000));

    // Too narrow for the width: nothing changes and nothing is said.
    const QSize before = w->txtHelp->size();
    w->resize(twips(150), w->height());
    QCOMPARE(w->txtHelp->size().width(), before.width());
    QVERIFY(help.prompts.allAnswered());
}

void TestHelpWindows::resizeWithoutThreshold_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("allowance");
    QTest::newRow("frmHelp") << "frmHelp" << 1 << 600;
    QTest::newRow("frmHelp99") << "frmHelp99" << 102 << 400;
}

void TestHelpWindows::resizeWithoutThreshold()
{
    QFETCH(QString, form);
    QFETCH(int, code);
    QFETCH(int, allowance);
    Help help;
    HelpWindow *w = help.topic(form, InputValue::int16(std::int16_t(code)));
    const int menuTw = heightTw(w) - heightTw(w->client());
    // No threshold: small heights are fitted too.
    w->resize(w->width(), twips(3000));
    QCOMPARE(w->txtHelp->height(), twips(3000 - menuTw - allowance));
    // A client area lower than the allowance changes the width only.
    const int heightBefore = w->txtHelp->height();
    w->resize(w->width() - 40, twips(menuTw + allowance - 15));
    QCOMPARE(w->txtHelp->height(), heightBefore);
    QCOMPARE(w->txtHelp->width(), twips(widthTw(w->client()) - 200));
    // The width goes first: a client narrower than 200 leaves both as they were.
    w->resize(w->width(), twips(5000));
    const QSize before = w->txtHelp->size();
    w->resize(twips(150), twips(2000));
    QCOMPARE(w->txtHelp->size(), before);
    QVERIFY(w->isVisible());
}

void TestHelpWindows::printFigureAtItsHeight()
{
    Help help;
    HelpWindow *w = help.windows.open("frmFigureTest");
    QCOMPARE(menuCaptions(w), QString("Print&Text|Print&Figure|E&xit"));
    const int menuTw = heightTw(w) - heightTw(w->client());
    w->resize(w->width() + 30, twips(8000));
    const int widthBefore = w->width();
    const QPoint placeBefore = w->pos();
    w->mnuPrintFigure->trigger();
    QCOMPARE(int(help.printer.jobs().size()), 1);
    const auto &images = help.printer.jobs()[0].pages.at(0).windowImages;
    QCOMPARE(int(images.size()), 1);
    // The client area at the print height: title and figure, as on the screen.
    QCOMPARE(images[0].height, twips(3400 - menuTw));
    QCOMPARE(images[0].width, widthBefore);
    QCOMPARE(int(images[0].pixels.size()), images[0].width * images[0].height);
    // Back at 6450 whatever the height was, width and place kept, the text box fitted again.
    QCOMPARE(w->height(), twips(6450));
    QCOMPARE(w->width(), widthBefore);
    QCOMPARE(w->pos(), placeBefore);
    QCOMPARE(w->txtHelp->height(), twips(heightTw(w->client()) - 3000));
}

void TestHelpWindows::printFailuresLeaveTheWindowUsable()
{
    Help help;
    HelpWindow *w = help.windows.open("frmFigureTest");
    help.printer.failImages = true;
    help.prompts.expectMessage({});
    w->resize(w->width(), twips(7000));
    w->mnuPrintFigure->trigger();
    QVERIFY(help.prompts.allAnswered());
    QVERIFY(help.prompts.asked().back().text.startsWith("The figure could not be printed"));
    QCOMPARE(w->height(), twips(6450));
    QVERIFY(w->isVisible());

    help.printer.failAfterLines = 10;
    help.prompts.expectMessage({});
    w->mnuPrintText->trigger();
    QVERIFY(help.prompts.allAnswered());
    QVERIFY(help.prompts.asked().back().text.startsWith("The text could not be printed"));
    QVERIFY(!help.printer.jobOpen());
    QVERIFY(w->isVisible());
}

void TestHelpWindows::printTextCarriesTheWindowsSection()
{
    Help help;
    HelpWindow *w = help.topic("frmHelp", InputValue::int16(34));
    // Another help window stores its code after this one opened.
    help.topic("frmHelp99", InputValue::int16(100));
    w->mnuPrint->trigger();
    QVERIFY(help.printer.jobs().size() >= 2);
    const auto &page2 = help.printer.jobs()[1].pages[0].lines;
    QCOMPARE(QString::fromStdString(page2.at(2).text), QString("2.34  (page 2)"));
    QCOMPARE(QString::fromStdString(help.printer.jobs()[0].pages[0].lines.at(4).text), w->Label1->text());

    // A window that names no section takes the topic stored last.
    HelpWindow *figure = help.windows.open("frmFigureTest");
    help.state.HelpTopic = InputValue::int16(22);
    QCOMPARE(QString::fromStdString(figure->printSection()), QString("2.22"));
}

void TestHelpWindows::openingRules()
{
    Help help;
    HelpWindow *w = help.windows.open("frmFigureTest");
    QCOMPARE(w->size(), QSize(twips(9700), twips(6450)));
    QCOMPARE(w->pos(), placeOf(w, -200));
    QCOMPARE(w->windowTitle(), QString("Manual 90"));
    QCOMPARE(w->Label1->text(), QString(" 90.  A Test Figure"));
    QVERIFY(w->txtHelp->hasFocus() || !QGuiApplication::focusWindow());
    w->resize(w->width() + 45, w->height() + 60);
    w->move(w->pos() + QPoint(7, 9));
    QScrollBar *bar = w->txtHelp->verticalScrollBar();
    bar->setValue(bar->maximum());
    QVERIFY(bar->value() > 0);
    const QRect geometry = w->geometry();
    const int scrolled = bar->value();

    // Open only: the open window is left exactly as it is.
    QCOMPARE(help.windows.open("frmFigureTest"), w);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(bar->value(), scrolled);

    // Exit unloads it; opening again builds it afresh at the standard size with the text at its start.
    QPointer<HelpWindow> gone = w;
    w->mnuExit->trigger();
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(help.windows.window("frmFigureTest"), nullptr);
    HelpWindow *again = help.windows.open("frmFigureTest");
    QCOMPARE(again->size(), QSize(twips(9700), twips(6450)));
    QCOMPARE(again->txtHelp->verticalScrollBar()->value(), 0);

    // Close and open again rebuilds even an open window.
    again->txtHelp->verticalScrollBar()->setValue(5);
    QPointer<HelpWindow> old = again;
    HelpWindow *fresh = help.windows.reopen("frmFigureTest");
    QVERIFY(old.isNull());
    QCOMPARE(fresh->txtHelp->verticalScrollBar()->value(), 0);
    // Closing a window that is not open does nothing.
    help.windows.close("frmHelp");
}

void TestHelpWindows::siCaptions()
{
    for (const bool si : {false, true}) {
        Help help;
        help.si = si;
        HelpWindow *w = help.windows.open("frmFigureTest");
        auto *label = w->findChild<QLabel *>("Label4");
        QVERIFY(label);
        QCOMPARE(label->text(), si ? QString("W = 0.445 kN") : QString("W = 100 lb"));
        // A label without an SI text keeps its own.
        QCOMPARE(w->findChild<QLabel *>("Label2")->text(), QString("(a)  Normal"));
        QCOMPARE(w->findChild<QLabel *>("Label5")->text(), QString("Two\nlines"));
        QCOMPARE(w->findChild<QLabel *>("Label3")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(w->findChild<QLabel *>("Label3")->geometry(), twipsRect(1500, 1500, 300, 255));
        QCOMPARE(int(w->images.size()), 1);
        QVERIFY(w->images[0]->isValid());
        QCOMPARE(w->images[0]->geometry(), twipsRect(240, 240, 8655, 2055));
        if (si)
            shoot(w, "frmFigureTest-SI");
        else
            shoot(w, "frmFigureTest");
    }
}

void TestHelpWindows::missingContentIsReported()
{
    Help help;
    help.prompts.expectMessage({});
    QCOMPARE(help.windows.open("frmNoSuchWindow"), nullptr);
    QVERIFY(help.prompts.allAnswered());
    QVERIFY(help.prompts.asked().back().text.contains("frmNoSuchWindow"));
}

void TestHelpWindows::editedTextPrintsItsLastLine()
{
    Help help;
    HelpWindow *w = help.windows.open("frmHelp11");
    QVERIFY(w);
    QVERIFY(!w->txtHelp->isReadOnly());
    w->txtHelp->setPlainText(QString());
    QTest::keyClicks(w->txtHelp, "first");
    QTest::keyClick(w->txtHelp, Qt::Key_Return);
    QTest::keyClicks(w->txtHelp, "typed last");
    w->mnuPrintText->trigger();
    const auto &lines = help.printer.jobs().at(0).pages.at(0).lines;
    QCOMPARE(int(lines.size()), 8);
    QCOMPARE(QString::fromStdString(lines[6].text), QString("first"));
    QCOMPARE(QString::fromStdString(lines[7].text), QString("typed last"));

    // Minimised and restored: no message, the text box fitted again.
    w->showMinimized();
    w->showNormal();
    w->resize(w->width(), twips(7000));
    QCOMPARE(w->txtHelp->height(), twips(heightTw(w->client()) - w->record().allowance));
    QVERIFY(help.prompts.asked().isEmpty());
}

void TestHelpWindows::everyContentWindowOpens_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("id");
    for (const char *root : {":/help", ":/examples"})
        for (const QString &id : QDir(QLatin1String(root)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QTest::newRow(qPrintable(id)) << QString(QLatin1String(root)) << id;
}

// Each folder of the content opens as its window with its own caption and title; the PNGs are
// for a person to look at.
void TestHelpWindows::everyContentWindowOpens()
{
    QFETCH(QString, root);
    QFETCH(QString, id);
    Help help;
    QString error;
    const auto record = loadHelpFolder(root + QLatin1Char('/') + id, error);
    QVERIFY2(record, qPrintable(error));
    const int dash = int(id.lastIndexOf(QLatin1Char('-')));
    HelpWindow *w = dash < 0 ? help.windows.open(id)
                             : help.topic(id.left(dash), InputValue::int16(std::int16_t(id.mid(dash + 1).toInt())));
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString::fromStdString(record->caption));
    QCOMPARE(w->Label1->text(), QString::fromStdString(record->title));
    QCOMPARE(int(w->figureLabels.size()), int(record->captions.size()));
    for (SvgFigure *image : w->images)
        QVERIFY(image->isValid());
    shoot(w, id);
}

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
