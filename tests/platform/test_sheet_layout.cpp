#include "platform/core/SheetLayout.h"

#include <QTest>

#include <algorithm>
#include <vector>

using namespace zovek;

Q_DECLARE_METATYPE(std::vector<zovek::SheetLine>)

namespace {

// Lines of a 10-unit font (ascent 10, descent 3) whose words ink 7 above and 2 below.
std::vector<SheetLine> words(int count, double above = 7, double below = 2)
{
    return std::vector<SheetLine>(std::size_t(count), SheetLine{10, 3, true, above, below});
}

SheetLine blank(double ascent = 10, double descent = 3)
{
    return {ascent, descent, false, 0, 0};
}

std::vector<SheetLine> operator+(std::vector<SheetLine> a, const std::vector<SheetLine> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class TestSheetLayout : public QObject
{
    Q_OBJECT
private slots:
    void placesEveryLineInside_data();
    void placesEveryLineInside();
    void noLines();
};

void TestSheetLayout::placesEveryLineInside_data()
{
    QTest::addColumn<std::vector<SheetLine>>("lines");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("least");
    QTest::addColumn<QString>("size");  // "asked", "smaller" or "least"
    QTest::addColumn<int>("sheets");
    QTest::addColumn<bool>("spaced");   // at the fonts' own spacing

    QTest::newRow("lines that fit keep the fonts' spacing") << words(10) << 200.0 << 0.3 << "asked" << 1 << true;
    QTest::newRow("a long page is set closer") << words(16) << 200.0 << 0.3 << "asked" << 1 << false;
    // Ink that fills the fonts' spacing leaves nothing to set closer.
    QTest::newRow("a page of lines inked from top to foot shrinks") << words(40, 9, 3) << 200.0 << 0.3 << "smaller" << 1
                                                                   << true;
    QTest::newRow("a page too long to set closer shrinks and is set closer") << words(30) << 200.0 << 0.3 << "smaller"
                                                                             << 1 << false;
    QTest::newRow("beyond the least size it goes on onto further sheets")
        << words(200, 9, 3) << 200.0 << 0.3 << "least" << 4 << true;
    // The last line's descent is small, but the descender above it reaches further.
    QTest::newRow("a deep descender above small blank lines stays above the foot")
        << std::vector<SheetLine>{{10, 3, true, 8, 14}, blank(2, 1), blank(2, 1), blank(2, 1)} << 23.0 << 0.3
        << "smaller" << 1 << true;
    QTest::newRow("a deep descender above small blank lines is set closer")
        << words(4) + std::vector<SheetLine>{{10, 3, true, 7, 8}, blank(0.5, 0.5), blank(0.5, 0.5)} << 68.0 << 0.3
        << "asked" << 1 << false;
    // An accented capital on a later line inks above the first line's ascent.
    QTest::newRow("a tall accent under a blank first line stays below the top")
        << std::vector<SheetLine>{blank(), {10, 3, true, 30, 2}} << 200.0 << 0.3 << "asked" << 1 << true;
    std::vector<SheetLine> accented = words(60, 9, 3);
    for (std::size_t i = 0; i < accented.size(); i += 7)
        accented[i].inkAbove = 13;
    QTest::newRow("where a page spills, a sheet's first line keeps its accent on the paper")
        << accented << 150.0 << 1.0 << "asked" << 6 << true;
    QTest::newRow("a least size of 0 allows no shrinking") << words(40, 9, 3) << 200.0 << 0.0 << "asked" << 3 << true;
}

// Every line's ink lies inside the area with a unit to spare at the foot, a line's ink never
// touches the ink of the inked line above it where the lines are set closer, and baselines go
// down the sheet; the sizes and the number of sheets are as little changed as that allows.
void TestSheetLayout::placesEveryLineInside()
{
    QFETCH(std::vector<SheetLine>, lines);
    QFETCH(double, height);
    QFETCH(double, least);
    QFETCH(QString, size);
    QFETCH(int, sheets);
    QFETCH(bool, spaced);
    const SheetPlacement p = placeOnSheet(lines, height, least);
    QCOMPARE(p.baselines.size(), lines.size());
    QCOMPARE(p.sheets.size(), lines.size());
    const double s = p.fontScale;
    if (size == "asked")
        QCOMPARE(s, 1.0);
    else if (size == "least")
        QCOMPARE(s, least);
    else
        QVERIFY2(s < 1 && s > least, qPrintable(QString::number(s)));
    QCOMPARE(p.sheets.back() + 1, sheets);

    bool closer = false;
    std::ptrdiff_t inked = -1;  // the last inked line on the sheet
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SheetLine &l = lines[i];
        const double b = p.baselines[i];
        const bool opens = i == 0 || p.sheets[i] != p.sheets[i - 1];
        const double top = b - s * std::max(opens ? l.ascent : 0.0, l.inked ? l.inkAbove : 0.0);
        const double foot = b + s * std::max(i + 1 == lines.size() ? l.descent : 0.0, l.inked ? l.inkBelow : 0.0);
        QVERIFY2(top >= -1e-9, qPrintable(QStringLiteral("line %1 inks %2 above the top").arg(i + 1).arg(-top)));
        QVERIFY2(foot <= height - 1 + 1e-9,
                 qPrintable(QStringLiteral("line %1 inks %2 below the foot").arg(i + 1).arg(foot - height + 1)));
        if (opens) {
            QCOMPARE(p.sheets[i], i == 0 ? 0 : p.sheets[i - 1] + 1);
            inked = -1;
        } else {
            const double step = b - p.baselines[i - 1];
            const double natural = s * (lines[i - 1].descent + l.ascent);
            QVERIFY(step > 0);
            QVERIFY(step <= natural + 1e-9);
            closer |= step < natural - 1e-9;
        }
        if (!l.inked)
            continue;
        if (inked >= 0 && closer) {
            const double above = p.baselines[std::size_t(inked)] + s * lines[std::size_t(inked)].inkBelow;
            QVERIFY2(b - s * l.inkAbove >= above + 1 - 1e-9,
                     qPrintable(QStringLiteral("line %1 touches the ink above it").arg(i + 1)));
        }
        inked = std::ptrdiff_t(i);
    }
    QCOMPARE(!closer, spaced);
}

void TestSheetLayout::noLines()
{
    const SheetPlacement p = placeOnSheet({}, 200, 0.3);
    QVERIFY(p.baselines.empty());
    QVERIFY(p.sheets.empty());
    QCOMPARE(p.fontScale, 1.0);
}

QTEST_GUILESS_MAIN(TestSheetLayout)
#include "test_sheet_layout.moc"
