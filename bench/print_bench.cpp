// The editor's Print of a text file without a printer (a PDF in the data folder), beside a plain
// QPdfWriter program that prints the same lines on as many pages: 57 lines a page at column 12
// in bold 10-point "Courier New", five blank lines opening the first page and "page  N" under
// three blank lines heading each later one; a line too long for the page goes on at the same
// column on the next printed line, cut after its last blank that fits. Each side runs as a
// process of its own, so that its memory is its own, with the same allocator settings; both
// open the file first, and only the print is measured.
//   bench_print [RUNS] [MIB]       time and memory of both sides, RUNS runs each (3), a MIB MiB text (20)
//   bench_print instructions [MIB] instructions of each side's print, counted by callgrind (1 MiB)
//   bench_print long [RUNS] [CHARACTERS]   the same characters of the table (400,000) in lines of
//                                  100 and as one line: time and memory (the plain program goes
//                                  on onto further pages at full size; the editor keeps a page's
//                                  lines on its sheet, set smaller)
//   bench_print long instructions [CHARACTERS]   their instructions
//   bench_print side plain|editor IN FOLDER   one run of one side
#include "EditorBenchParts.h"
#include "editor/frmEditor.h"
#include "input/ProgramState.h"
#include "platform/core/Allocator.h"
#include "platform/ui/AppContext.h"
#include "platform/fonts/FontFaces.h"
#include "platform/print/HostPrinter.h"
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <malloc.h>

using namespace zovek;
using namespace zovek::bench;

namespace {

constexpr int kLinesPerPage = 57;

// Lines of a printout's table, 40 to 73 characters, so that every one fits across the page and
// both sides print the same lines; the same on every run.
QByteArray sampleText(qint64 bytes, bool lineEnds = true)
{
    QByteArray text;
    text.reserve(bytes + 128);
    unsigned state = 12345;
    char line[128];
    for (int n = 1; text.size() < bytes; ++n) {
        state = state * 1103515245u + 12345u;
        const int fields = 3 + int(state >> 16) % 4;
        int len = std::snprintf(line, sizeof line, "%7d", n);
        for (int f = 0; f < fields; ++f)
            len += std::snprintf(line + len, sizeof line - std::size_t(len), "  %9.3f",
                                 double((state >> (f + 3)) % 100000) / 7.0);
        text.append(line, len);
        if (lineEnds)
            text.append("\r\n");
    }
    return text;
}

// The table's first `characters` characters without its line ends, in lines of `length`.
QByteArray linesOf(qint64 characters, qint64 length)
{
    const QByteArray all = sampleText(characters, false).left(characters);
    QByteArray text;
    for (qint64 at = 0; at < all.size(); at += length)
        text.append(all.mid(at, length)).append("\r\n");
    return text;
}

// How many characters of a line go on one printed row whose room is `room` characters: as the
// editor cuts it, after the last blank that fits past something to show, the blanks that follow
// it taking no room.
qsizetype rowLength(QStringView text, qsizetype room)
{
    qsizetype shown = text.size();
    while (shown > 0 && text[shown - 1] == QLatin1Char(' '))
        --shown;
    if (shown <= room)
        return text.size();
    qsizetype fit = std::max<qsizetype>(1, room);
    while (fit < text.size() && text[fit] == QLatin1Char(' '))
        ++fit;
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), fit - 1);
    for (qsizetype i = 0; i < blank; ++i)
        if (text[i] != QLatin1Char(' '))
            return blank + 1;
    return fit;
}

// The peak from here on is the print's own.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Measure
{
    QElapsedTimer timer;
    double resident = 0;
};

Measure before()
{
    // What the opening freed goes back to the system, so that the print's peak is its own; from
    // here on the allocator keeps what it frees (see main).
    malloc_trim(0);
    Measure m;
    m.resident = mebibytes("VmRSS:");
    resetPeak();
    m.timer.start();
    return m;
}

// Seconds, resident memory with the text open, the print's peak and what stays after it (MiB).
void report(const Measure &m)
{
    const double seconds = m.timer.nsecsElapsed() / 1e9;
    std::printf("%.3f %.1f %.1f %.1f\n", seconds, m.resident, mebibytes("VmHWM:"), mebibytes("VmRSS:"));
}

// The print alone, for callgrind's --toggle-collect.
extern "C" __attribute__((noinline)) int benchPrintPhase(const std::function<int()> &print)
{
    return print();
}

int runPlain(const QString &in, const QString &folder)
{
    // The text is open as it is in a text box, and printed from there a line at a time.
    QPlainTextEdit box;
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    box.setPlainText(QString::fromLatin1(file.readAll()));
    file.close();
    Measure m = before();
    const int result = benchPrintPhase([&] {
        QFile pdf(folder + QStringLiteral("/plain.pdf"));
        if (!pdf.open(QIODevice::WriteOnly))
            return 1;
        QPdfWriter writer(&pdf);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        const QFont font = formFont(QStringLiteral("Courier New"), 10, true);
        painter.setFont(font);
        const QFontMetricsF fm(font, &writer);
        const double step = fm.ascent() + fm.descent(), x = 11 * fm.horizontalAdvance(QLatin1Char('0'));
        const double width = writer.pageLayout().paintRectPixels(writer.resolution()).width();
        const auto room = qsizetype((width - x) / fm.horizontalAdvance(QLatin1Char('0')));
        int row = 5, count = 0, page = 1;
        const QTextDocument &doc = *box.document();
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b == doc.lastBlock() && b.length() == 1)
                break;
            const QString text = b.text();
            qsizetype at = 0;
            do {
                // The blanks after the room are looked at, not the whole rest of the line.
                const qsizetype cut = rowLength(QStringView(text).mid(at, room + 256), room);
                painter.drawText(QPointF(x, fm.ascent() + row++ * step), text.mid(at, cut));
                at += cut;
                if (++count == kLinesPerPage) {
                    writer.newPage();
                    count = 0;
                    painter.drawText(QPointF(x, fm.ascent() + 3 * step), QStringLiteral("page  %1").arg(++page));
                    row = 5;
                }
            } while (at < text.size());
        }
        return painter.end() && pdf.error() == QFileDevice::NoError ? 0 : 1;
    });
    if (result == 0)
        report(m);
    return result;
}

// The file dialog answers with the text, the lines-per-page box with 57; the one message
// wanted is the notice of the PDF.
class BenchPrompts : public Prompts
{
public:
    explicit BenchPrompts(const QString &in) : m_in(in) {}
    Answer message(const QString &text, Buttons, const QString &) override
    {
        if (!text.startsWith(QLatin1String("The printout was written to "))) {
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
            failed = true;
        }
        ++messages;
        return Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return QString::number(kLinesPerPage);
    }
    std::optional<QString> openFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return m_in;
    }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    bool failed = false;
    int messages = 0;

private:
    QString m_in;
};

int runEditor(const QString &in, const QString &folder)
{
    BenchPrompts prompts(in);
    AppContext ctx{prompts, folder, {}, {}, {}};
    ProgramState state;
    state.DataFile = in.toStdString();
    BenchMainScreen main(folder);
    HostPrinter printer([&] { return QFile::encodeName(folder).toStdString(); });
    frmEditor editor(ctx, state, main, [&]() -> Printer & { return printer; });
    editor.Form_Load();
    editor.mnuOpen->trigger();
    if (editor.FileOpenFlag != 1)
        return 1;
    Measure m = before();
    benchPrintPhase([&] {
        editor.mnuPrint->trigger();
        return 0;
    });
    if (prompts.failed || prompts.messages != 1)
        return 1;
    report(m);
    return 0;
}

int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

struct Side
{
    QString name;
    QString pdf;
    std::vector<double> seconds, resident, peak, after;
};

// One run of one side in a process of its own, under `wrapper` when there is one; its PDF's
// pages, or -1.
int runSide(Side &side, const QString &in, const QString &folder, const QStringList &wrapper, QByteArray *err)
{
    QFile::remove(side.pdf);
    QStringList args = wrapper;
    args << QCoreApplication::applicationFilePath() << QStringLiteral("side") << side.name << in << folder;
    QProcess p;
    p.start(args.takeFirst(), args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fputs(p.readAllStandardError().constData(), stderr);
        return -1;
    }
    if (err)
        *err = p.readAllStandardError();
    const QList<QByteArray> fields = p.readAllStandardOutput().simplified().split(' ');
    if (fields.size() != 4)
        return -1;
    side.seconds.push_back(fields[0].toDouble());
    side.resident.push_back(fields[1].toDouble());
    side.peak.push_back(fields[2].toDouble());
    side.after.push_back(fields[3].toDouble());
    const int pages = pdfPages(side.pdf);
    QFile::remove(side.pdf);
    return pages;
}

struct Setup
{
    QTemporaryDir dir;
    QString in, folder;
    Side plain, editor;
    qint64 bytes = 0;
    int pages = 0, editorPages = 0;
    bool longLines = false;

    explicit Setup(const QByteArray &text)
    {
        folder = dir.path();
        in = dir.filePath(QStringLiteral("PRINTOUT.TXT"));
        bytes = text.size();
        QFile f(in);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        plain = {QStringLiteral("plain"), dir.filePath(QStringLiteral("plain.pdf")), {}, {}, {}, {}};
        editor = {QStringLiteral("editor"), dir.filePath(QStringLiteral("ZOVEK-print-1.pdf")), {}, {}, {}, {}};
    }
};

bool samePages(Setup &s, int plain, int editor)
{
    s.editorPages = editor;
    // Long lines are set differently: the plain program goes on onto further pages at full size,
    // the editor keeps a page's lines on its sheet, smaller, spilling only beyond the least size.
    if (plain > 0 && editor > 0 && (plain == editor || s.longLines)) {
        s.pages = plain;
        return true;
    }
    std::fprintf(stderr, "the sides printed %d and %d pages\n", plain, editor);
    return false;
}

// Each side `runs` times, by turns.
bool timeSides(Setup &s, int runs)
{
    for (int i = 0; i < runs; ++i) {
        const int plain = runSide(s.plain, s.in, s.folder, {}, nullptr);
        const int editor = runSide(s.editor, s.in, s.folder, {}, nullptr);
        if (!samePages(s, plain, editor))
            return false;
    }
    return true;
}

void timeHeading()
{
    std::printf("%-18s %9s %16s %18s %18s\n", "", "time (s)", "open text (MiB)", "print peak (MiB)", "after print (MiB)");
}

void timeRows(const Setup &s)
{
    for (const Side *side : {&s.plain, &s.editor})
        std::printf("%-18s %9.2f %16.1f %18.1f %18.1f\n", side == &s.plain ? "plain QPdfWriter" : "editor",
                    median(side->seconds), median(side->resident), median(side->peak), median(side->after));
    std::printf("%-18s %9.2f\n", "editor / plain", median(s.editor.seconds) / median(s.plain.seconds));
    std::printf("print peak above the open text: plain %.1f MiB, editor %.1f MiB; held after the print: plain %.1f MiB, "
                "editor %.1f MiB\n",
                median(s.plain.peak) - median(s.plain.resident), median(s.editor.peak) - median(s.editor.resident),
                median(s.plain.after) - median(s.plain.resident), median(s.editor.after) - median(s.editor.resident));
}

int timeBoth(int runs, double mib)
{
    Setup s(sampleText(qint64(mib * 1024 * 1024)));
    if (!timeSides(s, runs))
        return 1;
    std::printf("Print of a %lld-byte text, %d pages of %d lines, to a PDF; median of %d runs each\n",
                static_cast<long long>(s.bytes), s.pages, kLinesPerPage, runs);
    timeHeading();
    timeRows(s);
    return 0;
}

// The same characters in lines of 100, each going on onto a second printed line, and in one line.
struct LongLines
{
    Setup continued, one;
    explicit LongLines(qint64 characters) : continued(linesOf(characters, 100)), one(linesOf(characters, characters))
    {
        continued.longLines = one.longLines = true;
    }
};

int timeLong(int runs, qint64 characters)
{
    LongLines l(characters);
    if (!timeSides(l.continued, runs) || !timeSides(l.one, runs))
        return 1;
    std::printf("Print of %lld characters of a table to a PDF, %d printed lines a page; median of %d runs each\n",
                static_cast<long long>(characters), kLinesPerPage, runs);
    timeHeading();
    std::printf("in lines of 100 characters: plain %d pages, editor %d sheets\n", l.continued.pages,
                l.continued.editorPages);
    timeRows(l.continued);
    std::printf("in one line: plain %d pages, editor %d sheets\n", l.one.pages, l.one.editorPages);
    timeRows(l.one);
    std::printf("one line / lines of 100: editor %.2f, plain QPdfWriter %.2f\n",
                median(l.one.editor.seconds) / median(l.continued.editor.seconds),
                median(l.one.plain.seconds) / median(l.continued.plain.seconds));
    return 0;
}

// Instructions of the print alone, from callgrind's summary on standard error.
double collected(const QByteArray &err)
{
    static const QRegularExpression total(QStringLiteral("Collected : ([0-9]+)"));
    const auto m = total.match(QString::fromLatin1(err));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// Instructions of each side's print, plain then editor; empty when one gave none.
std::vector<double> countSides(Setup &s)
{
    const QStringList callgrind{QStringLiteral("valgrind"), QStringLiteral("--tool=callgrind"),
                                QStringLiteral("--callgrind-out-file=/dev/null"),
                                QStringLiteral("--toggle-collect=benchPrintPhase")};
    QByteArray plainErr, editorErr;
    const int plain = runSide(s.plain, s.in, s.folder, callgrind, &plainErr);
    const int editor = runSide(s.editor, s.in, s.folder, callgrind, &editorErr);
    if (!samePages(s, plain, editor))
        return {};
    const double a = collected(plainErr), b = collected(editorErr);
    if (a <= 0 || b <= 0) {
        std::fprintf(stderr, "callgrind gave no count (is valgrind installed?)\n");
        return {};
    }
    return {a, b};
}

void countRows(const std::vector<double> &counts)
{
    std::printf("%-18s %16.0f\n%-18s %16.0f\n%-18s %16.2f\n", "plain QPdfWriter", counts[0], "editor", counts[1],
                "editor / plain", counts[1] / counts[0]);
}

int countBoth(double mib)
{
    Setup s(sampleText(qint64(mib * 1024 * 1024)));
    const std::vector<double> counts = countSides(s);
    if (counts.empty())
        return 1;
    std::printf("Print of a %lld-byte text, %d pages of %d lines, to a PDF; instructions of the print, by callgrind\n",
                static_cast<long long>(s.bytes), s.pages, kLinesPerPage);
    countRows(counts);
    return 0;
}

int countLong(qint64 characters)
{
    LongLines l(characters);
    const std::vector<double> continued = countSides(l.continued), one = countSides(l.one);
    if (continued.empty() || one.empty())
        return 1;
    std::printf("Print of %lld characters of a table to a PDF, %d printed lines a page; instructions of the print, "
                "by callgrind\n",
                static_cast<long long>(characters), kLinesPerPage);
    std::printf("in lines of 100 characters: plain %d pages, editor %d sheets\n", l.continued.pages,
                l.continued.editorPages);
    countRows(continued);
    std::printf("in one line: plain %d pages, editor %d sheets\n", l.one.pages, l.one.editorPages);
    countRows(one);
    std::printf("one line / lines of 100: editor %.2f, plain QPdfWriter %.2f\n", one[1] / continued[1],
                one[0] / continued[0]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "side") == 0) {
        // Both sides' allocators keep what they free up to the fixed bounds the program sets:
        // left to itself, glibc moves them with each process's history, and one side would hand
        // memory back to the system at every page while the other kept it.
        keepFreedMemory();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const QString in = QString::fromLocal8Bit(argv[3]), folder = QString::fromLocal8Bit(argv[4]);
        return std::strcmp(argv[2], "plain") == 0 ? runPlain(in, folder) : runEditor(in, folder);
    }
    QCoreApplication app(argc, argv);
    int arg = 1;
    const bool longLines = argc > arg && std::strcmp(argv[arg], "long") == 0;
    arg += longLines;
    if (argc > arg && std::strcmp(argv[arg], "instructions") == 0) {
        const char *size = argc > arg + 1 ? argv[arg + 1] : nullptr;
        return longLines ? countLong(size ? std::atoll(size) : 400000) : countBoth(size ? std::atof(size) : 1);
    }
    const int runs = argc > arg ? std::max(1, std::atoi(argv[arg])) : 3;
    const char *size = argc > arg + 1 ? argv[arg + 1] : nullptr;
    return longLines ? timeLong(runs, size ? std::atoll(size) : 400000) : timeBoth(runs, size ? std::atof(size) : 20);
}
