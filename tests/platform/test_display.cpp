// Whether a window would be seen: decided from the platform Qt is told to use and whether its
// display server answers, without starting Qt on it.
#include "FakeDisplay.h"
#include "platform/ui/Display.h"

#include <QTest>

using namespace zovek;

namespace {

// A null QByteArray, such as a default-constructed one, removes the variable; any other value,
// even an empty one, sets it.
void setOrUnset(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

class TestDisplay : public QObject
{
    Q_OBJECT
private slots:
    void windowsCanBeSeen_data();
    void windowsCanBeSeen();
};

void TestDisplay::windowsCanBeSeen_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("seen");
    // Display 7390 answers (a listening socket); 7391 is nobody's.
    QTest::newRow("offscreen shows nobody anything") << QByteArray("offscreen") << QByteArray(":7390") << false;
    QTest::newRow("minimal neither") << QByteArray("minimal") << QByteArray(":7390") << false;
    QTest::newRow("X whose server answers") << QByteArray("xcb") << QByteArray(":7390.0") << true;
    QTest::newRow("X whose server has gone") << QByteArray("xcb") << QByteArray(":7391") << false;
    // QByteArray() is null, so in this row setOrUnset removes DISPLAY rather than setting it to an
    // empty string.
    QTest::newRow("X with no display at all") << QByteArray("xcb") << QByteArray() << false;
    QTest::newRow("X on another host is trusted") << QByteArray("xcb") << QByteArray("far.example:0") << true;
    QTest::newRow("the first of a list counts") << QByteArray("offscreen;xcb") << QByteArray(":7390") << false;
    QTest::newRow("no platform named: the X server answers") << QByteArray() << QByteArray(":7390") << true;
    QTest::newRow("no platform named, no server") << QByteArray() << QByteArray(":7391") << false;
    QTest::newRow("another platform is trusted") << QByteArray("vnc") << QByteArray() << true;
}

void TestDisplay::windowsCanBeSeen()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(bool, seen);
    // The fake server is started before each row and checked with ok(), so that ":7390" really
    // answers while windowsCanBeSeen runs.
    zovek::testing::FakeDisplay server(7390);
    QVERIFY(server.ok());
    const QByteArray oldPlatform = qgetenv("QT_QPA_PLATFORM"), oldDisplay = qgetenv("DISPLAY"),
                     oldWayland = qgetenv("WAYLAND_DISPLAY");
    // Whether each variable was set is kept apart from its value, because qgetenv gives an empty
    // array both for an unset variable and for one set to an empty string.
    const bool hadPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), hadDisplay = qEnvironmentVariableIsSet("DISPLAY"),
               hadWayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    setOrUnset("QT_QPA_PLATFORM", platform);
    setOrUnset("DISPLAY", display);
    // WAYLAND_DISPLAY is unset in every row, so a value from the machine running the tests cannot
    // change the outcome.
    qunsetenv("WAYLAND_DISPLAY");
    const bool result = zovek::windowsCanBeSeen();
    // The environment is restored before QCOMPARE, because a failed QCOMPARE returns from this
    // function and would otherwise leave the row's values in place.
    setOrUnset("QT_QPA_PLATFORM", hadPlatform ? oldPlatform : QByteArray());
    setOrUnset("DISPLAY", hadDisplay ? oldDisplay : QByteArray());
    setOrUnset("WAYLAND_DISPLAY", hadWayland ? oldWayland : QByteArray());
    QCOMPARE(result, seen);
}

// The GUI-less main creates only a QCoreApplication, so no Qt platform plugin is loaded.
QTEST_GUILESS_MAIN(TestDisplay)
#include "test_display.moc"
