// The composite-surface, noncircular-surface and tension-crack example windows: their overlay
// captions in both unit systems, how they open and reopen, and the data files their texts quote.
#include "HelpFixture.h"
#include "ShippedSample.h"
#include "help/HelpWindows.h"
#include "input/DataFile.h"
#include "input/ProgramState.h"
#include "platform/testing/ScriptedPrompts.h"
#include "platform/core/TextFile.h"
#include "RecordingPrinter.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

using namespace zovek;

namespace {

// Colour strings the captions below must carry; captionTables compares them with each caption's
// colour ignoring case, so "#0000ff" still matches Blue.
const char *const Blue = "#0000FF", *const Red = "#FF0000", *const Magenta = "#FF00FF", *const Brown = "#804000",
                  *const Black = "#000000";

// One overlay caption as the window must carry it: design text, SI text (empty: never switches)
// and colour (empty: any).
struct Caption
{
    // All three fields take part in a match, and text and si are compared exactly, so the blanks
    // in the tables below are part of the expectation, as in "30.5 m " with its trailing space.
    QString text, si, color;
};

struct Switch
{
    QString label, text, si;
};

// Appends one entry per text, each with empty SI text, so every caption added this way must keep
// its design text in both unit systems.
void add(QList<Caption> &list, const QStringList &texts, const char *color)
{
    for (const QString &t : texts)
        list.append({t, {}, QLatin1String(color)});
}

// Both ends are inclusive: numbers(1, 4) gives "1" to "4", and a from greater than to gives an
// empty list.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// The list is used as a multiset: captionTables erases each entry once it is matched. Blue "1" is
// added here and again by the "Soil 1" call, so the window must carry two blue "1" captions.
QList<Caption> ex4Captions()
{
    QList<Caption> c;
    add(c, {"1", "2"}, Blue);    // points of line 1
    add(c, {"1", "2"}, Red);     // line 2
    add(c, {"1", "2"}, Magenta); // line 3
    add(c, {"1", "2"}, Brown);   // line 4
    add(c, numbers(1, 4) + QStringList{"Line 5"}, Black);
    add(c, {"1", "Soil 1  C=PHID=G=0"}, Blue);
    add(c, {"2"}, Red);
    add(c, {"3"}, Magenta);
    add(c, {"4"}, Brown);
    add(c, {"3", "1"}, Black); // slope ratio
    // From here on each entry has SI text, so these are the captions that must switch; switches()
    // lists the same pairs by label name.
    c.append({"Soil 2  C=0  PHID=10  G=110 pcf", "Soil2 C=0  PHID=10  G=17.4 kN/m^3 ", Red});
    c.append({"Soil 3  C=100 psf  PHID=30  G=120 pcf ", "Soil 3  C=4.8 kPa  PHID=30  G=18.9kN/m^3", Magenta});
    c.append({"Soil 4  C=200 psf  PHID=35  G=125 pcf", "Soil 4  C=9.6 kPa  PHID=35  G=19.7 kN/m^3 ", Brown});
    c.append({"100 ft", "30.5 m ", Brown});
    c.append({"20 ft", "6.1 m ", Magenta});
    c.append({"1 ft", "0.3 m ", Red});
    c.append({"49 ft", "14.9 m ", Blue});
    // Colour left empty, so this caption matches whatever colour the record gives it.
    c.append({"(650,70)", "(198.2,21.3)", {}});
    return c;
}

// Nothing here has SI text, which agrees with switches() giving no labels for frmEx5; the leading
// blanks of "     Failure Surface 2" must be present in the record.
QList<Caption> ex5Captions()
{
    QList<Caption> c;
    add(c, numbers(1, 15) + QStringList{"Line 2", "Soil 1"}, Black);
    add(c, numbers(1, 12) + QStringList{"Failure Surface 1"}, Blue);
    add(c, numbers(1, 7) + QStringList{"     Failure Surface 2"}, Red);
    return c;
}

// The loop adds its calls twice. Blue "1" is added at two places per pass, so four are expected;
// brown "3" comes twice per pass and once more from each numbers() run below, six in all.
QList<Caption> ex6Captions()
{
    QList<Caption> c;
    for (int section = 0; section < 2; ++section) {
        add(c, {"1"}, Blue);
        add(c, {"2"}, Red);
        add(c, {"3", "3"}, Brown);
        add(c, {"1", "2"}, Blue); // points of the rock line
        add(c, {"1", "2"}, Red);  // and of the crack-bottom line
    }
    add(c, numbers(1, 4) + numbers(1, 5), Brown); // ground points, left then right
    c.append({"Tension crack", {}, {}});
    c.append({"1.5", {}, {}});
    c.append({"1", {}, {}});
    // "40 ft" with "12 m" is listed twice here, matching the two labels, Label3 and Label27, that
    // switches() gives with those texts.
    c.append({"40 ft", "12 m", {}});
    c.append({"13 ft", "4 m", {}});
    c.append({"C = 1250 psf     PHID = 0     G = 125 pcf", "C=60 kPa  PHID=0  G=19.7 kN/m^3", Blue});
    c.append({"C = PHID = G = 0", {}, Red});
    c.append({"Rock", {}, {}});
    c.append({"40 ft", "12 m", {}});
    c.append({" 13 ft", "4 m", {}});
    c.append({"23 ft", "7 m", {}});
    c.append({"C=1250 psf", "C=60 kPa", Blue});
    c.append({"PHID=0", {}, Blue});
    c.append({"G=125 pcf", "G=19.7 kN/m^3", Blue});
    c.append({"C=PHID=0 G=125 pcf", "C=PHID=0  G=19.7 kN/m^3", Red});
    return c;
}

// The labels that switch, by name, as the windows' tables give them.
QList<Switch> switches(const QString &form)
{
    // Form names are compared exactly, case included; "frmEx5" and any other name get an empty
    // list, which captionTables reads as no label switching.
    if (form == "frmEx4")
        return {{"Label3", "Soil 2  C=0  PHID=10  G=110 pcf", "Soil2 C=0  PHID=10  G=17.4 kN/m^3 "},
                {"Label19", "Soil 3  C=100 psf  PHID=30  G=120 pcf ", "Soil 3  C=4.8 kPa  PHID=30  G=18.9kN/m^3"},
                {"Label20", "Soil 4  C=200 psf  PHID=35  G=125 pcf", "Soil 4  C=9.6 kPa  PHID=35  G=19.7 kN/m^3 "},
                {"Label21", "100 ft", "30.5 m "},
                {"Label22", "20 ft", "6.1 m "},
                {"Label23", "1 ft", "0.3 m "},
                {"Label24", "49 ft", "14.9 m "},
                {"Label28", "(650,70)", "(198.2,21.3)"}};
    if (form == "frmEX6")
        return {{"Label3", "40 ft", "12 m"},
                {"Label5", " 13 ft", "4 m"},
                {"Label6", "13 ft", "4 m"},
                {"Label8", "C=PHID=0 G=125 pcf", "C=PHID=0  G=19.7 kN/m^3"},
                {"Label9", "C=1250 psf", "C=60 kPa"},
                {"Label11", "G=125 pcf", "G=19.7 kN/m^3"},
                {"Label16", "23 ft", "7 m"},
                {"Label27", "40 ft", "12 m"},
                {"Label37", "C = 1250 psf     PHID = 0     G = 125 pcf", "C=60 kPa  PHID=0  G=19.7 kN/m^3"}};
    return {};
}

QList<Caption> captionsOf(const QString &form)
{
    return form == "frmEx4" ? ex4Captions() : form == "frmEx5" ? ex5Captions() : ex6Captions();
}

QString qs(const std::string &s) { return QString::fromStdString(s); }

// A program's worth of help windows over the real content, in the unit system si says.
using Examples = HelpWindowsFixture;

// Reads a shipped data file by name from the ZOVEK_SAMPLES folder; callers verify the returned
// pointer before they read any value.
std::unique_ptr<Problem> readSample(const QString &name)
{
    return readShippedSample(ZOVEK_SAMPLES, name.toStdString());
}

// A value holding no number yields -99999, which none of the expected values below equals, so an
// unread field fails its QCOMPARE instead of being dereferenced.
double num(const InputValue &v) { return v.number() ? *v.number() : -99999; }

} // namespace

class TestExamplesE2 : public QObject
{
    Q_OBJECT
private slots:
    void captionTables_data();
    void captionTables();
    void opensInBothUnits_data();
    void opensInBothUnits();
    void reopenRebuilds();
    void quotedDataFilesHoldTheValues();
};

void TestExamplesE2::captionTables_data()
{
    QTest::addColumn<QString>("form");
    for (const char *form : {"frmEx4", "frmEx5", "frmEX6"})
        QTest::newRow(form) << QString(form);
}

// Every caption the window lists is there once, in its colour, with its SI caption; exactly the
// listed labels switch, and each by the name its table gives.
void TestExamplesE2::captionTables()
{
    QFETCH(QString, form);
    QString error;
    // Loads the form's record from the Qt resource tree under ":/examples/"; on failure record
    // tests false and error holds the message QVERIFY2 prints.
    const auto record = loadHelpFolder(QStringLiteral(":/examples/") + form, error);
    QVERIFY2(record, qPrintable(error));

    QList<Caption> expected = captionsOf(form);
    QStringList unexpected;
    // Each record caption consumes the first unused entry with the same text and SI text and,
    // where the entry names a colour, that colour; leftover captions become unexpected, leftover
    // entries missing.
    for (const OverlayCaption &c : record->captions) {
        const auto it = std::find_if(expected.begin(), expected.end(), [&](const Caption &e) {
            return e.text == qs(c.text) && e.si == qs(c.siText) &&
                   (e.color.isEmpty() || e.color.compare(qs(c.color), Qt::CaseInsensitive) == 0);
        });
        if (it == expected.end())
            unexpected << QStringLiteral("%1 \"%2\"/\"%3\" %4").arg(qs(c.name), qs(c.text), qs(c.siText), qs(c.color));
        else
            expected.erase(it);
    }
    QStringList missing;
    for (const Caption &e : expected)
        missing << QStringLiteral("\"%1\"/\"%2\" %3").arg(e.text, e.si, e.color);
    // Both lists go into one message, so a single run reports every difference instead of stopping
    // at the first.
    QVERIFY2(unexpected.isEmpty() && missing.isEmpty(),
             qPrintable(QStringLiteral("unexpected [%1] missing [%2]").arg(unexpected.join(" | "), missing.join(" | "))));

    // The names of all captions with SI text must be exactly the labels switches() lists, and each
    // listed label must carry both texts of its row.
    QStringList switching, listed;
    for (const OverlayCaption &c : record->captions)
        if (!c.siText.empty())
            switching << qs(c.name);
    for (const Switch &s : switches(form)) {
        listed << s.label;
        const auto it = std::find_if(record->captions.begin(), record->captions.end(),
                                     [&](const OverlayCaption &c) { return qs(c.name) == s.label; });
        QVERIFY2(it != record->captions.end(), qPrintable(s.label));
        QCOMPARE(qs(it->text), s.text);
        QCOMPARE(qs(it->siText), s.si);
    }
    // Sorting removes order from the comparison, but duplicates still count, so a name appearing
    // twice among the switching captions fails.
    switching.sort();
    listed.sort();
    QCOMPARE(switching, listed);
}

// Two rows per form, English then SI. The EX5 row has no probe label and the same text in both
// systems, since none of its captions switch.
void TestExamplesE2::opensInBothUnits_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("probe");     // a label that switches, or keeps its caption
    QTest::addColumn<QString>("probeText"); // what it shows in this unit system
    const struct
    {
        const char *form, *caption, *title, *probe, *english, *si;
    } rows[] = {
        {"frmEx4", "Ex4", "Composite failure Surfaces (EX4)", "Label28", "(650,70)", "(198.2,21.3)"},
        {"frmEx5", "Ex5", "Noncircular failure surfaces (EX5)", "", "     Failure Surface 2", "     Failure Surface 2"},
        {"frmEX6", "EX6", "Cut Slope with Tension Crack (EX6A and EX6B)", "Label37",
         "C = 1250 psf     PHID = 0     G = 125 pcf", "C=60 kPa  PHID=0  G=19.7 kN/m^3"},
    };
    for (const auto &r : rows)
        for (bool si : {false, true})
            QTest::addRow("%s %s", r.form, si ? "SI" : "English")
                << QString(r.form) << si << QString(r.caption) << QString(r.title) << QString(r.probe)
                << QString(si ? r.si : r.english);
}

// Opened as the menu opens it: caption, title and text the same in both unit systems, the
// captions of the unit system at opening, every caption inside the figure band, unclipped.
void TestExamplesE2::opensInBothUnits()
{
    QFETCH(QString, form);
    QFETCH(bool, si);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, probe);
    QFETCH(QString, probeText);
    Examples ex;
    ex.si = si;
    HelpWindow *w = ex.windows.reopen(form);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->Label1->text(), title);
    QCOMPARE(w->helpText(), w->record().text);

    if (probe.isEmpty()) {
        QVERIFY(std::any_of(w->figureLabels.begin(), w->figureLabels.end(),
                            [&](QLabel *l) { return l->text() == probeText; }));
    } else {
        QLabel *l = figureLabel(w, probe);
        QVERIFY(l);
        QCOMPARE(l->text(), probeText);
    }
    // Every switching label shows the caption of this unit system, every other its design caption.
    for (size_t i = 0; i < w->figureLabels.size(); ++i) {
        const OverlayCaption &c = w->record().captions[i];
        QCOMPARE(w->figureLabels[i]->text(), qs(si && !c.siText.empty() ? c.siText : c.text));
    }

    // The figure band runs from the top of the client area to the top of the text box, across the
    // client's full width.
    const QRect band(0, 0, w->client()->width(), w->txtHelp->y());
    for (QLabel *l : w->figureLabels) {
        QVERIFY2(band.contains(l->geometry()), qPrintable(l->objectName() + " lies outside the figure band"));
        // Wraps the text at the label's width with a height of 10000 so height never limits it;
        // the label is clipped when the wrapped size exceeds its own.
        const QRect needed = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 10000),
                                                           int(l->alignment()) | Qt::TextWordWrap, l->text());
        QVERIFY2(needed.height() <= l->height() && needed.width() <= l->width(),
                 qPrintable(QStringLiteral("%1 \"%2\" is clipped").arg(l->objectName(), l->text())));
    }

    // Creates the output folder if needed and saves a screenshot named by form and unit system,
    // such as frmEx4-SI.png.
    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT "/examples"));
    QVERIFY(w->grab().save(QStringLiteral(ZOVEK_TEST_OUT "/examples/%1-%2.png").arg(form, si ? "SI" : "English")));
}

// A unit change leaves an open window as it is; choosing it again rebuilds it: the captions of
// the unit system now, the text once and without the user's edit.
void TestExamplesE2::reopenRebuilds()
{
    Examples ex;
    HelpWindow *w = ex.windows.reopen(QStringLiteral("frmEx4"));
    QVERIFY(w);
    // The text box must accept edits, or the note below could not be typed and later shown to be
    // dropped.
    QVERIFY(!w->txtHelp->isReadOnly());
    const QString text = w->txtHelp->toPlainText();
    w->txtHelp->moveCursor(QTextCursor::End);
    w->txtHelp->insertPlainText(QStringLiteral("typed note"));

    // Switching to SI after opening: open() hands back the same window untouched, so Label21 keeps
    // "100 ft" and the note stays at the end.
    ex.si = true;
    QCOMPARE(ex.windows.open(QStringLiteral("frmEx4")), w);
    QCOMPARE(figureLabel(w, QStringLiteral("Label21"))->text(), QString("100 ft"));
    QVERIFY(w->txtHelp->toPlainText().endsWith(QStringLiteral("typed note")));

    // reopen() rebuilds in the current system: Label21 switches to "30.5 m ", Label2, which has no
    // SI text, keeps its caption, and the text is the saved copy with its heading once.
    w = ex.windows.reopen(QStringLiteral("frmEx4"));
    QVERIFY(w);
    QCOMPARE(figureLabel(w, QStringLiteral("Label21"))->text(), QString("30.5 m "));
    QCOMPARE(figureLabel(w, QStringLiteral("Label2"))->text(), QString("Soil 1  C=PHID=G=0"));
    QCOMPARE(w->txtHelp->toPlainText(), text);
    QCOMPARE(w->txtHelp->toPlainText().count(QStringLiteral("COMPOSITE SLIP SURFACES (EX4)")), 1);
}

// The quoted files read and hold the values the examples are about; the noncircular one keeps
// its older label numbers and must read all the same.
void TestExamplesE2::quotedDataFilesHoldTheValues()
{
    const auto ex4 = readSample(QStringLiteral("EX4.DAT"));
    QVERIFY(ex4);
    QCOMPARE(num(ex4->NBL), 5.0);
    QCOMPARE(num(ex4->NRCZ), 2.0);
    QCOMPARE(num(ex4->NCIR(1)), 5.0);
    QCOMPARE(num(ex4->NCIR(2)), 1.0);
    QCOMPARE(num(ex4->LINO(2, 1)), 2.0);
    QCOMPARE(num(ex4->SSN), 2.0);
    QCOMPARE(num(ex4->XBL(5, 3)), 650.0);
    QCOMPARE(num(ex4->YBL(5, 3)), 70.0);

    const auto ex5 = readSample(QStringLiteral("EX5.DAT"));
    QVERIFY(ex5);
    QCOMPARE(num(ex5->NCASE), 2.0);
    // QCOMPARE on doubles is fuzzy, so values such as 0.1 need not be stored bit-exact.
    QCOMPARE(num(ex5->SEIC(2)), 0.1);
    QCOMPARE(num(ex5->NNS), 2.0);
    QCOMPARE(num(ex5->NPBL(1)), 12.0);
    QCOMPARE(num(ex5->NPBL(2)), 15.0);
    QCOMPARE(num(ex5->C(1)), 200.0);
    QCOMPARE(num(ex5->NSRCH), -1.0);
    QCOMPARE(num(ex5->XCS), 0.0);
    QCOMPARE(num(ex5->YCS), 700.0);
    QCOMPARE(num(ex5->NPRT), 2.0);
    QCOMPARE(num(ex5->NSUB), 1.0);
    QCOMPARE(num(ex5->NPNS(1)), 12.0);
    QCOMPARE(num(ex5->NPNS(2)), 7.0);
    QCOMPARE(num(ex5->XNS(2, 4)), 550.0);
    QCOMPARE(num(ex5->YNS(2, 7)), 350.0);

    // Two variants of the tension-crack example with their own expected values; the checks on
    // C(1), YBL(2, 1) and NCIR(1) expect the same value in both files.
    const struct
    {
        const char *file;
        double nol, soil2Weight, rockY, crackStartX;
    } tension[] = {{"EX6A.DAT", 2, 0, 0, 156}, {"EX6B.DAT", 1, 125, 16, 98}};
    for (const auto &t : tension) {
        const auto p = readSample(QLatin1String(t.file));
        QVERIFY2(p, t.file);
        QCOMPARE(num(p->NOL(1)), t.nol);
        QCOMPARE(num(p->G(2)), t.soil2Weight);
        QCOMPARE(num(p->C(1)), 1250.0);
        QCOMPARE(num(p->YBL(1, 1)), t.rockY);
        QCOMPARE(num(p->XBL(2, 1)), t.crackStartX);
        QCOMPARE(num(p->YBL(2, 1)), 66.0);
        QCOMPARE(num(p->NCIR(1)), 1.0);
    }
}

// QTEST_MAIN supplies main() and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestExamplesE2)
#include "tst_examples_e2.moc"
