#include "help/HelpPrinting.h"
#include "platform/Printer.h"
#include "platform/TextPaging.h"
#include "PdfPages.h"
#include "PrintedPaper.h"
#include "RecordingPrinter.h"
#include "SmallFileSystem.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace zovek;

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

HostPrinter pdfPrinter(const QString &folder)
{
    return HostPrinter([folder] { return folder.toStdString(); });
}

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
    void folderNameNotUtf8IsRefusedByName();
    void linesThatFitKeepTheirSizes();
    void nearlyFullDiskLeavesNoFile_data();
    void nearlyFullDiskLeavesNoFile();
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
    QVERIFY(filesIn(folder).isEmpty());
}

// Qt cannot reach such a folder: the printout says so rather than trying a mangled name.
void TestPrinter::folderNameNotUtf8IsRefusedByName()
{
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/d\xe9p\xf4t/";
    QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
    HostPrinter p([folder] { return folder; });
    Printout printout(p);
    printout.send([&] {
        p.printLine("title");
        p.endDoc();
    });
    const PrintoutEnd end = printout.end();
    QCOMPARE(end.failure, "no printer is set up, and the printout cannot be written to the folder " + folder +
                              ", whose name is not valid UTF-8");
    QVERIFY(end.file.empty());
    QCOMPARE(::rmdir(folder.c_str()), 0);  // only an empty folder goes
    QVERIFY(filesIn(dir.path()).isEmpty());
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
    HostPrinter p = pdfPrinter(dir.path());
    Printout printout(p);
    printout.fail(PrintHelpText(p, "Slope stability of a short cut", linesOf(60, 60), "2.4").failure);
    QVERIFY(printout.end().ok());
    const QString off = lineOffThePage(p);
    QVERIFY2(off.isEmpty(), qPrintable(off));
    QCOMPARE(int(p.drawnLines().size()), 6 + 53 + 4 + 7);
    QCOMPARE(p.drawnLines()[4].text, std::string("Slope stability of a short cut"));
    QCOMPARE(p.drawnLines()[4].points, 12.0);
    for (size_t i = 5; i < p.drawnLines().size(); ++i)
        QCOMPARE(p.drawnLines()[i].points, 10.0);
    QCOMPARE(p.drawnLines().back().sheet, 1);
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

QTEST_MAIN(TestPrinter)
#include "test_printer.moc"
