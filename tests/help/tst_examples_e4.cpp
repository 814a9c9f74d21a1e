/*
 * Checks four example help folders, EX10 to EX13, against tables typed from the examples. It
 * covers each folder's overlay captions with their design and SI texts and colours, the window the
 * example menu opens in either unit system, fixed lines of the help text, and chosen values in
 * each shipped data file. The tables in the anonymous namespace drive the data functions, and
 * tableOf and recordOf look up a row by its form name. Windows come from a HelpWindowsFixture
 * whose si flag must be set before reopen, because a window reads the unit system only as it
 * opens.
 */
#include "ShippedSample.h"
#include "help/HelpWindows.h"
#include "input/DataFile.h"
#include "HelpFixture.h"
#include "platform/core/TextFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

using namespace zovek;

// QTest::addColumn and QFETCH need a registered metatype, so without this the check column of
// dataFilesHoldTheValues_data would not compile.
Q_DECLARE_METATYPE(std::function<void(const zovek::Problem &)>)

// The reliability, heavy-surcharge and narrow-valley example windows: their overlay captions in
// both unit systems, the windows as they open, their texts' fixed lines and their data files.
namespace {

// One overlay caption: its design text, its SI text ("" when it keeps its text) and colour. A
// label name is given where the caption must be that label.
struct Caption
{
    // The QLabel's object name. It is null where the caption is found by its design text instead.
    const char *name;
    const char *text;
    // An empty string means the label shows its design text in both unit systems; captionTable
    // tests this by its first character.
    const char *si;
    const char *color;
};

struct ExampleTable
{
    // The folder name under :/examples/ and the row tag. tableOf and recordOf match it exactly,
    // case included, so it is frmEX10 but frmEx11.
    const char *form;
    // The expected window title; title is what Label1 must show.
    const char *caption;
    const char *title;
    std::vector<Caption> captions; // every word caption; the line and point numbers are left out
};

// Colours are spelt as the records spell them, in uppercase hex, because captionTable compares
// them as strings and "#0000ff" would not match.
const char *const green = "#008000", *const blue = "#0000FF", *const red = "#FF0000", *const brown = "#804000",
                  *const purple = "#800080", *const magenta = "#FF00FF", *const black = "#000000";

// The narrow-valley examples share their section and captions.
std::vector<Caption> valleyCaptions(const char *phid)
{
    // The fifth caption takes its PHID text from the caller because the two valley records differ
    // by a trailing blank: EX12 passes "PHID=30" and EX13 "PHID=30 ". Unnamed captions are matched
    // by exact text.
    return {
        {"Label3", "G = 125 pcf", "G = 19.7 kN/m^3", blue},
        {"Label5", "C=150 psf", "C = 7.2 kPa", blue},
        {"Label6", "C=200 psf  PHID=16  G=120 pcf", "C = 9.6 kPa  PHID = 16  G = 18.9 kN/m^3", red},
        {"Label7", "C=100 psf  PHID=40  G=127 pcf", "C = 4.8 kPa  PHID = 40  G = 20 kN/m^3", magenta},
        {nullptr, phid, "", blue},
        {nullptr, "C=0  PHID=0  G=0", "", brown},
        {nullptr, "Line 5", "", green},
    };
}

const std::vector<ExampleTable> &examples()
{
    // Built once on the first call, so the references tableOf hands out stay valid for the whole
    // run.
    static const std::vector<ExampleTable> all{
        {"frmEX10", "EX10", "Example on Reliability Analysis (Ex10)",
         {
             {"Label2", "C = 1500 psf  PHID = 12  G = 120 pcf", "C = 71.8 kPa  PHID = 12  G = 18.9 kN/m^3", green},
             {"Label3", "40 ft", "12.2 m", blue},
             {"Label4", "24 ft", "7.3 m", red},
             {"Label6", "C1 = 2000 psf  C2 = 2500 psf  G = 120 pcf  ELEV1 = 0 ft   ELEV2 = -24 ft",
              "C1 = 95.8 kPa  C2 = 119.7 kPa  G = 18.9 kN/m^3  ELEV1 = 0 m   ELEV2 = -7.3 m", brown},
             {"Label8", "C = 200 psf  PHID = 30  G = 125 pcf", "C = 9.6 kPa  PHID = 30  G = 19.7 kN/m^3", blue},
             {"Label23", "40 ft", "12.2 m", green},
             {"Label33", "G = 125 pcf", "G = 19.7 kN/m^3", red},
             {nullptr, "PHIDo = 30   DPHID = 2", "", red},
             {nullptr, "CVC = 0   CVPHID = 0.15   CVG = 0.1", "", red},
             {nullptr, "CVC = 0.4  CVPHID = 0  CVG = 0.1  CC= 0", "", brown},
             {nullptr, "CVC = 0.4  CVPHID = 0.15  CVG = 0.1  CC = 0", "", blue},
             {nullptr, "CVC = 0.4  CVPHID = 0.4  CVG = 0.1      CC = 0", "", green},
             {nullptr, "Water", "", purple},
             {nullptr, "(0,0)", "", black},
         }},
        {"frmEx11", "EX11", "Heavy Surcharge Loads of Limited Length (EX11)",
         {
             {"Label11", "C=200 psf  PHID=30  G=125 pcf", "C = 9.6 kPa  PHID = 30  G = 19.7 kN/m^3", blue},
             {"Label12", "Soils 2 and 3 are surcharge loads of 10,000 psf", "Soils 2 and 3 are surcharge loads of 478.8 kPa",
              brown},
             {nullptr, "Line 4", "", "windowtext"},
             {nullptr, "A", "", "windowtext"},
             {nullptr, "B", "", "windowtext"},
         }},
        {"frmEx12", "EX12", "Embankment across a Narrow Valley with THREED = 2 (Ex12)", valleyCaptions("PHID=30")},
        {"frmEX13", "EX13", "Embankment across a Narrow Valley with THREED = 1 (EX13)", valleyCaptions("PHID=30 ")},
    };
    return all;
}

const ExampleTable &tableOf(const QString &form)
{
    // A linear search. An unknown form aborts the run through qFatal, which does not return.
    for (const ExampleTable &t : examples())
        if (form == QLatin1String(t.form))
            return t;
    qFatal("no table for %s", qPrintable(form));
}

HelpRecord recordOf(const QString &form)
{
    QString error;
    // Loaded from the compiled-in resources. A folder that does not read aborts the whole test
    // program with the loader's message, rather than failing one row.
    const std::optional<HelpRecord> r = loadHelpFolder(QStringLiteral(":/examples/") + form, error);
    if (!r)
        qFatal("%s", qPrintable(error));
    return *r;
}

using Help = HelpWindowsFixture;

QString menuCaptions(HelpWindow *w)
{
    QStringList out;
    // The captions are taken in menu-bar order, mnemonics kept, and joined with '|', giving for
    // example "&PrintText|Print&Figure|E&xit".
    for (QAction *a : w->menuBar()->actions())
        out << a->text();
    return out.join(QLatin1Char('|'));
}

// Values as the engine takes them, single precision.
float num(const InputValue &v) { return float(v.number().value_or(-9999)); }
float num(double v) { return float(v); }

std::unique_ptr<Problem> readSample(const QString &file)
{
    // The file is looked up under ZOVEK_SAMPLES. A null result means it did not read, and
    // dataFilesHoldTheValues reports that by file name.
    return readShippedSample(ZOVEK_SAMPLES, file.toStdString());
}

} // namespace

class TestExamplesE4 : public QObject
{
    Q_OBJECT

private slots:
    void captionTable_data();
    void captionTable();
    void opensInBothUnits_data();
    void opensInBothUnits();
    void unitChangeShowsOnlyOnReopen();
    void fixedLines_data();
    void fixedLines();
    void dataFilesHoldTheValues_data();
    void dataFilesHoldTheValues();
};

void TestExamplesE4::captionTable_data()
{
    // One row per table, tagged with its form name.
    QTest::addColumn<QString>("form");
    for (const ExampleTable &t : examples())
        QTest::newRow(t.form) << QString(QLatin1String(t.form));
}

// Each word caption is there with its colour and the SI text typed from the example's table, and
// exactly the named labels switch.
void TestExamplesE4::captionTable()
{
    QFETCH(QString, form);
    const ExampleTable &t = tableOf(form);
    const HelpRecord r = recordOf(form);
    // switching comes from the record and expectedSwitching from the table. Comparing the two sets
    // at the end catches both a label that switches without being listed and one listed that does
    // not switch.
    std::set<std::string> expectedSwitching, switching;
    for (const OverlayCaption &c : r.captions)
        if (!c.siText.empty())
            switching.insert(c.name);
    for (const Caption &e : t.captions) {
        // A non-empty SI text marks a switching label. Table rows with a null name always keep ""
        // here, so only named labels enter the set.
        if (*e.si)
            expectedSwitching.insert(e.name);
        const auto hit = std::find_if(r.captions.begin(), r.captions.end(), [&](const OverlayCaption &c) {
            // Named rows match by object name and unnamed ones by exact design text. The first
            // caption found wins, so of two captions sharing one text only the first is compared.
            return e.name ? c.name == e.name : c.text == e.text;
        });
        QVERIFY2(hit != r.captions.end(), e.name ? e.name : e.text);
        QCOMPARE(QString::fromStdString(hit->text), QString(QLatin1String(e.text)));
        QCOMPARE(QString::fromStdString(hit->siText), QString(QLatin1String(e.si)));
        QCOMPARE(QString::fromStdString(hit->color), QString(QLatin1String(e.color)));
    }
    QCOMPARE(switching, expectedSwitching);
    // Everything else over the figure is a line or point number, which keeps its text.
    for (const OverlayCaption &c : r.captions) {
        const bool listed = std::any_of(t.captions.begin(), t.captions.end(),
                                        [&](const Caption &e) { return c.text == e.text; });
        bool isNumber = false;
        QString::fromStdString(c.text).toInt(&isNumber);
        QVERIFY2(listed || isNumber, c.text.c_str());
    }
}

void TestExamplesE4::opensInBothUnits_data()
{
    QTest::addColumn<QString>("form");
    // Each form runs twice, tagged for example "frmEX10 English" and "frmEX10 SI".
    QTest::addColumn<bool>("si");
    for (const ExampleTable &t : examples())
        for (const bool si : {false, true})
            QTest::addRow("%s %s", t.form, si ? "SI" : "English") << QString(QLatin1String(t.form)) << si;
}

// Opened as the menu opens it: caption, title and menus as given, every label showing the text of
// the unit in force, none clipped or outside the client area; a PNG for a person to look at.
void TestExamplesE4::opensInBothUnits()
{
    QFETCH(QString, form);
    QFETCH(bool, si);
    const ExampleTable &t = tableOf(form);
    const HelpRecord r = recordOf(form);
    Help help;
    // This must be set before reopen, because the window reads the unit system only while it
    // opens.
    help.si = si;
    HelpWindow *w = help.windows.reopen(form);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString(QLatin1String(t.caption)));
    QCOMPARE(w->Label1->text(), QString(QLatin1String(t.title)));
    QCOMPARE(menuCaptions(w), QStringLiteral("&PrintText|Print&Figure|E&xit"));
    QVERIFY(w->txtHelp->isReadOnly());
    // Each of these examples has exactly one figure image.
    QCOMPARE(int(w->images.size()), 1);
    QVERIFY(w->images[0]->isValid());

    // There is one figure label per record caption, so the loop below covers every label.
    QCOMPARE(int(w->figureLabels.size()), int(r.captions.size()));
    const QRect client = w->client()->rect();
    for (const OverlayCaption &c : r.captions) {
        QLabel *label = figureLabel(w, QString::fromStdString(c.name));
        QVERIFY2(label, c.name.c_str());
        // A caption with no SI text, such as "(0,0)", shows its design text in either unit system.
        const std::string &shown = si && !c.siText.empty() ? c.siText : c.text;
        QCOMPARE(label->text(), QString::fromStdString(shown));
        QVERIFY2(client.contains(label->geometry()), c.name.c_str());
        // heightForWidth gives the height the word-wrapped text needs at the label's width.
        // Anything more than the label's height means lines are cut off at the bottom.
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(QStringLiteral("%1 \"%2\" is clipped").arg(label->objectName(), label->text())));
    }
    const QString dir = QStringLiteral(ZOVEK_TEST_OUT "/examples");
    QDir().mkpath(dir);
    // Saved under ZOVEK_TEST_OUT/examples as, for example, frmEX10.png and frmEX10-si.png. The
    // directory is made first because save does not create it.
    QVERIFY(w->grab().save(dir + QLatin1Char('/') + form + (si ? QStringLiteral("-si.png") : QStringLiteral(".png"))));
}

// The unit is read once as the window opens; the menu's reopen picks up a change.
void TestExamplesE4::unitChangeShowsOnlyOnReopen()
{
    Help help;
    HelpWindow *w = help.windows.reopen(QStringLiteral("frmEX10"));
    // The first 13 characters hold exactly the first value with its unit: "C1 = 2000 psf" in
    // design units and "C1 = 95.8 kPa" in SI.
    QCOMPARE(figureLabel(w, QStringLiteral("Label6"))->text().left(13), QStringLiteral("C1 = 2000 psf"));
    help.si = true;
    // This is the same window, so setting si after it opened changes nothing it shows.
    QCOMPARE(figureLabel(w, QStringLiteral("Label6"))->text().left(13), QStringLiteral("C1 = 2000 psf"));
    // reopen builds the window again, and it now reads si as true.
    w = help.windows.reopen(QStringLiteral("frmEX10"));
    QCOMPARE(figureLabel(w, QStringLiteral("Label6"))->text().left(13), QStringLiteral("C1 = 95.8 kPa"));
    // The text speaks in English units whatever the unit system.
    QVERIFY(w->txtHelp->toPlainText().contains(QStringLiteral("195.000 ft")));
}

void TestExamplesE4::fixedLines_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("lines");
    // The lines are whole lines, leading blanks and spacing included. EX10's first heading has
    // three blanks after "(1)" where the others have two, and EX13 spells "Factor of Safety".
    QTest::newRow("EX10") << QStringLiteral("frmEX10")
                          << QStringList{"(1)   Problem Statement", "(2)  Data File", "(3)  Results",
                                         "   Factor of safety       1.476    1.567    1.542    1.551",
                                         "   1               90.37                  94.72",
                                         "   2               98.21                  99.55",
                                         "   3               100.00                 100.00"};
    QTest::newRow("EX11")
        << QStringLiteral("frmEx11")
        << QStringList{"(1)  Problem Statement", "(2)  Data File", "(3)  Results",
                       "ASSUMING HEL =3.369 AND USING THE 2D CRITICAL CENTER AS INITIAL CENTER FOR",
                       "ASSUMING HEL =2.661 AND USING THE PREVIOUS CRITICAL CENTER AS INITIAL CENTER",
                       "THE FOLLOWING SEARCH PATH IS PRINTED:",
                       "COUNT  CENTER  X   CENTER  Y        NO. OF CIRCLE          LOWEST   WARNING",
                       "HEL     XC     YC      R       HTC    HLFM    FANGLE    FS",
                       "3.369  58.0   36.0   11.662   5.321   7.795     62.3    1.117",
                       "2.661  58.0   36.0   11.662   5.321   7.207     67.5    1.104",
                       "   Factor of safety       0.943    1.104    1.137"};
    QTest::newRow("EX12") << QStringLiteral("frmEx12")
                          << QStringList{"(1)  Problem Statement", "(2)  Data File", "(3)  Results",
                                         "   Factor of safety       1.270    1.643    1.643"};
    QTest::newRow("EX13") << QStringLiteral("frmEX13")
                          << QStringList{"(1)  Problem Statement", "(2)  Data File", "(3)  Results",
                                         "   Factor of Safety       1.184    1.473    1.437"};
}

// Headings and printout lines stand on lines of their own, exactly as the examples quote them.
void TestExamplesE4::fixedLines()
{
    QFETCH(QString, form);
    QFETCH(QStringList, lines);
    // The help texts end lines with CRLF. After the split, contains needs an exact whole-line
    // match, so a line that lost a blank or gained trailing spaces fails.
    const QStringList text = QString::fromStdString(recordOf(form).text).split(QStringLiteral("\r\n"));
    for (const QString &line : lines)
        QVERIFY2(text.contains(line), qPrintable(line));
    // Each search printout has its ten or nine rows, every one with two circles, both critical,
    // and no warning.
    if (form == QLatin1String("frmEx11")) {
        // The fields are, in order: the count, centre X and Y with one decimal each, two circle
        // counts that are both 2, a three-decimal value, a factor of safety as d.ddd, and a zero
        // warning. The anchors reject any other text on the line.
        const QRegularExpression row(QStringLiteral("^ +\\d+ +\\d+\\.\\d +\\d+\\.\\d +2 +2 +\\d+\\.\\d{3} +\\d\\.\\d{3} +0$"));
        // That is ten rows for the first search and nine for the second.
        QCOMPARE(int(text.filter(row).size()), 19);
    }
}

void TestExamplesE4::dataFilesHoldTheValues_data()
{
    using Check = std::function<void(const Problem &)>;
    // Each row pairs a sample file with a lambda of QCOMPAREs on the Problem read from it. The
    // indexes are passed as the Problem accessors take them.
    QTest::addColumn<QString>("file");
    QTest::addColumn<Check>("check");
    QTest::newRow("EX10") << QStringLiteral("EX10.DAT") << Check([](const Problem &p) {
        QCOMPARE(num(p.PROB), 1.0f);
        QCOMPARE(num(p.NBL), 6.0f);
        QCOMPARE(num(p.TSSE(1)), 2.0f);
        QCOMPARE(num(p.TSSE(2)), 3.0f);
        QCOMPARE(num(p.ELEV2(2)), -24.0f);
        QCOMPARE(num(p.G(5)), 62.4f);
        QCOMPARE(num(p.TSS(4)), 2.0f);
        QCOMPARE(num(p.CVPHID(4)), 0.4f);
        QCOMPARE(num(p.CVPHID(1)), 0.15f);
        QCOMPARE(num(p.CVG(5)), 0.0f);
        QCOMPARE(num(p.CVSP), 0.2f);
        QCOMPARE(num(p.CVFS), 0.1f);
    });
    QTest::newRow("EX11") << QStringLiteral("EX11.DAT") << Check([](const Problem &p) {
        QCOMPARE(num(p.THREED), 1.0f);
        QCOMPARE(num(p.NPBL(4)), 11.0f);
        QCOMPARE(num(p.NBP(1, 2)), 10.0f);
        QCOMPARE(num(p.NBP(2, 2)), 6.0f);
        QCOMPARE(num(p.G(2)), 10000.0f);
        QCOMPARE(num(p.HLFM), 30.0f);
        QCOMPARE(num(p.NSL), 2.0f);
        QCOMPARE(num(p.SNSL(2)), 3.0f);
        QCOMPARE(num(p.HLSL(2)), 5.0f);
    });
    QTest::newRow("EX12") << QStringLiteral("EX12.DAT") << Check([](const Problem &p) {
        QCOMPARE(num(p.THREED), 2.0f);
        QCOMPARE(num(p.YBL(1, 2)), 108.0f);
        QCOMPARE(num(p.NCIR(2)), 3.0f);
        QCOMPARE(num(p.SSN), 2.0f);
        QCOMPARE(num(p.HTW), 689.0f);
        QCOMPARE(num(p.SLEP), 3.0f);
        QCOMPARE(num(p.SSEP), 1.0f);
    });
    QTest::newRow("EX13") << QStringLiteral("EX13.DAT") << Check([](const Problem &p) {
        QCOMPARE(num(p.THREED), 1.0f);
        QCOMPARE(num(p.YBL(1, 2)), 107.0f);
        QCOMPARE(num(p.NCIR(2)), 5.0f);
        QCOMPARE(num(p.HCL), 689.0f);
        QCOMPARE(num(p.HLFM), 689.0f);
        QCOMPARE(num(p.LHR), 0.5f);
        QCOMPARE(num(p.XINC(1)), 24.0f);
    });
}

// The files carry the example's values where a slip would change the problem.
void TestExamplesE4::dataFilesHoldTheValues()
{
    using Check = std::function<void(const Problem &)>;
    QFETCH(QString, file);
    QFETCH(Check, check);
    const std::unique_ptr<Problem> p = readSample(file);
    // QVERIFY2 returns from the test on null, so check never receives a null Problem.
    QVERIFY2(p, qPrintable(file + QStringLiteral(" does not read")));
    check(*p);
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestExamplesE4)
#include "tst_examples_e4.moc"
