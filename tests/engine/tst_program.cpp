// The program VIVERODE.exe as a user starts it from a terminal, and its window.
#include "EngineSamples.h"

#include "Patience.h"
#include "Unprivileged.h"
#include "WhenShown.h"
#include "engine/core/Printout.h"
#include "engine/core/ResultFiles.h"
#include "engine/program/EngineRun.h"
#include "engine/program/EngineWindow.h"
#include "platform/ui/EngineHandOver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace zovek;
using namespace zovek::engine;
using namespace zovek::engine::testing;

namespace {

const QStringList kResults{QStringLiteral(".sec"), QStringLiteral(".CON"), QStringLiteral(".PLN"), QStringLiteral(".TXT")};

struct Ran
{
    int exitCode = -1;
    QString out, err;
};

// The program on arguments, with its standard input not a terminal, as a test runs it.
Ran runProgram(const QStringList &arguments, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VIVERODE), arguments);
    Ran r;
    if (!p.waitForFinished(kPatienceMs * 4) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool writeFile(const QString &path, const std::string &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList resultsIn(const QString &folder, const QString &base)
{
    QStringList there;
    for (const QString &ext : kResults)
        if (QFile::exists(folder + base + ext))
            there << base + ext;
    return there;
}

// A listener that passes everything on to the window's and, at the first centre of the grid,
// waits until the test lets it go on or the run is cancelled.
class Gate : public RunListener
{
public:
    explicit Gate(RunListener &to) : m_to(to) {}
    void line(const std::string &text) override { m_to.line(text); }
    void dataFile(const std::string &path) override { m_to.dataFile(path); }
    void progress(const std::string &text, int done, int total) override
    {
        m_to.progress(text, done, total);
        if (done == 5 && text.rfind("GRID", 0) == 0 && !held.exchange(true))
            while (!released && !m_to.cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool cancelled() const override { return m_to.cancelled(); }
    void minimum(int caseNumber, const std::string &factor) override { m_to.minimum(caseNumber, factor); }
    void notWritten(const std::string &path) override { m_to.notWritten(path); }

    static inline std::atomic<bool> held{false}, released{false};

private:
    RunListener &m_to;
};

// A window that runs the engine on SP1 in folder, held by the gate.
std::unique_ptr<EngineWindow> gatedWindow(const QString &folder)
{
    Gate::held = false;
    Gate::released = false;
    const std::string argument = (folder + "SP1").toStdString();
    return std::make_unique<EngineWindow>(folder + "SP1", [argument](RunListener &l) {
        Gate gate(l);
        return runEngine(argument, gate);
    });
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT
private slots:
    void batchRunInAFolderWithABlank_data();
    void batchRunInAFolderWithABlank();
    void dataFileInAnyCase_data();
    void dataFileInAnyCase();
    void refusedDataFile_data();
    void refusedDataFile();
    void missingDataFile();
    void errorEndsTheRunWithThePrintoutOnly();
    void folderThatCannotBeWritten_data();
    void folderThatCannotBeWritten();
    void commandLine_data();
    void commandLine();
    void helpNamesEveryRefusal();
    void noWindowWithoutAScreen();
    void windowShowsProgressAndFinalFactor();
    void closingTheWindowCancelsTheRun();
    void methodForNoncircularSurfaces();
    void windowAsksForTheMethod();
    void windowOpensBesideTheMainScreen_data();
    void windowOpensBesideTheMainScreen();
    void resultsNotWritten();
    void claimFollowsTheRun();
    void resultsNoMoreOpenThanTheirData_data();
    void resultsNoMoreOpenThanTheirData();
};

void TestProgram::batchRunInAFolderWithABlank_data()
{
    QTest::addColumn<bool>("split");
    QTest::newRow("one argument") << false;
    QTest::newRow("split at the blank, as a shell without quotes passes it") << true;
}

void TestProgram::batchRunInAFolderWithABlank()
{
    QFETCH(bool, split);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/my slopes/");
    QVERIFY(QDir().mkpath(folder));
    const std::string bytes = sampleBytes("SP1");
    QVERIFY(writeFile(folder + "SP1.DAT", bytes));
    const QString argument = folder + "SP1";
    const Ran r = runProgram(split ? QStringList{QStringLiteral("--batch"), dir.path() + "/my", "slopes/SP1"}
                                   : QStringList{QStringLiteral("--batch"), argument});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("DATA FILE: ") + folder + "SP1.DAT\n"), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("GRID: 30 OF 30 CENTERS\n")));
    QVERIFY(r.out.contains(QStringLiteral("CASE 1: MINIMUM FACTOR OF SAFETY = 1.882 AT CENTER (50.000, 255.000), "
                                          "RADIUS = 225.869, BY THE SIMPLIFIED BISHOP METHOD\n")));
    QCOMPARE(resultsIn(folder, "SP1").size(), 4);
    // The files are the core's, byte for byte.
    const SampleRun s = runBytes(bytes);
    QVERIFY(s.ok);
    QCOMPARE(readFile(folder + "SP1.sec"), QByteArray::fromStdString(sectionFile(s.model, s.run)));
    QCOMPARE(readFile(folder + "SP1.CON"), QByteArray::fromStdString(contourFile(s.model, s.run)));
    QCOMPARE(readFile(folder + "SP1.PLN"), QByteArray::fromStdString(planFile(s.model, s.run)));
    QCOMPARE(readFile(folder + "SP1.TXT"),
             QByteArray::fromStdString(printout((folder + "SP1.DAT").toStdString(), s.model, s.run)));
}

void TestProgram::dataFileInAnyCase_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("base");
    QTest::newRow("small letters") << "sp1.dat" << "sp1" << "sp1";
    QTest::newRow("mixed letters") << "SP1.Dat" << "SP1" << "SP1";
    QTest::newRow("given with its extension") << "SP1.DAT" << "SP1.DAT" << "SP1";
}

void TestProgram::dataFileInAnyCase()
{
    QFETCH(QString, file);
    QFETCH(QString, argument);
    QFETCH(QString, base);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + file, sampleBytes("SP1")));
    const Ran r = runProgram({QStringLiteral("--batch"), folder + argument});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains(QStringLiteral("DATA FILE: ") + folder + file + "\n"));
    QCOMPARE(resultsIn(folder, base).size(), 4);
}

void TestProgram::refusedDataFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const std::string sp1 = sampleBytes("SP1");
    QTest::newRow("a negative count of slices")
        << QByteArray::fromStdString(editLines(sp1, "28", {" 0   -3   3   2   0   0     (28) NSRCH NSLI NAC MTHD NFO SSN"}))
        << "INPUT ERROR: DATA INPUT IS INCOMPLETE BECAUSE OF AN ERROR IN LINE 28";
    QTest::newRow("a comma in the title")
        << QByteArray::fromStdString("SP1, A DAM" + sp1.substr(sp1.find("\r\n")))
        << "NO COMMA SHOULD BE USED FOR TITLE AND USE SEMICOLON INSTEAD.";
    QTest::newRow("no radius control zone")
        << QByteArray::fromStdString(editLines(editLines(editLines(editLines(sp1, "11", {" 0   0   (11) DMIN NRCZ"}), "13", {}),
                                                         "14", {}), "15", {}))
        << "NUMBER OF RADIUS CONTROL ZONES SHOULD NOT BE ZERO.";
    QTest::newRow("three-dimensional")
        << QByteArray::fromStdString(sampleBytes("SP3"))
        << "THIS ENGINE DOES NOT COMPUTE THREE-DIMENSIONAL ANALYSIS (THREED = 1 OR 2) YET.";
}

void TestProgram::refusedDataFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "SP1.DAT", bytes.toStdString()));
    // Results of an earlier run of other data go too: they do not belong to these.
    for (const QString &ext : kResults)
        QVERIFY(writeFile(folder + "SP1" + ext, "stale"));
    const Ran r = runProgram({QStringLiteral("--batch"), folder + "SP1"});
    QCOMPARE(r.exitCode, kRunFailed);
    QVERIFY2(r.out.contains(folder + "SP1.DAT: " + message), qPrintable(r.out));
    QCOMPARE(resultsIn(folder, "SP1"), QStringList());
}

void TestProgram::missingDataFile()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "SP1.sec", "not ours to remove"));
    const Ran r = runProgram({QStringLiteral("--batch"), folder + "SP1"});
    QCOMPARE(r.exitCode, kRunFailed);
    QCOMPARE(r.out, QStringLiteral("There is no data file SP1.DAT (with its extension in any case) in ") + folder + ".\n");
    QVERIFY(QFile::exists(folder + "SP1.sec"));
}

void TestProgram::errorEndsTheRunWithThePrintoutOnly()
{
    // Grid points 1 and 2 swapped: the run stops at the grid, after the earlier results went.
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "SP1.DAT", editLines(sampleBytes("SP1"), "61",
                                                    {"-40   140     (61) X Y", "-40   365     (61) X Y",
                                                     " 140   140    (61) X Y"})));
    QVERIFY(writeFile(folder + "SP1.sec", "stale"));
    const Ran r = runProgram({QStringLiteral("--batch"), folder + "SP1"});
    QCOMPARE(r.exitCode, kRunFailed);
    QVERIFY(r.out.contains(QStringLiteral("ERROR: THREE GRID POINTS ARE NOT NUMBERED CORRECTLY.\n")));
    QCOMPARE(resultsIn(folder, "SP1"), QStringList{QStringLiteral("SP1.TXT")});
    const QByteArray printout = readFile(folder + "SP1.TXT");
    QVERIFY(printout.contains("INPUT DATA\r\n"));
    QVERIFY(printout.contains("   ERROR: THREE GRID POINTS ARE NOT NUMBERED CORRECTLY.\r\n"));
}

void TestProgram::folderThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("old");
    QTest::newRow("no earlier results") << QStringList();
    QTest::newRow("an earlier run's results") << QStringList{".sec", ".CON", ".PLN", ".TXT"};
    QTest::newRow("one earlier result") << QStringList{".TXT"};
}

void TestProgram::folderThatCannotBeWritten()
{
    QFETCH(QStringList, old);
    if (::geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        QSKIP("runuser is needed to run the program as an ordinary user");
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "SP1.DAT", sampleBytes("SP1")));
    for (const QString &ext : old)
        QVERIFY(writeFile(folder + "SP1" + ext, "stale"));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    QFile::setPermissions(folder + "SP1.DAT", QFileDevice::ReadOwner | QFileDevice::ReadOther);
    QProcess p;
    if (::geteuid() == 0)
        p.start(QStringLiteral("runuser"), {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                                            QStringLiteral(VIVERODE), QStringLiteral("--batch"), folder + "SP1"});
    else
        p.start(QStringLiteral(VIVERODE), {QStringLiteral("--batch"), folder + "SP1"});
    QVERIFY(p.waitForFinished(kPatienceMs * 4));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(p.exitCode(), kRunFailed);
    QStringList stay;
    for (const QString &ext : old)
        stay << "SP1" + ext;
    QCOMPARE(resultsIn(folder, "SP1"), stay);
    if (old.isEmpty()) {
        for (const char *ext : {".sec", ".CON", ".PLN", ".TXT"})
            QVERIFY2(out.contains(QStringLiteral("ERROR MESSAGE: The result file ") + folder + "SP1" + ext + " was not saved."),
                     qPrintable(out));
        return;
    }
    // The earlier results stay where they are, and the run says so.
    const QString names = stay.size() == 1 ? stay[0] : stay.mid(0, stay.size() - 1).join(", ") + " and " + stay.back();
    QVERIFY2(out.contains(QStringLiteral("The result ") + (stay.size() == 1 ? "file " : "files ") + names +
                          " of an earlier run " + (stay.size() == 1 ? "stays" : "stay") + " in " + folder + ": " +
                          (stay.size() == 1 ? "it" : "they") + " could not be removed (Permission denied)"),
             qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("was not saved")), qPrintable(out));
}

void TestProgram::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("nothing") << QStringList{} << int(kBadCommandLine) << "No data file was given.";
    QTest::newRow("batch alone") << QStringList{"--batch"} << int(kBadCommandLine) << "No data file was given.";
    QTest::newRow("an unknown option") << QStringList{"--fast", "x"} << int(kBadCommandLine) << "Unknown option --fast.";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "";
}

void TestProgram::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrHas);
    const Ran r = runProgram(arguments);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(stderrHas), qPrintable(r.err));
}

void TestProgram::helpNamesEveryRefusal()
{
    const Ran r = runProgram({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    // Each feature the engine refuses, in the words of its refusal, on a sample that needs it.
    const std::string sp1 = sampleBytes("SP1");
    const std::vector<std::string> refused{sampleBytes("SP3"), sampleBytes("SP4")};
    std::set<std::string> features;
    for (const std::string &bytes : refused) {
        const ModelRead read = readModel(bytes);
        QVERIFY(!read.refusal);
        const std::optional<Message> refusal = notComputed(read.model);
        QVERIFY(refusal);
        const std::string &text = refusal->text;
        const size_t from = text.find("COMPUTE ") + 8, to = text.rfind(" YET.");
        QVERIFY(to > from);
        const std::string feature = text.substr(from, to - from);
        QVERIFY2(r.out.contains(QString::fromStdString("  " + feature + "\n")), text.c_str());
        features.insert(feature);
    }
    QCOMPARE(features.size(), size_t(1));
}

void TestProgram::noWindowWithoutAScreen()
{
    // Started as the main screen starts it, but on a platform nobody sees: no window waits for a
    // click that cannot come; the lines go to standard output.
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "SP1.DAT", sampleBytes("SP1")));
    for (const char *platform : {"offscreen", "xcb"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":7391"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        const Ran r = runProgram({folder + "SP1"}, env);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QStringLiteral("CASE 1: MINIMUM FACTOR OF SAFETY = 1.882")));
    }
}

void TestProgram::windowShowsProgressAndFinalFactor()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "SP1.DAT", sampleBytes("SP1")));
    const std::unique_ptr<EngineWindow> window = gatedWindow(folder);
    EngineWindow &w = *window;
    QSignalSpy ended(&w, &EngineWindow::runEnded);
    w.show();
    w.start();
    // Held at the fifth centre of the grid: the window shows it.
    QTRY_VERIFY_WITH_TIMEOUT(Gate::held.load(), kPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(w.lblProgress->text(), QStringLiteral("GRID: 5 OF 30 CENTERS"), kPatienceMs);
    QCOMPARE(w.barProgress->maximum(), 30);
    QCOMPARE(w.barProgress->value(), 5);
    QCOMPARE(w.lblFile->text(), QStringLiteral("Data file: ") + folder + "SP1.DAT");
    QCOMPARE(w.windowTitle(), QStringLiteral("VIVERODE - SP1.DAT"));
    Gate::released = true;

    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kPatienceMs * 4);
    QCOMPARE(w.exitCode(), 0);
    const QString lines = w.txtLines->toPlainText();
    QVERIFY2(lines.contains(QStringLiteral("GRID: 30 OF 30 CENTERS\nSEARCH: ")), qPrintable(lines));
    QVERIFY(lines.contains(QStringLiteral("CASE 1: MINIMUM FACTOR OF SAFETY = 1.882 AT CENTER (50.000, 255.000)")));
    QCOMPARE(w.lblProgress->text(), QStringLiteral("Finished"));
    QCOMPARE(w.barProgress->value(), w.barProgress->maximum());
    QCOMPARE(resultsIn(folder, "SP1").size(), 4);
    // The minimum stands out from the lines: in view, in larger bold type.
    QVERIFY(w.lblMinimum->isVisible());
    QCOMPARE(w.lblMinimum->text(), QStringLiteral("Minimum factor of safety: 1.882"));
    QVERIFY(w.lblMinimum->font().bold());
    QVERIFY(w.lblMinimum->font().pointSizeF() > w.txtLines->font().pointSizeF() * 1.3);
    w.cmdClose->click();
    QVERIFY(!w.isVisible());
}

void TestProgram::closingTheWindowCancelsTheRun()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "SP1.DAT", sampleBytes("SP1")));
    QVERIFY(writeFile(folder + "SP1.sec", "stale"));
    const std::unique_ptr<EngineWindow> window = gatedWindow(folder);
    EngineWindow &w = *window;
    w.show();
    w.start();
    QTRY_VERIFY_WITH_TIMEOUT(Gate::held.load(), kPatienceMs);
    QVERIFY(w.running());
    // The close box, as a user clicks it while the grid runs: the run stops, without results.
    QVERIFY(w.close());
    QVERIFY(!w.running());
    QCOMPARE(w.exitCode(), kRunFailed);
    QCOMPARE(resultsIn(folder, "SP1"), QStringList());
}

QTEST_MAIN(TestProgram)
// With the simplified Bishop method on noncircular surfaces, a run from a terminal warns and takes
// the Spencer method; the printout says which the data file asked for.
void TestProgram::methodForNoncircularSurfaces()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "EX5.DAT", sampleBytes("EX5")));
    const Ran r = runProgram({QStringLiteral("--batch"), folder + "EX5"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("WARNING: NORMAL OR SIMPLIFIED BISHOP METHOD IS INAPPROPRIATE")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("THE RUN USES MTHD = 4 (SPENCER METHOD).")));
    QVERIFY(r.out.contains(QStringLiteral("CASE 1: MINIMUM FACTOR OF SAFETY = 1.734 ON SURFACE 2, BY THE SPENCER METHOD")));
    QVERIFY(r.out.contains(QStringLiteral("CASE 2: MINIMUM FACTOR OF SAFETY = 1.316 ON SURFACE 2")));
    const QByteArray txt = readFile(folder + "EX5.TXT");
    QVERIFY(txt.contains("MTHD IS 2 IN THE DATA FILE; THIS RUN USES MTHD = 4 (SPENCER)"));
}

// In its window the engine asks which of the two Spencer methods to run.
void TestProgram::windowAsksForTheMethod()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "EX5.DAT", sampleBytes("EX5")));
    const std::string argument = (folder + "EX5").toStdString();
    EngineWindow w(folder + "EX5", [argument](RunListener &l) { return runEngine(argument, l); });
    QSignalSpy ended(&w, &EngineWindow::runEnded);
    QString asked;
    zovek::testing::whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text().contains(QLatin1String("Original Spencer")))
                b->click();
    });
    w.show();
    w.start();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kPatienceMs * 4);
    QVERIFY(asked.contains(QLatin1String("does not suit noncircular or composite")));
    QCOMPARE(w.exitCode(), 0);
    QVERIFY(w.txtLines->toPlainText().contains(QStringLiteral("THE RUN USES MTHD = 3 (ORIGINAL SPENCER METHOD).")));
    // Each case's minimum, as the lines give it.
    const QStringList minima = w.lblMinimum->text().split(QLatin1Char('\n'));
    QCOMPARE(minima.size(), 3);
    for (int k = 1; k <= 2; ++k) {
        const QString factor = minima[k].section(QLatin1Char(' '), 0, 0);
        QCOMPARE(minima[k], factor + " in case " + QString::number(k));
        QVERIFY(w.txtLines->toPlainText().contains(QStringLiteral("CASE %1: MINIMUM FACTOR OF SAFETY = ").arg(k) + factor +
                                                   " ON SURFACE"));
    }
    QVERIFY(readFile(folder + "EX5.TXT").contains("THIS RUN USES MTHD = 3 (ORIGINAL SPENCER)"));
}

void TestProgram::windowOpensBesideTheMainScreen_data()
{
    // What the main screen hands over (unset when null), and the window's frame on the offscreen
    // platform's 800 by 800 screen, whose frames are 2 pixels wide all round; null: the window
    // goes where it goes when started otherwise.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("started otherwise") << QString() << QRect();
    QTest::newRow("to the right, whole") << "0,500,150,300,2,2,2,2" << QRect(150, 396, 644, 404);
    QTest::newRow("to the right, narrower") << "100,50,300,700,2,2,2,2" << QRect(400, 50, 400, 404);
    QTest::newRow("to the left") << "500,100,300,600,2,2,2,2" << QRect(0, 100, 500, 404);
    QTest::newRow("narrower to the right rather than lower above") << "100,340,300,460,2,2,2,2"
                                                                   << QRect(400, 340, 400, 404);
    QTest::newRow("below") << "0,0,800,300,2,2,2,2" << QRect(0, 300, 644, 404);
    QTest::newRow("above, whole rather than narrower to the right") << "100,600,300,200,2,2,2,2"
                                                                   << QRect(100, 196, 644, 404);
    QTest::newRow("no room beside it") << "0,0,800,800,2,2,2,2" << QRect();
    QTest::newRow("unreadable") << "100,50,300" << QRect();
}

// The engine is a program of its own: the main screen tells it where it stands, and its window
// takes the room beside it rather than opening over it.
void TestProgram::windowOpensBesideTheMainScreen()
{
    QFETCH(QString, place);
    QFETCH(QRect, expected);
    const auto job = [](RunListener &) { return kRunSucceeded; };
    qunsetenv(kMainScreenPlace);
    const QRect otherwise = EngineWindow(QStringLiteral("X"), job).geometry();
    if (!place.isNull())
        qputenv(kMainScreenPlace, place.toLatin1());
    EngineWindow w(QStringLiteral("X"), job);
    qunsetenv(kMainScreenPlace);
    if (expected.isNull()) {
        QCOMPARE(w.geometry(), otherwise);
        return;
    }
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.frameGeometry(), expected);
}

// Every centre was worked out and the minimum found, but the folder takes no file: the window
// says which files were not written, with its bar where the work ended.
void TestProgram::resultsNotWritten()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "SP1.DAT", sampleBytes("SP1")));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), readOnly));
    QVERIFY(QFile::setPermissions(folder + "SP1.DAT", QFileDevice::ReadOwner | QFileDevice::ReadOther));
    const std::string argument = (folder + "SP1").toStdString();
    EngineWindow w(folder + "SP1", [argument](RunListener &l) { return runEngine(argument, l); });
    QSignalSpy ended(&w, &EngineWindow::runEnded);
    {
        Unprivileged user;
        QVERIFY2(user.active(), Unprivileged::kRefused);
        w.show();
        w.start();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kPatienceMs * 4);
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(w.exitCode(), kRunFailed);
    QCOMPARE(resultsIn(folder, "SP1"), QStringList());
    QCOMPARE(w.lblProgress->text(), QStringLiteral("Computed, but not written: SP1.sec, SP1.CON, SP1.PLN, SP1.TXT"));
    QCOMPARE(w.barProgress->value(), w.barProgress->maximum());
    QVERIFY(w.barProgress->maximum() > 0);
    QCOMPARE(w.lblMinimum->text(), QStringLiteral("Minimum factor of safety: 1.882"));
    QVERIFY(w.txtLines->toPlainText().contains(QStringLiteral("ERROR MESSAGE: The result file ") + folder +
                                               "SP1.TXT was not saved."));
}

// The claim on the data file that the main screen hands over is the run's alone while it goes on,
// is shared once it has ended while the window stays open, and ends with the window.
void TestProgram::claimFollowsTheRun()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "SP1.DAT", sampleBytes("SP1")));
    const std::string dataFile = (folder + "SP1.DAT").toStdString();
    const auto state = [&] { return int(DataFileClaim(dataFile).state()); };
    int inherited = -1;
    {
        const DataFileClaim claim(dataFile);
        QCOMPARE(int(claim.state()), int(DataFileClaim::State::Claimed));
        inherited = ::dup(claim.descriptor());
    }
    QVERIFY(inherited >= 3);
    qputenv(kEngineClaim, QByteArray::number(inherited));
    const std::unique_ptr<EngineWindow> window = gatedWindow(folder);
    EngineWindow &w = *window;
    QSignalSpy ended(&w, &EngineWindow::runEnded);
    w.show();
    w.start();
    QTRY_VERIFY_WITH_TIMEOUT(Gate::held.load(), kPatienceMs);
    QCOMPARE(state(), int(DataFileClaim::State::Running));
    Gate::released = true;
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kPatienceMs * 4);
    QVERIFY(w.isVisible());
    QCOMPARE(state(), int(DataFileClaim::State::Shown));
    w.cmdClose->click();
    QCOMPARE(state(), int(DataFileClaim::State::Claimed));
    QVERIFY(qEnvironmentVariableIsEmpty(kEngineClaim));
}

void TestProgram::resultsNoMoreOpenThanTheirData_data()
{
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("results");
    QTest::newRow("a private data file") << 0600 << 0600;
    QTest::newRow("a data file its group may read") << 0640 << 0640;
    QTest::newRow("a data file all may read") << 0644 << 0644;
    // No more than any new file of the user's either.
    QTest::newRow("a data file its group may write") << 0660 << 0640;
}

// The printout echoes the whole input, and the other files show the problem: every result file is
// open to no more users than its data file.
void TestProgram::resultsNoMoreOpenThanTheirData()
{
    QFETCH(int, data);
    QFETCH(int, results);
    const mode_t mask = ::umask(022);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QVERIFY(writeFile(folder + "SP1.DAT", sampleBytes("SP1")));
    QCOMPARE(::chmod(QFile::encodeName(folder + "SP1.DAT").constData(), mode_t(data)), 0);
    const Ran r = runProgram({QStringLiteral("--batch"), folder + "SP1"});
    ::umask(mask);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(resultsIn(folder, "SP1").size(), 4);
    for (const QString &ext : kResults) {
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(folder + "SP1" + ext).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(results));
    }
}

#include "tst_program.moc"
