/*
 * Tests how help text is laid out for printing, how section numbers are formed, and how window and
 * caption files are parsed. Each printing test builds a RecordingPrinter, hands it a title, a body
 * and a section or header string through PrintHelpText or PrintInputHelp, and then reads back the
 * recorded jobs, pages, lines and font requests. The parsing tests feed text to parseWindowFile or
 * parseCaptionsFile and check the filled HelpRecord or caption list. They also check the error
 * string those parsers return.
 */
#include "help/HelpPrinting.h"
#include "help/HelpRecord.h"
#include "RecordingPrinter.h"

#include <QtTest>

using namespace zovek;

namespace {

// Builds n lines "L1" to "Ln", each ending in CR LF, so every printed body line shows which source
// line it came from; n = 3 gives "L1\r\nL2\r\nL3\r\n", and n = 0 gives an empty body.
std::string numberedLines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "L" + std::to_string(i) + "\r\n";
    return text;
}

} // namespace

class TestHelpPrinting : public QObject
{
    Q_OBJECT
private slots:
    void sectionNumbers_data();
    void sectionNumbers();
    void paging_data();
    void paging();
    void firstPageLayout();
    void rejectedTitleFont_data();
    void rejectedTitleFont();
    void lineEnds_data();
    void lineEnds();
    void printerBreakingDown();
    void windowFileKeys();
    void windowFileErrors_data();
    void windowFileErrors();
    void captionsTable();
};

// Codes under 49 read as "2." plus the code; from 49 upward the rows expect "1." plus the code
// less 96, so 49 gives -47, 94 gives -2 and 102 gives 6.
void TestHelpPrinting::sectionNumbers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("section");
    QTest::newRow("manual topic 22") << 22 << "2.22";
    QTest::newRow("nothing chosen since start-up") << 0 << "2.0";
    QTest::newRow("last manual number below 49") << 48 << "2.48";
    QTest::newRow("49 is main-menu help") << 49 << "1.-47";
    QTest::newRow("sample problems 2D") << 94 << "1.-2";
    QTest::newRow("examples 2D") << 96 << "1.0";
    QTest::newRow("where to find help") << 98 << "1.2";
    QTest::newRow("editor help") << 100 << "1.4";
    QTest::newRow("data arrangement") << 102 << "1.6";
}

void TestHelpPrinting::sectionNumbers()
{
    QFETCH(int, code);
    QFETCH(QString, section);
    QCOMPARE(QString::fromStdString(helpSectionNumber(code)), section);
}

// textLinesPerPage holds one count of body lines for each printed page. The first page takes 53
// lines of help text or 58 of input help, and later pages take 57 or 63. A body that exactly fills
// its pages, such as 110 = 53 + 57, still yields one more page with a header and no body, shown by
// the trailing 0.
void TestHelpPrinting::paging_data()
{
    QTest::addColumn<bool>("inputHelp");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("textLinesPerPage");
    QTest::addColumn<QString>("lastHeader");

    QTest::newRow("help: empty text") << false << 0 << QList<int>{0} << "";
    QTest::newRow("help: one line") << false << 1 << QList<int>{1} << "";
    QTest::newRow("help: exact first page") << false << 53 << QList<int>{53, 0} << "2.22  (page 2)";
    QTest::newRow("help: one over") << false << 54 << QList<int>{53, 1} << "2.22  (page 2)";
    QTest::newRow("help: exact two pages") << false << 110 << QList<int>{53, 57, 0} << "2.22  (page 3)";
    QTest::newRow("help: into page three") << false << 111 << QList<int>{53, 57, 1} << "2.22  (page 3)";
    QTest::newRow("input: one under") << true << 57 << QList<int>{57} << "";
    QTest::newRow("input: exact first page") << true << 58 << QList<int>{58, 0} << "Help 1.6.2  (page 2)";
    QTest::newRow("input: one over") << true << 59 << QList<int>{58, 1} << "Help 1.6.2  (page 2)";
    QTest::newRow("input: exact two pages") << true << 121 << QList<int>{58, 63, 0} << "Help 1.6.2  (page 3)";
}

void TestHelpPrinting::paging()
{
    QFETCH(bool, inputHelp);
    QFETCH(int, lines);
    QFETCH(QList<int>, textLinesPerPage);
    QFETCH(QString, lastHeader);

    RecordingPrinter printer;
    const std::string text = numberedLines(lines);
    const PrintOutcome outcome = inputHelp ? PrintInputHelp(printer, "Title", text, "Help 1.6.2")
                                           : PrintHelpText(printer, "Title", text, "2.22");
    // A printout must succeed and leave no job open; both checks hold even for an empty body,
    // which still prints one page.
    QVERIFY(outcome.ok());
    QVERIFY(!printer.jobOpen());
    // Each page goes to the printer as a job of its own.
    QCOMPARE(int(printer.jobs().size()), int(textLinesPerPage.size()));
    int printed = 0;
    for (int p = 0; p < textLinesPerPage.size(); ++p) {
        // Every job carries exactly one page, so the page count and the job count are the same.
        QCOMPARE(int(printer.jobs()[size_t(p)].pages.size()), 1);
        const QStringList got = pageTexts(printer.jobs()[size_t(p)].pages[0]);
        // The first page opens with six lines: four blanks, the title and a blank. Each later page
        // opens with four: two blanks, the header and a blank.
        const int head = p == 0 ? 6 : 4;
        QCOMPARE(got.size(), head + textLinesPerPage[p]);
        if (p > 0) {
            const QString bodyFont = inputHelp ? "Courier" : "Courier New";
            QCOMPARE(got.mid(0, 4), (QStringList{"", "", got[2], ""}));
            // The header repeats the section or header string with a one-based page number; the
            // second job is "(page 2)".
            QCOMPARE(got[2], QString("%1  (page %2)").arg(inputHelp ? "Help 1.6.2" : "2.22").arg(p + 1));
            const auto &header = printer.jobs()[size_t(p)].pages[0].lines[2];
            QCOMPARE(header.column, 13);
            QCOMPARE(QString::fromStdString(header.fontName), bodyFont);
            QCOMPARE(header.fontSize, 10.0);
            QVERIFY(header.bold);
        }
        for (int i = 0; i < textLinesPerPage[p]; ++i)
            QCOMPARE(got[head + i], QString("L%1").arg(++printed));
    }
    QCOMPARE(printed, lines);
    if (!lastHeader.isEmpty())
        QCOMPARE(pageTexts(printer.jobs().back().pages[0])[2], lastHeader);
}

void TestHelpPrinting::firstPageLayout()
{
    // The layout is checked once with a title and once with an empty one, so the empty title must
    // still keep its line.
    for (const bool empty : {false, true}) {
        RecordingPrinter printer;
        QVERIFY(PrintHelpText(printer, empty ? "" : " 22.  Title", "one\r\n", "2.22").ok());
        const auto &lines = printer.jobs().at(0).pages.at(0).lines;
        QCOMPARE(int(lines.size()), 7);
        for (int i : {0, 1, 2, 3})
            QCOMPARE(QString::fromStdString(lines[size_t(i)].text), QString());
        // The title in its own font at column 14; an empty title keeps its line.
        QCOMPARE(QString::fromStdString(lines[4].text), empty ? QString() : QString(" 22.  Title"));
        QCOMPARE(lines[4].column, 13);
        QCOMPARE(QString::fromStdString(lines[4].fontName), QString("MS Sans Serif"));
        QCOMPARE(lines[4].fontSize, 12.0);
        QVERIFY(lines[4].bold);
        QCOMPARE(QString::fromStdString(lines[6].text), QString("one"));
        QCOMPARE(lines[6].column, 13);
        QCOMPARE(QString::fromStdString(lines[6].fontName), QString("Courier New"));
        QCOMPARE(lines[6].fontSize, 10.0);
    }
    RecordingPrinter printer;
    QVERIFY(PrintInputHelp(printer, "T", "one\r\n", "Help 1.4").ok());
    // Input help prints its body in Courier, while help text uses Courier New.
    QCOMPARE(QString::fromStdString(printer.jobs().at(0).pages.at(0).lines.at(6).fontName), QString("Courier"));
}

// Each row refuses one title-font setting; requests lists the font calls the printer receives, in
// order, ending with the refused one.
void TestHelpPrinting::rejectedTitleFont_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("name refused") << 0 << QStringList{"name MS Sans Serif"};
    QTest::newRow("bold refused") << 1 << QStringList{"name MS Sans Serif", "bold 1"};
    QTest::newRow("size refused") << 2 << QStringList{"name MS Sans Serif", "bold 1", "size 12.000000"};
}

void TestHelpPrinting::rejectedTitleFont()
{
    QFETCH(int, which);
    QFETCH(QStringList, requests);
    for (const bool input : {false, true}) {
        RecordingPrinter printer;
        if (which == 0)
            printer.refuseFontName("MS Sans Serif");
        if (which == 1)
            printer.refuseBold();
        if (which == 2)
            printer.refuseFontSize(12);
        // 130 lines make three pages either way: 53 + 57 + 20 for help text and 58 + 63 + 9 for
        // input help.
        const std::string text = numberedLines(130);
        const PrintOutcome outcome = input ? PrintInputHelp(printer, "Title", text, "Help 1.4")
                                           : PrintHelpText(printer, "Title", text, "2.5");
        QVERIFY(outcome.ok());
        // The settings after the refused one are skipped and no page break sets a font.
        QStringList asked;
        for (const auto &r : printer.fontRequests)
            asked << QString::fromStdString(r);
        QCOMPARE(asked, requests);
        QCOMPARE(int(printer.jobs().size()), input ? 3 : 3);
        // Once a font setting is refused, every recorded line, headers included, sits at column 0
        // rather than 13.
        for (const auto &job : printer.jobs())
            for (const auto &line : job.pages.at(0).lines)
                QCOMPARE(line.column, 0);
        QCOMPARE(QString::fromStdString(printer.jobs()[1].pages[0].lines[2].text),
                 input ? QString("Help 1.4  (page 2)") : QString("2.5  (page 2)"));
        // Page lengths do not change.
        QCOMPARE(int(printer.jobs()[0].pages[0].lines.size()), 6 + (input ? 58 : 53));
    }
}

void TestHelpPrinting::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("printed");
    // The rows show that a lone LF also ends a line and keeps the character before it. A CR
    // without an LF stays in the text, and a final line without a line end is still printed.
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("blank line counts as a line") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    QTest::newRow("LF alone keeps the last character") << "ab\nc\n" << QStringList{"ab", "c"};
    QTest::newRow("last line without line end") << "a\r\nlast" << QStringList{"a", "last"};
    QTest::newRow("CR inside a line stays") << "x\ry\r\n" << QStringList{"x\ry"};
}

void TestHelpPrinting::lineEnds()
{
    QFETCH(QString, text);
    QFETCH(QStringList, printed);
    RecordingPrinter printer;
    QVERIFY(PrintHelpText(printer, "T", text.toStdString(), "2.1").ok());
    // mid(6) skips the six first-page lines before the body.
    QCOMPARE(pageTexts(printer.jobs().at(0).pages.at(0)).mid(6), printed);
}

void TestHelpPrinting::printerBreakingDown()
{
    // Once: the printout starts over from its title and runs to the text's last line.
    {
        RecordingPrinter printer;
        // The printer fails once, after 70 recorded lines. The printout restarts from the title,
        // so "T" appears as a title twice while the body still reaches L100.
        printer.failAfterLines = 70;
        printer.failures = 1;
        QVERIFY(PrintHelpText(printer, "T", numberedLines(100), "2.1").ok());
        int titles = 0;
        for (const auto &job : printer.jobs())
            for (const auto &page : job.pages)
                titles += int(pageTexts(page).count("T"));
        QCOMPARE(titles, 2);
        const auto &last = printer.jobs().back().pages.back();
        QCOMPARE(pageTexts(last).last(), QString("L100"));
        QVERIFY(!printer.jobOpen());
    }
    // For good: the second breakdown ends it with the reason, and the printer is free again.
    RecordingPrinter printer;
    // Here failures keeps its default, so the printer breaks down again on the restart and the
    // outcome reports failure.
    printer.failAfterLines = 70;
    const PrintOutcome outcome = PrintHelpText(printer, "T", numberedLines(100), "2.1");
    QVERIFY(!outcome.ok());
    QVERIFY(!printer.jobOpen());
    // With failures switched off, a new printout on the same printer succeeds, so the failed one
    // left no job behind.
    printer.failAfterLines = -1;
    QVERIFY(PrintHelpText(printer, "T", "x\r\n", "2.1").ok());
}

void TestHelpPrinting::windowFileKeys()
{
    HelpRecord r;
    std::string error;
    // The title value itself contains '=', which checks that only the first '=' splits key from
    // value. threshold=none leaves threshold empty, and the two figure lines add two figures in
    // order.
    const std::string file = "# comment\r\ncaption=Manual 10 \r\ntitle= 10.  Types = kinds\r\nthreshold=none\r\n"
                             "printHeight=3400\r\nfigure=a.svg,1,2,3,4\r\nfigure=b.svg,5,6,7,8\r\n"
                             "titleFont=MS Sans Serif,7.8,1\r\nvariant=text\r\nmenuPrintText=&PrintText\r\n";
    QVERIFY2(parseWindowFile(file, r, error), error.c_str());
    // The value runs from the first '=' to the line end, blanks kept.
    QCOMPARE(QString::fromStdString(r.caption), QString("Manual 10 "));
    QCOMPARE(QString::fromStdString(r.title), QString(" 10.  Types = kinds"));
    QVERIFY(!r.threshold);
    QVERIFY(r.widthFirst);
    QCOMPARE(*r.printHeight, 3400);
    QCOMPARE(int(r.figures.size()), 2);
    QCOMPARE(r.figures[1].rect, (TwipsRect{5, 6, 7, 8}));
    QCOMPARE(r.titleFont, (FontSpec{"MS Sans Serif", 7.8, true}));
    QVERIFY(r.variant == HelpRecord::Variant::Text);
    QCOMPARE(QString::fromStdString(r.menuPrintText), QString("&PrintText"));
    // Defaults where a key is left out.
    QCOMPARE(r.width, 9700);
    QCOMPARE(r.height, 6450);
    QCOMPARE(r.shift, -200);

    // A file with only a caption leaves threshold at 6000, widthFirst off and text printing at
    // Help.
    HelpRecord standard;
    QVERIFY(parseWindowFile("caption=x\n", standard, error));
    QCOMPARE(*standard.threshold, 6000);
    QVERIFY(!standard.widthFirst);
    QVERIFY(standard.textPrinting == HelpRecord::TextPrinting::Help);

    HelpRecord chart, input;
    // variant and textPrinting values are read case by case: "chart" gives Chart and "input" gives
    // Input.
    QVERIFY(parseWindowFile("variant=chart\r\n", chart, error));
    QVERIFY(chart.variant == HelpRecord::Variant::Chart);
    QVERIFY(parseWindowFile("variant=text\r\ntextPrinting=input\r\n", input, error));
    QVERIFY(input.textPrinting == HelpRecord::TextPrinting::Input);
}

void TestHelpPrinting::windowFileErrors_data()
{
    QTest::addColumn<QString>("file");
    // Each row is a single bad line, covering an unknown key, a line with no '=', a bad number, a
    // short rectangle, an unknown name and a bad bold flag.
    QTest::newRow("misspelt key") << "captoin=Main 1\r\n";
    QTest::newRow("line without =") << "caption\r\n";
    QTest::newRow("width not a number") << "width=wide\r\n";
    QTest::newRow("rectangle of three") << "textRect=1,2,3\r\n";
    QTest::newRow("unknown colour") << "background=pink\r\n";
    QTest::newRow("figure without rectangle") << "figure=a.svg\r\n";
    QTest::newRow("bold not 0 or 1") << "textFont=Courier New,9.6,yes\r\n";
    QTest::newRow("unknown variant") << "variant=table\r\n";
    QTest::newRow("unknown printing") << "textPrinting=manual\r\n";
}

void TestHelpPrinting::windowFileErrors()
{
    QFETCH(QString, file);
    HelpRecord r;
    std::string error;
    QVERIFY(!parseWindowFile(file.toStdString(), r, error));
    QVERIFY(QString::fromStdString(error).startsWith("line 1"));
}

void TestHelpPrinting::captionsTable()
{
    // The header lists twelve tab-separated columns, and each caption row must supply all twelve
    // fields.
    const std::string header = "name\ttext\tsiText\tcolor\tfont\tsize\tbold\tleft\ttop\twidth\theight\talign\r\n";
    std::vector<OverlayCaption> captions;
    std::string error;
    // The first row shows that runs of blanks in the text are kept. In the second, the file's
    // backslash-n becomes a newline, and the SI text is stored apart from the text.
    QVERIFY2(parseCaptionsFile(header + "L2\t(b)  Simplified   Bishop\t\t#0000FF\tMS Sans Serif\t7.8\t1\t10\t20\t30\t40\t"
                                        "center\r\nL3\tW = 100 lb\\nnext\tW = 0.445 kN\twindowtext\tMS Serif\t6\t0\t1\t2\t3\t4\tleft\r\n",
                               captions, error),
             error.c_str());
    QCOMPARE(int(captions.size()), 2);
    QCOMPARE(QString::fromStdString(captions[0].text), QString("(b)  Simplified   Bishop"));
    QCOMPARE(captions[0].rect, (TwipsRect{10, 20, 30, 40}));
    QCOMPARE(QString::fromStdString(captions[1].text), QString("W = 100 lb\nnext"));
    QCOMPARE(QString::fromStdString(captions[1].siText), QString("W = 0.445 kN"));

    captions.clear();
    // A header with only two columns is rejected.
    QVERIFY(!parseCaptionsFile("name\ttext\r\n", captions, error));
    // A row with eleven fields, its align missing, is rejected.
    QVERIFY(!parseCaptionsFile(header + "L2\tx\t\t#0000FF\tMS Sans Serif\t7.8\t1\t10\t20\t30\r\n", captions, error));
    captions.clear();
    // Two rows with the same name, L2, are rejected even though their other fields differ.
    QVERIFY(!parseCaptionsFile(header + "L2\tx\t\t#FF0000\tArial\t7\t1\t1\t1\t1\t1\tleft\r\nL2\tx\t\t#000000\tArial\t7\t1\t1\t1\t1\t1\tleft\r\n",
                               captions, error));
}

// QTEST_APPLESS_MAIN creates no QApplication, since these tests record printer calls and parse
// strings without any widgets.
QTEST_APPLESS_MAIN(TestHelpPrinting)
#include "tst_helpprinting.moc"
