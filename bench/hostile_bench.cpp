// What hostile files and long texts cost the real windows, each case a process of its own so that
// its peak memory is its own: the viewers on a huge title or a file of NUL bytes (seconds to the
// first question, peak memory beside the file's size), the editor idle with its caret in a line
// of one or ten mebibytes (CPU seconds spent per second), and the editor's Print of a 20 MiB text
// at 57 lines and at 0 lines a page (seconds, peak above the open text), also without the
// program's allocator bounds.
//   bench_hostile                     every case once
//   bench_hostile case NAME FOLDER    one case, in a process of its own
#include "EditorBenchParts.h"
#include "editor/frmEditor.h"
#include "input/ProgramState.h"
#include "platform/core/Allocator.h"
#include "platform/core/ErrorText.h"
#include "platform/print/HostPrinter.h"
#include "platform/ui/AppContext.h"
#include "plots/AxisRangeDialog.h"
#include "plots/frmContour.h"
#include "plots/frmDizi3v.h"
#include "plots/frmGraph.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>

using namespace zovek;
using namespace zovek::bench;

namespace {

constexpr qint64 kMiB = qint64(1) << 20;

double cpuSeconds()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Every window on the screen drawn as it stands, as a person looking at it would have it drawn.
void drawWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->grab();
}

// Answers as a user who takes every offer: OK to the range dialogs and the interval, No to the
// print question, OK to a message, the file and 57 (or `lines`) to the editor's questions; notes
// when the first question came.
class BenchPrompts : public Prompts
{
public:
    QElapsedTimer clock;
    double firstQuestion = -1;
    QString file, lines = QStringLiteral("57");
    QStringList messages;

    Answer message(const QString &text, Buttons buttons, const QString &) override
    {
        asked();
        messages << text;
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &preset) override
    {
        asked();
        return preset == QLatin1String("57") ? lines : preset;
    }
    std::optional<QString> openFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return file;
    }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }

private:
    void asked()
    {
        if (firstQuestion < 0) {
            drawWindows();
            firstQuestion = clock.nsecsElapsed() / 1e9;
        }
    }
};

// Presses OK in every range dialog as soon as it waits, after the windows are drawn.
void answerRangeDialogs(BenchPrompts &prompts)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&prompts] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<AxisRangeDialog *>(w);
            if (!d || !d->isVisible() || !d->isWaiting())
                continue;
            if (prompts.firstQuestion < 0) {
                drawWindows();
                prompts.firstQuestion = prompts.clock.nsecsElapsed() / 1e9;
            }
            d->okButton()->click();
        }
    });
    timer->start();
}

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(ZOVEK_BENCH_DATA "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fixture with its first line (the title) replaced by `mib` MiB of letters.
QByteArray titled(const char *name, qint64 mib)
{
    const QByteArray rest = fixture(name);
    return QByteArray(mib * kMiB, 'T') + rest.mid(rest.indexOf('\n'));
}

struct Case
{
    const char *name;
    const char *what;
    std::function<QByteArray()> bytes;
    const char *file;  // in the folder; the data file is A.DAT beside it
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"section-title-60", "section file, 60 MiB title", [] { return titled("sections/two_circles.sec", 60); }, "A.sec"},
        {"plan-nul-60", "plan file of 60 MiB of NUL bytes", [] { return QByteArray(60 * kMiB, '\0'); }, "A.PLN"},
        {"section-title-10", "section file, 10 MiB title", [] { return titled("sections/two_circles.sec", 10); }, "A.sec"},
        {"plan-title-10", "plan file, 10 MiB title", [] { return titled("plans/ellipsoid.PLN", 10); }, "A.PLN"},
        {"contour-title-10", "contour file, 10 MiB title", [] { return titled("contours/grid20.CON", 10); }, "A.CON"},
        {"editor-idle-1", "editor idle, caret in a line of 1 MiB", [] { return QByteArray(kMiB, 'x') + "\r\n"; }, "A.TXT"},
        {"editor-idle-10", "editor idle, caret in a line of 10 MiB", [] { return QByteArray(10 * kMiB, 'x') + "\r\n"; },
         "A.TXT"},
        {"print-57", "Print of 20 MiB, 57 lines a page", [] { return QByteArray(); }, "A.TXT"},
        {"print-0", "Print of 20 MiB, 0 lines a page", [] { return QByteArray(); }, "A.TXT"},
        {"print-57-default-allocator", "Print of 20 MiB, 57 lines a page, glibc's own bounds",
         [] { return QByteArray(); }, "A.TXT"},
    };
    return all;
}

// A printout's table: 20 MiB of lines of 40 to 73 characters.
QByteArray table()
{
    QByteArray text;
    unsigned state = 12345;
    char line[128];
    for (int n = 1; text.size() < 20 * kMiB; ++n) {
        state = state * 1103515245u + 12345u;
        int len = std::snprintf(line, sizeof line, "%7d", n);
        for (int f = 0; f < 3 + int(state >> 16) % 4; ++f)
            len += std::snprintf(line + len, sizeof line - std::size_t(len), "  %9.3f",
                                 double((state >> (f + 3)) % 100000) / 7.0);
        text.append(line, len).append("\r\n");
    }
    return text;
}

int runViewer(const QString &name, const QString &folder)
{
    BenchPrompts prompts;
    answerRangeDialogs(prompts);
    std::unique_ptr<ViewerWindow> viewer;
    if (name.startsWith(QLatin1String("section")))
        viewer = std::make_unique<frmGraph>();
    else if (name.startsWith(QLatin1String("plan")))
        viewer = std::make_unique<frmDizi3v>();
    else
        viewer = std::make_unique<frmContour>();
    ViewerContext context;
    context.prompts = &prompts;
    context.DataFile = (folder + QStringLiteral("/A.DAT")).toStdString();
    context.fileChooserText = QStringLiteral("A.DAT");
    context.ErrorText = [](int n) { return errorText(n); };
    prompts.clock.start();
    runViewer(*viewer, context);
    const double seconds = prompts.clock.nsecsElapsed() / 1e9;
    std::printf("%.2f %.2f %.1f %d\n", prompts.firstQuestion, seconds, mebibytes("VmHWM:"), int(prompts.messages.size()));
    return 0;
}

int runEditor(const QString &name, const QString &folder)
{
    BenchPrompts prompts;
    prompts.file = folder + QStringLiteral("/A.TXT");
    if (name == QLatin1String("print-0"))
        prompts.lines = QStringLiteral("0");
    AppContext ctx{prompts, folder, {}, {}, {}};
    ProgramState state;
    state.DataFile = prompts.file.toStdString();
    BenchMainScreen main(folder);
    HostPrinter printer([&] { return QFile::encodeName(folder).toStdString(); });
    frmEditor editor(ctx, state, main, [&]() -> Printer & { return printer; });
    editor.Form_Load();
    editor.show();
    QApplication::setActiveWindow(&editor);
    editor.mnuOpen->trigger();
    if (editor.FileOpenFlag != 1)
        return 1;
    editor.txtEditor->setFocus();
    QApplication::processEvents();
    if (name.startsWith(QLatin1String("editor-idle"))) {
        // A second to settle, then five of doing nothing.
        const auto idle = [](int ms) {
            QEventLoop loop;
            QTimer::singleShot(ms, &loop, &QEventLoop::quit);
            loop.exec();
        };
        idle(1000);
        const double before = cpuSeconds();
        QElapsedTimer t;
        t.start();
        idle(5000);
        std::printf("%.3f %.1f\n", (cpuSeconds() - before) / (t.elapsed() / 1000.0), mebibytes("VmHWM:"));
        return 0;
    }
    const double open = mebibytes("VmRSS:");
    QFile::remove(QStringLiteral("/proc/self/clear_refs"));
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    refs.close();
    QElapsedTimer t;
    t.start();
    editor.mnuPrint->trigger();
    std::printf("%.2f %.1f %.1f\n", t.nsecsElapsed() / 1e9, open, mebibytes("VmHWM:") - open);
    return prompts.messages.size() == 1 && prompts.messages[0].startsWith(QLatin1String("The printout was written")) ? 0 : 1;
}

QByteArray runCase(const Case &c, const QString &folder)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("case"), QLatin1String(c.name), folder});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", c.name, p.readAllStandardError().constData());
        return {};
    }
    return p.readAllStandardOutput().trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "case") == 0) {
        const QString name = QString::fromLocal8Bit(argv[2]), folder = QString::fromLocal8Bit(argv[3]);
        if (name != QLatin1String("print-57-default-allocator"))
            keepFreedMemory();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return name.startsWith(QLatin1String("editor")) || name.startsWith(QLatin1String("print"))
                   ? runEditor(name, folder)
                   : runViewer(name, folder);
    }
    QCoreApplication app(argc, argv);
    std::printf("viewers: seconds to the first question, seconds in all, peak MiB, messages\n"
                "editor idle: CPU seconds per second, peak MiB\n"
                "print: seconds, MiB with the text open, peak MiB above it\n");
    for (const Case &c : cases()) {
        QTemporaryDir dir;
        const QByteArray bytes = QLatin1String(c.name).startsWith(QLatin1String("print")) ? table() : c.bytes();
        QFile f(dir.filePath(QLatin1String(c.file)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
        f.close();
        const QByteArray result = runCase(c, dir.path());
        std::printf("%-52s %6.1f MiB file: %s\n", c.what, bytes.size() / double(kMiB), result.constData());
        std::fflush(stdout);
    }
    return 0;
}
