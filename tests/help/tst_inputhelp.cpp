/*
 * Exercises the input program's help windows, both directly and through the real input screens. It
 * checks each topic's caption, red title, menus, read-only text, size and placement, and how a
 * help book and screen code select a topic. It checks that the defaults the help texts state equal
 * what newProblem sets, and that each Help press opens only its own window and topic, even after
 * another screen stored a different code. It also checks the paging of printed help, and the
 * location chart's labels, colours, fixed layout and figure printing. Most cases are data-driven:
 * a _data function adds rows that the test of the same name reads with QFETCH.
 */
#include "InputUser.h"
#include "RecordingPrinter.h"

#include "grids/forms/frmSpread3.h"
#include "help/HelpWindows.h"
#include "input/DataGroups.h"
#include "input/NewProblem.h"
#include "input/forms/InputDialogs.h"
#include "input/forms/frm3D.h"
#include "input/forms/frmGridsrch.h"
#include "input/forms/frmPressure.h"
#include "input/forms/frmSingle.h"
#include "input/forms/frmWater.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using namespace zovek;
using V = InputValue;

namespace {

// The window's centre less the screen's, in twips: where a window opens by its code.
QPoint offsetFromCentre(const QWidget *w)
{
    const QRect s = w->screen()->geometry();
    // Integer halves drop an odd pixel, so the centre found here can lie half a pixel from the
    // exact one.
    const QPoint centre = w->pos() + QPoint(w->width() / 2, w->height() / 2);
    // The pixel difference is scaled by kTwipsPerPixel, giving twips, the unit of the expected
    // shifts in the tables. A positive y means the window's centre lies below the screen's, a
    // negative y above it.
    return (centre - (s.topLeft() + QPoint(s.width() / 2, s.height() / 2))) * kTwipsPerPixel;
}

// Returns the top-level menu bar captions in order, ampersands kept, so they compare directly with
// strings such as "&Print".
QStringList menuCaptions(QMainWindow *w)
{
    QStringList out;
    for (QAction *a : w->menuBar()->actions())
        out << a->text();
    return out;
}

// The paragraph "(n)" of a help text that opens with a parameter's heading, joined on one line.
QString paragraphOf(const QString &text, const QString &parameter)
{
    // Line endings are normalised to LF first, so a blank line separates paragraphs whichever
    // ending the resource file uses.
    const QStringList paragraphs = QString(text).replace("\r\n", "\n").split("\n\n");
    for (const QString &p : paragraphs) {
        // simplified() folds the paragraph's line breaks and repeated spaces into single spaces,
        // so the heading regex and the caller's default regex both see one line.
        const QString flat = p.simplified();
        // Matches a heading such as "(2) NSLI  (": a number in parentheses, one space, the escaped
        // parameter, one or more spaces, then an opening parenthesis. The space required after the
        // name keeps NPRT from matching a heading for NPRT3D1.
        if (QRegularExpression("^\\(\\d+\\) " + QRegularExpression::escape(parameter) + " +\\(").match(flat).hasMatch())
            return flat;
    }
    // An empty result tells the caller that no paragraph opens with this parameter's heading.
    return {};
}

} // namespace

// QTest runs each private slot in turn, and a slot that has a _data twin runs once for every row
// that twin adds.
class TestInputHelp : public QObject
{
    Q_OBJECT
private slots:
    void topics_data();
    void topics();
    void topicOfEveryScreen_data();
    void topicOfEveryScreen();
    void screenTableMatchesTopics();
    void newProblemDefaults_data();
    void newProblemDefaults();
    void openers_data();
    void openers();
    void redCaptionsAsTheHelpSays_data();
    void redCaptionsAsTheHelpSays();
    void staleCodes_data();
    void staleCodes();
    void helpTwiceBuildsAfresh();
    void printing();
    void chartLabels();
    void chartWindow();
};

// ---- The topics as the windows show them

void TestInputHelp::topics_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("shift");

    // Each row holds a screen code, the expected window caption, the expected red title (a single
    // space where the topic is untitled) and the expected vertical offset of the window centre
    // from the screen centre, in twips.
    const struct { int code; const char *caption, *title; int shift; } screens[] = {
        {1, "Help 1.4", " ", -350},
        {2, "Help 1.5", " ", 1000},
        {3, "Help 1.6.1", " ", 700},
        {6, "Help 1.8.1", "1.8.1  General Information for Each Radius Control Zone", 700},
        {9, "Help 1.10.1", "1.10.1  Seepage Conditions", 700},
        {10, "Help 1.10.2", "1.10.2  General Information for Water Table", 700},
        {12, "Help 1.10.4", "1.10.4  Soils with Different Water Tables", 700},
        {16, "Help 1.10.8", "1.10.8  Pore Pressure Ratios", 700},
        {17, "Help 1.10.9", "1.10.9  General Information for Pore Pressure Ratios", 700},
        {19, "Help 1.11.1", "1.11.1  Grid and Search", 700},
        {21, "Help 1.11.3", "1.11.3  Division of Grid and Increments for Search", 700},
        {23, "Help 1.11.5", "1.11.5  Coordinates and Radius of a Single Circle", 700},
        {25, "Help 1.13.1", "1.13.1  No. of Points on Each Noncircular Failure Surface", 700},
        {27, "Help 1.14.1", " ", 700},
        {28, "Help 1.14.2", " ", 700},
        {29, "Help 1.14.3", " ", 700},
    };
    // Row names carry the book and the code, so a failing row identifies its topic.
    for (const auto &t : screens)
        QTest::addRow("screens %d", t.code) << "frmHelpa" << t.code << t.caption << t.title << t.shift;

    // Table topics all open untitled and 700 twips below the screen centre, so only the code and
    // caption vary here.
    const struct { int code; const char *caption; } tables[] = {
        {3, "Help 1.6.2"},   {5, "Help 1.7"},     {6, "Help 1.8.2"},   {8, "Help 1.9"},
        {11, "Help 1.10.3"}, {12, "Help 1.10.5"}, {14, "Help 1.10.6"}, {15, "Help 1.10.7"},
        {18, "Help 1.10.10"}, {20, "Help 1.11.2"}, {22, "Help 1.11.4"}, {24, "Help 1.12"},
        {25, "Help 1.13.2"}, {30, "Help 1.14.4"}, {31, "Help 1.14.5"}, {32, "Help 1.14"},
    };
    // Every table row expects frmHelpb with a one-space title and a shift of 700.
    for (const auto &t : tables)
        QTest::addRow("tables %d", t.code) << "frmHelpb" << t.code << t.caption << " " << 700;
}

void TestInputHelp::topics()
{
    QFETCH(QString, form);
    QFETCH(int, code);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(int, shift);

    // A bare ProgramState and HelpServices are enough here, because the window is built by
    // HelpWindows itself rather than through the running application.
    ProgramState state;
    HelpServices services;
    services.state = &state;
    HelpWindows windows(services);
    // What another screen stored decides nothing: the caller names the topic.
    state.InputScreenCode = ScreenCode(4);
    // Code 4 has no topic in either book (topicOfEveryScreen maps it to screen topic 1). A window
    // that read the stored code instead of the argument would therefore show the wrong caption.
    HelpWindow *w = windows.reopen(form, ScreenCode(code));
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->Label1->text(), title);
    QCOMPARE(w->Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(menuCaptions(w), (QStringList{"&Print", "E&xit"}));
    QVERIFY(w->txtHelp->isReadOnly());
    // Some texts indent the first paragraph marker by three spaces, so either start is accepted.
    QVERIFY(w->txtHelp->toPlainText().startsWith("(1)") || w->txtHelp->toPlainText().startsWith("   (1)"));
    // The width is fixed at 9700 twips, converted to pixels by twips().
    QCOMPARE(w->width(), twips(9700));
    const QPoint off = offsetFromCentre(w);
    // A 15-twip tolerance covers the pixel rounding in both twips() and offsetFromCentre.
    QVERIFY2(std::abs(off.x()) <= 15, qPrintable(QString::number(off.x())));
    QVERIFY2(std::abs(off.y() - shift) <= 15, qPrintable(QString("%1 instead of %2").arg(off.y()).arg(shift)));
    // The text box follows the window at every size, the width first.
    w->resize(w->width() + 40, w->height() + 60);
    // After growing the window by 40 by 60 pixels, the text box still spans the client width less
    // 200 twips.
    QCOMPARE(w->txtHelp->width(), w->client()->width() - twips(200));
    // frmHelpa's text box stands 400 twips shorter than its client area, and frmHelpb's 600 twips.
    const int allowance = form == "frmHelpa" ? 400 : 600;
    QCOMPARE(w->txtHelp->height(), w->client()->height() - twips(allowance));
    // Opening a topic must leave the stored screen code as it was.
    QCOMPARE(state.InputScreenCode, ScreenCode(4));
}

void TestInputHelp::topicOfEveryScreen_data()
{
    // Each row gives the book and code that are asked for, and the book and topic code expected
    // back.
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("topicBook");
    QTest::addColumn<int>("topic");
    // The enum values are held as ints because the QTest columns are declared int.
    const int S = int(HelpBook::Screens), T = int(HelpBook::Tables);
    QTest::newRow("general information asks its own") << S << 2 << S << 2;
    QTest::newRow("boundary line list") << S << 3 << S << 3;
    QTest::newRow("boundary line points") << T << 3 << T << 3;
    QTest::newRow("soil table") << T << 8 << T << 8;
    QTest::newRow("reliability") << T << 32 << T << 32;
    // A code with a topic in only one book is answered from that book whichever book is asked.
    // Code 2 has only a screen topic, and codes 8 and 24 have only table topics.
    QTest::newRow("table help on general's code") << T << 2 << S << 2;
    QTest::newRow("screen help on the soils' code") << S << 8 << T << 8;
    QTest::newRow("screen help on the forces' code") << S << 24 << T << 24;
    // Codes with no topic in either book, and the out-of-range 33 and -1, fall back to screen
    // topic 1 from both books.
    for (int unused : {0, 4, 7, 13, 26, 33, -1}) {
        QTest::addRow("code %d, screens", unused) << S << unused << S << 1;
        QTest::addRow("code %d, tables", unused) << T << unused << S << 1;
    }
}

void TestInputHelp::topicOfEveryScreen()
{
    QFETCH(int, book);
    QFETCH(int, code);
    QFETCH(int, topicBook);
    QFETCH(int, topic);
    // helpTopicOf is called as a free function and needs no windows or state.
    const HelpTopicRef got = helpTopicOf(HelpBook(book), ScreenCode(code));
    QCOMPARE(int(got.book), topicBook);
    QCOMPARE(int(zovek::code(got.topic)), topic);
}

// The screens' table names exactly the topics the two windows have content for.
void TestInputHelp::screenTableMatchesTopics()
{
    // The windows are built with default-constructed services, and only codesOf is called on them.
    HelpWindows windows(HelpServices{});
    const std::vector<int> screens = windows.codesOf("frmHelpa"), tables = windows.codesOf("frmHelpb");
    // Each window has content for 16 topics, which matches the 16 rows each in topics_data.
    QCOMPARE(screens.size(), size_t(16));
    QCOMPARE(tables.size(), size_t(16));
    std::vector<int> fromScreens, fromTables;
    // Every screenHelps entry must point at a screen topic, a table topic or both. The codes
    // collected from it must equal codesOf's lists element by element, so the two must agree in
    // order as well as in content.
    for (const ScreenHelp &h : screenHelps()) {
        QVERIFY2(h.screenTopic || h.tableTopic, qPrintable(QString::number(code(h.code))));
        if (h.screenTopic)
            fromScreens.push_back(code(h.code));
        if (h.tableTopic)
            fromTables.push_back(code(h.code));
    }
    QCOMPARE(fromScreens, screens);
    QCOMPARE(fromTables, tables);
}

// ---- The defaults the texts name are those New gives

void TestInputHelp::newProblemDefaults_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("value");
    // Each row holds the screen-help topic whose text states the default, the parameter's name,
    // and the default as the text writes it.
    const struct { int topic; const char *parameter, *value; } rows[] = {
        {2, "NCASE", "1"}, {2, "NPRT", "0"},  {2, "NSLI", "10"}, {2, "NSUB", "1"},  {2, "NAC", "3"},
        {2, "UNIT", "0"},  {2, "DMIN", "0"},  {2, "NRCZ", "1"},  {2, "NSPG", "0"},  {2, "NSRCH", "0"},
        {2, "MTHD", "2"},  {2, "NFO", "0"},   {2, "SSN", "0"},   {2, "NNS", "0"},   {2, "THREED", "0"},
        {2, "PROB", "0"},  {6, "RDEC", "0"},  {6, "NOL", "1"},   {21, "ND12", "5"}, {21, "ND23", "4"},
        {28, "HLFM", "0"}, {28, "LHR", "0.5"}, {28, "NPRT3D1", "0"}, {28, "NCOL", "10"},
        {28, "HLLL", "100000"}, {28, "NSL", "0"}, {28, "NLDL", "0"},
    };
    for (const auto &r : rows)
        QTest::addRow("%s (topic %d)", r.parameter, r.topic) << r.topic << r.parameter << r.value;
}

void TestInputHelp::newProblemDefaults()
{
    QFETCH(int, topic);
    QFETCH(QString, parameter);
    QFETCH(QString, value);

    Problem p;
    ProgramState state;
    // newProblem fills p with the values that New gives, which are then compared with the help
    // text.
    newProblem(p, state);
    // Maps each parameter name to what newProblem left in it. UNIT is cast to double rather than
    // read through number(), and RDEC and NOL are read for zone 1.
    const std::map<QString, std::optional<double>> values = {
        {"NCASE", p.NCASE.number()}, {"NPRT", p.NPRT.number()},     {"NSLI", p.NSLI.number()},
        {"NSUB", p.NSUB.number()},   {"NAC", p.NAC.number()},       {"UNIT", double(p.UNIT)},
        {"DMIN", p.DMIN.number()},   {"NRCZ", p.NRCZ.number()},     {"NSPG", p.NSPG.number()},
        {"NSRCH", p.NSRCH.number()}, {"MTHD", p.MTHD.number()},     {"NFO", p.NFO.number()},
        {"SSN", p.SSN.number()},     {"NNS", p.NNS.number()},       {"THREED", p.THREED.number()},
        {"PROB", p.PROB.number()},   {"RDEC", p.RDEC(1).number()},  {"NOL", p.NOL(1).number()},
        {"ND12", p.ND12.number()},   {"ND23", p.ND23.number()},     {"HLFM", p.HLFM.number()},
        {"LHR", p.LHR.number()},     {"NPRT3D1", p.NPRT3D1.number()}, {"NCOL", p.NCOL.number()},
        {"HLLL", p.HLLL.number()},   {"NSL", p.NSL.number()},       {"NLDL", p.NLDL.number()},
    };
    // A parameter that is in the data but missing from this map fails here, instead of throwing
    // from at().
    QVERIFY(values.count(parameter));
    QCOMPARE(values.at(parameter), std::optional<double>(value.toDouble()));

    // Topic texts are Qt resources named by form and topic; for example, topic 21 is read from
    // :/help/frmHelpa-21/text.txt.
    QFile f(QString(":/help/frmHelpa-%1/text.txt").arg(topic));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // fromLatin1 maps each byte to one character, so the file is read without any UTF-8 decoding.
    const QString paragraph = paragraphOf(QString::fromLatin1(f.readAll()), parameter);
    QVERIFY2(!paragraph.isEmpty(), qPrintable(parameter));
    // "The default 10", "the default is 1", "0, the default," or "0 for ..., and the default".
    const QString v = QRegularExpression::escape(value);
    // The first alternative takes "default" or "Default", an optional "is", then the value; the
    // lookahead rejects a value continued by a point or digit and then a digit, so "0" does not
    // match "default 0.5". The second takes the value not preceded by a digit or point, an
    // optional "for ..." clause that stops before ";" or ".", a comma, optional lower-case words,
    // then "the default".
    const QRegularExpression stated("[Dd]efault(?: is)? " + v + "(?![\\d.]\\d)|(?<![\\d.])" + v +
                                    "(?: for [^;.]*?)?, (?:[a-z ]+ )?the default");
    QVERIFY2(stated.match(paragraph).hasMatch(), qPrintable(paragraph));
}

// ---- Each Help opens its own screen's topic through the real windows

void TestInputHelp::openers_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    // Each row holds an opener name that pressHelp understands, the help form expected to open and
    // its caption.
    const char *rows[][3] = {
        {"input screen", "frmHelpa", "Help 1.4"},
        {"general", "frmHelpa", "Help 1.5"},
        {"boundary line list", "frmHelpa", "Help 1.6.1"},
        {"boundary line points", "frmHelpb", "Help 1.6.2"},
        {"seismic table", "frmHelpb", "Help 1.7"},
        {"radius list", "frmHelpa", "Help 1.8.1"},
        {"soil table", "frmHelpb", "Help 1.9"},
        {"seepage form", "frmHelpa", "Help 1.10.1"},
        {"water table dialog", "frmHelpa", "Help 1.10.2"},
        {"main water table", "frmHelpb", "Help 1.10.3"},
        {"pore pressure form", "frmHelpa", "Help 1.10.8"},
        {"pore pressure dialog", "frmHelpa", "Help 1.10.9"},
        {"grid and search form", "frmHelpa", "Help 1.11.1"},
        {"grid points table", "frmHelpb", "Help 1.11.2"},
        {"divisions dialog", "frmHelpa", "Help 1.11.3"},
        {"trial centres table", "frmHelpb", "Help 1.11.4"},
        {"single circle dialog", "frmHelpa", "Help 1.11.5"},
        {"forces table", "frmHelpb", "Help 1.12"},
        {"noncircular list", "frmHelpa", "Help 1.13.1"},
        {"3D form", "frmHelpa", "Help 1.14.1"},
        {"3D ellipsoid dialog", "frmHelpa", "Help 1.14.2"},
        {"3D end plane dialog", "frmHelpa", "Help 1.14.3"},
        {"reliability editor", "frmHelpb", "Help 1.14"},
    };
    for (const auto &r : rows)
        QTest::newRow(r[0]) << r[0] << r[1] << r[2];
}

namespace {

// A new problem with two boundary lines of two points, the input screen ready for any menu.
void newTwoLineProblem(InputUser &u)
{
    // New resets the problem first. The fields below are then written straight into the Problem,
    // without going through any editor.
    u.screen()->mnuNew->trigger();
    Problem &p = u.fx.app().problem();
    // Two boundary lines and one soil are enough for every screen that pressHelp opens.
    p.NBL = V::float64(2);
    p.NSOIL = V::float64(1);
    for (int i = 1; i <= 2; ++i) {
        p.NPBL(i) = V::float64(2);
        p.XBL(i, 1) = V::float64(0);
        p.XBL(i, 2) = V::float64(100);
        p.YBL(i, 1) = p.YBL(i, 2) = V::float64(10 * i);
    }
}

// Opens the screen an opener belongs to and presses its Help.
void pressHelp(InputUser &u, const QString &opener)
{
    frmVuruzavu *s = u.screen();
    Problem &p = u.fx.app().problem();
    InputDialogs &d = u.fx.app().forms().inputProgram->dialogs();
    // table and list press Help on whichever spreadsheet editor is showing. A QVERIFY2 failure
    // inside a lambda returns only from that lambda, which is why callers check
    // QTest::currentTestFailed afterwards.
    auto table = [] {
        auto *t = shown<frmSpread2>();
        QVERIFY2(t, "no table editor");
        t->cmdHelp->click();
    };
    auto list = [] {
        auto *l = shown<frmSpread1>();
        QVERIFY2(l, "no list editor");
        l->cmdHelp->click();
    };
    if (opener == "input screen") {
        s->mnuHelp->trigger();
    } else if (opener == "general") {
        s->mnuGeneral->trigger();
        u.fx.app().forms().inputProgram->general.form()->cmdHelp->click();
    } else if (opener == "boundary line list") {
        s->mnuLines->trigger();
        list();
    } else if (opener == "boundary line points") {
        s->mnuLines->trigger();
        auto *l = shown<frmSpread1>();
        QVERIFY(l);
        // Typing "2" into row 1 of the boundary line list is expected to bring up the points table
        // that table() then uses.
        typeLine(l, 1, {"2"});
        table();
    } else if (opener == "seismic table") {
        s->mnuSeismic->trigger();
        table();
    } else if (opener == "radius list") {
        s->mnuRadius->trigger();
        list();
    } else if (opener == "soil table") {
        s->mnuSoil->trigger();
        table();
    } else if (opener.startsWith("seepage") || opener.startsWith("water") || opener.startsWith("main water")) {
        // With NSPG 1, mnuWater leads to d.water's form. The pore pressure branch below sets NSPG
        // 2, and then mnuWater leads to d.pressure's form instead.
        p.NSPG = V::float64(1);
        p.NPWT = V::float64(2);
        s->mnuWater->trigger();
        if (opener == "seepage form")
            d.water.form()->mnuHelp->trigger();
        else if (opener == "water table dialog") {
            d.water.form()->mnuGeneral->trigger();
            d.giwt.form()->cmdHelp->click();
        } else {
            d.water.form()->mnuCoordinates->trigger();
            table();
        }
    } else if (opener.startsWith("pore pressure")) {
        p.NSPG = V::float64(2);
        s->mnuWater->trigger();
        if (opener == "pore pressure form") {
            d.pressure.form()->mnuHelp->trigger();
        } else {
            d.pressure.form()->mnuGeneral->trigger();
            d.mppr.form()->cmdHelp->click();
        }
    } else if (opener == "grid and search form" || opener == "grid points table" || opener == "divisions dialog") {
        s->mnuSearch->trigger();
        frmGridsrch *g = d.gridsrch.form();
        if (opener == "grid and search form") {
            g->mnuHelp->trigger();
        } else if (opener == "grid points table") {
            g->mnuGrid->trigger();
            table();
        } else {
            g->mnuDivision->trigger();
            d.division.form()->cmdHelp->click();
        }
    } else if (opener == "trial centres table") {
        // NSRCH 1 makes mnuSearch open the trial centres table. The single circle case sets -1,
        // and the default 0 leaves it on the grid and search form.
        p.NSRCH = V::float64(1);
        s->mnuSearch->trigger();
        table();
    } else if (opener == "single circle dialog") {
        p.NSRCH = V::float64(-1);
        s->mnuSearch->trigger();
        d.single.form()->cmdHelp->click();
    } else if (opener == "forces table") {
        // NFO is set to 1 before the forces menu, so a table editor is showing for table() to
        // press.
        p.NFO = V::float64(1);
        s->mnuForce->trigger();
        table();
    } else if (opener == "noncircular list") {
        // NNS is set to 1 before the noncircular menu, so that a list editor is showing for
        // list().
        p.NNS = V::float64(1);
        s->mnuNoncircular->trigger();
        list();
    } else if (opener.startsWith("3D")) {
        // THREED 2 is set only for the end plane case, which presses threeD2's Help. Every other
        // 3D case uses 1 and either the 3D form or threeD1.
        p.THREED = V::float64(opener == "3D end plane dialog" ? 2 : 1);
        s->mnu3D->trigger();
        if (opener == "3D form") {
            d.threeD.form()->mnuHelp->trigger();
        } else {
            d.threeD.form()->mnuGeneral->trigger();
            if (opener == "3D ellipsoid dialog")
                d.threeD1.form()->cmdHelp->click();
            else
                d.threeD2.form()->cmdHelp->click();
        }
    } else if (opener == "reliability editor") {
        // PROB 1 is set before the reliability menu, which is expected to show a frmSpread3
        // editor.
        p.PROB = V::float64(1);
        s->mnuReliability->trigger();
        auto *r = shown<frmSpread3>();
        QVERIFY(r);
        r->cmdHelp->click();
    } else {
        // QFAIL records the failure and returns from pressHelp. The caller sees it through
        // currentTestFailed.
        QFAIL(qPrintable("no such opener: " + opener));
    }
}

} // namespace

void TestInputHelp::openers()
{
    QFETCH(QString, opener);
    QFETCH(QString, form);
    QFETCH(QString, caption);

    InputUser u;
    newTwoLineProblem(u);
    pressHelp(u, opener);
    // A failed check inside pressHelp returns only from that helper, so the test stops here rather
    // than inspecting windows that never opened.
    if (QTest::currentTestFailed())
        return;
    HelpWindow *w = u.fx.app().help().window(form);
    QVERIFY2(w && w->isVisible(), qPrintable(form + " is not shown"));
    QCOMPARE(w->windowTitle(), caption);
    // Beyond the caption, the topic must actually have loaded some text.
    QVERIFY(!w->txtHelp->toPlainText().isEmpty());
    // Only the asked window opens.
    QVERIFY(!u.fx.app().help().window(form == "frmHelpa" ? "frmHelpb" : "frmHelpa"));
    QVERIFY(u.fx.promptsDone());
}

void TestInputHelp::redCaptionsAsTheHelpSays_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("general") << "general" << "1.5  General Information";
    QTest::newRow("water table dialog") << "water table dialog" << "1.10.2  General Information for Water Table";
    QTest::newRow("pore pressure dialog") << "pore pressure dialog"
                                          << "1.10.9  General Information for Pore Pressure Ratios";
    QTest::newRow("3D ellipsoid dialog") << "3D ellipsoid dialog"
                                         << "1.14.2  General Information for 3D Analysis with THREED = 1";
    QTest::newRow("3D end plane dialog") << "3D end plane dialog"
                                         << "1.14.3  General Information for 3D Analysis with THREED =  2";
}

// A dialog's help names as "shown in red" exactly the parameters whose captions the dialog shows
// in red.
void TestInputHelp::redCaptionsAsTheHelpSays()
{
    QFETCH(QString, opener);
    QFETCH(QString, dialog);
    InputUser u;
    newTwoLineProblem(u);
    pressHelp(u, opener);
    if (QTest::currentTestFailed())
        return;
    QWidget *form = nullptr;
    // The dialog is found among the visible top-level widgets by its window title. If several
    // match, the last one is kept.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == dialog)
            form = w;
    QVERIFY2(form, qPrintable(dialog));
    // Takes a trailing parameter name in parentheses from a caption, such as NSLI from a caption
    // ending "(NSLI)". The name must begin with a capital letter, and only trailing spaces may
    // follow it.
    static const QRegularExpression named(QStringLiteral("\\(([A-Z][A-Za-z0-9]+)\\)\\s*$"));
    QStringList red;
    // A label counts only if it ends in such a name and its text is painted red.
    for (const QLabel *l : form->findChildren<QLabel *>())
        if (const auto m = named.match(l->text()); m.hasMatch() && l->palette().color(QPalette::WindowText) == QColor(Qt::red))
            red << m.captured(1);
    red.sort();

    const HelpWindow *help = u.fx.app().help().window(QStringLiteral("frmHelpa"));
    QVERIFY(help);
    // Only the help text's first paragraph is read, flattened to one line.
    const QString first = help->txtHelp->toPlainText().split(QStringLiteral("\n\n")).first().simplified();
    QStringList said;
    // Each sentence or semicolon clause that contains "shown in red" contributes every capitalised
    // word of two or more characters, so any other such word in that clause would be counted as
    // well.
    for (const QString &clause : first.split(QRegularExpression(QStringLiteral("[.;] "))))
        if (clause.contains(QStringLiteral("shown in red")))
            for (auto it = QRegularExpression(QStringLiteral("\\b[A-Z][A-Z0-9]+\\b")).globalMatch(clause); it.hasNext();)
                said << it.next().captured();
    said.sort();
    // Both lists are sorted, so order in the text and on the dialog does not matter, but a
    // repeated name still has to appear the same number of times in both.
    QCOMPARE(said, red);
    QVERIFY(u.fx.promptsDone());
}

// A screen opened earlier and left open keeps its own topic after another screen stored its code.
void TestInputHelp::staleCodes_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("general, then the seepage form") << "general" << "frmHelpa" << "Help 1.5";
    QTest::newRow("soil table, then general") << "soil table" << "frmHelpb" << "Help 1.9";
    QTest::newRow("boundary line list, then the seepage form") << "boundary line list" << "frmHelpa" << "Help 1.6.1";
    QTest::newRow("divisions, then the grid points table") << "divisions dialog" << "frmHelpa" << "Help 1.11.3";
    QTest::newRow("single circle, then general") << "single circle dialog" << "frmHelpa" << "Help 1.11.5";
}

void TestInputHelp::staleCodes()
{
    QFETCH(QString, first);
    QFETCH(QString, form);
    QFETCH(QString, caption);

    InputUser u;
    newTwoLineProblem(u);
    Problem &p = u.fx.app().problem();
    InputProgram &prog = *u.fx.app().forms().inputProgram;
    InputDialogs &d = prog.dialogs();
    frmVuruzavu *s = u.screen();
    // help is captured on the first screen and called only after a second screen has been opened,
    // so the press comes from the first screen while InputScreenCode holds the second's code.
    std::function<void()> help;
    if (first == "general") {
        s->mnuGeneral->trigger();
        help = [&] { prog.general.form()->cmdHelp->click(); };
        p.NSPG = V::float64(1);
        s->mnuWater->trigger();
        // Confirms that the stored code has moved on, so the later press can show the right topic
        // only by using its own.
        QCOMPARE(u.fx.app().state().InputScreenCode, ScreenCode::Seepage);
    } else if (first == "soil table") {
        s->mnuSoil->trigger();
        frmSpread2 *t = shown<frmSpread2>();
        QVERIFY(t);
        // The editor pointer is captured, so the press goes to the editor opened first, whatever
        // is shown later.
        help = [t] { t->cmdHelp->click(); };
        s->mnuGeneral->trigger();
        QCOMPARE(u.fx.app().state().InputScreenCode, ScreenCode::General);
    } else if (first == "boundary line list") {
        s->mnuLines->trigger();
        frmSpread1 *l = shown<frmSpread1>();
        QVERIFY(l);
        help = [l] { l->cmdHelp->click(); };
        p.NSPG = V::float64(1);
        s->mnuWater->trigger();
        QCOMPARE(u.fx.app().state().InputScreenCode, ScreenCode::Seepage);
    } else if (first == "divisions dialog") {
        s->mnuSearch->trigger();
        d.gridsrch.form()->mnuDivision->trigger();
        help = [&] { d.division.form()->cmdHelp->click(); };
        d.gridsrch.form()->mnuGrid->trigger();
        QCOMPARE(u.fx.app().state().InputScreenCode, ScreenCode::GridPoints);
    } else {
        p.NSRCH = V::float64(-1);
        s->mnuSearch->trigger();
        help = [&] { d.single.form()->cmdHelp->click(); };
        s->mnuGeneral->trigger();
        QCOMPARE(u.fx.app().state().InputScreenCode, ScreenCode::General);
    }
    help();
    HelpWindow *w = u.fx.app().help().window(form);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), caption);
    QVERIFY(u.fx.promptsDone());
}

// Each press closes the window and builds it afresh for the screen pressed, at its own place.
void TestInputHelp::helpTwiceBuildsAfresh()
{
    InputUser u;
    newTwoLineProblem(u);
    pressHelp(u, "radius list");
    // A QPointer becomes null when its window is deleted. That is how the check after the second
    // press shows the window was destroyed rather than reused.
    QPointer<HelpWindow> first = u.fx.app().help().window("frmHelpa");
    QVERIFY(first);
    QCOMPARE(first->Label1->text(), QString("1.8.1  General Information for Each Radius Control Zone"));
    // Scrolling to the end and moving the window give it state that a reused window would keep.
    // The second window must start scrolled to the top and placed at its own offset.
    first->txtHelp->verticalScrollBar()->setValue(first->txtHelp->verticalScrollBar()->maximum());
    first->move(first->pos() + QPoint(50, 50));
    // General's Help: the titled topic gives way to an untitled one.
    pressHelp(u, "general");
    QVERIFY(!first);
    HelpWindow *second = u.fx.app().help().window("frmHelpa");
    QVERIFY(second && second->isVisible());
    QCOMPARE(second->windowTitle(), QString("Help 1.5"));
    QCOMPARE(second->Label1->text(), QString(" "));
    QCOMPARE(second->txtHelp->verticalScrollBar()->value(), 0);
    // The new window sits at general's own offset, 1000 twips below the centre, not where the
    // first window was moved.
    QVERIFY(std::abs(offsetFromCentre(second).y() - 1000) <= 15);
}

// ---- Printing through the input help's paging, headed by the window caption

void TestInputHelp::printing()
{
    // Two recording printers are used: the soil help prints to printer, and the exact-fit text to
    // fit, so each job list starts empty.
    RecordingPrinter printer, fit;
    InputUser u;
    u.fx.app().setPrinter(&printer);
    newTwoLineProblem(u);
    pressHelp(u, "soil table");
    HelpWindow *w = u.fx.app().help().window("frmHelpb");
    QVERIFY(w);
    const int lines = int(w->txtHelp->toPlainText().split('\n').size());
    // Page 1 holds 58 text lines, so only a text longer than that reaches a second page.
    QVERIFY2(lines > 58, "the soil help is meant to run onto a second page");
    w->mnuPrint->trigger();
    QVERIFY(printer.jobs().size() >= 2);
    // Each printed page is recorded as its own job, and pageTexts lists a recorded page's lines.
    const QStringList first = pageTexts(printer.jobs()[0].pages[0]);
    // Four empty lines, the untitled topic's blank title, one empty line, then the text.
    QCOMPARE(first.mid(0, 6), (QStringList{"", "", "", "", " ", ""}));
    // The seventh line is the first line of the help text itself.
    QCOMPARE(first[6], w->txtHelp->toPlainText().split('\n').first());
    // Page 1 holds the six header lines plus 58 lines of text.
    QCOMPARE(first.size(), 6 + 58);
    const QStringList second = pageTexts(printer.jobs()[1].pages[0]);
    // Each later page opens with two empty lines, the window caption followed by "(page n)", and
    // one more empty line. The caption line is set in Courier.
    QCOMPARE(second.mid(0, 4), (QStringList{"", "", "Help 1.9  (page 2)", ""}));
    QCOMPARE(printer.jobs()[1].pages[0].lines[2].fontName, std::string("Courier"));

    // A text that fills its page exactly is followed by a page that holds only the header.
    QStringList exact;
    for (int i = 1; i <= 58; ++i)
        exact << QString("line %1").arg(i);
    // The 58 lines end with a newline. The expected result is a full first page followed by a page
    // that holds only the header.
    w->txtHelp->setPlainText(exact.join('\n') + '\n');
    u.fx.app().setPrinter(&fit);
    w->mnuPrint->trigger();
    // Exactly two jobs come out: the full page and the page with the header only.
    QCOMPARE(int(fit.jobs().size()), 2);
    QCOMPARE(pageTexts(fit.jobs()[0].pages[0]).size(), 6 + 58);
    QCOMPARE(pageTexts(fit.jobs()[1].pages[0]), (QStringList{"", "", "Help 1.9  (page 2)", ""}));
    QVERIFY(u.fx.promptsDone());
}

// ---- The chart of where the input parameters are entered

void TestInputHelp::chartLabels()
{
    AppFixture fx;
    // start() returns the main window, whose mnuLOIP opens the chart as frmHelp1.
    fx.start()->mnuLOIP->trigger();
    HelpWindow *w = fx.app().help().window("frmHelp1");
    QVERIFY(w && w->isVisible());
    // The green here is (0, 128, 0), which is darker than Qt::green.
    const QColor black(Qt::black), green(0, 0x80, 0), red(Qt::red), blue(Qt::blue);
    // Each row gives a chart label's exact text, spacing included, and its expected colour. A text
    // may match several labels, and every match is checked.
    const std::pair<const char *, QColor> rows[] = {
        {"General  information", black},
        {"TITLE,           , NCASE, NPRT, NSLI, NSUB, NAC, UNIT, DMIN, NRCZ, NSPG, NSRCH, MTHD, NFO, SSN, NNS, THREED, PROB",
         black},
        {"NBL", green},
        {"No. of points on  each boundary line", red},
        {"NPBL", green},
        {"Coordinates of each boundary line", blue},
        {"XBL, YBL", green},
        {"Seismic  coefficient", black},
        {"SEIC", black},
        {"Radius control", red},
        {"RDEC, NCIR, NOL", black},
        {"Radius control for each zone", blue},
        {"LINO, NBP, NEP", black},
        {"Soil  parameters", black},
        {"TSSE (if = 1), C, PHID, G", green},
        {"TSSE (if = 2), PHIDo, DPHID, G, C    TSSE (if = 3), C1, C2, G, ELEV1, ELEV2", black},
        {"Seepage conditions", black},
        {"NSPG = 1", black},
        {"General information for water table", black},
        {"NPWT,SNPWT,NSDW, NSDP, NLRU", black},
        {"Coordinates of main water table", black},
        {"Soils with different water tables", red},
        {"SNDW, NPWT", black},
        {"Coordinates", blue},
        {"Soils with different pore pressure ratio", black},
        {"SNDP, RU, ELEV", black},
        {"Boundary lines for additional pore pressure ratio", black},
        {"LNRU, BRU, ERU", black},
        {"NSPG = 2", black},
        {"Pore pressure ratio", black},
        {"RU, NSDP", black},
        {"Soils with different Pore pressure ratio", black},
        {"SNDP, RU", black},
        {"Grid, search, or a single circle", black},
        {"NSRCH= 0", black},
        {"Default", green},
        {"Coordinates of three points for grid", black},
        {"X, Y", black},
        {"Divisions and Increments", black},
        {"ND12, ND23, XINC, YINC", black},
        {"NSRCH> 0", black},
        {"Trial center for search", black},
        {"XC, YC, XINC, YINC", black},
        {"NSRCH= -1", black},
        {"Center and radius of a single circle", black},
        {"XC, YC, R", black},
        {"External or internal  forces", black},
        {"MFO, XFO, YFO, AFO, ANC, SAI", black},
        {"No. of points on  noncircular surfaces", red},
        {"NPNS", black},
        {"Coordinates of each failure surface", blue},
        {"XNS, YNS", black},
        {"3D  analysis", black},
        {"THREED= 1", black},
        {"HCL, HEL, HLFM, LHR, NPRT3D1, NCOL, HLLL, NSL, NLDL", black},
        {"THREED= 2", black},
        {"HTW, PNTW, SLEP, ANEP, SSEP  NCOL, HLLL, NSL, NLDL", black},
        {"Surcharge load with limited length", black},
        {"SNSL, HLSL", black},
        {"Line load with different lengths", black},
        {"LNDL, HLDL", black},
        {"Reliability", black},
        {"CVSP, CVFS, TSS, CVC, CVPHID, CVG, CC", black},
    };
    // Every matched label must end above this height, the bottom of the client area.
    const int clientBottom = w->client()->height();
    for (const auto &[text, colour] : rows) {
        bool found = false;
        for (QLabel *l : w->figureLabels) {
            if (l->text() != QLatin1String(text))
                continue;
            found = true;
            // The colour is compared on the WindowText role of the label's palette.
            QCOMPARE(l->palette().color(QPalette::WindowText), colour);
            // Nothing of the lowest row falls below the window's client area.
            QVERIFY2(l->geometry().bottom() < clientBottom, text);
        }
        // Each listed text must name at least one label.
        QVERIFY2(found, text);
    }
    // "General  information" names both the first group and the 3D form.
    QCOMPARE(std::count_if(w->figureLabels.begin(), w->figureLabels.end(),
                           [](QLabel *l) { return l->text() == "General  information"; }),
             2);
    QCOMPARE(w->Label1->text(), QString("Location of Input Parameters"));
    // The first figure image must also end above the bottom of the client area.
    QVERIFY(w->images.front()->geometry().bottom() < clientBottom);
    // The explanation names what a typical problem needs, in green.
    const auto explanation = std::find_if(w->figureLabels.begin(), w->figureLabels.end(),
                                          [](QLabel *l) { return l->objectName() == "Explanation"; });
    // The explanation label is found by its object name, not by its text.
    QVERIFY(explanation != w->figureLabels.end());
    // "C," and "G " keep their punctuation and space, so they match the parameter names and not
    // any other C or G in the text.
    for (const char *word : {"NBL", "NPBL", "XBL", "YBL", "TSSE", "C,", "PHID", "G ", "Default", "green", "red", "blue",
                             "double-click"})
        QVERIFY2((*explanation)->text().contains(QLatin1String(word)), word);
    // ZOVEK_TEST_OUT is a string macro joined to the literal. The grabbed chart is saved as a PNG,
    // and the save must succeed.
    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT "/help"));
    QVERIFY(w->grab().save(QStringLiteral(ZOVEK_TEST_OUT "/help/frmHelp1-chart.png")));
}

void TestInputHelp::chartWindow()
{
    RecordingPrinter printer;
    AppFixture fx;
    frmZOVEK *m = fx.start();
    fx.app().setPrinter(&printer);
    QVERIFY(m->mnuLOIP->isEnabled());
    // The stored manual topic is set before the chart opens and must still be 45 after the chart
    // is rebuilt, so opening the chart leaves HelpTopic alone.
    fx.app().state().HelpTopic = manualTopic(45);
    m->mnuLOIP->trigger();
    QPointer<HelpWindow> first = fx.app().help().window("frmHelp1");
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->windowTitle(), QString("Main 8"));
    QCOMPARE(menuCaptions(first), (QStringList{"Print&Figure", "E&xit"}));
    // Unlike the topic windows, the chart has no text box.
    QVERIFY(!first->findChild<QPlainTextEdit *>());
    QCOMPARE(first->width(), twips(11000));

    // Enlarging or shrinking the window moves and resizes nothing inside it.
    QList<QRect> before;
    // The client's children are collected once. Their geometries are then compared after growing
    // the window to 900 by 600 and after shrinking it to 300 by 200.
    const QList<QWidget *> children = first->client()->findChildren<QWidget *>();
    for (QWidget *c : children)
        before << c->geometry();
    for (const QSize &size : {QSize(900, 600), QSize(300, 200)}) {
        first->resize(size);
        QList<QRect> after;
        for (QWidget *c : children)
            after << c->geometry();
        QCOMPARE(after, before);
    }

    // Print Figure prints the window as it stands, at its current size.
    first->mnuPrintFigure->trigger();
    // Printing does not resize the window, so it keeps the 300 by 200 size from the last resize.
    QCOMPARE(first->size(), QSize(300, 200));
    QCOMPARE(int(printer.jobs().size()), 1);
    const auto &images = printer.jobs()[0].pages[0].windowImages;
    QCOMPARE(int(images.size()), 1);
    // The one printed image has the size of the client area as it stands, and the job carries no
    // text lines.
    QCOMPARE(QSize(images[0].width, images[0].height), first->client()->size());
    QVERIFY(printer.jobs()[0].pages[0].lines.empty());

    // Chosen again, the chart is built afresh at its centred place.
    first->move(first->pos() + QPoint(40, 40));
    m->mnuLOIP->trigger();
    // The first chart was destroyed, not moved back, when the menu was chosen again.
    QVERIFY(!first);
    HelpWindow *second = fx.app().help().window("frmHelp1");
    QVERIFY(second && second->isVisible());
    QCOMPARE(second->width(), twips(11000));
    const QPoint off = offsetFromCentre(second);
    QVERIFY(std::abs(off.x()) <= 15);
    // The rebuilt chart's centre sits 200 twips above the screen centre, whatever the move made to
    // the first one.
    QVERIFY(std::abs(off.y() + 200) <= 15);
    QCOMPARE(fx.app().state().HelpTopic, manualTopic(45));
    // Exit hides the chart, which the next check confirms.
    second->mnuExit->trigger();
    QVERIFY(!second->isVisible());
    QVERIFY(fx.promptsDone());
}

QTEST_MAIN(TestInputHelp)
#include "tst_inputhelp.moc"
