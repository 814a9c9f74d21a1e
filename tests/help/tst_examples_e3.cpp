/*
 * Checks the EX7, EX8 and EX9 help windows and the data files they quote against tables held in
 * this file. siTable lists every label that switches to an SI caption; several data-driven slots
 * read it by row index or by form, and the counts in onlyListedLabelsSwitch_data must agree with
 * it. Each check loads its form's record afresh through recordOf, and the window test compares the
 * opened window with that same record. Shipped samples are read through readSample, and each
 * opened window is saved as a PNG under ZOVEK_TEST_OUT.
 */
#include "HelpFixture.h"
#include "ShippedSample.h"
#include "help/HelpWindows.h"
#include "input/DataFile.h"
#include "input/ProgramState.h"
#include "RecordingPrinter.h"
#include "platform/testing/ScriptedPrompts.h"
#include "platform/core/TextFile.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace zovek;

// The worked examples on strength varying with depth or stress (EX7, EX8) and on the
// submerged slope (EX9): their overlay captions in both unit systems, their texts, and the
// data files they quote.
class TestExamplesE3 : public QObject
{
    Q_OBJECT

private slots:
    // Each slot ending in _data feeds its rows to the slot of the same name declared after it.
    void siCaptions_data();
    void siCaptions();
    void fixedCaptions_data();
    void fixedCaptions();
    void onlyListedLabelsSwitch_data();
    void onlyListedLabelsSwitch();
    void textsKeepHeadingsAndResults_data();
    void textsKeepHeadingsAndResults();
    void dataFilesHoldTheExampleValues();
    void windowsOpenInBothUnits_data();
    void windowsOpenInBothUnits();
};

namespace {

// One switching label: form, label name, design caption, SI caption and colour string, all
// compared exactly, case and blanks included.
struct SiCaption
{
    const char *form, *name, *text, *si, *color;
};

// Every label that takes an SI caption when UNIT is 1, with its design caption and its colour (the
// colour of the boundary line beneath the soil it names, black for dimensions and the profile).
const QList<SiCaption> &siTable()
{
    // Built once on first call, so every slot indexes the same list and siCaptions_data can pass
    // plain row indices. It holds 19 rows for frmEx7, 9 for frmEx8 and 6 for frmEX9, the counts
    // onlyListedLabelsSwitch expects.
    static const QList<SiCaption> rows = {
        {"frmEx7", "Label40", "300", "0  14.4", "#000000"},
        {"frmEx7", "Label41", "930", "44.5", "#000000"},
        {"frmEx7", "Label42", "750", "35.9", "#000000"},
        {"frmEx7", "Label43", "1250", "59.9", "#000000"},
        {"frmEx7", "Label44", "C in psf", "C in kPa", "#000000"},
        {"frmEx7", "Label56", "28 ft", "8.5 m", "#000000"},
        {"frmEx7", "Label57", "40 ft", "12.2 m", "#000000"},
        {"frmEx7", "Label59", "32 ft", "9.8 m", "#000000"},
        {"frmEx7", "Label60", "G = 115 pcf", "G=18.1 kN/m^3", "#FF0000"},
        {"frmEx7", "Label61", "Su =1700 psf        G = 120 pcf", "Su=81.4 kPa            G=18.9 kN/m^3", "#008000"},
        {"frmEx7", "Label62", "G = 115 pcf", "G=18.1 kN/m^3", "#0000FF"},
        {"frmEx7", "Label64", "Su = 379 psf", "Su = 18.1  kPa", "#FF0000"},
        {"frmEx7", "Label65", "536", "25.7", "#0000FF"},
        {"frmEx7", "Label66", "694", "33.2", "#008000"},
        {"frmEx7", "Label67", "851", "40.7", "#804000"},
        {"frmEx7", "Label68", "812", "38.9", "#000000"},
        {"frmEx7", "Label69", "938", "44.9", "#FF00FF"},
        {"frmEx7", "Label70", "1063", " 50.9", "#FF0000"},
        {"frmEx7", "Label71", "1188", " 56.9", "#0000FF"},
        {"frmEx8", "Label41", "50 ft", "15.2 m", "#000000"},
        {"frmEx8", "Label59", "20 ft", "6 m", "#000000"},
        {"frmEx8", "Label60", "G=140 pcf", "G=22.1 kN/m^3", "#0000FF"},
        {"frmEx8", "Label47", "Soil 6                 233 psf             46.9",
         "Soil 6                 11.1  kPa                   47.0", "#FF0000"},
        {"frmEx8", "Label7", "Soil 5                 699                   43.6",
         "Soil 5                 33.1                           43.6", "#000000"},
        {"frmEx8", "Label5", "Soil 4                 1165                 42.1",
         "Soil 4                 55.2                           42.1   ", "#0000FF"},
        {"frmEx8", "Label46", "Soil 3                 1631                 41.0",
         "Soil 3                 77.2                           41.1", "#FF00FF"},
        {"frmEx8", "Label48", "Soil 2                 2097                 40.3",
         "Soil 2                 99.3                           40.3     ", "#FF0000"},
        {"frmEx8", "Label58", "Soil 1                  4077                38.2",
         "Soil 1                194.3                           38.2", "#804000"},
        {"frmEX9", "Label2", "C = 200 psf  PHID = 28  G = 125 pcf", "C = 9.6 kPa  PHID = 28  G = 19.7 kN/m^3", "#0000FF"},
        {"frmEX9", "Label3", "C = 0  PHID = 0  G = 62.4 pcf", "C = 0  PHID = 0  G = 9.81 kN/m^3", "#008000"},
        {"frmEX9", "Label6", "C = 100 psf  PHID =  25  G = 120 pcf", "C = 4.8 kPa  PHID = 25  G = 18.9 kN/m^3", "#FF0000"},
        {"frmEX9", "Label7", "20 ft", "6.1 m", "windowtext"},
        {"frmEX9", "Label10", "40 ft", "12.2 m", "windowtext"},
        {"frmEX9", "Label11", "20 ft", "6.1 m", "windowtext"},
    };
    return rows;
}

// Form names as the record folders and windows spell them; the case differs between forms and must
// be kept.
const char *const kForms[] = {"frmEx7", "frmEx8", "frmEX9"};

// Loads the record afresh on every call. A failure calls qFatal, which ends the whole test run
// instead of failing one row, so every later check may assume a record.
HelpRecord recordOf(const QString &form)
{
    QString error;
    const std::optional<HelpRecord> r = loadHelpFolder(QStringLiteral(":/examples/") + form, error);
    if (!r)
        qFatal("%s: %s", qPrintable(form), qPrintable(error));
    return *r;
}

// Returns the first caption with that name, or nullptr; the pointer points into r and is valid
// only while r lives, which is why callers keep r in a local.
const OverlayCaption *captionNamed(const HelpRecord &r, const char *name)
{
    for (const OverlayCaption &c : r.captions)
        if (c.name == name)
            return &c;
    return nullptr;
}

// -99999 comes back when the value holds no number; none of the expected values equals it, so such
// a field fails its comparison.
double num(const InputValue &v) { return v.number().value_or(-99999); }

// Reads a shipped data file from the ZOVEK_SAMPLES folder; every caller verifies the pointer
// before use.
std::unique_ptr<Problem> readSample(const char *name)
{
    return readShippedSample(ZOVEK_SAMPLES, name);
}

} // namespace

// One row per siTable entry, named by form and label, carrying only the entry's index.
void TestExamplesE3::siCaptions_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < siTable().size(); ++i)
        QTest::addRow("%s %s", siTable()[i].form, siTable()[i].name) << i;
}

// Each switching label carries its design caption and its SI caption exactly, blanks kept, in its colour.
void TestExamplesE3::siCaptions()
{
    QFETCH(int, row);
    const SiCaption &t = siTable()[row];
    const HelpRecord r = recordOf(QLatin1String(t.form));
    const OverlayCaption *c = captionNamed(r, t.name);
    QVERIFY2(c, t.name);
    // Record strings are read as UTF-8 and table strings as Latin-1, then compared exactly, so "0
    // 14.4" must appear with its double blank as written.
    QCOMPARE(QString::fromStdString(c->text), QString::fromLatin1(t.text));
    QCOMPARE(QString::fromStdString(c->siText), QString::fromLatin1(t.si));
    QCOMPARE(QString::fromStdString(c->color), QString::fromLatin1(t.color));
}

// count is how many captions must match both text and colour; only the EX9 line-3 row expects more
// than one.
void TestExamplesE3::fixedCaptions_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("count");
    QTest::newRow("EX7 a") << "frmEx7" << "(a) Direct Method" << "#000000" << 1;
    QTest::newRow("EX7 b") << "frmEx7" << "(b) Indirect Method" << "#000000" << 1;
    QTest::newRow("EX7 origin") << "frmEx7" << "(0,0)" << "#000000" << 1;
    QTest::newRow("EX7 line 4") << "frmEx7" << "Line 4" << "#000000" << 1;
    QTest::newRow("EX7 line 10") << "frmEx7" << "Line 10" << "#000000" << 1;
    QTest::newRow("EX7 note")
        << "frmEx7" << "The two end points of each boundary line must be extended far enough to avoid warning messages."
        << "#0000FF" << 1;
    QTest::newRow("EX8 a") << "frmEx8" << "(a) Direct Method" << "#000000" << 1;
    QTest::newRow("EX8 b") << "frmEx8" << "(b) Indirect Method" << "#000000" << 1;
    QTest::newRow("EX8 strength") << "frmEx8" << "PHIDo = 39 DPHID =  7 " << "#0000FF" << 1;
    QTest::newRow("EX8 heading") << "frmEx8" << "Normal Stress     PHID" << "#000000" << 1;
    QTest::newRow("EX8 line 7") << "frmEx8" << "Line 7" << "#000000" << 1;
    QTest::newRow("EX8 ratio") << "frmEx8" << "1.5" << "#000000" << 1;
    QTest::newRow("EX9 water") << "frmEX9" << "Water weight" << "#000000" << 1;
    QTest::newRow("EX9 soil") << "frmEX9" << "Soil weight" << "#000000" << 1;
    QTest::newRow("EX9 ratio") << "frmEX9" << "1.5" << "#000000" << 1;
    // Line 3 is numbered on the ground, the face and the crest.
    QTest::newRow("EX9 line 3") << "frmEX9" << "3" << "#008000" << 4;
}

// Captions that never switch: present exactly, in their colour, with no SI text.
void TestExamplesE3::fixedCaptions()
{
    QFETCH(QString, form);
    QFETCH(QString, text);
    QFETCH(QString, color);
    QFETCH(int, count);
    int found = 0;
    // A caption counts only when both text and colour match, so an EX9 "3" in another colour is
    // neither counted nor checked; each counted caption must have no SI text.
    for (const OverlayCaption &c : recordOf(form).captions) {
        if (QString::fromStdString(c.text) != text || QString::fromStdString(c.color) != color)
            continue;
        ++found;
        QVERIFY2(c.siText.empty(), c.name.c_str());
    }
    QCOMPARE(found, count);
}

// Expected number of switching labels per form, which must equal the siTable rows for that form.
void TestExamplesE3::onlyListedLabelsSwitch_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("count");
    QTest::newRow("EX7") << "frmEx7" << 19;
    QTest::newRow("EX8") << "frmEx8" << 9;
    QTest::newRow("EX9") << "frmEX9" << 6;
}

// Exactly the listed labels have an SI caption, and label names are unique.
void TestExamplesE3::onlyListedLabelsSwitch()
{
    QFETCH(QString, form);
    QFETCH(int, count);
    // listed comes from siTable and switching from captions with SI text; a second caption with an
    // already seen name fails at once. The set comparison ignores order, and the count check
    // guards the table itself against lost or added rows.
    QSet<QString> listed, switching, names;
    for (const SiCaption &t : siTable())
        if (form == QLatin1String(t.form))
            listed << QLatin1String(t.name);
    const HelpRecord r = recordOf(form);
    for (const OverlayCaption &c : r.captions) {
        const QString name = QString::fromStdString(c.name);
        QVERIFY2(!names.contains(name), qPrintable(name + QStringLiteral(" twice")));
        names << name;
        if (!c.siText.empty())
            switching << name;
    }
    QCOMPARE(listed.size(), count);
    QCOMPARE(switching, listed);
}

// Strings beginning with "=" are headings, searched without the "="; each string must be found
// after the previous one, so the list order is the order in the text.
void TestExamplesE3::textsKeepHeadingsAndResults_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("inOrder");
    QTest::newRow("EX7") << "frmEx7"
                         << QStringList{"=CASE A:  DIRECT METHD", "=(1)  Problem Statement", "=(2) Data File",
                                        "LINEAR VARIATION OF UNDRAINED STRENGTH (DIRECT METHOD; EX7A)",
                                        "(25) TSSE C1 C2 G ELEV1 ELEV2", "=(3)  Results", "1.085", "71.418",
                                        "1.082", "=Case B:  APPROXIMATE Method", "=(1)  Problem Statement",
                                        "=(2)  Data File",
                                        "LINEAR VARIATION OF UNDRAINED STRENGTH (APPROXIMATE METHOD; EX7B)",
                                        "1188 psf", "=(3)  Results", "1.077", "75.501", "1.070"};
    QTest::newRow("EX8") << "frmEx8"
                         << QStringList{"=CASE A:  DIRECT METHD", "=(1)  Problem Statement", "=(2) Data File",
                                        "EMBANKMENT WITH granular SOIL (DIRECT METHOD; EX8A)", "(23)",
                                        "=(3)  Results", "1.523", "138.975", "1.477",
                                        "=Case B:  APPROXIMATE Method", "=(1)  Problem Statement", "=(2) Data File",
                                        "EMBANKMENT WITH granular SOIL (APPROXIMATE METHOD; EX8B)", "232.96",
                                        "4076.80", "3174", "=(3)  Results", "1.495", "144.807", "1.450"};
    QTest::newRow("EX9") << "frmEX9"
                         << QStringList{"=CASE A:  SUBMERGED WEIGHT WITHOUT WATER TABLE", "=(1)  Problem Statement",
                                        "=(2)  Data File", "VIVERODE OF SUBMERGED SLOPE BY SUBMERGED WEIGHT (EX9A)",
                                        "=(3)  Results", "1.591", "59.097", "1.452",
                                        "=CASE B:  TOTAL WEIGHT WITH WATER TABLE", "=(1)  Problem Statement",
                                        "=(2)  Data File", "VIVERODE OF SUBMERGED SLOPE BY TOTAL WEIGHT (EX9B)",
                                        "60.1", "=(3)  Results", "1.549", "64.011", "1.573"};
}

// Headings (marked "=") stand on lines of their own as quoted; results follow their case, in order.
void TestExamplesE3::textsKeepHeadingsAndResults()
{
    QFETCH(QString, form);
    QFETCH(QStringList, inOrder);
    const QString text = QString::fromStdString(recordOf(form).text);
    qsizetype at = 0;
    for (const QString &s : inOrder) {
        const bool heading = s.startsWith(QLatin1Char('='));
        // A heading must fill a whole line: "=(3)  Results" becomes "\r\n(3)  Results\r\n". Other
        // strings are searched as they are, so "1.085" could match inside a longer number.
        const QString needle = heading ? QStringLiteral("\r\n") + s.mid(1) + QStringLiteral("\r\n") : s;
        const qsizetype found = text.indexOf(needle, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("'%1' missing after offset %2").arg(s).arg(at)));
        // After a heading the next search starts at its closing line break, not past it, so a
        // heading on the very next line can use that break as its opening one. Example: a
        // 16-character needle found at 100 moves at to 114.
        at = found + needle.size() - (heading ? 2 : 0);
    }
}

// The shipped files hold the values the examples are worked with (the layout itself is the
// round-trip test's business).
void TestExamplesE3::dataFilesHoldTheExampleValues()
{
    // Every file is verified before its fields are read; values go through num(), and QCOMPARE on
    // doubles is fuzzy, so values such as 57.6 need not be bit-exact.
    const auto a7 = readSample("EX7A.DAT");
    QVERIFY(a7);
    QCOMPARE(int(a7->UNIT), 2); // kept as the example gives it
    QCOMPARE(num(a7->NBL), 4.0);
    QCOMPARE(num(a7->TSSE(1)), 3.0);
    QCOMPARE(num(a7->C1(1)), 750.0);
    QCOMPARE(num(a7->C2(1)), 1250.0);
    QCOMPARE(num(a7->ELEV1(1)), -28.0);
    QCOMPARE(num(a7->ELEV2(1)), -60.0);
    QCOMPARE(num(a7->C1(2)), 300.0);
    QCOMPARE(num(a7->C2(2)), 930.0);
    QCOMPARE(num(a7->ELEV1(2)), 0.0);
    QCOMPARE(num(a7->C(3)), 1700.0);
    QCOMPARE(num(a7->G(3)), 120.0);
    QCOMPARE(num(a7->YBL(4, 3)), 40.0);

    const auto b7 = readSample("EX7B.DAT");
    QVERIFY(b7);
    QCOMPARE(int(b7->UNIT), 0);
    QCOMPARE(num(b7->NBL), 10.0);
    // tops[k - 1] and cohesion[k - 1] belong to line and soil k for k from 1 to 8: for k = 1 the
    // loop expects YBL(1, 1) = -60 and C(1) = 1188.
    const double tops[] = {-60, -52, -44, -36, -28, -21, -14, -7};
    const double cohesion[] = {1188, 1063, 938, 812, 851, 694, 536, 379};
    for (int k = 1; k <= 8; ++k) {
        QCOMPARE(num(b7->YBL(k, 1)), tops[k - 1]);
        QCOMPARE(num(b7->C(k)), cohesion[k - 1]);
        QCOMPARE(num(b7->G(k)), 115.0);
    }
    QCOMPARE(num(b7->C(9)), 1700.0);

    const auto a8 = readSample("EX8A.DAT");
    QVERIFY(a8);
    QCOMPARE(num(a8->TSSE(1)), 2.0);
    QCOMPARE(num(a8->PHIDo(1)), 39.0);
    QCOMPARE(num(a8->DPHID(1)), 7.0);
    QCOMPARE(num(a8->G(1)), 140.0);

    const auto b8 = readSample("EX8B.DAT");
    QVERIFY(b8);
    QCOMPARE(num(b8->NBL), 7.0);
    QCOMPARE(num(b8->NOL(1)), 6.0);
    // phi[k - 1] is the angle expected for soil k; PHID(k) is compared directly, not through
    // num().
    const float phi[] = {38.2f, 40.3f, 41.f, 42.1f, 43.6f, 46.9f};
    for (int k = 1; k <= 6; ++k) {
        QCOMPARE(num(b8->LINO(1, k)), 7.0 - k); // bottom lines 6 down to 1
        QCOMPARE(b8->PHID(k), phi[k - 1]);
    }
    QCOMPARE(num(b8->XBL(2, 1)), 24.0);
    QCOMPARE(num(b8->YBL(6, 4)), 46.0);

    const auto a9 = readSample("EX9A.DAT");
    QVERIFY(a9);
    QCOMPARE(num(a9->NSPG), 0.0);
    QCOMPARE(num(a9->G(1)), 57.6);
    QCOMPARE(num(a9->G(2)), 62.6);
    QCOMPARE(num(a9->Y(1)), 90.0);

    const auto b9 = readSample("EX9B.DAT");
    QVERIFY(b9);
    QCOMPARE(num(b9->NBL), 4.0);
    QCOMPARE(num(b9->NSPG), 1.0);
    QCOMPARE(num(b9->NPWT), 2.0);
    QCOMPARE(num(b9->YWT(50, 2)), 60.1);
    QCOMPARE(num(b9->YBL(4, 2)), 60.1);
    QCOMPARE(num(b9->G(3)), 62.4);
    QCOMPARE(num(b9->Y(1)), 90.0);
}

// Three forms, each opened once in English and once in SI.
void TestExamplesE3::windowsOpenInBothUnits_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("si");
    for (const char *form : kForms)
        for (bool si : {false, true})
            QTest::addRow("%s %s", form, si ? "SI" : "English") << QString::fromLatin1(form) << si;
}

// Opened as the menu opens it: caption and title whatever the unit, the listed labels in the
// unit of the moment, every label inside the figure band above the text box. PNGs to look at.
void TestExamplesE3::windowsOpenInBothUnits()
{
    QFETCH(QString, form);
    QFETCH(bool, si);
    HelpFixture help;
    // The unit is set on the fixture before HelpWindows takes its services, so the window opens in
    // that system.
    help.si = si;
    HelpWindows windows(help.services());
    HelpWindow *w = windows.reopen(form);
    QVERIFY(w && w->isVisible());
    const HelpRecord r = recordOf(form);
    QCOMPARE(w->windowTitle(), QString::fromStdString(r.caption));
    QCOMPARE(w->Label1->text(), QString::fromStdString(r.title));
    // Only the first 40 characters of the record text are compared, enough to show the text box
    // starts with it; substr stops at the end of a shorter text.
    QVERIFY(w->txtHelp->toPlainText().startsWith(QString::fromStdString(r.text.substr(0, 40))));

    // Labels are found by object name, so each siTable label must be a named child of the window
    // showing the caption of the unit at opening.
    for (const SiCaption &t : siTable()) {
        if (form != QLatin1String(t.form))
            continue;
        auto *label = w->findChild<QLabel *>(QLatin1String(t.name));
        QVERIFY2(label, t.name);
        QCOMPARE(label->text(), QString::fromLatin1(si ? t.si : t.text));
    }
    // Each figure label must lie within the client area and end strictly above the text box.
    for (QLabel *label : w->figureLabels) {
        const QRect g = label->geometry();
        QVERIFY2(w->client()->rect().contains(g), qPrintable(label->objectName()));
        QVERIFY2(g.bottom() < w->txtHelp->geometry().top(), qPrintable(label->objectName()));
    }
    // Print Figure's band (the window at its print height) holds every figure whole.
    const int menuPx = w->height() - w->client()->height();
    for (SvgFigure *image : w->images) {
        QVERIFY(image->isValid());
        QVERIFY(image->geometry().bottom() < twips(*r.printHeight) - menuPx);
        QVERIFY(w->client()->rect().contains(image->geometry()));
    }
    QCOMPARE(int(w->images.size()), form == QLatin1String("frmEX9") ? 2 : 1);

    // Switching the unit while the window is open changes none of its captions.
    const bool siAtOpen = si;
    si = !si;
    QVERIFY(windows.open(form) == w);
    // The dereference needs a siTable row for the form; each form in kForms has rows, so the
    // search finds one. That first row must still show the caption of the unit at opening.
    const SiCaption &first = *std::find_if(siTable().begin(), siTable().end(),
                                           [&](const SiCaption &t) { return form == QLatin1String(t.form); });
    QCOMPARE(w->findChild<QLabel *>(QLatin1String(first.name))->text(),
             QString::fromLatin1(siAtOpen ? first.si : first.text));

    // Screenshots go under help/, named by form with -si or -english.
    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT "/help"));
    QVERIFY(w->grab().save(QStringLiteral(ZOVEK_TEST_OUT "/help/") + form + (siAtOpen ? "-si" : "-english") + ".png"));
}

// QTEST_MAIN supplies main() and runs the private slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestExamplesE3)
#include "tst_examples_e3.moc"
