// Opening, scrolling and saving a 20 MiB text file in the editor, beside a plain QPlainTextEdit
// program doing the same. Each side runs as a process of its own, so that its resident and peak
// memory are its own; the sides take turns, and the medians and their ratios are printed.
//   bench_editor [RUNS]               both sides RUNS times each (5 by default)
//   bench_editor plain|editor IN OUT  one run of one side: open IN, scroll, save to OUT
#include "EditorBenchParts.h"
#include "editor/frmEditor.h"
#include "input/ProgramState.h"
#include "platform/ui/AppContext.h"
#include "platform/ui/FormKit.h"
#include "platform/core/Printer.h"
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSaveFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace zovek;
using namespace zovek::bench;

namespace {

constexpr qint64 kFileBytes = qint64(20) << 20;
constexpr int kWidth = 641, kHeight = 430; // the editor's 9615 x 6450 twips

// A printout-like text of CR LF lines of 50 to 120 characters, the same on every run.
QByteArray sampleText()
{
    QByteArray bytes;
    bytes.reserve(kFileBytes + 128);
    unsigned state = 12345;
    char line[128];
    for (int n = 1; bytes.size() < kFileBytes; ++n) {
        state = state * 1103515245u + 12345u;
        const int fields = 4 + int(state >> 16) % 7;
        int len = std::snprintf(line, sizeof line, "%7d", n);
        for (int f = 0; f < fields; ++f)
            len += std::snprintf(line + len, sizeof line - std::size_t(len), "  %9.3f",
                                 double((state >> (f + 3)) % 100000) / 7.0);
        bytes.append(line, len).append("\r\n");
    }
    bytes.truncate(kFileBytes - 2);
    bytes.append("\r\n");
    return bytes;
}

void paint(QWidget &w)
{
    w.repaint();
    QApplication::processEvents();
}

// Down to the end, to the middle and back to the top, painting each time.
void scroll(QPlainTextEdit &box)
{
    QScrollBar *bar = box.verticalScrollBar();
    for (int value : {bar->maximum(), bar->maximum() / 2, 0}) {
        bar->setValue(value);
        paint(box);
    }
}

void report(double openSeconds, double residentAfterOpen)
{
    std::printf("%.3f %.1f %.1f\n", openSeconds, residentAfterOpen, mebibytes("VmHWM:"));
}

int runPlain(const QString &in, const QString &out)
{
    // Set up as the editor's text box is, so that only the handling of the text differs.
    QPlainTextEdit box;
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setFont(formFont(QStringLiteral("Courier New"), 9.6, true));
    box.resize(kWidth, kHeight);
    box.show();
    paint(box);

    QElapsedTimer timer;
    timer.start();
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    box.setPlainText(QString::fromLatin1(file.readAll()));
    paint(box);
    const double open = timer.nsecsElapsed() / 1e9;
    scroll(box);
    const double resident = mebibytes("VmRSS:");

    QSaveFile save(out);
    if (!save.open(QIODevice::WriteOnly) || save.write(box.toPlainText().toLatin1()) < 0 || !save.commit())
        return 1;
    report(open, resident);
    return 0;
}

// The file dialogs answer with the two names; any message box means the run failed.
class BenchPrompts : public Prompts
{
public:
    BenchPrompts(const QString &in, const QString &out) : m_in(in), m_out(out) {}
    Answer message(const QString &text, Buttons, const QString &) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        failed = true;
        return Answer::Cancel;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> openFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return m_in;
    }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return m_out;
    }
    bool failed = false;

private:
    QString m_in, m_out;
};

int runEditor(const QString &in, const QString &out)
{
    const QString folder = in.left(in.lastIndexOf(QLatin1Char('/')) + 1);
    BenchPrompts prompts(in, out);
    AppContext ctx{prompts, folder, {}, {}, {}};
    ProgramState state;
    state.DataFile = in.toStdString();
    BenchMainScreen main(folder);
    frmEditor editor(ctx, state, main, []() -> Printer & { std::abort(); });
    editor.Form_Load();
    editor.resize(kWidth, kHeight);
    editor.show();
    paint(editor);

    QElapsedTimer timer;
    timer.start();
    editor.mnuOpen->trigger();
    paint(editor);
    const double open = timer.nsecsElapsed() / 1e9;
    scroll(*editor.txtEditor);
    const double resident = mebibytes("VmRSS:");

    editor.mnuSaveAs->trigger();
    if (prompts.failed || editor.FileOpenFlag != 1)
        return 1;
    report(open, resident);
    return 0;
}

struct Figures
{
    std::vector<double> open, resident, peak;
};

bool runSide(const QString &side, const QString &in, const QString &out, Figures &f)
{
    QFile::remove(out);
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {side, in, out});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fputs(p.readAllStandardError().constData(), stderr);
        return false;
    }
    const QList<QByteArray> fields = p.readAllStandardOutput().simplified().split(' ');
    if (fields.size() != 3)
        return false;
    f.open.push_back(fields[0].toDouble());
    f.resident.push_back(fields[1].toDouble());
    f.peak.push_back(fields[2].toDouble());
    return true;
}

int runBoth(int runs)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("PRINTOUT.TXT"));
    const QString out = dir.filePath(QStringLiteral("SAVED.TXT"));
    const QByteArray text = sampleText();
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 1;
    }
    Figures plain, editor;
    for (int i = 0; i < runs; ++i) {
        if (!runSide(QStringLiteral("plain"), in, out, plain))
            return std::fprintf(stderr, "the plain program failed\n"), 1;
        if (!runSide(QStringLiteral("editor"), in, out, editor))
            return std::fprintf(stderr, "the editor failed\n"), 1;
        QFile saved(out);
        if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != text)
            return std::fprintf(stderr, "the editor did not save the file unchanged\n"), 1;
    }
    std::printf("%lld-byte text file of CR LF lines; open, scroll, save; median of %d runs each\n",
                static_cast<long long>(text.size()), runs);
    std::printf("%-22s %10s %24s %10s\n", "", "open (s)", "resident after open (MiB)", "peak (MiB)");
    const auto row = [](const char *name, double a, double b, double c, const char *format) {
        std::printf(format, name, a, b, c);
    };
    const char *values = "%-22s %10.3f %24.1f %10.1f\n";
    row("plain QPlainTextEdit", median(plain.open), median(plain.resident), median(plain.peak), values);
    row("editor", median(editor.open), median(editor.resident), median(editor.peak), values);
    row("editor / plain", median(editor.open) / median(plain.open), median(editor.resident) / median(plain.resident),
        median(editor.peak) / median(plain.peak), "%-22s %10.2f %24.2f %10.2f\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const QString side = QString::fromLocal8Bit(argv[1]);
        const QString in = QString::fromLocal8Bit(argv[2]), out = QString::fromLocal8Bit(argv[3]);
        return side == QLatin1String("plain") ? runPlain(in, out) : runEditor(in, out);
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    return runBoth(runs);
}
