#include "help/HelpWindows.h"
#include "HelpFixture.h"
#include "Patience.h"
#include "PdfPages.h"
#include "input/ProgramState.h"
#include "RecordingPrinter.h"
#include "platform/print/HostPrinter.h"
#include "platform/testing/ScriptedPrompts.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

using namespace zovek;

namespace {

// A program's worth of help windows: the real content, and the test folders behind it.
struct Help : HelpFixture
{
    HelpWindows windows;

    Help()
        : windows(services(), {QStringLiteral(":/help"), QStringLiteral(":/examples"), QStringLiteral(ZOVEK_TEST_DATA "/help")})
    {}
    HelpWindow *topic(const QString &form, HelpTopicCode code)
    {
        state.HelpTopic = code;
        return windows.reopen(form);
    }
    // The window of one content folder; a topic of a multi-topic window is stored first, as
    // every caller does.
    HelpWindow *content(const QString &id)
    {
        const int dash = int(id.lastIndexOf(QLatin1Char('-')));
        if (dash < 0)
            return windows.open(id);
        const int code = id.mid(dash + 1).toInt();
        state.InputScreenCode = ScreenCode(code);
        state.HelpTopic = HelpTopicCode(code);
        return windows.reopen(id.left(dash));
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

// One expected overlay caption: "text@c" with the colour letter c (b blue, r red, m magenta,
// n brown, g green, k the system text colour), no "@" to leave the colour open; a leading "~"
// compares with runs of blanks folded, a leading "/" is a pattern.
bool captionMatches(QLabel *label, const QString &expected)
{
    const qsizetype at = expected.lastIndexOf(QLatin1Char('@'));
    const QString text = at < 0 ? expected : expected.left(at);
    if (at >= 0) {
        static const QMap<QChar, QColor> colours = {{'b', QColor(0, 0, 255)}, {'r', QColor(255, 0, 0)},
                                                   {'m', QColor(255, 0, 255)}, {'n', QColor(128, 64, 0)},
                                                   {'g', QColor(0, 128, 0)}};
        const QChar c = expected.at(at + 1);
        const QColor want = c == QLatin1Char('k') ? QApplication::palette().color(QPalette::Text) : colours.value(c);
        if (label->palette().color(QPalette::WindowText) != want)
            return false;
    }
    if (text.startsWith(QLatin1Char('~')))
        return label->text().simplified() == text.mid(1);
    if (text.startsWith(QLatin1Char('/')))
        return QRegularExpression(text.mid(1)).match(label->text()).hasMatch();
    return label->text() == text;
}

// Each expected caption takes a label of its own; with `all` every label must be taken.
QString unmatchedCaptions(const std::vector<QLabel *> &labels, const QStringList &expected, bool all)
{
    std::vector<bool> taken(labels.size(), false);
    QStringList missing;
    for (const QString &e : expected) {
        bool found = false;
        for (size_t i = 0; i < labels.size() && !found; ++i)
            if (!taken[i] && captionMatches(labels[i], e))
                taken[i] = found = true;
        if (!found)
            missing << e;
    }
    QStringList extra;
    for (size_t i = 0; i < labels.size(); ++i)
        if (all && !taken[i])
            extra << labels[i]->text();
    if (missing.isEmpty() && extra.isEmpty())
        return {};
    return QStringLiteral("missing [%1] unexpected [%2]").arg(missing.join(" | "), extra.join(" | "));
}

QStringList repeat(const QString &caption, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << caption;
    return out;
}

QStringList numbers(int from, int to, const QString &colour)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i) + QLatin1Char('@') + colour;
    return out;
}

// The sixteen figure windows as the manual describes them; frmHelp3 once per topic.
struct FigureWindow
{
    const char *form;
    int code;
    const char *caption, *title;
    int width, textLeft, textTop, allowance, printHeight;
    bool printTextAmp, windowBackground, editable;
    int labelCount;
    QStringList captions;
    bool allCaptionsListed;
};

QList<FigureWindow> figureWindowTable()
{
    const QStringList boundary = QStringList{"1@b"} + repeat("2@r", 2) + repeat("3@m", 2) + repeat("4@n", 2) +
                                 repeat("5@g", 4) + numbers(1, 2, "b") + numbers(1, 3, "r") + numbers(1, 3, "m") +
                                 numbers(1, 3, "n") + numbers(1, 5, "g") +
                                 QStringList{"Soil 1@b", "Soil 2@r", "Soil 3@m", "Soil 4@n", "O@k", "A@k", "B@k", "C@k"};
    const QStringList poreRatio = QStringList{"Pore Pressure Ratio = @r", "Area (abdea )@r", "/^_+$@r",
                                              "2 x Area (abcdea)@r", "(a)  Noncircular Slip Surface@r"} +
                                  QStringList{"a@r", "b@r", "c@r", "d@r", "e@r"} +
                                  QStringList{"Pore Pressure Ratio =@b", "Area (abea)@b", "/^_+$@b",
                                              "2 x Area (abcdea)@b", "(b)  Circular Slip Surface@b"} +
                                  QStringList{"a@b", "b@b", "c@b", "d@b", "e@b"};
    return {
        {"frmHelp2", 2, "Manual 2", " 2.  Methods of Analysis", 9700, 120, 2880, 3000, 3400, true, false, false, 14,
         QStringList{"(a)  Normal@b", "(b)  Simplified         Bishop@b", "(c)  Original          Spencer@b",
                     "(d)  Spencer@b"} +
             repeat("N'@r", 4) + repeat("Delta@r", 2) + QStringList{"h@r", "S@r", "I@r", "Moment Center@k"},
         true},
        {"frmHelp3", 3, "Manual 3", " 3.  Numbering and Length of Boundary Lines", 9700, 120, 3360, 3390, 3935,
         false, false, false, 35, boundary, true},
        {"frmHelp3", 6, "Manual 6", " 6.  One Radius Control Zone", 9700, 120, 3360, 3390, 3935, false, false,
         false, 35, boundary, true},
        {"frmHelp4", 4, "Manual 4", " 4.  Intersection of Boundary Lines", 9700, 120, 2400, 2515, 2940, true, false,
         false, 4, {"1@k", "2@k", "3@k", "Centerline of Slice@b"}, true},
        {"frmHelp7", 7, "Manual 7", " 7.  Two Radius Control Zones", 9700, 120, 2865, 2960, 3530, false, true, false,
         21,
         repeat("1@b", 2) + repeat("2@r", 2) + repeat("3@m", 4) + numbers(1, 3, "b") + numbers(1, 3, "r") +
             numbers(1, 5, "m") + QStringList{"Zone 1  Stronger Foundation@b", "Zone 2  Weaker Embankment@r"},
         true},
        {"frmHelp8", 8, "Manual 8", " 8.  More Than Two Radius Control Zones", 9700, 120, 2535, 2590, 3200, false,
         false, false, 11, numbers(1, 5, "k") + repeat("6@k", 5) + QStringList{"~Deeper soil has greater shear strength@b"},
         true},
        {"frmHelp9", 9, "Manual 9", " 9.  Special Application of Radius Control Zones", 9700, 120, 3210, 3300, 3900,
         false, false, false, 11,
         repeat("1@k", 2) + QStringList{"2@k", "3@k"} + repeat("4@k", 2) +
             QStringList{"a@r", "b@r", "Zone 1@b", "Zone 2@b", "    Zone  3@b"},
         true},
        {"frmHelp11", 11, "Manual 11", " 11.  Pore Pressure Ratio", 9700, 120, 2640, 2650, 3200, false, false, true,
         20, poreRatio, true},
        {"frmHelp13", 13, "Manual 13", " 13.  Rapid Drawdown", 9700, 120, 2600, 2730, 2830, false, false, true, 2,
         {"(a)  Steady State Seepage@b", "(b)  Rapid Drawn@b"}, true},
        {"frmHelp14", 14, "Manual 14", " 14.  Excess Pore Pressure with New Fill on Level Ground", 9700, 120, 3000,
         3125, 3600, false, false, false, 10,
         {"New Fill@k", "Water Table on Original Ground Surface@k", "ELEV  1105@k", "Existing  embankment@k", "Sand@k",
          "Sand@k", "Clay   (Soil 2)@b", "h1@b", "h2@b", "Pore Pressure due to new fill  h1 and water table h2@b"},
         true},
        {"frmHelp15", 15, "Manual 15", " 15.  Excess Pore Pressure with New Fill on Irregular Ground", 9700, 120, 2835,
         2890, 3500, false, false, false, 13,
         QStringList{"Sand  (Soil 1)@k", "Clay  (Soil 2)@k", "Sand  (Soil 3)@k", "Soil 4@k", "New Fill  (Soil 5)@r",
                     "New Fill  (Soil 6)@r"} +
             numbers(1, 3, "r") + numbers(1, 4, "r"),
         true},
        // How many forces the slope carries is the drawing's choice: each quoted caption is there.
        {"frmHelp16", 16, "Manual 16", " 16.  External and Internal Forces", 9924, 240, 3800, 3815, 4600, false, false,
         false, 42,
         QStringList{"(b)@b", "(c)@b", "(d)@b", "ANC=0", "ANC=1 TO 4", "MFO", "AFO@r", "(XFO,YFO)"} +
             QStringList{"0@r", "45@r", "90@r", "135@r", "180@r", "225@r", "270@r", "315@r", "Angle AFO",
                         "Consider Failure Mass as Free Body"} +
             QStringList{"Reinforcement", "Failure Surface", "L@r", "d@r", "ANC = 2@g", "(XFO, YFO)"} +
             QStringList{"Reinforcement", "MFO@r", "A@r", "ANC = 3@g", "(XFO, YFO)"},
         false},
        {"frmHelp22", 22, "Manual 22", " 22.  Undrained Shear Strength Varying Linearly with Depth", 9700, 120, 3075,
         3425, 3870, false, false, false, 7,
         {"Clay Layer@k", "C1@b", "C @b", "C2@b", "ELEV1@r", "ELEV@r", "ELEV2@r"}, true},
        // The values of the logarithmic axis are the drawing's choice.
        {"frmHelp23", 23, "Manual 23", " 23.  Granular Soils with Curved Strength Envelope", 9800, 120, 3480, 3425,
         4200, false, false, false, 13,
         {"Shear stress   (psi)@b", "Normal stress (psi)@b", "log(Confining pressure/Pa)@b",
          "~14.7 72.5 147 506.2@b", "PHIDo@r", "PHIDo@r", "PHID1@r", "DPHID@r", "DPHID = PHIDo - PHID1@r", "PHID@b",
          "Confining pressure@k", "Normal stress on failure plane  at time of failure@k"},
         false},
        {"frmHelp26", 26, "Manual 26", " 26.  Multiple Cuts", 9700, 120, 2715, 2815, 3300, false, false, false, 6,
         repeat("1st@k", 2) + repeat("2nd@k", 2) + repeat("3rd@k", 2), true},
        {"frmHelp30", 30, "Manual 30", " 30.  Noncircular failure Surfaces", 9700, 120, 3320, 3425, 3920, false,
         false, false, 19,
         numbers(1, 4, "k") + repeat("5@k", 3) +
             QStringList{"Soil 3", "Failure Surface No.", "1@b", "2@r", "3@m", "4@n", "1@b", "2@r", "3@m", "4@n",
                         "and@k", "and@k"},
         true},
        {"frmHelp41", 41, "Manual 41", " 41.  Composite failure Surfaces with THREED = 1", 9700, 120, 3195, 3285,
         3900, false, false, false, 4,
         {"(a)   At Plane of Symmetry@b", "~(b) Some Distance from Plane of Symmetry@b",
          "~(c) Far from Plane of Symmetry@b", "Weak Plane@k"},
         true},
    };
}

HelpWindow *openFigureWindow(Help &help, const QString &form, int code)
{
    // As the manual screen does: the topic stored first, frmHelp3 rebuilt, the others opened.
    help.state.HelpTopic = HelpTopicCode(code);
    return form == QLatin1String("frmHelp3") ? help.windows.reopen(form) : help.windows.open(form);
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
    void printFigureToAFile();
    void printTextCarriesTheWindowsSection();
    void openingRules();
    void siCaptions();
    void missingContentIsReported();
    void editedTextPrintsItsLastLine();
    void everyContentWindowOpens_data();
    void everyContentWindowOpens();
    void noTextLineWraps_data();
    void noTextLineWraps();
    void textBoxStaysInTheWindow_data();
    void textBoxStaysInTheWindow();
    void textBoxStaysInTheWindowAtEverySize_data();
    void textBoxStaysInTheWindowAtEverySize();
    void figureWindows_data();
    void figureWindows();
    void editedTextsPrintAndReopenFixed_data();
    void editedTextsPrintAndReopenFixed();
    void topicThreeThenSixKeepsTheFigure();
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
    HelpWindow *w = help.topic(form, HelpTopicCode(code));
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
    QCOMPARE(help.state.HelpTopic, HelpTopicCode(code));
    shoot(w, QStringLiteral("%1-%2").arg(form).arg(code));
}

void TestHelpWindows::unknownCodes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("shown");
    QTest::newRow("frmHelp: 0 at start-up") << "frmHelp" << 0 << true;
    QTest::newRow("frmHelp: never stored") << "frmHelp" << int(code(ProgramState().HelpTopic)) << true;
    QTest::newRow("frmHelp: a main-menu code") << "frmHelp" << 99 << true;
    QTest::newRow("frmHelp: 97, next to 98") << "frmHelp" << 97 << true;
    QTest::newRow("frmHelp: a negative code") << "frmHelp" << -1 << true;
    QTest::newRow("frmHelp99: 0") << "frmHelp99" << 0 << false;
    QTest::newRow("frmHelp99: 98 belongs to frmHelp") << "frmHelp99" << 98 << false;
    QTest::newRow("frmHelp99: 101 lies between") << "frmHelp99" << 101 << false;
    QTest::newRow("frmHelp3: neither 3 nor 6") << "frmHelp3" << 5 << true;
}

void TestHelpWindows::unknownCodes()
{
    QFETCH(QString, form);
    QFETCH(int, code);
    QFETCH(bool, shown);
    Help help;
    HelpWindow *w = help.topic(form, HelpTopicCode(code));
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
    HelpWindow *next = help.topic(form, HelpTopicCode(known[form].first));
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

    // Dragged far too narrow or too low, the window stops at its least size, where the box still
    // has its room beside the margin and shows with its scroll bar; nothing is said.
    w->resize(twips(150), twips(150));
    QVERIFY(w->width() > twips(150) && w->height() > twips(150));
    QCOMPARE(w->txtHelp->width(), twips(widthTw(w->client()) - 200));
    QCOMPARE(w->txtHelp->geometry().bottom(), w->client()->rect().bottom());
    QVERIFY(w->txtHelp->verticalScrollBar()->height() >= w->txtHelp->verticalScrollBar()->minimumSizeHint().height());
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
    HelpWindow *w = help.topic(form, HelpTopicCode(code));
    const int menuTw = heightTw(w) - heightTw(w->client());
    // No threshold: small heights are fitted too.
    w->resize(w->width(), twips(3000));
    QCOMPARE(w->txtHelp->height(), twips(3000 - menuTw - allowance));
    // Dragged lower than the allowance and narrower than the margin, the window stops at its
    // least size, where both are still fitted.
    w->resize(twips(150), twips(150));
    QVERIFY(heightTw(w->client()) > allowance);
    QCOMPARE(w->txtHelp->height(), twips(heightTw(w->client()) - allowance));
    QCOMPARE(w->txtHelp->width(), twips(widthTw(w->client()) - 200));
    QVERIFY(w->txtHelp->viewport()->height() >= 3 * QFontMetrics(w->txtHelp->font()).lineSpacing());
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
    help.prompts.expectMessage("The figure could not be printed: the printer stopped\n\n"
                               "Check the printer and choose PrintFigure again.");
    w->resize(w->width(), twips(7000));
    w->mnuPrintFigure->trigger();
    QVERIFY(help.prompts.allAnswered());
    QCOMPARE(help.prompts.asked().size(), 1);
    QCOMPARE(w->height(), twips(6450));
    QVERIFY(w->isVisible());

    // The restart is part of the same printout; the second breakdown is told once, and what the
    // printer gathered is dropped.
    help.printer.failAfterLines = 10;
    help.prompts.expectMessage("The text could not be printed: the printer stopped\n\n"
                               "Check the printer and choose PrintText again.");
    w->mnuPrintText->trigger();
    QVERIFY(help.prompts.allAnswered());
    QCOMPARE(help.prompts.asked().size(), 2);
    QVERIFY(!help.printer.jobOpen());
    QCOMPARE(help.printer.printouts(), (std::vector<bool>{false, false}));
    QCOMPARE(help.printer.printoutsOpen(), 0);
    QVERIFY(w->isVisible());

    // Every page went out but the printout could not be completed: told once, as a failure.
    help.printer.failAfterLines = -1;
    help.printer.failPrintoutEnd = "the file is not there";
    help.prompts.expectMessage("The text could not be printed: the file is not there\n\n"
                               "Check the printer and choose PrintText again.");
    w->mnuPrintText->trigger();
    QVERIFY(help.prompts.allAnswered());
    QCOMPARE(help.prompts.asked().size(), 3);
    QCOMPARE(help.printer.printouts().back(), true);

    // With no printer the file's folder is what the user can mend.
    help.printer.printoutsToFile = true;
    help.prompts.expectMessage("The text could not be printed: the file is not there\n\n"
                               "Choose a data folder that can be written to on the main screen, or set up a printer, "
                               "and choose PrintText again.");
    w->mnuPrintText->trigger();
    QVERIFY(help.prompts.allAnswered());
    QCOMPARE(help.prompts.asked().size(), 4);
    help.printer.printoutsToFile = false;

    // A printout that went to a file is told once, by where the file is.
    help.printer.failPrintoutEnd.clear();
    help.printer.printoutFile = "/data/ZOVEK-print-1.pdf";
    help.prompts.expectMessage("The printout was written to /data/ZOVEK-print-1.pdf");
    w->mnuPrintText->trigger();
    QVERIFY(help.prompts.allAnswered());
    QCOMPARE(help.prompts.asked().size(), 5);

    // The advice names the command as each window shows it: a text window's is Print.
    help.printer.printoutFile.clear();
    help.printer.failPrintoutEnd = "the file is not there";
    HelpWindow *text = help.content(QStringLiteral("frmHelp-45"));
    QVERIFY(text && text->mnuPrint);
    help.prompts.expectMessage("The text could not be printed: the file is not there\n\n"
                               "Check the printer and choose Print again.");
    text->mnuPrint->trigger();
    QVERIFY(help.prompts.allAnswered());
    QCOMPARE(help.prompts.asked().size(), 6);
}

// Without a printer the figure becomes one PDF file, told once, when the window is back at its
// standard height.
void TestHelpWindows::printFigureToAFile()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    QTemporaryDir dir;
    HelpFixture fx;
    HostPrinter printer([&] { return dir.path().toStdString(); });
    HelpServices services = fx.services();
    services.printer = [&] { return &printer; };
    HelpWindows windows(services, {QStringLiteral(ZOVEK_TEST_DATA "/help")});
    HelpWindow *w = windows.open("frmFigureTest");
    w->resize(w->width(), twips(8000));
    const QString pdf = QDir(dir.path()).absoluteFilePath(QStringLiteral("ZOVEK-print-1.pdf"));
    int heightTold = 0;
    fx.prompts.expectMessage(QStringLiteral("The printout was written to ") + pdf).then([&] {
        heightTold = w->height();
        QVERIFY(QFileInfo::exists(pdf));
    });
    w->mnuPrintFigure->trigger();
    QVERIFY(fx.prompts.allAnswered());
    QCOMPARE(fx.prompts.asked().size(), 1);
    QCOMPARE(heightTold, twips(6450));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    QCOMPARE(pdfPages(pdf), 1);
}

void TestHelpWindows::printTextCarriesTheWindowsSection()
{
    Help help;
    HelpWindow *w = help.topic("frmHelp", manualTopic(34));
    // Another help window stores its code after this one opened.
    help.topic("frmHelp99", HelpTopicCode::Editor);
    w->mnuPrint->trigger();
    QVERIFY(help.printer.jobs().size() >= 2);
    const auto &page2 = help.printer.jobs()[1].pages[0].lines;
    QCOMPARE(QString::fromStdString(page2.at(2).text), QString("2.34  (page 2)"));
    QCOMPARE(QString::fromStdString(help.printer.jobs()[0].pages[0].lines.at(4).text), w->Label1->text());

    // A window that names no section takes the topic stored last.
    HelpWindow *figure = help.windows.open("frmFigureTest");
    help.state.HelpTopic = manualTopic(22);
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
    QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), kPatienceMs);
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
    HelpWindow *w = help.content(id);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString::fromStdString(record->caption));
    QCOMPARE(w->Label1->text(), QString::fromStdString(record->title));
    // Every title shows whole: on one line, or wrapped within its label (the chart's).
    const QFontMetrics titleMetrics(w->Label1->font());
    if (w->Label1->wordWrap())
        QVERIFY(titleMetrics.boundingRect(QRect(0, 0, w->Label1->width(), 100000), Qt::TextWordWrap, w->Label1->text())
                    .height() <= w->Label1->height());
    else
        QVERIFY(titleMetrics.horizontalAdvance(w->Label1->text()) <= w->Label1->width());
    QCOMPARE(int(w->figureLabels.size()), int(record->captions.size()));
    for (SvgFigure *image : w->images)
        QVERIFY(image->isValid());
    shoot(w, id);
}

void TestHelpWindows::noTextLineWraps_data()
{
    everyContentWindowOpens_data();
}

// Every line of every text shows whole on one line of its box at the window's opening size, laid
// out in the box's own font; the designed size gives way only where a line would wrap at it.
void TestHelpWindows::noTextLineWraps()
{
    QFETCH(QString, root);
    QFETCH(QString, id);
    Help help;
    HelpWindow *w = help.content(id);
    QVERIFY(w && w->isVisible());
    // The chart is all figure.
    if (w->record().variant == HelpRecord::Variant::Chart)
        return;
    QPlainTextEdit *box = w->txtHelp;
    QTextDocument *doc = box->document();
    const qreal room = box->viewport()->width() - 2 * doc->documentMargin();
    QString longest;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        doc->documentLayout()->blockBoundingRect(b); // lays the line out as the box shows it
        QVERIFY2(b.layout()->lineCount() == 1,
                 qPrintable(QStringLiteral("line %1 wraps in a box %2 px wide: \"%3\"")
                                .arg(b.blockNumber() + 1).arg(room).arg(b.text())));
        // Blanks at the end of a line never wrap it; those in front count.
        QString line = b.text();
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (line.size() > longest.size())
            longest = line;
    }
    QVERIFY(QFontMetricsF(box->font()).horizontalAdvance(longest) <= room);
    // A smaller size than designed only where the longest line would not fit a step larger.
    const double designed = w->record().textFont.points;
    QVERIFY(box->font().pointSizeF() <= designed);
    if (box->font().pointSizeF() < designed) {
        QFont larger = box->font();
        larger.setPointSizeF(larger.pointSizeF() + 0.1);
        QVERIFY2(QFontMetricsF(larger).horizontalAdvance(longest) > room, qPrintable(longest));
    }
}

void TestHelpWindows::textBoxStaysInTheWindow_data()
{
    everyContentWindowOpens_data();
}

// At its opening size, and dragged as low as 250 px, to 700 x 300 px or as small as it goes,
// every window shows its whole text box with a few lines of text and the scroll bar's two arrows
// and slider, even where the designed allowance is less than the box's top: a window is never made
// smaller than that.
void TestHelpWindows::textBoxStaysInTheWindow()
{
    QFETCH(QString, root);
    QFETCH(QString, id);
    Help help;
    HelpWindow *w = help.content(id);
    QVERIFY(w && w->isVisible());
    if (!w->txtHelp)
        return;
    const QSize sizes[] = {w->size(), QSize(w->width(), 250), QSize(700, 300), QSize(250, 250), QSize(1, 1)};
    for (const QSize &size : sizes) {
        w->resize(size);
        const QString at = QStringLiteral("asked for %1 x %2 px, at %3 x %4 px:")
                               .arg(size.width()).arg(size.height()).arg(w->width()).arg(w->height());
        const QRect client = w->client()->rect();
        const QRect box = w->txtHelp->geometry();
        QVERIFY2(client.contains(box), qPrintable(QStringLiteral("%1 the box takes %2,%3 %4x%5 px of a client area %6x%7 px")
                                                      .arg(at).arg(box.x()).arg(box.y()).arg(box.width())
                                                      .arg(box.height()).arg(client.width()).arg(client.height())));
        const int lines = 3 * QFontMetrics(w->txtHelp->font()).lineSpacing();
        QVERIFY2(w->txtHelp->viewport()->height() >= lines,
                 qPrintable(QStringLiteral("%1 the box shows %2 px of text, less than three lines")
                                .arg(at).arg(w->txtHelp->viewport()->height())));
        const QScrollBar *bar = w->txtHelp->verticalScrollBar();
        QVERIFY2(bar->isVisible() && bar->height() >= bar->minimumSizeHint().height(),
                 qPrintable(QStringLiteral("%1 the scroll bar is %2 px high").arg(at).arg(bar->height())));
        const QRect barRect(bar->mapTo(w->client(), QPoint(0, 0)), bar->size());
        QVERIFY2(client.contains(barRect) && box.contains(barRect), qPrintable(at));
        QVERIFY(w->txtHelp->viewport()->width() >= 12 * QFontMetrics(w->txtHelp->font()).averageCharWidth());
    }
}

void TestHelpWindows::textBoxStaysInTheWindowAtEverySize_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("main-menu help, fitted at every height") << "frmHelp99-99";
    QTest::newRow("input help") << "frmHelpa-2";
    QTest::newRow("manual topic") << "frmHelp22";
    QTest::newRow("example, allowance under its top") << "frmEx2";
    QTest::newRow("sample problem 2, design width") << "frmSP2";
}

// Low, narrow and tiny windows alike keep the whole text box, its scroll bar with both arrows
// too, inside the client area, the tiny ones at their least size; wherever the resize rule's
// size fits, the box has that size.
void TestHelpWindows::textBoxStaysInTheWindowAtEverySize()
{
    QFETCH(QString, id);
    Help help;
    HelpWindow *w = help.content(id);
    QVERIFY(w && w->txtHelp);
    const HelpRecord &r = w->record();
    // The box's size by the rule alone: the height follows above the threshold, the width unless
    // the window keeps a design width, and a step that would come out negative ends the fitting.
    QSize rule = w->txtHelp->size();
    const QSize opening = w->txtHelp->size(), openingWindow = w->size();
    const QSize sizes[] = {{9700, 6000}, {9700, 5000}, {9700, 3000}, {5000, 3000}, {3000, 1500}, {1500, 900},
                           {450, 600},   {150, 150},   {9700, 5000}, {9700, 8000}, {4000, 8000}};
    for (const QSize &size : sizes) {
        w->resize(twips(size.width()), twips(size.height()));
        const QString at = QStringLiteral("at %1 x %2 twips").arg(widthTw(w)).arg(heightTw(w));
        QWidget *client = w->client();
        const bool heightFollows = !r.threshold || heightTw(w) > *r.threshold;
        const int h = heightTw(client) - r.allowance, wd = widthTw(client) - r.widthAllowance;
        auto fitHeight = [&] {
            if (heightFollows && h >= 0)
                rule.setHeight(twips(h));
            return !heightFollows || h >= 0;
        };
        auto fitWidth = [&] {
            if (!r.textWidth && wd >= 0)
                rule.setWidth(twips(wd));
            return r.textWidth || wd >= 0;
        };
        if (r.widthFirst ? fitWidth() : fitHeight())
            r.widthFirst ? fitHeight() : fitWidth();

        const QRect box = w->txtHelp->geometry();
        QVERIFY2(!box.isEmpty() && client->rect().contains(box),
                 qPrintable(QStringLiteral("%1 the box takes %2,%3 %4x%5 px of a client area %6x%7 px")
                                .arg(at).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                .arg(client->width()).arg(client->height())));
        QCOMPARE(box.topLeft(), twipsRect(r.textRect.left, r.textRect.top, 0, 0).topLeft());
        QVERIFY2(box.size() == QSize(shownTextWidth(w, rule.width()), shownTextHeight(w, rule.height())),
                 qPrintable(QStringLiteral("%1 the box is %2x%3 px where the rule gives %4x%5 px")
                                .arg(at).arg(box.width()).arg(box.height()).arg(rule.width()).arg(rule.height())));
        const QScrollBar *bar = w->txtHelp->verticalScrollBar();
        QVERIFY2(bar->isVisible() && !bar->size().isEmpty(), qPrintable(at));
        const QRect barRect(bar->mapTo(client, QPoint(0, 0)), bar->size());
        QVERIFY2(box.contains(barRect), qPrintable(at));
    }
    // Back at the opening size, after the tiny ones, the box is as it opened.
    w->resize(openingWindow);
    QCOMPARE(w->txtHelp->size(), opening);
    QVERIFY(help.prompts.asked().isEmpty());
}

void TestHelpWindows::figureWindows_data()
{
    QTest::addColumn<int>("index");
    const QList<FigureWindow> all = figureWindowTable();
    for (int i = 0; i < all.size(); ++i)
        QTest::addRow("%s %d", all[i].form, all[i].code) << i;
}

void TestHelpWindows::figureWindows()
{
    QFETCH(int, index);
    const FigureWindow t = figureWindowTable().at(index);
    Help help;
    HelpWindow *w = openFigureWindow(help, t.form, t.code);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString(t.caption));
    QCOMPARE(w->Label1->text(), QString(t.title));
    QCOMPARE(w->size(), QSize(twips(t.width), twips(6450)));
    QCOMPARE(w->pos(), placeOf(w, -200));
    QCOMPARE(menuCaptions(w), QString(t.printTextAmp ? "&PrintText|Print&Figure|E&xit" : "Print&Text|Print&Figure|E&xit"));
    QCOMPARE(w->client()->palette().color(QPalette::Window),
             t.windowBackground ? QApplication::palette().color(QPalette::Base) : QColor(Qt::white));
    QCOMPARE(!w->txtHelp->isReadOnly(), t.editable);
    QVERIFY(!w->txtHelp->toPlainText().isEmpty());
    // Only topic 11's title is small and in the window-text colour.
    const bool small = QString(t.form) == "frmHelp11";
    // The designed size, or the largest that shows the whole title in the substituted face.
    QFont designed = w->Label1->font();
    designed.setPointSizeF(small ? 7.8 : 12.0);
    const int room = w->Label1->width();
    const auto fits = [&](const QFont &f) { return QFontMetrics(f).horizontalAdvance(w->Label1->text()) <= room; };
    if (fits(designed)) {
        QCOMPARE(w->Label1->font().pointSizeF(), designed.pointSizeF());
    } else {
        QVERIFY(fits(w->Label1->font()));
        QFont larger = w->Label1->font();
        larger.setPointSizeF(larger.pointSizeF() + 0.5);
        QVERIFY(!fits(larger));
    }
    QVERIFY(w->Label1->font().bold());
    QCOMPARE(w->Label1->palette().color(QPalette::WindowText),
             small ? QApplication::palette().color(QPalette::Text) : QColor(Qt::black));

    QCOMPARE(int(w->figureLabels.size()), t.labelCount);
    const QString unmatched = unmatchedCaptions(w->figureLabels, t.captions, t.allCaptionsListed);
    QVERIFY2(unmatched.isEmpty(), qPrintable(unmatched));

    // The text box: at its place, fitted at once to the client area less 200 across and K down.
    const int menuTw = heightTw(w) - heightTw(w->client());
    QCOMPARE(w->txtHelp->pos(), QPoint(twips(t.textLeft), twips(t.textTop)));
    QCOMPARE(w->txtHelp->width(), fittedTextWidth(w));
    const int fitted = fittedTextHeight(w, t.allowance);
    QCOMPARE(w->txtHelp->height(), fitted);
    // At the standard size it ends near the bottom of the client area.
    QVERIFY(std::abs(t.textTop - t.allowance) < 400);

    // At 6000 only the width follows, the height kept as far as the client area holds it; one
    // pixel more and the height follows too.
    w->resize(w->width() - 30, twips(6000));
    QCOMPARE(w->txtHelp->height(), shownTextHeight(w, fitted));
    QCOMPARE(w->txtHelp->width(), fittedTextWidth(w));
    w->resize(w->width(), twips(6015));
    QCOMPARE(w->txtHelp->height(), fittedTextHeight(w, t.allowance));

    // Print Figure from 8000 high: the window printed at its figure band, then 6450 again.
    w->resize(w->width(), twips(8000));
    const int widthBefore = w->width();
    w->mnuPrintFigure->trigger();
    QCOMPARE(int(help.printer.jobs().size()), 1);
    const auto &images = help.printer.jobs()[0].pages.at(0).windowImages;
    QCOMPARE(int(images.size()), 1);
    QCOMPARE(images[0].height, twips(t.printHeight - menuTw));
    QCOMPARE(images[0].width, widthBefore);
    QCOMPARE(w->height(), twips(6450));
    QCOMPARE(w->txtHelp->height(), fitted);

    // Print Text: titled as the window, its section the topic's.
    w->mnuPrintText->trigger();
    QVERIFY(help.printer.jobs().size() >= 2);
    QCOMPARE(QString::fromStdString(help.printer.jobs()[1].pages.at(0).lines.at(4).text), QString(t.title));
    QCOMPARE(QString::fromStdString(w->printSection()), QStringLiteral("2.%1").arg(t.code));

    // Minimised, restored and made too narrow: the program goes on without a word.
    w->showMinimized();
    w->showNormal();
    w->resize(twips(150), twips(3000));
    QVERIFY(w->isVisible());
    QVERIFY(help.prompts.asked().isEmpty());
    w->resize(twips(t.width), twips(7000));
    QCOMPARE(w->txtHelp->height(), fittedTextHeight(w, t.allowance));
}

void TestHelpWindows::editedTextsPrintAndReopenFixed_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("frmHelp11") << "frmHelp11";
    QTest::newRow("frmHelp13") << "frmHelp13";
}

// Typed text is printed as it stands, the last line without a line end included; closing the
// window throws the edits away.
void TestHelpWindows::editedTextsPrintAndReopenFixed()
{
    QFETCH(QString, form);
    Help help;
    HelpWindow *w = help.windows.open(form);
    const QString fixed = w->txtHelp->toPlainText();
    QTextCursor end = w->txtHelp->textCursor();
    end.movePosition(QTextCursor::End);
    w->txtHelp->setTextCursor(end);
    QTest::keyClicks(w->txtHelp, "added by hand");
    w->mnuPrintText->trigger();
    std::vector<std::string> printed;
    for (const auto &page : help.printer.jobs().at(0).pages)
        for (const auto &line : page.lines)
            printed.push_back(line.text);
    QVERIFY(printed.size() > 10);
    QCOMPARE(QString::fromStdString(printed.back()), QString("added by hand"));

    w->mnuExit->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(help.windows.window(form), nullptr, kPatienceMs);
    QCOMPARE(help.windows.open(form)->txtHelp->toPlainText(), fixed);
}

void TestHelpWindows::topicThreeThenSixKeepsTheFigure()
{
    Help help;
    HelpWindow *three = openFigureWindow(help, "frmHelp3", 3);
    const QString text3 = three->txtHelp->toPlainText();
    QStringList labels3;
    for (QLabel *l : three->figureLabels)
        labels3 << l->text() + QLatin1Char('@') + QString::number(l->x()) + QLatin1Char(',') + QString::number(l->y());
    HelpWindow *six = openFigureWindow(help, "frmHelp3", 6);
    QCOMPARE(six->windowTitle(), QString("Manual 6"));
    QVERIFY(six->txtHelp->toPlainText() != text3);
    QStringList labels6;
    for (QLabel *l : six->figureLabels)
        labels6 << l->text() + QLatin1Char('@') + QString::number(l->x()) + QLatin1Char(',') + QString::number(l->y());
    QCOMPARE(labels6, labels3);
    QCOMPARE(six->images.size(), size_t(1));
    QCOMPARE(six->images[0]->geometry(), twipsRect(2040, 240, 4788, 3096));
}

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
