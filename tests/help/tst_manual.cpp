#include "help/HelpWindows.h"
#include "help/frmManual.h"
#include "HelpFixture.h"
#include "input/ProgramState.h"
#include "Patience.h"
#include "RecordingPrinter.h"
#include "platform/testing/ScriptedPrompts.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <set>

using namespace zovek;

namespace {

// The manual's screen over the real content, with a printer that records.
struct Manual
{
    ProgramState state;
    RecordingPrinter printer;
    ScriptedPrompts prompts;
    HelpWindows windows;
    frmManual screen;

    Manual() : windows(services()), screen(windows, state) { screen.Form_Load(); }
    HelpServices services()
    {
        HelpServices s;
        s.printer = [this] { return &printer; };
        s.prompts = &prompts;
        s.state = &state;
        s.siUnits = [] { return false; };
        return s;
    }
    // Chooses topic n with the mouse, as a user does.
    void click(int n) { QTest::mouseClick(screen.options.at(size_t(n - 1)), Qt::LeftButton); }
};

int visibleHelpWindows()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += qobject_cast<HelpWindow *>(w) && w->isVisible();
    return count;
}

int heightTw(QWidget *w) { return w->height() * kTwipsPerPixel; }

void shoot(QWidget *w, const QString &name)
{
    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT "/help"));
    QVERIFY(w->grab().save(QStringLiteral(ZOVEK_TEST_OUT "/help/") + name + QStringLiteral(".png")));
}

const std::set<int> kSharedTopics{1, 10, 19, 27, 33, 34, 35, 38, 39, 40, 45, 46, 47};

} // namespace

class TestManual : public QObject
{
    Q_OBJECT
private slots:
    void openingChoosesNoTopic();
    void everyOption_data();
    void everyOption();
    void keyboardChoosesLikeAClick();
    void topicWindows_data();
    void topicWindows();
    void hiddenTopicLeftWhileTopic32Rebuilt();
    void malformedTables();
};

void TestManual::openingChoosesNoTopic()
{
    Manual m;
    m.state.HelpTopic = manualTopic(7);
    QVERIFY(m.screen.isVisible());
    QCOMPARE(m.screen.windowTitle(), QString(" Manual Screen"));
    QCOMPARE(m.screen.size(), QSize(twips(9750), twips(6650)));
    QVERIFY(m.screen.OptionForeword->isChecked());
    QCOMPARE(m.screen.focusWidget(), static_cast<QWidget *>(m.screen.OptionForeword));
    QCOMPARE(m.screen.Label48->text(), QString("Click the button for the information you want."));
    QCOMPARE(m.screen.Label48->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(m.screen.Label44->text(), QString("The following for  3D Analysis only"));
    QCOMPARE(m.screen.Label44->font().pointSizeF(), 9.6);
    QCOMPARE(m.screen.Label44->geometry(), twipsRect(5280, 2640, 3855, 255));
    // Clicking labels, the heading or the Foreword option opens nothing.
    for (QWidget *w : {static_cast<QWidget *>(m.screen.labels[4]), static_cast<QWidget *>(m.screen.Label44),
                       static_cast<QWidget *>(m.screen.Label48), static_cast<QWidget *>(m.screen.OptionForeword)})
        QTest::mouseClick(w, Qt::LeftButton);
    QCOMPARE(visibleHelpWindows(), 0);
    QCOMPARE(m.state.HelpTopic, manualTopic(7));
    // Every label shows its whole text.
    for (QLabel *l : m.screen.labels)
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
    shoot(&m.screen, "frmManual");
}

void TestManual::everyOption_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("label");
    const char *labels[47] = {
        "1   General Description",
        "2   Methods of Analysis",
        "3   Numbering and Length of Boundary Lines",
        "4   Intersection of Boundary Lines",
        "5   Subdivision of Slices",
        "6   One Radius Control Zone",
        "7   Two Radius Control Zones",
        "8   More Than Two Radius Control Zones",
        "9   Special Applications of Radius Control Zones",
        "10 Types of Seepage",
        "11 Pore Pressure Ratio",
        "12  Water Pool and Phreatic Line",
        "13 Rapid Drawdown",
        "14 Excess Pore Pressure with New Fill on Level Ground",
        "15 Excess Pore Pressure with New Fill on Sloping Land",
        "16 External and Internal Forces",
        "17 Grid",
        "18 Search",
        "19 Single Center or Circle",
        "20 Tension Crack",
        "21 Surcharge Loads",
        "22 Undrained Strength Varying Linearly with Depth ",
        "23 Cohesionless Soils with Curved Strength Envelope",
        "24 Minimum Depth of Tallest Slice",
        "25 Number of Circles at Each Center",
        "26 Multiple Cuts",
        "27 Assignment of a Large Factor of Safety",
        "28 Composite Surfaces far above Rock Line",
        "29 Composite Surfaces close to Rock Line",
        "30 Noncircular Failure Surfaces",
        "31 Reliability",
        "32 Error and Warning Messages",
        "33 Printed Output",
        "34 Input Parameters",
        "35 General Description for 3D Analysis",
        "36 3D Analysis with THREED = 1",
        "37 3D Analysis with THREED = 2",
        "38 Comparison of 2D and 3D Analyses",
        "39 Line and Surcharge Loads for 3D Analysis",
        "40 Circular failure Surfaces with THREED=1",
        "41 Composite failure Surfaces with THREED=1",
        "42 Circular failure Surfaces with THREED=2",
        "43 Noncircular failure Surfaces with THREE=2",
        "44 Composite failure Surfaces with THREE=2",
        "45 Additional Input Parameters",
        "46 Additional Error and Warning Messages",
        "47 References",
    };
    for (int n = 1; n <= 47; ++n)
        QTest::addRow("topic %d", n) << n << QString(labels[n - 1]);
}

// Each option: its label, the window it opens with the topic it shows, and whether a window
// already open is built afresh or left exactly as it was.
void TestManual::everyOption()
{
    QFETCH(int, n);
    QFETCH(QString, label);
    const bool shared = kSharedTopics.count(n) > 0;
    const QString form = shared ? "frmHelp" : (n == 3 || n == 6) ? "frmHelp3" : QString("frmHelp%1").arg(n);
    const bool rebuilt = shared || n == 3 || n == 6 || n == 32;

    Manual m;
    QRadioButton *option = m.screen.options.at(size_t(n - 1));
    QLabel *text = m.screen.labels.at(size_t(n - 1));
    QCOMPARE(text->text(), label);
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(option->objectName(), QString(n == 3 || n == 4 ? "option%1" : "Option%1").arg(n));
    QCOMPARE(text->objectName(), n == 44 ? QString("Label41a") : QString("Label%1").arg(n));
    QVERIFY(option->text().isEmpty());
    const int column = n <= 24 ? 120 : 5280;
    const int row = n <= 24 ? n : n <= 34 ? n - 24 : n - 23;
    QCOMPARE(option->geometry(), twipsRect(column, 240 * row, 255, 255));
    QCOMPARE(text->geometry().topLeft(), twipsRect(column + 360, 240 * row, 0, 0).topLeft());

    // The window already open, on another topic where it shows several, moved by the user.
    const int other = form == "frmHelp" ? (n == 1 ? 10 : 1) : form == "frmHelp3" ? (n == 3 ? 6 : 3) : n;
    m.state.HelpTopic = manualTopic(other);
    QPointer<HelpWindow> before = m.windows.open(form);
    QVERIFY(before);
    before->move(before->pos() + QPoint(40, 30));
    const QPoint movedTo = before->pos();
    m.state.HelpTopic = HelpTopicCode::None;

    m.click(n);
    QVERIFY(option->isChecked());
    QCOMPARE(m.state.HelpTopic, manualTopic(n));
    HelpWindow *after = m.windows.window(form);
    QVERIFY(after && after->isVisible());
    QCOMPARE(visibleHelpWindows(), 1);
    if (rebuilt) {
        QVERIFY(before.isNull());
        QVERIFY(after->pos() != movedTo);
    } else {
        QCOMPARE(after, before.data());
        QCOMPARE(after->pos(), movedTo);
    }
    // The window shows topic n: its caption names it, and its printouts carry 2.n.
    QCOMPARE(after->windowTitle().trimmed(), QString("Manual %1").arg(n));
    QCOMPARE(QString::fromStdString(after->printSection()), QString("2.%1").arg(n));
    QVERIFY(!after->txtHelp->toPlainText().isEmpty());
    QVERIFY(m.screen.isVisible());
}

void TestManual::keyboardChoosesLikeAClick()
{
    Manual m;
    m.screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m.screen, kPatienceMs));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m.screen.OptionForeword));
    // From the Foreword option the arrow key moves to topic 1 and chooses it.
    QTest::keyClick(m.screen.OptionForeword, Qt::Key_Down);
    QVERIFY(m.screen.options[0]->isChecked());
    QCOMPARE(m.state.HelpTopic, manualTopic(1));
    QVERIFY(m.windows.window("frmHelp"));
    QCOMPARE(m.windows.window("frmHelp")->opening().topic, std::optional<HelpTopicCode>(manualTopic(1)));
    // The space bar on a topic's option chooses it too.
    m.screen.options[16]->setFocus();
    QTest::keyClick(m.screen.options[16], Qt::Key_Space);
    QCOMPARE(m.state.HelpTopic, manualTopic(17));
    QVERIFY(m.windows.window("frmHelp17") && m.windows.window("frmHelp17")->isVisible());
}

void TestManual::topicWindows_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("T");
    QTest::addColumn<int>("K");
    QTest::addColumn<int>("F");
    QTest::addColumn<bool>("editable");
    const struct { int n; const char *title; int w, t, k, f; bool editable; } rows[] = {
        {5, " 5   Subdivision of Slices", 9700, 3105, 3130, 3800, false},
        {12, " 2.  Water Pool and Phreatic Line", 9700, 3000, 2950, 3500, false},
        {17, " 17.  Grid", 9700, 3600, 3825, 4375, false},
        {18, " 18.  Search", 9700, 4065, 4150, 4700, false},
        {20, " 20.  Tension Crack", 11160, 3495, 3630, 4150, false},
        {21, " 21.  Surcharge Loads", 9700, 3100, 3150, 3630, false},
        {24, " 24.  Minimum Depth of Tallest Slice", 9700, 3550, 3665, 4315, true},
        {25, " 25.  Number of Circles at Each Center", 9700, 3450, 3530, 4035, false},
        {28, " 28.  Composite Surfaces Far above Rock Line", 9700, 3000, 3170, 3760, false},
        {29, " 29.  Composite Surfaces Close to Rock Line", 9700, 3270, 3405, 3920, true},
        {31, " 31   Reliability", 9700, 2520, 2585, 3230, false},
        {32, " 32.  Error and Warning Messages", 9700, 3675, 3801, 4430, false},
        {36, " 36.  3D Analysis with THREED = 1", 9700, 3585, 3685, 4200, false},
        {37, " 37.  3D Analysis with THREED = 2", 9700, 3810, 3865, 4400, false},
        {42, " 42.  Circular failure Surfaces with THREED = 2", 9700, 4005, 4100, 4660, false},
        {43, " 43.  Noncircular Surfaces with THREED = 2", 9700, 3345, 3400, 4050, false},
        {44, " 44.  Composite failure Surfaces with THREED = 2", 9700, 3200, 3330, 3720, false},
    };
    for (const auto &r : rows)
        QTest::addRow("frmHelp%d", r.n) << r.n << QString(r.title) << r.w << r.t << r.k << r.f << r.editable;
}

// The seventeen windows with a topic of their own, opened from the screen: what differs between
// them, and their printouts under their own section whatever was chosen since.
void TestManual::topicWindows()
{
    QFETCH(int, n);
    QFETCH(QString, title);
    QFETCH(int, W);
    QFETCH(int, T);
    QFETCH(int, K);
    QFETCH(int, F);
    QFETCH(bool, editable);
    Manual m;
    m.click(n);
    HelpWindow *w = m.windows.window(QString("frmHelp%1").arg(n));
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Manual %1").arg(n));
    QCOMPARE(w->Label1->text(), title);
    QCOMPARE(w->size(), QSize(twips(W), twips(6450)));
    QCOMPARE(w->txtHelp->y(), twips(T));
    QCOMPARE(w->txtHelp->x(), twips(n == 17 ? 240 : 120));
    QCOMPARE(w->record().allowance, K);
    QCOMPARE(w->txtHelp->height(), fittedTextHeight(w, K));
    QCOMPARE(w->record().printHeight, std::optional<int>(F));
    QCOMPARE(!w->txtHelp->isReadOnly(), editable);
    const QColor white(255, 255, 255);
    const QColor background = w->client()->palette().color(QPalette::Window);
    if (n == 43)
        QCOMPARE(background, QApplication::palette().color(QPalette::Base));
    else
        QCOMPARE(background, white);
    if (n == 24) {
        // The text box keeps its width whatever the window's.
        QCOMPARE(w->txtHelp->width(), twips(9375));
        w->resize(w->width() + 100, w->height() + 40);
        QCOMPARE(w->txtHelp->width(), twips(9375));
        QCOMPARE(w->images.size(), size_t(2));
    }
    shoot(w, QString("manual-%1").arg(n));

    // Another topic chosen after this one does not change this window's section.
    m.click(n == 5 ? 12 : 5);
    w->mnuPrintText->trigger();
    QVERIFY(!m.printer.jobs().empty());
    QCOMPARE(QString::fromStdString(m.printer.jobs()[0].pages[0].lines.at(4).text), title);
    if (m.printer.jobs().size() > 1)
        QCOMPARE(QString::fromStdString(m.printer.jobs()[1].pages[0].lines.at(2).text),
                 QString("2.%1  (page 2)").arg(n));
    QCOMPARE(m.state.HelpTopic, manualTopic(n == 5 ? 12 : 5));

    // Print Figure prints the band of height F and brings the window back to 6450.
    const int menuTw = heightTw(w) - heightTw(w->client());
    const size_t jobs = m.printer.jobs().size();
    w->resize(w->width(), twips(7000));
    w->mnuPrintFigure->trigger();
    QCOMPARE(m.printer.jobs().size(), jobs + 1);
    QCOMPARE(m.printer.jobs().back().pages.at(0).windowImages.at(0).height, twips(F - menuTw));
    QCOMPARE(w->height(), twips(6450));
}

void TestManual::hiddenTopicLeftWhileTopic32Rebuilt()
{
    Manual m;
    m.click(24);
    QPointer<HelpWindow> t24 = m.windows.window("frmHelp24");
    t24->txtHelp->setPlainText(t24->txtHelp->toPlainText() + "an edit");
    t24->hide();
    m.click(32);
    QPointer<HelpWindow> t32 = m.windows.window("frmHelp32");
    const QPoint start = t32->pos();
    t32->move(start + QPoint(50, 50));
    t32->txtHelp->verticalScrollBar()->setValue(t32->txtHelp->verticalScrollBar()->maximum());

    m.click(24);
    QCOMPARE(m.windows.window("frmHelp24"), t24.data());
    QVERIFY(!t24->isVisible());
    QVERIFY(t24->txtHelp->toPlainText().endsWith("an edit"));
    m.click(32);
    QVERIFY(t32.isNull());
    HelpWindow *again = m.windows.window("frmHelp32");
    QVERIFY(again && again->isVisible());
    QCOMPARE(again->pos(), start);
    QCOMPARE(again->txtHelp->verticalScrollBar()->value(), 0);
    QCOMPARE(m.state.HelpTopic, manualTopic(32));
}

void TestManual::malformedTables()
{
    std::string error;
    QVERIFY(!parseManualContents("key\ttext\twindow\topening\r\n1\tOne\tfrmHelp\tsometimes\r\n", error));
    QVERIFY(!error.empty());
    QVERIFY(!parseManualContents("key\ttext\twindow\topening\r\n2\tTwo\tfrmHelp2\topen\r\n", error));
    QVERIFY(!parseManualContents("key\ttext\r\n", error));
    std::string table = "key\ttext\twindow\topening\r\n";
    for (int n = 1; n <= 46; ++n)
        table += std::to_string(n) + "\tt\tfrmHelp\treopen\r\n";
    QVERIFY(!parseManualContents(table, error));
    table += "47\t47 References \tfrmHelp\treopen\r\n";
    const auto contents = parseManualContents(table, error);
    QVERIFY2(contents, error.c_str());
    QCOMPARE(contents->topics.back().label, std::string("47 References "));
}

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
