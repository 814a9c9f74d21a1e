#include "HelpFixture.h"
#include "help/HelpWindows.h"
#include "input/ProgramState.h"
#include "RecordingPrinter.h"
#include "platform/testing/ScriptedPrompts.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include <set>

using namespace zovek;

namespace {

// One label that takes another caption when the problem is in SI units.
struct Switch
{
    const char *name, *english, *si;
};

// What the refuse dam, geogrid and soil nail examples must show over their figures.
struct ExampleFigure
{
    const char *form, *caption, *title;
    int width, textTop, allowance, printHeight;
    QList<Switch> switches;
    // The section headings, each a line of its own, in this order.
    QStringList headings;
    // Captions that stay in both unit systems, with their colours (#rrggbb); "" leaves the colour open.
    QList<QPair<QString, QString>> fixed;
};

QList<QPair<QString, QString>> numbered(int from, int to, const char *colour)
{
    QList<QPair<QString, QString>> out;
    for (int i = from; i <= to; ++i)
        out.append({QString::number(i), QString::fromLatin1(colour)});
    return out;
}

QList<ExampleFigure> exampleTable()
{
    const char *blue = "#0000ff", *red = "#ff0000", *black = "#000000", *brown = "#804000", *green = "#008000";
    QList<QPair<QString, QString>> dam = {{"1", blue},        {"2", red},          {"3", "#ff00ff"},
                                          {"4", brown},       {"5", green},        {"6", "#008080"},
                                          {"7", "#000080"},   {"8", "#800000"},    {"9", "#800080"},
                                          {"Line 10", black}, {"Starter dam", ""}, {"Phreatic Surface", ""},
                                          {"Drainage blanket under starter dam", ""}};
    dam += numbered(1, 10, black);
    QList<QPair<QString, QString>> geogrids = {{"1", blue},
                                               {"2", red},
                                               {"Line 3", black},
                                               {"(160,1)", green},
                                               {"3", green},
                                               {"2", green},
                                               {"1", black},
                                               {"1", black}};
    geogrids += numbered(1, 2, blue) + numbered(1, 2, red) + numbered(1, 4, black);
    QList<QPair<QString, QString>> nails = {{"(a)  Every Circle Passing Point A", ""},
                                            {"(b)  Circles Both Below and Above Point A", ""},
                                            {"A", brown},
                                            {"A", brown},
                                            {"(100,100)", ""},
                                            {"1", blue},
                                            {"1", blue},
                                            {"Soil 1", blue},
                                            {"Line 2", black},
                                            {"Line 2", black},
                                            {"Soil Nail", red},
                                            {"Soil Nail", red},
                                            {"AFO=5.3", red},
                                            {"AFO=5.3", red},
                                            {"5.3", red},
                                            {"5.3", red}};
    nails += numbered(1, 4, black) + numbered(1, 5, black) + numbered(1, 2, blue) + numbered(1, 2, blue);
    return {
        {"frmEx1", "Ex1", "Refuse Dam Constructed by Upstream Method (EX1)", 9700, 2520, 2600, 3200,
         {{"Label50", "Elev. 1545", "Elev. 471.2"}, {"Label51", "1520", "463.6"}},
         {"(1)  Problem Statement", "(2)  Excess Pore Pressures", "(3)  Data File", "(4)  Results"},
         dam},
        {"frmEx2", "Ex2", "Steep Slope Reinforced by Geogrids (EX2)", 9800, 3840, 3750, 4300,
         {{"Label2", "Soil 2: Surcharge load  G=300 pcf", "Soil 2: surcharge load  G=50 kN/m^3"},
          {"Label3", "Soil 1: C=0  PHID=35  G=120 pcf", "Soil 1: C=0  PHID=35  G=18.9 kN/m^3"},
          {"Label14", "2 ft", "0.6 m"},
          {"Label15", "12 ft", "3.6 m"},
          {"Label16", "12 ft", "3.6 m"},
          {"Label17", "10 ft", "3.0 m"},
          {"Label18", "6 ft", "1.8 m"},
          {"Label19", "6 ft", "1.8 m"},
          {"Label20", "MFO=1200 lb/ft  ANC = 4  SAI=20 pcf", "MFO=17.5 kN/m   ANC=4  SAI=3.2 kN/m^3"},
          {"Label21", "(130,46) ", "(39,13.8)"},
          {"Label25", "(200,0)", "(60,0)"}},
         {"(1)  Problem Statement", "(2)  Date File", "(3)  Results"},
         geogrids},
        {"frmEx3", "Ex3", "Soil Nails for Shotcrete Walls (EX3A, EX3B, and EX3C)", 9700, 3960, 4200, 4780,
         {{"Label2", "Soil 1   C=200 psf  PHID=25  G=120 pcf", "Soil 1:  C=9.6 kPa  PHID=25  G=18.9 kN/m^3"},
          {"Label6", "(115, 108)", "(35.1,32.9)"},
          {"Label7", "(115, 102)", "(35.1,31.1)"},
          {"Label14", "MFO=4500 lb/ft  ANC=2", "MFO=65.7 kN/m  ANC=2"},
          {"Label31", "(115, 108)", "(35.1,32.9)"},
          {"Label32", "(115, 102)", "(35.1,31.1)"},
          {"Label33", "Shortcrete wall 12 ft high", "Shotcrete wall 3.6 m high"}},
         {"(1)  Problem Statement", "(2)  Case A (EX3A.DAT)", "(3)  Case B (EX3B.DAT)", "(4)  Case C (EX3C.DAT)"},
         nails},
    };
}

// A program's worth of example windows over the shipped content, in the unit system chosen.
using Examples = HelpWindowsFixture;

QMap<QString, QLabel *> labelsByName(HelpWindow *w)
{
    QMap<QString, QLabel *> out;
    for (QLabel *l : w->figureLabels)
        out.insert(l->objectName(), l);
    return out;
}

// Each fixed caption takes a label of its own showing that text in that colour; returns the misses.
QStringList missingFixed(const std::vector<QLabel *> &labels, const QList<QPair<QString, QString>> &fixed)
{
    std::vector<bool> taken(labels.size(), false);
    QStringList missing;
    for (const auto &[text, colour] : fixed) {
        bool found = false;
        for (size_t i = 0; i < labels.size() && !found; ++i) {
            const QLabel *l = labels[i];
            if (taken[i] || l->text() != text)
                continue;
            if (!colour.isEmpty() && l->palette().color(QPalette::WindowText) != QColor(colour))
                continue;
            taken[i] = found = true;
        }
        if (!found)
            missing << text + QLatin1Char('@') + colour;
    }
    return missing;
}

} // namespace

class TestExamplesE1 : public QObject
{
    Q_OBJECT

private slots:
    void recordsKeepTheirRows_data() { switchedCaptionsAreExactlyTheListedOnes_data(); }
    void recordsKeepTheirRows();
    void switchedCaptionsAreExactlyTheListedOnes_data();
    void switchedCaptionsAreExactlyTheListedOnes();
    void opensInBothUnits_data();
    void opensInBothUnits();
};

void TestExamplesE1::switchedCaptionsAreExactlyTheListedOnes_data()
{
    QTest::addColumn<int>("index");
    const QList<ExampleFigure> all = exampleTable();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].form) << i;
}

// Sizes, constants and menus as the example windows' table gives them, the headings in order;
// only the refuse dam stores a help topic (45, the section its printouts are headed by).
void TestExamplesE1::recordsKeepTheirRows()
{
    QFETCH(int, index);
    const ExampleFigure t = exampleTable().at(index);
    QString error;
    const auto r = loadHelpFolder(QStringLiteral(":/examples/") + QLatin1String(t.form), error);
    QVERIFY2(r, qPrintable(error));
    QCOMPARE(r->width, t.width);
    QCOMPARE(r->height, 6450);
    QCOMPARE(r->shift, -200);
    QCOMPARE(r->threshold, std::optional<int>(6000));
    QCOMPARE(r->widthAllowance, 200);
    QCOMPARE(r->textRect.top, t.textTop);
    QCOMPARE(r->allowance, t.allowance);
    QCOMPARE(r->printHeight, std::optional<int>(t.printHeight));
    QVERIFY(r->variant == HelpRecord::Variant::Figure);
    QCOMPARE(QString::fromStdString(r->menuPrintText + '|' + r->menuPrintFigure + '|' + r->menuExit),
             QStringLiteral("Print&Text|Print&Figure|E&xit"));
    QVERIFY(!r->editable);
    QCOMPARE(int(r->figures.size()), 1);
    // The figure sits between the title and the text box.
    QVERIFY(r->figures[0].rect.top >= r->titleRect.top + r->titleRect.height);
    QVERIFY(r->figures[0].rect.top + r->figures[0].rect.height <= t.textTop);
    QCOMPARE(r->helpTopic, QString(t.form) == "frmEx1" ? std::optional<int>(45) : std::nullopt);
    QVERIFY(r->section.empty());
    const QStringList lines = QString::fromStdString(r->text).split(QStringLiteral("\r\n"));
    qsizetype from = 0;
    for (const QString &heading : t.headings) {
        from = lines.indexOf(heading, from);
        QVERIFY2(from >= 0, qPrintable(heading));
    }
    // Every data file of the example is quoted in its text.
    const QMap<QString, QString> files = {{"frmEx1", "EX1.DAT"}, {"frmEx2", "EX2.DAT"},
                                          {"frmEx3", "EX3A.DAT EX3B.DAT EX3C.DAT"}};
    QStringList listings;
    for (const std::string &l : r->listings)
        listings << QString::fromStdString(l);
    QCOMPARE(listings.join(QLatin1Char(' ')), files.value(QLatin1String(t.form)));
}

// The record holds each listed label's two captions, and no other label has an SI caption.
void TestExamplesE1::switchedCaptionsAreExactlyTheListedOnes()
{
    QFETCH(int, index);
    const ExampleFigure t = exampleTable().at(index);
    QString error;
    const auto record = loadHelpFolder(QStringLiteral(":/examples/") + QLatin1String(t.form), error);
    QVERIFY2(record, qPrintable(error));

    std::set<std::string> listed, switching;
    for (const Switch &s : t.switches)
        listed.insert(s.name);
    std::set<std::string> names;
    for (const OverlayCaption &c : record->captions) {
        QVERIFY2(names.insert(c.name).second, c.name.c_str());
        if (!c.siText.empty())
            switching.insert(c.name);
    }
    QCOMPARE(switching, listed);
    for (const Switch &s : t.switches) {
        const auto c = std::find_if(record->captions.begin(), record->captions.end(),
                                    [&](const OverlayCaption &o) { return o.name == s.name; });
        QVERIFY2(c != record->captions.end(), s.name);
        QCOMPARE(QString::fromStdString(c->text), QString::fromLatin1(s.english));
        QCOMPARE(QString::fromStdString(c->siText), QString::fromLatin1(s.si));
    }
}

void TestExamplesE1::opensInBothUnits_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("si");
    const QList<ExampleFigure> all = exampleTable();
    for (int i = 0; i < all.size(); ++i) {
        QTest::addRow("%s English", all[i].form) << i << false;
        QTest::addRow("%s SI", all[i].form) << i << true;
    }
}

// Opened through the registry, the window shows the unit system's captions on the listed labels
// and the same caption, title, fixed labels and text in both; the PNGs are for a person to look at.
void TestExamplesE1::opensInBothUnits()
{
    QFETCH(int, index);
    QFETCH(bool, si);
    const ExampleFigure t = exampleTable().at(index);
    Examples english, chosen;
    chosen.si = si;
    HelpWindow *base = english.windows.reopen(QLatin1String(t.form));
    HelpWindow *w = chosen.windows.reopen(QLatin1String(t.form));
    QVERIFY(base && w && w->isVisible());
    QCOMPARE(w->windowTitle(), QLatin1String(t.caption));
    QCOMPARE(w->Label1->text(), QLatin1String(t.title));
    QCOMPARE(w->txtHelp->toPlainText(), base->txtHelp->toPlainText());
    for (SvgFigure *image : w->images)
        QVERIFY(image->isValid());

    const QMap<QString, QLabel *> shown = labelsByName(w), design = labelsByName(base);
    QCOMPARE(shown.keys(), design.keys());
    QSet<QString> switched;
    for (const Switch &s : t.switches) {
        QLabel *label = shown.value(QLatin1String(s.name));
        QVERIFY2(label, s.name);
        QCOMPARE(label->text(), QLatin1String(si ? s.si : s.english));
        switched.insert(QLatin1String(s.name));
    }
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        if (!switched.contains(it.key()))
            QCOMPARE(it.value()->text(), design.value(it.key())->text());
    const QStringList missing = missingFixed(w->figureLabels, t.fixed);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | "))));

    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT "/help"));
    const QString png = QStringLiteral(ZOVEK_TEST_OUT "/help/%1-%2.png").arg(QLatin1String(t.form), si ? "si" : "english");
    QVERIFY(w->grab().save(png));
}

QTEST_MAIN(TestExamplesE1)
#include "tst_examples_e1.moc"
