#include "platform/Printer.h"
#include "platform/TextPaging.h"
#include "PdfPages.h"
#include "RecordingPrinter.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace zovek;

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// A host printer writing into a folder, keeping what it says.
struct PdfPrinter
{
    explicit PdfPrinter(const QString &folder)
        : printer([folder] { return folder.toStdString(); }, [this](const std::string &w) { told.push_back(w); })
    {}
    std::vector<std::string> told;
    HostPrinter printer;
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

void TestPrinter::pdfPerJobWithoutClashing()
{
    QTemporaryDir dir;
    std::vector<std::string> told;
    HostPrinter p([&] { return dir.path().toStdString(); }, [&](const std::string &w) { told.push_back(w); });
    p.printLine("first job");
    p.endDoc();
    Canvas image(1500, 1500);
    image.line(0, 0, 1500, 1500, 12);
    p.printImage(image);
    QCOMPARE(told.size(), size_t(2));
    QVERIFY(told[0] != told[1]);
    for (const std::string &path : told) {
        const QFileInfo info(QString::fromStdString(path));
        QVERIFY(info.exists());
        QCOMPARE(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QVERIFY(info.size() > 0);
    }
    QCOMPARE(p.lastJob(), told[1]);

    // A window's grabbed image is a job of its own; an empty one is refused without a job.
    WindowImage window;
    window.width = 40;
    window.height = 20;
    window.pixels.assign(800, 0xFF0000FFu);
    p.printWindowImage(window);
    QCOMPARE(told.size(), size_t(3));
    QVERIFY(QFileInfo(QString::fromStdString(told[2])).size() > 0);
    QVERIFY_THROWS_EXCEPTION(PrinterError, p.printWindowImage(WindowImage{}));
    QCOMPARE(told.size(), size_t(3));
    QCOMPARE(filesIn(dir.path()).size(), 3);
}

// A text paged as a document per page, then an image: one file with every page, and one
// notice once the printout ends, not before.
void TestPrinter::oneFileForAPrintoutOfManyDocuments()
{
    QTemporaryDir dir;
    PdfPrinter p(dir.path());
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    Printout printout(p.printer);
    std::int64_t documents = 0;
    printout.send([&] { documents = printPagedText(p.printer, fourLinesAPage(), text); });
    QCOMPARE(documents, std::int64_t(3));
    Canvas image(1500, 1500);
    image.line(0, 0, 1500, 1500, 12);
    printout.send([&] { p.printer.printImage(image); });
    QVERIFY(p.told.empty());
    QVERIFY(filesIn(dir.path()).isEmpty());  // nothing is there before the file is complete
    QCOMPARE(printout.end(), std::string());

    QCOMPARE(p.told.size(), size_t(1));
    const QString path = QString::fromStdString(p.told[0]);
    QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(pdfPages(path), 4);

    // An empty printout writes nothing and says nothing; the next one takes the next name.
    Printout nothing(p.printer);
    QCOMPARE(nothing.end(), std::string());
    Printout next(p.printer);
    next.send([&] { p.printer.printLine("x"); });
    QCOMPARE(next.end(), std::string());
    QCOMPARE(p.told.size(), size_t(2));
    QCOMPARE(QFileInfo(QString::fromStdString(p.told[1])).fileName(), QStringLiteral("ZOVEK-print-2.pdf"));
    QCOMPARE(pdfPages(QString::fromStdString(p.told[1])), 1);
}

void TestPrinter::failedPrintoutLeavesNoFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the caller's printing broke off") << "caller" << "the paper ran out";
    QTest::newRow("the folder went before the file was complete") << "folder gone" << "no printer is set up, and the printout cannot be written to";
    QTest::newRow("the scope left without an end") << "no end" << "";
}

void TestPrinter::failedPrintoutLeavesNoFile()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data");
    QVERIFY(QDir().mkdir(folder));
    PdfPrinter p(folder);
    std::string failure;
    {
        Printout printout(p.printer);
        printout.send([&] {
            p.printer.printLine("page one");
            p.printer.endDoc();
            p.printer.printLine("page two");
        });
        if (how == "caller")
            printout.fail(reason.toStdString());
        if (how == "folder gone")
            QVERIFY(QDir(folder).removeRecursively());
        if (how != "no end")
            failure = printout.end();
    }
    QVERIFY2(QString::fromStdString(failure).startsWith(reason), failure.c_str());
    QVERIFY(p.told.empty());
    QVERIFY(filesIn(folder).isEmpty());
    QVERIFY(p.printer.lastJob().empty());

    // The printer is free again: the next printout goes out.
    QVERIFY(QDir().mkpath(folder));
    Printout next(p.printer);
    next.send([&] { p.printer.printLine("again"); });
    QCOMPARE(next.end(), std::string());
    QCOMPARE(p.told.size(), size_t(1));
    QVERIFY(QFileInfo::exists(QString::fromStdString(p.told[0])));
}

// As an ordinary user in a folder that user cannot write: the first line fails with the host's
// reason, every later step of the printout fails at once with it, and nothing is written or told.
void TestPrinter::unwritableFolderFailsOnceWithTheReason()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/locked");
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    Unprivileged::own(folder);
    PdfPrinter p(folder);
    std::vector<std::string> failures;
    std::string ended;
    {
        Unprivileged user;
        if (!user.active())
            QSKIP("running as root and unable to act as an ordinary user");
        Printout printout(p.printer);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                p.printer.printLine("title");
                p.printer.endDoc();
            } catch (const PrinterError &e) {
                failures.push_back(e.what());
            }
        }
        printout.fail(failures.empty() ? std::string() : failures.front());
        ended = printout.end();
    }
    QCOMPARE(failures.size(), size_t(2));
    QCOMPARE(failures[1], failures[0]);
    QVERIFY2(QString::fromStdString(failures[0]).contains(QStringLiteral("Permission denied")), failures[0].c_str());
    QVERIFY2(QString::fromStdString(failures[0]).contains(folder), failures[0].c_str());
    QCOMPARE(ended, failures[0]);
    QVERIFY(p.told.empty());
    QVERIFY(filesIn(folder).isEmpty());
}

QTEST_MAIN(TestPrinter)
#include "test_printer.moc"
