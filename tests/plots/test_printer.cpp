#include "platform/Printer.h"
#include "RecordingPrinter.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace zovek;

class TestPrinter : public QObject
{
    Q_OBJECT
private slots:
    void recordingKeepsJobsPagesAndFonts();
    void pdfPerJobWithoutClashing();
};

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
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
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
}

QTEST_MAIN(TestPrinter)
#include "test_printer.moc"
