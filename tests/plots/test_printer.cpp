#include "draw/CanvasPainter.h"
#include "editor/EditorText.h"
#include "help/HelpPrinting.h"
#include "platform/print/HostPrinter.h"
#include "platform/save/SaveFile.h"
#include "platform/core/TextPaging.h"
#include "PdfPages.h"
#include "PrintedPaper.h"
#include "RecordingPrinter.h"
#include "SmallFileSystem.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace zovek;

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// A printout of one line, of the file `of` where one is named.
PrintoutEnd printOneLine(Printer &p, const std::string &of = {})
{
    Printout printout(p, of);
    printout.send([&] {
        p.printLine("title");
        p.endDoc();
    });
    return printout.end();
}

HostPrinter pdfPrinter(const QString &folder)
{
    return HostPrinter([folder] { return folder.toStdString(); }, {}, paintCanvasFitted);
}

// A printer onto paper that records what is drawn on it.
HostPrinter recordingPrinter(const QString &folder, PaperRecord &paper)
{
    return HostPrinter([folder] { return folder.toStdString(); }, paper.paperMaker(), paintCanvasFitted);
}

// Passes everything on to the host printer and notes, as each document ends, how many lines the
// host has drawn by then, and for each line of text, how far the host says it reaches as it is
// printed. Given the text the lines are cut from, it also notes how far each line would reach
// with the character that follows it, measured as the line is printed, at the size its page is
// drawn in.
class DocumentEnds : public Printer
{
public:
    DocumentEnds(HostPrinter &host, const PaperRecord &paper) : m_host(host), m_paper(paper) {}
    bool setFontName(const std::string &name) override { return m_host.setFontName(name); }
    bool setFontSize(double points) override { return m_host.setFontSize(points); }
    bool setFontBold(bool bold) override { return m_host.setFontBold(bold); }
    void printLine(const std::string &text, int column) override
    {
        if (!text.empty())
            m_reaches << m_host.reach(text, column, {});
        if (!m_source.empty() && !text.empty()) {
            m_at += text.size();
            std::size_t next = m_at + 1;
            while (next < m_source.size() && (m_source[next] & 0xC0) == 0x80)
                ++next;
            m_withNext << (m_at < m_source.size() ? m_host.reach(text + m_source.substr(m_at, next - m_at), column, {}) : 0);
        }
        m_host.printLine(text, column);
    }
    double reach(const std::string &text, int column, const std::optional<PrintFace> &face) override
    {
        return m_host.reach(text, column, face);
    }
    double pageLines(std::int64_t lines) override { return m_host.pageLines(lines); }
    void newPage() override { m_host.newPage(); }
    void endDoc() override
    {
        m_host.endDoc();
        m_ends.push_back(int(m_paper.lines.size()));
    }
    void printImage(const Canvas &image) override { m_host.printImage(image); }
    void printWindowImage(const WindowImage &image) override { m_host.printWindowImage(image); }
    void beginPrintout(const std::string &of) override { m_host.beginPrintout(of); }
    PrintoutEnd endPrintout(bool sent) override { return m_host.endPrintout(sent); }

    // The drawn lines' counts at each document's end.
    const QList<int> &ends() const { return m_ends; }
    // The reach of each line of text, as it was printed.
    const QList<double> &reaches() const { return m_reaches; }
    // The text whose lines follow, each a piece of it in turn.
    void follow(const std::string &text) { m_source = text; }
    // The reach of each line with the next character of the text (0 for the last).
    const QList<double> &reachesWithNext() const { return m_withNext; }

private:
    HostPrinter &m_host;
    const PaperRecord &m_paper;
    QList<int> m_ends;
    QList<double> m_reaches;
    std::string m_source;
    std::size_t m_at = 0;
    QList<double> m_withNext;
};

TextPageLayout fourLinesAPage()
{
    TextPageLayout l;
    l.openingFont = {"Courier New", 10, true};
    l.firstPageLimit = 4;
    l.laterPageLimit = 4;
    l.headerLead = "page ";
    l.bodyFont = l.openingFont;
    return l;
}

} // namespace

class TestPrinter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void recordingKeepsJobsPagesAndFonts();
    void pdfPerJobWithoutClashing();
    void oneFileForAPrintoutOfManyDocuments();
    void failedPrintoutLeavesNoFile_data();
    void failedPrintoutLeavesNoFile();
    void unwritableFolderFailsOnceWithTheReason();
    void folderNameNotUtf8IsWrittenTo();
    void linesThatFitKeepTheirSizes();
    void nearlyFullDiskLeavesNoFile_data();
    void nearlyFullDiskLeavesNoFile();
    void paperFollowsTheUsersSetting_data();
    void paperFollowsTheUsersSetting();
    void printoutTakesAFreeName();
    void eachPageOnASheetOfItsOwn_data();
    void eachPageOnASheetOfItsOwn();
    void linesMeasuredAsDrawn_data();
    void linesMeasuredAsDrawn();
    void charactersAddUpAsDrawn_data();
    void charactersAddUpAsDrawn();
    void fullDiskStopsAtTheNextPage();
    void printoutNoMoreOpenThanItsText();
    void printoutWholeButItsFolderNotOnTheDisk();
    void pageBeyondItsSheetIsNotHeldWhole();
};

void TestPrinter::init()
{
    if (!QPrinterInfo::defaultPrinter().isNull() && QByteArray(QTest::currentTestFunction()) != "recordingKeepsJobsPagesAndFonts")
        QSKIP("this machine has a default printer; the PDF fallback is not used");
}

void TestPrinter::recordingKeepsJobsPagesAndFonts()
{
    RecordingPrinter p;
    p.setFontName("Courier New");
    p.setFontSize(12);
    p.setFontBold(true);
    p.printLine("TITLE", 5);
    p.newPage();
    p.setFontBold(false);
    p.printLine("text");
    QVERIFY(p.jobs().empty());  // not finished before endDoc
    p.endDoc();
    Canvas image(100, 100);
    image.pset(1, 1);
    p.printImage(image);
    QCOMPARE(p.jobs().size(), size_t(2));
    const auto &pages = p.jobs()[0].pages;
    QCOMPARE(pages.size(), size_t(2));
    QCOMPARE(pages[0].lines[0].text, std::string("TITLE"));
    QCOMPARE(pages[0].lines[0].column, 5);
    QVERIFY(pages[0].lines[0].bold);
    QCOMPARE(pages[1].lines[0].fontSize, 12.0);
    QVERIFY(!pages[1].lines[0].bold);
    QCOMPARE(p.jobs()[1].pages[0].images.at(0).items().size(), size_t(1));
}

// Outside any printout each document is a file of its own.
void TestPrinter::pdfPerJobWithoutClashing()
{
    QTemporaryDir dir;
    HostPrinter p = pdfPrinter(dir.path());
    std::vector<std::string> files;
    p.printLine("first job");
    p.endDoc();
    files.push_back(p.lastJob());
    Canvas image(1500, 1500);
    image.line(0, 0, 1500, 1500, 12);
    p.printImage(image);
    files.push_back(p.lastJob());
    QVERIFY(files[0] != files[1]);

    // A window's grabbed image is a job of its own; an empty one is refused without a job.
    WindowImage window;
    window.width = 40;
    window.height = 20;
    window.pixels.assign(800, 0xFF0000FFu);
    p.printWindowImage(window);
    files.push_back(p.lastJob());
    QVERIFY_THROWS_EXCEPTION(PrinterError, p.printWindowImage(WindowImage{}));
    QCOMPARE(p.lastJob(), files[2]);
    // A printer given no painter for drawings refuses one rather than print an empty page.
    HostPrinter noPainter([&dir] { return dir.path().toStdString(); });
    QVERIFY_THROWS_EXCEPTION(PrinterError, noPainter.printImage(image));
    QCOMPARE(filesIn(dir.path()).size(), 3);
    for (const std::string &path : files) {
        const QFileInfo info(QString::fromStdString(path));
        QCOMPARE(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QCOMPARE(pdfPages(info.filePath()), 1);
    }
}

// A text paged as a document per page, then an image: one file with every page, there only
// once the printout ends, and named in that end.
void TestPrinter::oneFileForAPrintoutOfManyDocuments()
{
    QTemporaryDir dir;
    HostPrinter p = pdfPrinter(dir.path());
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    Printout printout(p);
    std::int64_t documents = 0;
    printout.send([&] { documents = printPagedText(p, fourLinesAPage(), text); });
    QCOMPARE(documents, std::int64_t(3));
    Canvas image(1500, 1500);
    image.line(0, 0, 1500, 1500, 12);
    printout.send([&] { p.printImage(image); });
    QVERIFY(filesIn(dir.path()).isEmpty());  // nothing is there before the file is complete
    const PrintoutEnd end = printout.end();
    QVERIFY2(end.ok(), end.failure.c_str());
    QVERIFY(end.toFile);

    const QString path = QString::fromStdString(end.file);
    QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(pdfPages(path), 4);
    QCOMPARE(p.lastJob(), end.file);

    // An empty printout writes nothing and names nothing; the next one takes the next name.
    Printout nothing(p);
    const PrintoutEnd none = nothing.end();
    QVERIFY(none.ok() && none.file.empty());
    Printout next(p);
    next.send([&] { p.printLine("x"); });
    const PrintoutEnd second = next.end();
    QCOMPARE(QFileInfo(QString::fromStdString(second.file)).fileName(), QStringLiteral("ZOVEK-print-2.pdf"));
    QCOMPARE(pdfPages(QString::fromStdString(second.file)), 1);
}

void TestPrinter::failedPrintoutLeavesNoFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the caller's printing broke off") << "caller" << "the paper ran out";
    QTest::newRow("the folder went before the file was complete") << "folder gone" << "no printer is set up, and the printout cannot be written to";
    QTest::newRow("the scope left without an end") << "no end" << "not ended";
}

void TestPrinter::failedPrintoutLeavesNoFile()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data");
    QVERIFY(QDir().mkdir(folder));
    HostPrinter p = pdfPrinter(folder);
    PrintoutEnd end{"not ended", {}};
    {
        Printout printout(p);
        printout.send([&] {
            p.printLine("page one");
            p.endDoc();
            p.printLine("page two");
        });
        QVERIFY(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
        if (how == "caller")
            printout.fail(reason.toStdString());
        if (how == "folder gone")
            QVERIFY(QDir(folder).removeRecursively());
        if (how != "no end")
            end = printout.end();
    }
    QVERIFY2(QString::fromStdString(end.failure).startsWith(reason), end.failure.c_str());
    QVERIFY(end.file.empty());
    QVERIFY(filesIn(folder).isEmpty());
    QVERIFY(p.lastJob().empty());
    QVERIFY2(!QGuiApplication::overrideCursor(), "the busy pointer outlasted the printout");

    // The printer is free again: the next printout goes out.
    QVERIFY(QDir().mkpath(folder));
    Printout next(p);
    next.send([&] { p.printLine("again"); });
    const PrintoutEnd again = next.end();
    QVERIFY(again.ok());
    QVERIFY(QFileInfo::exists(QString::fromStdString(again.file)));
}

// As an ordinary user in a folder that user cannot write: the first line fails with the host's
// reason, every later step of the printout fails at once with it, and nothing is written.
void TestPrinter::unwritableFolderFailsOnceWithTheReason()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/locked");
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    Unprivileged::own(folder);
    HostPrinter p = pdfPrinter(folder);
    std::vector<std::string> failures;
    PrintoutEnd ended;
    {
        Unprivileged user;
        QVERIFY2(user.active(), Unprivileged::kRefused);
        Printout printout(p);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                p.printLine("title");
                p.endDoc();
            } catch (const PrinterError &e) {
                failures.push_back(e.what());
            }
        }
        printout.fail(failures.empty() ? std::string() : failures.front());
        ended = printout.end();
    }
    QCOMPARE(failures.size(), size_t(2));
    QCOMPARE(failures[1], failures[0]);
    QVERIFY2(QString::fromStdString(failures[0]).endsWith(QString::fromLocal8Bit(std::strerror(EACCES))), failures[0].c_str());
    QVERIFY2(QString::fromStdString(failures[0]).contains(folder), failures[0].c_str());
    QCOMPARE(ended.failure, failures[0]);
    QVERIFY(ended.file.empty());
    QVERIFY(ended.toFile);  // kept through the printout's own failure
    QVERIFY2(!QGuiApplication::overrideCursor(), "the busy pointer outlasted the printout");
    QVERIFY(filesIn(folder).isEmpty());
}

// A folder named in another encoding takes the printout under its own bytes.
void TestPrinter::folderNameNotUtf8IsWrittenTo()
{
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/d\xe9p\xf4t/";
    QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
    HostPrinter p([folder] { return folder; });
    const PrintoutEnd end = printOneLine(p);
    QVERIFY2(end.ok(), end.failure.c_str());
    QCOMPARE(end.file, folder + "ZOVEK-print-1.pdf");
    struct stat st{};
    QCOMPARE(::stat(end.file.c_str(), &st), 0);
    QVERIFY(st.st_size > 0);
    QCOMPARE(::unlink(end.file.c_str()), 0);
    QCOMPARE(::rmdir(folder.c_str()), 0);  // nothing else was left there
}

namespace {

std::string linesOf(int count, int length)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(size_t(length), char('a' + i % 26)) + "\r\n";
    return text;
}

} // namespace

// Lines well inside the page are printed at the sizes asked for, every one on the paper: a help
// text's title and lines.
void TestPrinter::linesThatFitKeepTheirSizes()
{
    QTemporaryDir dir;
    PaperRecord paper;
    HostPrinter p = recordingPrinter(dir.path(), paper);
    Printout printout(p);
    printout.fail(PrintHelpText(p, "Slope stability of a short cut", linesOf(60, 60), "2.4").failure);
    QVERIFY(printout.end().ok());
    const QString off = lineOffThePage(paper);
    QVERIFY2(off.isEmpty(), qPrintable(off));
    // The title and 53 lines, then the header and 7 lines; blank lines draw nothing.
    QCOMPARE(int(paper.lines.size()), 1 + 53 + 1 + 7);
    QCOMPARE(paper.lines[0].text, std::string("Slope stability of a short cut"));
    QCOMPARE(paper.lines[0].points, 12.0);
    for (size_t i = 1; i < paper.lines.size(); ++i)
        QCOMPARE(paper.lines[i].points, 10.0);
    QCOMPARE(paper.lines.back().sheet, 1);
    QVERIFY(paper.busyThroughout);
}

void TestPrinter::nearlyFullDiskLeavesNoFile_data()
{
    QTest::addColumn<QString>("printout");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("room");
    QTest::newRow("one page of text, 4 KiB free") << "text" << 1 << 4096;
    for (const int room : {8192, 20480}) {
        QTest::addRow("many pages of text, %d KiB free", room / 1024) << "long text" << 9 << room;
        QTest::addRow("a window's image, %d KiB free", room / 1024) << "image" << 1 << room;
    }
}

// A disk that fills up while the PDF is written: the printout fails with the host's reason and
// leaves neither the file nor its temporary one. The same printout with room is a whole PDF
// larger than the room the small disk had.
void TestPrinter::nearlyFullDiskLeavesNoFile()
{
    QFETCH(QString, printout);
    QFETCH(int, pages);
    QFETCH(int, room);
    const auto send = [&](HostPrinter &p) {
        Printout job(p);
        job.send([&] {
            if (printout == "image") {
                WindowImage window;
                window.width = 600;
                window.height = 400;
                window.pixels.resize(size_t(window.width * window.height));
                for (size_t i = 0; i < window.pixels.size(); ++i)
                    window.pixels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
                p.printWindowImage(window);
            } else {
                job.fail(PrintHelpText(p, "T", linesOf(printout == "text" ? 40 : 500, 70), "2.4").failure);
            }
        });
        return job.end();
    };

    QTemporaryDir roomy;
    HostPrinter whole = pdfPrinter(roomy.path());
    const PrintoutEnd written = send(whole);
    QVERIFY2(written.ok(), written.failure.c_str());
    const QString pdf = QString::fromStdString(written.file);
    QCOMPARE(pdfPages(pdf), pages);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().trimmed().endsWith("%%EOF"));
    QVERIFY2(file.size() > room, qPrintable(QStringLiteral("the PDF has only %1 bytes").arg(file.size())));

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/small");
    QVERIFY(QDir().mkdir(folder));
    MOUNT_SMALL_FILE_SYSTEM(disk, folder);
    const QString filled = SmallFileSystem::fillLeaving(folder, room);
    QVERIFY2(filled.isEmpty(), qPrintable(filled));
    HostPrinter p = pdfPrinter(folder);
    const PrintoutEnd end = send(p);
    QCOMPARE(end.failure, "no printer is set up, and the printout cannot be written to " + folder.toStdString() +
                              "/ZOVEK-print-1.pdf: " + std::strerror(ENOSPC));
    QVERIFY(end.file.empty());
    QVERIFY(p.lastJob().empty());
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("filler")});
}

namespace {

// Sets an environment variable (unsets it for an empty value) and puts it back when it goes.
class EnvironmentSetting
{
public:
    EnvironmentSetting(const char *name, const QByteArray &value) : m_name(name), m_old(qgetenv(name)), m_was(qEnvironmentVariableIsSet(name))
    {
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }
    ~EnvironmentSetting() { m_was ? qputenv(m_name, m_old) : qunsetenv(m_name); }
    EnvironmentSetting(const EnvironmentSetting &) = delete;
    EnvironmentSetting &operator=(const EnvironmentSetting &) = delete;

private:
    const char *m_name;
    QByteArray m_old;
    bool m_was;
};

} // namespace

void TestPrinter::paperFollowsTheUsersSetting_data()
{
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("paper");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("measurement");
    QTest::addColumn<bool>("letter");
    const QByteArray us("en_US.UTF-8"), de("de_DE.UTF-8"), none;
    QTest::newRow("a German paper setting under a US language: A4") << none << de << us << none << false;
    QTest::newRow("a US paper setting under a German language: Letter") << none << us << de << none << true;
    QTest::newRow("LC_ALL before LC_PAPER") << de << us << us << none << false;
    QTest::newRow("a US setting the system has no locale for: Letter") << none << QByteArray("en_US.UTF-8@unknown") << de
                                                                       << none << true;
    QTest::newRow("the C locale's paper: A4") << none << QByteArray("C") << us << none << false;
    // Without a paper setting the language's paper holds, whatever the measuring setting says.
    QTest::newRow("no paper setting, a US language: Letter") << none << none << us << de << true;
    QTest::newRow("no paper setting, a German language: A4") << none << none << de << us << false;
    QTest::newRow("no setting at all: A4") << none << none << none << us << false;
}

// The paper is the one the user's paper setting names; the margins are the same on both.
void TestPrinter::paperFollowsTheUsersSetting()
{
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, paper);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, measurement);
    QFETCH(bool, letter);
    const EnvironmentSetting lcAll("LC_ALL", all), lcPaper("LC_PAPER", paper), language("LANG", lang),
        lcMeasurement("LC_MEASUREMENT", measurement);
    QTemporaryDir dir;
    PaperRecord record;
    HostPrinter p = recordingPrinter(dir.path(), record);
    Printout printout(p);
    printout.send([&] { p.printLine("x"); });
    QVERIFY(printout.end().ok());
    const double mm = 25.4 / 1200;  // the file's device pixels
    QCOMPARE(qRound(record.width * mm), letter ? 186 : 180);
    QCOMPARE(qRound(record.height * mm), letter ? 249 : 267);
}

// The file's name is taken when the file is whole: never one that a file or a link holds by then,
// so a link cannot send the printout elsewhere and two printouts into one folder at once each
// keep their own file, named in their own end.
void TestPrinter::printoutTakesAFreeName()
{
    QTemporaryDir dir, elsewhere;
    const QString link = dir.filePath(QStringLiteral("ZOVEK-print-1.pdf"));
    const QString target = elsewhere.filePath(QStringLiteral("target.pdf"));
    QVERIFY(QFile::link(target, link));
    HostPrinter linked = pdfPrinter(dir.path());
    Printout one(linked);
    one.send([&] { linked.printLine("past a link"); });
    const PrintoutEnd past = one.end();
    QVERIFY2(past.ok(), past.failure.c_str());
    QCOMPARE(QString::fromStdString(past.file), dir.filePath(QStringLiteral("ZOVEK-print-2.pdf")));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(pdfPages(QString::fromStdString(past.file)), 1);
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::remove(QString::fromStdString(past.file)));

    // A long printout begun first, and a short one begun and ended while it runs.
    HostPrinter longer = pdfPrinter(dir.path()), shorter = pdfPrinter(dir.path());
    Printout first(longer);
    first.send([&] {
        for (int i = 0; i < 3; ++i) {
            longer.printLine("long " + std::to_string(i));
            longer.newPage();
        }
    });
    Printout second(shorter);
    second.send([&] { shorter.printLine("short"); });
    const PrintoutEnd shortEnd = second.end();
    const PrintoutEnd longEnd = first.end();
    QVERIFY2(shortEnd.ok() && longEnd.ok(), (shortEnd.failure + longEnd.failure).c_str());
    QCOMPARE(QString::fromStdString(shortEnd.file), dir.filePath(QStringLiteral("ZOVEK-print-1.pdf")));
    QCOMPARE(QString::fromStdString(longEnd.file), dir.filePath(QStringLiteral("ZOVEK-print-2.pdf")));
    QCOMPARE(pdfPages(QString::fromStdString(shortEnd.file)), 1);
    QCOMPARE(pdfPages(QString::fromStdString(longEnd.file)), 4);
    QCOMPARE(filesIn(dir.path()).size(), 2);
}

namespace {

// Lines of text that reach as high (a bold i's dot) and as low (descenders) as words do; `wide`
// makes every other one 96 characters long and the rest 50.
std::string inkyLines(int count, bool wide = false)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = std::to_string(i) + " Jig [Qy] {$pq} (Af)";
        if (wide)
            while (line.size() < (i % 2 ? 96u : 50u))
                line += line.substr(line.find(' '));
        text += (wide ? line.substr(0, i % 2 ? 96 : 50) : line) + "\r\n";
    }
    return text;
}

} // namespace

void TestPrinter::eachPageOnASheetOfItsOwn_data()
{
    QTest::addColumn<QString>("printout");
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<int>("textLines");
    QTest::addColumn<QList<int>>("documents");  // lines drawn in each, header lines too (a blank one draws nothing)
    QTest::addColumn<bool>("closer");           // the first page is set closer than the font's spacing
    QTest::addColumn<QList<bool>>("shrinks");   // which are set in a smaller size to fit
    QTest::addColumn<QList<bool>>("spills");    // which are too long for one sheet even so
    QTest::addColumn<int>("resolution");        // of the paper, dots per inch (0: the PDF writer's)
    // Letter paper is shorter than A4: its pages are set closer sooner.
    const bool letter = HostPrinter::paper().id() == QPageSize::Letter;
    QTest::newRow("help text, 53 lines then 57 a page") << "help" << 0 << 53 + 57 + 57 + 10
                                                        << QList<int>{54, 58, 58, 11} << false << QList<bool>(4, false)
                                                        << QList<bool>(4, false) << 0;
    QTest::newRow("input help, 58 lines then 63 a page") << "input help" << 0 << 58 + 63 + 63 + 5
                                                         << QList<int>{59, 64, 64, 6} << letter << QList<bool>(4, false)
                                                         << QList<bool>(4, false) << 0;
    QTest::newRow("editor, 57 lines a page") << "editor" << 57 << 57 + 57 + 20 << QList<int>{57, 58, 21}
                                             << letter << QList<bool>(3, false) << QList<bool>(3, false) << 0;
    if (!letter)
        QTest::newRow("editor, 66 lines a page, set closer") << "editor" << 66 << 100 << QList<int>{66, 35}
                                                          << true << QList<bool>(2, false) << QList<bool>(2, false) << 0;
    // Every page of a printout is drawn in the size its lines per page need, the last one too.
    QTest::newRow("editor, 200 lines a page, smaller") << "editor" << 200 << 450 << QList<int>{200, 201, 51}
                                                       << true << QList<bool>(3, true) << QList<bool>(3, false) << 0;
    // Lines are cut at the width of the size a page is drawn in: each line of 96 stays whole.
    QTest::newRow("editor, 200 lines of 50 and 96 characters a page, smaller")
        << "editor, wide" << 200 << 430 << QList<int>{200, 201, 31} << true << QList<bool>(3, true)
        << QList<bool>(3, false) << 0;
    // Lines that ink less than most text would let a page stand larger than its lines were cut for;
    // each line of 300 letters goes on onto further printed lines of the same page, which is set
    // smaller for them, and where even the least size cannot hold them all, spills.
    QTest::newRow("editor, 100 lines of 300 letters a page, smaller")
        << "editor, low" << 100 << 60 << QList<int>{120} << false << QList<bool>{true} << QList<bool>{false} << 0;
    QTest::newRow("editor, 200 lines of 300 letters a page, beyond the least size")
        << "editor, low" << 200 << 150 << QList<int>{300} << false << QList<bool>{true} << QList<bool>{true} << 0;
    // A printer of fewer dots rounds its fonts' sizes: a page set smaller is measured again at
    // the size it is drawn in, and set a little smaller still where it would not fit.
    QTest::newRow("editor, 200 lines a page, smaller, on a 720-dpi printer")
        << "editor" << 200 << 450 << QList<int>{200, 201, 51} << true << QList<bool>(3, true) << QList<bool>(3, false)
        << 720;
    QTest::newRow("editor, 1000 lines a page, beyond the least size") << "editor" << 1000 << 1000
                                                                      << QList<int>{1000, 1} << false << QList<bool>{true, true}
                                                                      << QList<bool>{true, false} << 0;
}

// A page of a paged text goes onto one sheet, set closer where it must be and then smaller, with
// no line's ink touching the ink above it and every line inside the printable area. Only a page
// too long even at the least size goes on onto further sheets, each filled at the font's spacing.
void TestPrinter::eachPageOnASheetOfItsOwn()
{
    QFETCH(QString, printout);
    QFETCH(int, linesPerPage);
    QFETCH(int, textLines);
    QFETCH(QList<int>, documents);
    QFETCH(bool, closer);
    QFETCH(QList<bool>, shrinks);
    QFETCH(QList<bool>, spills);
    QFETCH(int, resolution);
    QTemporaryDir dir;
    PaperRecord paper;
    paper.resolution = resolution;
    HostPrinter host = recordingPrinter(dir.path(), paper);
    DocumentEnds p(host, paper);
    const std::string text =
        printout == "editor, low" ? linesOf(textLines, 300) : inkyLines(textLines, printout == "editor, wide");
    Printout job(p);
    if (printout == "help")
        job.fail(PrintHelpText(p, "Slope stability of a short cut", text, "2.4").failure);
    else if (printout == "input help")
        job.fail(PrintInputHelp(p, "Slope stability of a short cut", text, "Help 1.6.2").failure);
    else
        job.send([&] { printPagedText(p, editorPageLayout(linesPerPage), text); });
    const PrintoutEnd end = job.end();
    QVERIFY2(end.ok(), end.failure.c_str());

    const QString off = lineOffThePage(paper);
    QVERIFY2(off.isEmpty(), qPrintable(off));
    const auto &drawn = paper.lines;
    QList<int> sizes;
    for (int i = 0, begin = 0; i < p.ends().size(); begin = p.ends()[i++])
        sizes << p.ends()[i] - begin;
    QCOMPARE(sizes, documents);

    int sheets = 0;
    for (int doc = 0, begin = 0; doc < documents.size(); begin += documents[doc++]) {
        const int last = begin + documents[doc] - 1;
        QCOMPARE(drawn[size_t(begin)].sheet, sheets);  // a document starts a sheet
        const int used = drawn[size_t(last)].sheet - sheets + 1;
        QVERIFY2(spills[doc] ? used > 1 : used == 1,
                 qPrintable(QStringLiteral("document %1 took %2 sheets").arg(doc + 1).arg(used)));
        const PaperRecord::Line *inked = nullptr;  // the last line on the sheet with ink
        for (int i = begin; i <= last; ++i) {
            const PaperRecord::Line &line = drawn[size_t(i)];
            if (i > begin && line.sheet != drawn[size_t(i - 1)].sheet) {
                const PaperRecord::Line &above = drawn[size_t(i - 1)];
                QCOMPARE(line.sheet, above.sheet + 1);
                // The sheet before had no room for one more line at the same spacing.
                const double step = above.baseline - drawn[size_t(i - 2)].baseline;
                QVERIFY(above.baseline + step + above.descent > paper.height);
                inked = nullptr;
            }
            if (i > begin && line.sheet == drawn[size_t(i - 1)].sheet)
                QVERIFY(line.baseline > drawn[size_t(i - 1)].baseline);
            if (line.top == line.bottom)
                continue;  // blanks: no ink
            if (inked)
                QVERIFY2(line.top > inked->bottom,
                         qPrintable(QStringLiteral("line %1 of document %2 starts %3 above the ink before it ends")
                                        .arg(i - begin + 1)
                                        .arg(doc + 1)
                                        .arg(inked->bottom - line.top)));
            inked = &line;
        }
        // The text and its headers at the body font's size, or all in one smaller size, never below
        // the least.
        std::set<double> points;
        for (int i = begin; i <= last; ++i)
            if (!drawn[size_t(i)].text.empty() && drawn[size_t(i)].text != "Slope stability of a short cut")
                points.insert(drawn[size_t(i)].points);
        QCOMPARE(int(points.size()), 1);
        if (shrinks[doc])
            QVERIFY2(*points.begin() < 10 && *points.begin() >= 10 * HostPrinter::kLeastTextScale - 1e-9,
                     qPrintable(QString::number(*points.begin())));
        else
            QCOMPARE(*points.begin(), 10.0);
        sheets += used;
    }
    bool closerThanTheFont = false;
    for (int i = 1; i < documents[0]; ++i) {
        const PaperRecord::Line &above = drawn[size_t(i - 1)], &line = drawn[size_t(i)];
        closerThanTheFont |= line.sheet == above.sheet && line.baseline - above.baseline < above.descent + line.ascent - 1;
    }
    QCOMPARE(closerThanTheFont, closer);
    QCOMPARE(paper.sheets, sheets);
    QVERIFY(paper.busyThroughout);
}

namespace {

QString charactersFrom(char16_t first, char16_t last)
{
    QString s;
    for (char16_t c = first; c <= last; ++c)
        s += QChar(c);
    return s;
}

} // namespace

void TestPrinter::linesMeasuredAsDrawn_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("rows");  // 0: as many as it takes, each but the last filled across; -1: cut at blanks
    const QChar open(0x93), close(0x94), dash(0x96);  // curly quotes and a dash of a one-byte Windows file
    QTest::newRow("tabs between fields") << QStringLiteral("L01 1\t2\t3\t4\t5\t6\t7\t8") << 1;
    QTest::newRow("a tab at the end") << QStringLiteral("L02 the line ends in a tab\t") << 1;
    QTest::newRow("a soft hyphen") << QStringLiteral("L03 a soft") + QChar(0xAD) + QStringLiteral("hyphen") << 1;
    QTest::newRow("curly quotes") << QStringLiteral("W03 the title ends in a quote: ") + open + QStringLiteral("Cut A") + close
                                  << 1;
    QTest::newRow("quotes and dashes, 60 characters")
        << (QString(open) + QStringLiteral("Cut A") + close + QStringLiteral(" ") + dash + QStringLiteral(" ")).repeated(6)
        << 1;
    QTest::newRow("a control code, and blanks past the edge at the end")
        << QString(open) + QString(69, QLatin1Char('x')) + QString(10, QLatin1Char(' ')) << 1;
    QTest::newRow("the codes 0x80 to 0x9F, 324 characters")
        << charactersFrom(0x80, 0x9F).repeated(10) + charactersFrom(0x80, 0x83) << 0;
    QTest::newRow("tabs and control codes, 400 characters")
        << (QStringLiteral("\tx") + charactersFrom(0x85, 0x9C)).repeated(16) + QString(16, QLatin1Char('y')) << 0;
    // Characters no installed face draws, in boxes of their own widths.
    QTest::newRow("Devanagari, 200 characters") << (QStringLiteral("ab") + charactersFrom(0x915, 0x91C)).repeated(20) << 0;
    QTest::newRow("Thai, 200 characters") << (QStringLiteral("ab") + charactersFrom(0xE01, 0xE08)).repeated(20) << 0;
    // A blank after such characters is drawn as a box too.
    QTest::newRow("words of Devanagari and Thai")
        << (QStringLiteral("word ") + charactersFrom(0x915, 0x91C) + QStringLiteral(" ") + charactersFrom(0xE01, 0xE08) +
            QStringLiteral(" "))
               .repeated(12)
        << -1;
}

// Every line is measured as it is drawn: the host's reach of each printed line is where the paper
// has its advance or ink end, so that a line with tabs, soft hyphens, control codes or characters
// the face lacks goes on one row when it fits, and a longer one is cut as far across as the paper
// allows and never past its edge.
void TestPrinter::linesMeasuredAsDrawn()
{
    QFETCH(QString, line);
    QFETCH(int, rows);
    QTemporaryDir dir;
    PaperRecord paper;
    HostPrinter host = recordingPrinter(dir.path(), paper);
    DocumentEnds p(host, paper);
    p.follow(line.toStdString());
    Printout job(p);
    job.send([&] { printPagedText(p, editorPageLayout(57), (line + QStringLiteral("\r\n")).toStdString()); });
    QVERIFY(job.end().ok());

    const QString off = lineOffThePage(paper);
    QVERIFY2(off.isEmpty(), qPrintable(off));
    // Tabs take room but draw nothing.
    QString joined;
    for (const PaperRecord::Line &drawn : paper.lines)
        joined += QString::fromStdString(drawn.text);
    QCOMPARE(joined, QString(line).remove(QLatin1Char('\t')));
    QCOMPARE(p.reaches().size(), int(paper.lines.size()));
    for (int i = 0; i < p.reaches().size(); ++i) {
        const PaperRecord::Line &drawn = paper.lines[size_t(i)];
        // Within a few device pixels (a box a stand-in face draws may ink a little less than its glyph's box).
        QVERIFY2(qAbs(p.reaches()[i] * paper.width - drawn.right) < 4,
                 qPrintable(QStringLiteral("row %1 reaches %2, drawn to %3").arg(i + 1).arg(p.reaches()[i] * paper.width).arg(drawn.right)));
        // A row goes on to the next only where the next character would pass the edge. How far
        // short of the edge a row ends depends on the faces: after a tab the next character
        // starts at the next tab stop, and a face standing in for control codes draws them as
        // wide as it likes.
        if (rows == 0 && i + 1 < p.reaches().size())
            QVERIFY2(p.reachesWithNext()[i] > 1,
                     qPrintable(QStringLiteral("row %1 ends %2 short of the edge, and its next character would reach %3")
                                    .arg(i + 1)
                                    .arg(paper.width - drawn.right)
                                    .arg(p.reachesWithNext()[i] * paper.width)));
    }
    if (rows > 0)
        QCOMPARE(int(paper.lines.size()), rows);
}

void TestPrinter::charactersAddUpAsDrawn_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("text");
    for (const char *face : {"Courier New", "MS Sans Serif"}) {
        QTest::addRow("%s: printable ASCII", face) << face << charactersFrom(0x21, 0x7E);
        QTest::addRow("%s: digits after blanks", face) << face << QStringLiteral("  0123456789 9876543210");
        QTest::addRow("%s: control codes 0x80 to 0x9F", face) << face << charactersFrom(0x80, 0x9F);
        QTest::addRow("%s: 0xA0 to 0xBF, the soft hyphen among them", face) << face << charactersFrom(0xA0, 0xBF);
        QTest::addRow("%s: 0xC0 to 0xFF", face) << face << charactersFrom(0xC0, 0xFF);
        QTest::addRow("%s: a tab among letters", face) << face << QStringLiteral("ab\tcd");
        // Some characters ink a little past their advance.
        QTest::addRow("%s: ending in W", face) << face << QStringLiteral("0123 W");
    }
}

// What the host reckons a line reaches, from the advances and ink of its characters, is where the
// paper has it end; and a print column is as wide as a 0 on the paper.
void TestPrinter::charactersAddUpAsDrawn()
{
    QFETCH(QString, face);
    QFETCH(QString, text);
    QTemporaryDir dir;
    PaperRecord paper;
    HostPrinter p = recordingPrinter(dir.path(), paper);
    QList<double> reaches;
    Printout printout(p);
    printout.send([&] {
        p.setFontName(face.toStdString());
        for (const int column : {0, 11}) {
            reaches << p.reach(text.toStdString(), column, {});
            p.printLine(text.toStdString(), column);
        }
    });
    QVERIFY(printout.end().ok());
    QCOMPARE(int(paper.lines.size()), 2);
    for (int i = 0; i < 2; ++i) {
        const PaperRecord::Line &drawn = paper.lines[size_t(i)];
        QCOMPARE(QString::fromStdString(drawn.text), QString(text).remove(QLatin1Char('\t')));
        QCOMPARE(drawn.x, (i == 0 ? 0 : 11) * drawn.digit);
        QVERIFY2(qAbs(reaches[i] * paper.width - drawn.right) < 0.5,
                 qPrintable(QStringLiteral("reckoned to %1, drawn to %2").arg(reaches[i] * paper.width).arg(drawn.right)));
    }
}

namespace {

// PDF paper that counts the sheets begun on it.
class CountingPaper : public QPdfWriter
{
public:
    CountingPaper(QIODevice &out, int &sheets) : QPdfWriter(&out), m_sheets(sheets) {}
    bool newPage() override
    {
        ++m_sheets;
        return QPdfWriter::newPage();
    }

private:
    int &m_sheets;
};

} // namespace

// A disk that fills while a long text is printed fails the printout at the next page, with the
// host's reason, rather than once every page is made.
void TestPrinter::fullDiskStopsAtTheNextPage()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/small");
    QVERIFY(QDir().mkdir(folder));
    MOUNT_SMALL_FILE_SYSTEM(disk, folder);
    const QString filled = SmallFileSystem::fillLeaving(folder, 16384);
    QVERIFY2(filled.isEmpty(), qPrintable(filled));
    int sheets = 0;
    HostPrinter p([folder] { return folder.toStdString(); },
                  [&sheets](QIODevice &out) { return std::make_unique<CountingPaper>(out, sheets); });
    Printout printout(p);
    printout.send([&] { printPagedText(p, editorPageLayout(57), linesOf(57 * 200, 70)); });
    const PrintoutEnd end = printout.end();
    QVERIFY2(QString::fromStdString(end.failure).endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC))),
             end.failure.c_str());
    QVERIFY2(sheets < 100, qPrintable(QStringLiteral("%1 sheets of 200 were made").arg(sheets)));
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("filler")});
}

// A printout of a text is open to no more users than the text's own file.
void TestPrinter::printoutNoMoreOpenThanItsText()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    // A new file's permissions are the usual ones, as far as the text allows.
    const mode_t mask = ::umask(022);
    const auto restore = qScopeGuard([mask] { ::umask(mask); });
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("A.DAT"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0644)}) {
        QCOMPARE(::chmod(QFile::encodeName(text).constData(), mode), 0);
        HostPrinter p = pdfPrinter(dir.path());
        const PrintoutEnd end = printOneLine(p, QFile::encodeName(text).toStdString());
        QVERIFY2(end.ok(), end.failure.c_str());
        struct stat st{};
        QCOMPARE(::stat(end.file.c_str(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode);
    }
}

namespace {

int folderSyncFails(int fd)
{
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

int removalFails(int, const char *, int)
{
    errno = EIO;
    return -1;
}

} // namespace

// A printout whose folder could not be brought to the disk, and that could not be removed again,
// is whole under its name: it is told as written, with what went wrong.
void TestPrinter::printoutWholeButItsFolderNotOnTheDisk()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    QTemporaryDir dir;
    SaveCalls calls = SaveCalls::host();
    calls.fsync = folderSyncFails;
    calls.unlinkat = removalFails;
    HostPrinter p([&] { return dir.path().toStdString(); }, {}, {}, &calls);
    const PrintoutEnd end = printOneLine(p);
    QVERIFY2(end.ok(), end.failure.c_str());
    const std::string pdf = QFile::encodeName(dir.filePath(QStringLiteral("ZOVEK-print-1.pdf"))).toStdString();
    QCOMPARE(end.file, pdf);
    QCOMPARE(end.note, pdf + ": " + std::strerror(EIO) +
                           "\nThe new file is whole under its name, but its folder could not be brought to the disk, so "
                           "a power failure may still undo the save.");
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("ZOVEK-print-1.pdf"))).size() > 0);
}

// A page too long for its sheet even at the least size (the editor's answer of 0 lines per page
// makes the whole text one page) goes out a sheet at a time: the printer never holds more than a
// few sheets' lines, however long the text, and every line still reaches the paper in order.
void TestPrinter::pageBeyondItsSheetIsNotHeldWhole()
{
    QTemporaryDir dir;
    PaperRecord paper;
    HostPrinter p = recordingPrinter(dir.path(), paper);
    std::string text;
    for (int i = 1; i <= 20000; ++i)
        text += "line " + std::to_string(i) + std::string(50, '.') + "\r\n";
    Printout printout(p);
    printout.send([&] { printPagedText(p, editorPageLayout(0), text); });
    QVERIFY(printout.end().ok());
    // As characters of two bytes the text is some 2.4 MB; the lines held never come near it.
    QVERIFY2(p.heldBytesPeak() < 600 * 1000, qPrintable(QString::number(p.heldBytesPeak())));
    QVERIFY(paper.sheets > 50);
    int next = 1;
    for (const PaperRecord::Line &line : paper.lines)
        if (!line.text.empty())
            QCOMPARE(line.text, "line " + std::to_string(next++) + std::string(50, '.'));
    QCOMPARE(next, 20001);
    const QString off = lineOffThePage(paper);
    QVERIFY2(off.isEmpty(), qPrintable(off));
}

QTEST_MAIN(TestPrinter)
#include "test_printer.moc"
