/*
 * Checks the EX14 to EX17 example folders in four ways. It reads each loaded record's captions
 * with their colours and the labels that switch to SI text. It opens the windows as the example
 * menu does, first in English and then in SI units, with their layout values, menus and image. It
 * checks the order of the three numbered headings and the results each text quotes, and it parses
 * each shipped data file here with readDataFile. Captions are compared as sorted "text@colour"
 * lists, so order does not matter but every repeat counts.
 */
#include "HelpFixture.h"
#include "help/HelpWindows.h"
#include "input/DataFile.h"
#include "input/ProgramState.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

using namespace zovek;

// The landfill, embankment-length and bench examples: their overlay captions in both unit
// systems, their windows as they open, and the data files their texts quote.
namespace {

using Help = HelpWindowsFixture;

// "text@#rrggbb", one entry per label.
using Captions = QStringList;
// Label name -> {design text, SI text}.
using Switches = QMap<QString, QPair<QString, QString>>;

// Uppercase hex, because captionsInBothUnits uppercases the record's colours before comparing.
const char *const kBlue = "#0000FF", *const kRed = "#FF0000", *const kMagenta = "#FF00FF", *const kBrown = "#804000",
                  *const kBlack = "#000000", *const kGreen = "#008000";

// Numbers from..to in one colour; numbered(1, 3, kRed) gives "1@#FF0000", "2@#FF0000" and
// "3@#FF0000".
Captions numbered(int from, int to, const char *colour)
{
    Captions out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("%1@%2").arg(i).arg(QLatin1String(colour));
    return out;
}

// One entry of a Captions list; at("Water", kGreen) gives "Water@#008000".
QString at(const char *text, const char *colour)
{
    return QLatin1String(text) + QLatin1Char('@') + QLatin1String(colour);
}

std::optional<HelpRecord> recordOf(const QString &form)
{
    QString error;
    // A folder that does not load only warns here, and the caller's QVERIFY then fails that row
    // alone instead of aborting the run.
    auto r = loadHelpFolder(QStringLiteral(":/examples/") + form, error);
    if (!r)
        qWarning("%s", qPrintable(error));
    return r;
}

void shoot(QWidget *w, const QString &name)
{
    // The directory is made first because save does not create it. A QVERIFY failure returns only
    // from shoot, but it still marks the current row failed.
    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT "/examples"));
    QVERIFY(w->grab().save(QStringLiteral(ZOVEK_TEST_OUT "/examples/") + name + QStringLiteral(".png")));
}

} // namespace

class TestExamplesE5 : public QObject
{
    Q_OBJECT
private slots:
    void captionsInBothUnits_data();
    void captionsInBothUnits();
    void windowsOpen_data();
    void windowsOpen();
    void textsKeepHeadingsAndResults_data();
    void textsKeepHeadingsAndResults();
    void dataFilesHoldTheGivenValues_data();
    void dataFilesHoldTheGivenValues();
};

void TestExamplesE5::captionsInBothUnits_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<Captions>("captions");
    QTest::addColumn<Switches>("switches");

    // SI texts shared by EX14 and EX15, whose soils carry the same design captions.
    const QString weak = QStringLiteral("C = 0  PHID = 9  G = 17.4 kN/m^3");
    const QString toe = QStringLiteral("C = 4.8 kPa  PHID = 32  G = 18.9 kN/m^3");
    const QString waste = QStringLiteral("C = 9.6 kPa  PHID = 22  G = 17.4 kN/m^3");

    // The record must match this list exactly, repeats included. In EX14 the blue "1" appears
    // twice, once as a line number from at and once from numbered(1, 2, kBlue).
    QTest::newRow("EX14") << "frmEX14"
                          << Captions{at("1", kBlue), at("2", kRed), at("3", kMagenta), at("Line 4", kBlack),
                                      at("C=100 psf  PHID=32  G=120 pcf", kBlue), at("C=0  PHID=9  G=110 pcf", kRed),
                                      at("C=200 psf  PHID=22  G=110 pcf", kMagenta)} +
                                 numbered(1, 2, kBlue) + numbered(1, 5, kRed) + numbered(1, 5, kMagenta) +
                                 numbered(1, 4, kBlack)
                          << Switches{{"Label5", {"C=100 psf  PHID=32  G=120 pcf", toe}},
                                      {"Label6", {"C=0  PHID=9  G=110 pcf", weak}},
                                      {"Label7", {"C=200 psf  PHID=22  G=110 pcf", waste}}};

    QTest::newRow("EX15") << "frmEX15"
                          << Captions{at("1", kBrown), at("2", kBlue), at("3", kRed), at("4", kMagenta),
                                      at("Line 5", kBlack), at("50 ft", kRed), at("C=0  PHID=0  G=0", kBrown),
                                      at("C=100 psf  PHID=32  G=120 pcf", kBlue), at("C=0  PHID=9  G=110 pcf", kRed),
                                      at("C=200 psf  PHID=22  G=110 pcf", kMagenta)} +
                                 numbered(1, 2, kBrown) + numbered(1, 2, kBlue) + numbered(1, 5, kRed) +
                                 numbered(1, 5, kMagenta) + numbered(1, 5, kBlack)
                          << Switches{{"Label3", {"50 ft", "15.3 m"}},
                                      {"Label5", {"C=100 psf  PHID=32  G=120 pcf", toe}},
                                      {"Label6", {"C=0  PHID=9  G=110 pcf", weak}},
                                      {"Label7", {"C=200 psf  PHID=22  G=110 pcf", waste}}};

    // Line 4's point numbers and the two slope triangles' ratios are all black "1" and "2".
    QTest::newRow("EX16") << "frmEX16"
                          << Captions{at("1", kBlue), at("2", kRed), at("3", kGreen), at("4", kBlack),
                                      at("Water", kGreen), at("C = 100 psf PHID = 32      G = 125 pcf ", kBlue),
                                      at("C = 100 psf  PHID = 34      G = 130 pcf", kRed)} +
                                 numbered(1, 2, kBlue) + numbered(1, 2, kRed) + numbered(1, 2, kGreen) +
                                 numbered(1, 6, kBlack) + numbered(1, 2, kBlack) + numbered(1, 2, kBlack)
                          << Switches{{"Label22", {"C = 100 psf  PHID = 34      G = 130 pcf",
                                                   "C = 4.8 kPa  PHID = 34  G = 20.5 kN/m^3"}},
                                      {"Label23", {"C = 100 psf PHID = 32      G = 125 pcf ",
                                                   "C = 4.8 kPa  PHID = 32  G = 19.7 kN/m^3"}}};

    // EX17 lists the red "1" twice and numbered(1, 3, kRed) adds a third, so the record must hold
    // exactly three red "1" captions.
    QTest::newRow("EX17") << "frmEX17"
                          << Captions{at("1", kRed), at("1", kRed), at("2", kBlack), at("34.6", kBlack),
                                      at("o", kBlack), at("Highwall", kBlack), at("Bench", kBlack),
                                      at("C = 200 psf    PHID = 30          G = 125 pcf", kRed)} +
                                 numbered(1, 3, kRed) + numbered(1, 2, kBlack)
                          << Switches{{"Label10", {"C = 200 psf    PHID = 30          G = 125 pcf",
                                                   "C = 9.6 kPa  PHID = 30           G = 19.7 kN/m^3"}}};
}

// Every label the figure needs, in its colour, and SI captions on exactly the listed labels.
void TestExamplesE5::captionsInBothUnits()
{
    QFETCH(QString, form);
    QFETCH(Captions, captions);
    QFETCH(Switches, switches);
    const auto record = recordOf(form);
    QVERIFY(record);

    Captions actual;
    Switches switched;
    for (const OverlayCaption &c : record->captions) {
        // Colours are uppercased so that "#ff0000" in a record matches kRed. Texts are compared as
        // stored, trailing blanks included, as in EX16's "G = 125 pcf ".
        actual << QString::fromStdString(c.text) + QLatin1Char('@') + QString::fromStdString(c.color).toUpper();
        if (!c.siText.empty())
            switched.insert(QString::fromStdString(c.name),
                            {QString::fromStdString(c.text), QString::fromStdString(c.siText)});
    }
    // Sorting both lists makes order irrelevant while still requiring duplicates to match in
    // number.
    actual.sort();
    captions.sort();
    QCOMPARE(actual, captions);
    // Keys are compared first, so a failure shows a missing or extra label before any text
    // difference.
    QCOMPARE(switched.keys(), switches.keys());
    QCOMPARE(switched, switches);
}

void TestExamplesE5::windowsOpen_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    // width, textTop, allowance and printHeight are compared with the record's fields as stored,
    // in the record's own units.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("textTop");
    QTest::addColumn<int>("allowance");
    QTest::addColumn<int>("printHeight");
    QTest::addColumn<QString>("menus");
    // siLabel names one label whose SI text the row gives; windowsOpen treats it as switching.
    QTest::addColumn<QString>("siLabel");
    QTest::addColumn<QString>("siText");

    // EX14 and EX15 spell the first menu "&PrintText" while EX16 and EX17 spell it "Print&Text";
    // the mnemonic letter is compared too.
    QTest::newRow("EX14") << "frmEX14" << "EX14" << "Landfill With Geotextiles and Noncircular Failure Surface (EX14)"
                          << 9800 << 2280 << 2400 << 3050 << "&PrintText|Print&Figure|E&xit"
                          << "Label6" << "C = 0  PHID = 9  G = 17.4 kN/m^3";
    QTest::newRow("EX15") << "frmEX15" << "EX15" << "Landfill with Geotextiles and Composite failure Surface(EX15)"
                          << 9800 << 2040 << 2100 << 2850 << "&PrintText|Print&Figure|E&xit"
                          << "Label3" << "15.3 m";
    QTest::newRow("EX16") << "frmEX16" << "EX16" << "Effect of Embankment Length on Factor of Safety (EX16)"
                          << 9800 << 2640 << 2815 << 3300 << "Print&Text|Print&Figure|E&xit"
                          << "Label22" << "C = 4.8 kPa  PHID = 34  G = 20.5 kN/m^3";
    QTest::newRow("EX17") << "frmEX17" << "EX17" << "Effect of Bench Length on Factor of Safety (EX17)"
                          << 9700 << 2880 << 3000 << 3300 << "Print&Text|Print&Figure|E&xit"
                          << "Label10" << "C = 9.6 kPa  PHID = 30           G = 19.7 kN/m^3";
}

// Opened as the example menu does, in English units and then rebuilt in SI units; a PNG of each
// is left for a person to look at.
void TestExamplesE5::windowsOpen()
{
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(int, width);
    QFETCH(int, textTop);
    QFETCH(int, allowance);
    QFETCH(int, printHeight);
    QFETCH(QString, menus);
    QFETCH(QString, siLabel);
    QFETCH(QString, siText);

    Help help;
    // One fixture serves both passes. English comes first, then si is set and reopen builds the
    // window again in SI units.
    for (const bool si : {false, true}) {
        help.si = si;
        HelpWindow *w = help.windows.reopen(form);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->Label1->text(), title);
        QCOMPARE(w->record().width, width);
        QCOMPARE(w->record().textRect.top, textTop);
        QCOMPARE(w->record().allowance, allowance);
        // printHeight is optional in the record, so wrapping the expected value checks presence
        // and value together.
        QCOMPARE(w->record().printHeight, std::optional<int>(printHeight));
        QVERIFY(!w->record().editable);
        QVERIFY(w->txtHelp->isReadOnly());
        QStringList shown;
        for (QAction *a : w->menuBar()->actions())
            shown << a->text();
        QCOMPARE(shown.join(QLatin1Char('|')), menus);
        QCOMPARE(w->images.size(), size_t(1));
        QVERIFY(w->images.front()->isValid());

        // Exactly the listed labels switch; every other one keeps its design caption.
        for (const OverlayCaption &c : w->record().captions) {
            // Labels are looked up by object name among the window's children, and a missing one
            // fails the row.
            auto *label = w->findChild<QLabel *>(QString::fromStdString(c.name));
            QVERIFY(label);
            // The row's siLabel counts as switching along with every caption that has SI text.
            const bool switches = QString::fromStdString(c.name) == siLabel || !c.siText.empty();
            QCOMPARE(label->text().toStdString(), si && switches ? c.siText : c.text);
        }
        // siLabel's English and SI texts differ, so its text equals siText exactly when si is
        // true.
        QCOMPARE(w->findChild<QLabel *>(siLabel)->text() == siText, si);
        // Saved as, for example, frmEX14-english.png and frmEX14-si.png.
        shoot(w, form + (si ? QStringLiteral("-si") : QStringLiteral("-english")));
    }
    // A change of unit system while the window is open leaves it as it is.
    help.si = false;
    // Unlike reopen, open returns the window still open from the SI pass, so its label must still
    // show siText even though si is now false.
    QCOMPARE(help.windows.open(form)->findChild<QLabel *>(siLabel)->text(), siText);
}

void TestExamplesE5::textsKeepHeadingsAndResults_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("mustShow");

    // Each string is matched case-insensitively anywhere in the text: the examples' factors of
    // safety, coordinates and quoted input values.
    QTest::newRow("EX14") << "frmEX14"
                          << QStringList{"1.379", "1.544", "0.960", "1.535", "20, 290", "HTW = 200", "PNTW = 4",
                                         "SSEP = -1", "125 pcf", "110 pcf"};
    QTest::newRow("EX15") << "frmEX15"
                          << QStringList{"1.368", "1.379", "(186, 242)", "168.393", "1.126", "1.401", "1.373",
                                         "1.371", "50 ft", "125 pcf", "110 pcf"};
    QTest::newRow("EX16") << "frmEX16"
                          << QStringList{"1.484", "1.534", "1.535", "46.480", "91.411", "(111, 301)", "215.807",
                                         "1.418", "1.532", "24.017", "36.625", "1.604", "146.480", "1.506", "333.100",
                                         "114.264", "1.494", "746.480", "1.489", "4973.240", "1.485",
                                         "Infinite (2D Analysis)"};
    QTest::newRow("EX17") << "frmEX17"
                          << QStringList{"1.463", "1.494", "73 ft", "23 ft", "60.745", "XC = 57", "YC = 61",
                                         "1.411", "1.488", "reclamation rules"};
}

// The three numbered headings in order, and the results each text must carry.
void TestExamplesE5::textsKeepHeadingsAndResults()
{
    QFETCH(QString, form);
    QFETCH(QStringList, mustShow);
    const auto record = recordOf(form);
    QVERIFY(record);
    const QString text = QString::fromStdString(record->text);
    // Each heading must be found strictly after the start of the previous one, so if (2) stood
    // before (1), its search from (1)'s position would fail. The CRLF on both sides keeps each
    // heading on a line of its own, with two blanks after the number.
    qsizetype from = 0;
    for (const char *heading : {"\r\n(1)  Problem Statement\r\n", "\r\n(2)  Data File\r\n", "\r\n(3)  Results\r\n"}) {
        const qsizetype found = text.indexOf(QLatin1String(heading), from);
        QVERIFY2(found > from, heading);
        from = found;
    }
    for (const QString &s : mustShow)
        QVERIFY2(text.contains(s, Qt::CaseInsensitive), qPrintable(s));
    // form.mid(3) drops "frm", so "frmEX14" gives "EX14.DAT", which must be the record's one and
    // only listing.
    QCOMPARE(record->listings, std::vector<std::string>{form.mid(3).toStdString() + ".DAT"});
}

void TestExamplesE5::dataFilesHoldTheGivenValues_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("threed");
    QTest::addColumn<double>("nns");
    QTest::addColumn<double>("nbl");
    QTest::addColumn<QList<double>>("weights");
    QTest::addColumn<double>("pointY"); // YBL of the middle point of the weak layer's top, or of line 2's last point

    // The weak layer weighs 125 in both landfill files, whatever the figures' captions say.
    QTest::newRow("EX14") << "EX14.DAT" << 2.0 << 1.0 << 4.0 << QList<double>{120, 125, 110} << 95.1;
    QTest::newRow("EX15") << "EX15.DAT" << 2.0 << 0.0 << 5.0 << QList<double>{0, 120, 125, 110} << 95.1;
    QTest::newRow("EX16") << "EX16.DAT" << 1.0 << 0.0 << 4.0 << QList<double>{125, 130, 62.4} << 120.0;
    QTest::newRow("EX17") << "EX17.DAT" << 1.0 << 0.0 << 2.0 << QList<double>{125} << 0.0;
}

void TestExamplesE5::dataFilesHoldTheGivenValues()
{
    QFETCH(QString, file);
    QFETCH(double, threed);
    QFETCH(double, nns);
    QFETCH(double, nbl);
    QFETCH(QList<double>, weights);
    QFETCH(double, pointY);

    std::string bytes;
    // readWholeFile returns 0 on success, and the bytes go straight to readDataFile.
    QCOMPARE(readWholeFile(QStringLiteral(ZOVEK_SAMPLES "/%1").arg(file).toStdString(), bytes), 0);
    auto p = std::make_unique<Problem>();
    QVERIFY(readDataFile(bytes, *p).ok());
    // number() is dereferenced without a check, so each of these fields must hold a number in the
    // file.
    QCOMPARE(*p->THREED.number(), threed);
    QCOMPARE(*p->NNS.number(), nns);
    QCOMPARE(*p->NBL.number(), nbl);
    // Every one of these files must hold UNIT as 0.
    QCOMPARE(int(p->UNIT), 0);
    for (int i = 0; i < weights.size(); ++i)
        QCOMPARE(float(*p->G(i + 1).number()), float(weights[i]));
    const int n = int(nbl);
    if (threed == 2.0)
        QCOMPARE(float(*p->YBL(n - 1, 3).number()), float(pointY));
    else
        QCOMPARE(float(*p->YBL(2, int(*p->NPBL(2).number())).number()), float(pointY));
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestExamplesE5)
#include "tst_examples_e5.moc"
