#include "input/DefaultGrid.h"

#include <QtTest>

#include <memory>
#include <vector>

using namespace zovek;
using V = InputValue;

namespace {

using Points = std::vector<std::pair<double, double>>;

void setLine(Problem &p, int line, const Points &pts)
{
    p.NPBL(line) = V::float64(double(pts.size()));
    for (std::size_t j = 0; j < pts.size(); ++j) {
        p.XBL(line, int(j) + 1) = V::float64(pts[j].first);
        p.YBL(line, int(j) + 1) = V::float64(pts[j].second);
    }
}

// A problem whose ground line is line 1 (NBL = 1), as the worked cases give it.
std::unique_ptr<Problem> ground(const Points &pts, int unit)
{
    auto p = std::make_unique<Problem>();
    p->UNIT = std::int16_t(unit);
    p->NBL = V::float64(1);
    setLine(*p, 1, pts);
    p->NSPG = V::float64(0);
    return p;
}

double num(const V &v)
{
    return v.number().value_or(-99999);
}

} // namespace

Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(zovek::DefaultGridOutcome)

class TestDefaultGrid : public QObject
{
    Q_OBJECT
private slots:
    void workedCases_data();
    void workedCases();
    void verticalFaceKeepsCountsAndIncrementKinds();
    void waterBottomGivesTheToe_data();
    void waterBottomGivesTheToe();
    void kindsOfTheWrittenValues();
    void runTwiceAndTextValues();
    void noGroundLineIsRefused_data();
    void noGroundLineIsRefused();
    void momentCentre_data();
    void momentCentre();
    void momentCentreBeyondSixteenBits();
};

void TestDefaultGrid::workedCases_data()
{
    QTest::addColumn<Points>("line");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<double>("inc");
    QTest::addColumn<DefaultGridOutcome>("outcome");
    using O = DefaultGridOutcome;

    QTest::newRow("left case, English") << Points{{0, 0}, {50, 0}, {100, 50}, {200, 50}} << 0
                                        << QList<double>{40, 40, 80} << QList<double>{90, 40, 40} << 4.0 << O::Grid;
    QTest::newRow("left case, SI") << Points{{0, 0}, {50, 0}, {100, 50}, {200, 50}} << 1
                                   << QList<double>{40, 40, 80} << QList<double>{98, 48, 48} << 4.0 << O::Grid;
    QTest::newRow("right case is no mirror image") << Points{{0, 50}, {100, 50}, {150, 0}, {200, 0}} << 0
                                                   << QList<double>{140, 140, 160} << QList<double>{65, 40, 40} << 2.4
                                                   << O::Grid;
    QTest::newRow("increment 10 rounds to 8") << Points{{0, 0}, {40, 0}, {140, 50}, {300, 50}} << 0
                                              << QList<double>{20, 20, 100} << QList<double>{140, 40, 40} << 8.0
                                              << O::Grid;
    QTest::newRow("vertical first segment") << Points{{0, 0}, {0, 30}, {100, 30}} << 0
                                            << QList<double>{-40, -40, 0} << QList<double>{67.5, 20, 20} << 0.0
                                            << O::VerticalFace;
    QTest::newRow("vertical last segment") << Points{{0, 30}, {100, 30}, {100, 0}} << 0
                                           << QList<double>{100, 100, 120} << QList<double>{67.5, 20, 20} << 0.0
                                           << O::VerticalFace;
    QTest::newRow("last segment steeper than 3") << Points{{0, 30}, {100, 30}, {105, 0}} << 0
                                                 << QList<double>{100, 100, 120} << QList<double>{67.5, 20, 20} << 0.0
                                                 << O::VerticalFace;
    QTest::newRow("steep face then flat part") << Points{{0, 30}, {100, 30}, {105, 0}, {200, 0}} << 0
                                               << QList<double>{104, 104, 108} << QList<double>{33, 28, 28} << 0.4
                                               << O::Grid;
    QTest::newRow("low step, English") << Points{{0, 0}, {100, 0}, {103, 10}, {200, 10}} << 0
                                       << QList<double>{96, 96, 100} << QList<double>{13, 8, 8} << 0.4 << O::Grid;
    QTest::newRow("low step, SI: 3 is not less than 3") << Points{{0, 0}, {100, 0}, {103, 10}, {200, 10}} << 1
                                                        << QList<double>{98, 98, 100} << QList<double>{12.5, 10, 10}
                                                        << 0.0 << O::Special;
    QTest::newRow("second pass, face rising") << Points{{0, 10}, {60, 10}, {61, 20}, {120, 20}} << 1
                                              << QList<double>{48, 48, 60} << QList<double>{35, 20, 20} << 1.2
                                              << O::Grid;
    QTest::newRow("second pass, face falling") << Points{{0, 30}, {60, 30}, {61, 0}, {100, 0}} << 0
                                               << QList<double>{56, 56, 88} << QList<double>{64, 24, 24} << 4.0
                                               << O::Grid;
    QTest::newRow("flat line, English") << Points{{0, 0}, {100, 0}} << 0 << QList<double>{-4, -4, 0}
                                        << QList<double>{5, 0, 0} << 0.4 << O::Grid;
    QTest::newRow("flat line, SI") << Points{{0, 0}, {100, 0}} << 1 << QList<double>{-2, -2, 0}
                                   << QList<double>{2.5, 0, 0} << 0.0 << O::Special;
    QTest::newRow("empty line, English") << Points{} << 0 << QList<double>{-4, -4, 0} << QList<double>{5, 0, 0}
                                         << 0.4 << O::Grid;
    QTest::newRow("single point, SI") << Points{{7, 3}} << 1 << QList<double>{-2, -2, 0}
                                      << QList<double>{2.5, 0, 0} << 0.0 << O::Special;
}

void TestDefaultGrid::workedCases()
{
    QFETCH(Points, line);
    QFETCH(int, unit);
    QFETCH(QList<double>, xs);
    QFETCH(QList<double>, ys);
    QFETCH(double, inc);
    QFETCH(DefaultGridOutcome, outcome);

    auto p = ground(line, unit);
    QCOMPARE(defaultGrid(*p), outcome);
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(num(p->X(k)), xs[k - 1]);
        QCOMPARE(num(p->Y(k)), ys[k - 1]);
    }
    QCOMPARE(num(p->XINC(1)), inc);
    QCOMPARE(num(p->YINC(1)), inc);
    if (outcome != DefaultGridOutcome::VerticalFace) {
        QCOMPARE(p->ND12, V::int16(5));
        QCOMPARE(p->ND23, V::int16(4));
    }
}

void TestDefaultGrid::verticalFaceKeepsCountsAndIncrementKinds()
{
    auto p = ground({{0, 0}, {0, 30}, {100, 30}}, 0);
    p->ND12 = V::float64(7);
    p->ND23 = V::float64(3);
    p->XINC(1) = V::float64(12);
    QCOMPARE(defaultGrid(*p), DefaultGridOutcome::VerticalFace);
    QCOMPARE(p->ND12, V::float64(7));
    QCOMPARE(p->ND23, V::float64(3));
    QCOMPARE(p->XINC(1), V::int16(0));
    QCOMPARE(p->YINC(1), V::int16(0));
    QCOMPARE(p->X(1), V::float64(-40));
}

void TestDefaultGrid::waterBottomGivesTheToe_data()
{
    QTest::addColumn<double>("waterG");
    QTest::addColumn<int>("nspg");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("x3");
    QTest::newRow("soil 3 is water") << 62.4 << 1 << 20.0 << 60.0;
    QTest::newRow("near water is not water") << 62.4001 << 1 << 40.0 << 80.0;
    QTest::newRow("water ignored without water tables") << 62.4 << 2 << 40.0 << 80.0;
}

void TestDefaultGrid::waterBottomGivesTheToe()
{
    QFETCH(double, waterG);
    QFETCH(int, nspg);
    QFETCH(double, x2);
    QFETCH(double, x3);
    auto p = std::make_unique<Problem>();
    p->NBL = V::float64(4);
    p->NSPG = V::float64(nspg);
    p->GAMW = V::float64(62.4);
    p->G(1) = V::float64(120);
    p->G(2) = V::float64(125);
    p->G(3) = V::float64(waterG);
    setLine(*p, 1, {{0, -20}, {200, -20}});
    setLine(*p, 2, {{0, -10}, {200, -10}});
    setLine(*p, 3, {{0, 0}, {30, 0}, {80, 25}, {200, 25}});
    setLine(*p, 4, {{0, 10}, {50, 10}, {100, 35}, {200, 35}});
    QCOMPARE(defaultGrid(*p), DefaultGridOutcome::Grid);
    QCOMPARE(num(p->X(2)), x2);
    QCOMPARE(num(p->X(3)), x3);
    if (x2 == 20.0) {
        QCOMPARE(num(p->Y(1)), 70.0);
        QCOMPARE(num(p->Y(2)), 20.0);
        QCOMPARE(num(p->XINC(1)), 4.0);
    }
}

void TestDefaultGrid::kindsOfTheWrittenValues()
{
    // The right case rounds its corners in single precision, the left case in double.
    auto right = ground({{0, 50}, {100, 50}, {150, 0}, {200, 0}}, 0);
    defaultGrid(*right);
    QCOMPARE(right->X(1), V::float32(140));
    QCOMPARE(right->X(3), V::float32(160));
    QCOMPARE(right->Y(1), V::float64(65));
    QCOMPARE(right->XINC(1), V::float64(2.4));

    auto left = ground({{0, 0}, {50, 0}, {100, 50}, {200, 50}}, 0);
    defaultGrid(*left);
    QCOMPARE(left->X(2), V::float64(40));
    QCOMPARE(left->X(3), V::float64(80));
}

void TestDefaultGrid::runTwiceAndTextValues()
{
    // The grid editors leave texts; they count as the numbers they spell.
    auto p = ground({}, 0);
    const Points pts{{0, 0}, {50, 0}, {100, 50}, {200, 50}};
    p->NPBL(1) = V::text("4");
    for (int j = 0; j < 4; ++j) {
        p->XBL(1, j + 1) = V::text(QByteArray::number(pts[j].first).toStdString());
        p->YBL(1, j + 1) = V::text(QByteArray::number(pts[j].second).toStdString());
    }
    p->X(1) = V::float64(999);
    p->XINC(1) = V::float64(77);
    QCOMPARE(defaultGrid(*p), DefaultGridOutcome::Grid);
    const auto first = std::make_unique<Problem>(*p);
    QCOMPARE(defaultGrid(*p), DefaultGridOutcome::Grid);
    QVERIFY(*p == *first);
    QCOMPARE(num(p->X(1)), 40.0);
    QCOMPARE(num(p->Y(1)), 90.0);
    QCOMPARE(num(p->XINC(1)), 4.0);
}

void TestDefaultGrid::noGroundLineIsRefused_data()
{
    QTest::addColumn<V>("nbl");
    QTest::addColumn<V>("points");
    QTest::newRow("NBL empty after New") << V::text("") << V::float64(2);
    QTest::newRow("NBL never given") << V() << V::float64(2);
    QTest::newRow("NBL 0") << V::float64(0) << V::float64(2);
    QTest::newRow("NBL beyond 50 lines") << V::float64(51) << V::float64(2);
    QTest::newRow("points beyond 200") << V::float64(1) << V::float64(201);
}

void TestDefaultGrid::noGroundLineIsRefused()
{
    QFETCH(V, nbl);
    QFETCH(V, points);
    auto p = ground({{0, 0}, {50, 0}}, 0);
    p->NBL = nbl;
    p->NPBL(1) = points;
    p->X(1) = V::float64(12);
    const auto before = std::make_unique<Problem>(*p);
    QCOMPARE(defaultGrid(*p), DefaultGridOutcome::NoGroundLine);
    QCOMPARE(defaultMomentCentre(*p), false);
    QVERIFY(*p == *before);
}

void TestDefaultGrid::momentCentre_data()
{
    QTest::addColumn<Points>("line");
    QTest::addColumn<V>("xcs");
    QTest::addColumn<V>("ycs");
    QTest::newRow("rises to the right") << Points{{0, 0}, {50, 0}, {100, 50}, {200, 50}} << V::float64(50)
                                        << V::int32(100);
    QTest::newRow("falls to the right") << Points{{0, 50}, {100, 50}, {150, 0}, {200, 0}} << V::int32(150)
                                        << V::int32(100);
    QTest::newRow("toe 125 from the right, half to even") << Points{{0, 50}, {100, 50}, {125, 0}, {200, 0}}
                                                          << V::int32(120) << V::int32(100);
    QTest::newRow("toe 135 from the right") << Points{{0, 50}, {100, 50}, {135, 0}, {200, 0}} << V::int32(140)
                                            << V::int32(100);
    QTest::newRow("toe 129 from the left cuts down") << Points{{0, 0}, {129, 0}, {180, 50}, {200, 50}}
                                                     << V::float64(120) << V::int32(100);
    QTest::newRow("toe 129 from the right rounds") << Points{{0, 50}, {100, 50}, {129, 0}, {200, 0}}
                                                   << V::int32(130) << V::int32(100);
    QTest::newRow("9.5 rounds to 10") << Points{{0, 50}, {100, 50}, {150, 5}, {200, 5}} << V::int32(150)
                                      << V::int32(100);
    QTest::newRow("8.5 rounds to 8") << Points{{0, 50}, {100, 50}, {150, 15}, {200, 15}} << V::int32(150)
                                     << V::int32(80);
    QTest::newRow("slope of exactly 0.2 does not stop") << Points{{0, 0}, {50, 10}, {60, 30}, {100, 30}}
                                                        << V::float64(50) << V::int32(50);
    QTest::newRow("vertical segment in the middle stops") << Points{{0, 0}, {40, 1}, {40, 30}, {100, 31}}
                                                          << V::float64(40) << V::int32(60);
    QTest::newRow("level line keeps XCS") << Points{{0, 10}, {100, 10}} << V::float64(37) << V::int32(20);
}

void TestDefaultGrid::momentCentre()
{
    QFETCH(Points, line);
    QFETCH(V, xcs);
    QFETCH(V, ycs);
    auto p = ground(line, 0);
    p->XCS = V::float64(37);
    QVERIFY(defaultMomentCentre(*p));
    QCOMPARE(p->XCS, xcs);
    QCOMPARE(p->YCS, ycs);
}

void TestDefaultGrid::momentCentreBeyondSixteenBits()
{
    // Survey coordinates: a toe at x = 512345 and a crest 600 m up.
    auto p = ground({{500000, 40600}, {512000, 40600}, {512345, 40000}, {513000, 40000}}, 1);
    QVERIFY(defaultMomentCentre(*p));
    QCOMPARE(p->XCS, V::int32(512340));
    QCOMPARE(p->YCS, V::int32(41200));
}

QTEST_APPLESS_MAIN(TestDefaultGrid)
#include "tst_DefaultGrid.moc"
