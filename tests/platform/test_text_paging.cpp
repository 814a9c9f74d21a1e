#include "RecordingPrinter.h"
#include "platform/core/TextPaging.h"

#include <QtTest>

using namespace zovek;

namespace {

// Two layouts of the kinds the program prints: a plain page number over later pages (the
// editor's) and a title block with a section header (a help text's).
TextPageLayout numberedLayout(double linesPerPage)
{
    TextPageLayout l;
    l.openingBlankLines = 5;
    l.openingFont = {"Courier New", 10, true};
    l.firstPageLimit = linesPerPage;
    l.laterPageLimit = linesPerPage;
    l.headerBlanksBefore = 3;
    l.headerLead = "page  ";
    l.bodyFont = l.openingFont;
    l.tabColumn = 12;
    return l;
}

TextPageLayout titledLayout(const std::string &title)
{
    TextPageLayout l;
    l.openingFont = {"MS Sans Serif", 12, false};
    l.openingFontFirst = true;
    l.openingBlankLines = 4;
    l.title = title;
    l.firstPageCount = 2;
    l.firstPageLimit = 55;
    l.laterPageLimit = 57;
    l.headerBlanksBefore = 2;
    l.headerLead = "2.22  (page ";
    l.headerTail = ")";
    l.bodyFont = {"Courier New", 10, false};
    l.tabColumn = 14;
    return l;
}

// Each printed document as "[column]text" for every line; a document has one page.
QStringList documents(const RecordingPrinter &p)
{
    QStringList out;
    for (const auto &job : p.jobs()) {
        if (job.pages.size() != 1)
            return {QStringLiteral("a document of %1 pages").arg(job.pages.size())};
        QString s;
        for (const auto &line : job.pages[0].lines)
            s += QStringLiteral("[%1]%2").arg(line.column).arg(QString::fromStdString(line.text));
        out << s;
    }
    return out;
}

QString blanks(int n) { return QStringLiteral("[0]").repeated(n); }
QString at(int column, const QString &text) { return QStringLiteral("[%1]%2").arg(column).arg(text); }
QString lines(int column, int from, int to)
{
    QString s;
    for (int i = from; i <= to; ++i)
        s += at(column, QString::number(i));
    return s;
}
QByteArray numberedText(int n, const char *eol = "\r\n")
{
    QByteArray t;
    for (int i = 1; i <= n; ++i)
        t += QByteArray::number(i) + eol;
    return t;
}

} // namespace

class TestTextPaging : public QObject
{
    Q_OBJECT
private slots:
    void numberedPages_data();
    void numberedPages();
    void titledPages_data();
    void titledPages();
    void fontsOfBlocksAndLines();
    void refusedFontPrintsAtTheMargin_data();
    void refusedFontPrintsAtTheMargin();
    void fontsSetSmallerToFitAcross_data();
    void fontsSetSmallerToFitAcross();
    void longLinesGoOnTheNextPrintedLine_data();
    void longLinesGoOnTheNextPrintedLine();
    void continuedLinesStayOnTheirPage();
    void pageOfLongLinesStandsAsLargeAsTheyAllow();
    void longLinesCostWhatTheirCharactersCost_data();
    void longLinesCostWhatTheirCharactersCost();
    void linesAreCutAtTheSizeThePageIsDrawnIn_data();
    void linesAreCutAtTheSizeThePageIsDrawnIn();
};

void TestTextPaging::numberedPages_data()
{
    QTest::addColumn<double>("limit");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    const QString first = blanks(5);
    auto later = [](int page) { return blanks(3) + at(11, "page  " + QString::number(page)) + blanks(1); };

    QTest::newRow("empty text: only the opening blank lines") << 57.0 << QByteArray() << QStringList{first};
    QTest::newRow("57 lines on the first page, the 58th under page 2")
        << 57.0 << numberedText(58) << QStringList{first + lines(11, 1, 57), later(2) + lines(11, 58, 58)};
    QTest::newRow("exact multiple ends with a header-only page")
        << 2.0 << numberedText(4)
        << QStringList{first + lines(11, 1, 2), later(2) + lines(11, 3, 4), later(3)};
    QTest::newRow("one line a page")
        << 1.0 << numberedText(2) << QStringList{first + lines(11, 1, 1), later(2) + lines(11, 2, 2), later(3)};
    QTest::newRow("two-digit page number keeps its two blanks")
        << 1.0 << numberedText(10)
        << [&] {
               QStringList d{first + lines(11, 1, 1)};
               for (int p = 2; p <= 10; ++p)
                   d << later(p) + lines(11, p, p);
               d << later(11);
               return d;
           }();
    for (double limit : {0.0, -3.0, 1.5, 50.0})
        QTest::addRow("limit %g never reached: one document", limit)
            << limit << numberedText(4) << QStringList{first + lines(11, 1, 4)};
    QTest::newRow("lines ended by LF alone")
        << 57.0 << numberedText(3, "\n") << QStringList{first + lines(11, 1, 3)};
    QTest::newRow("a last line without a line end is printed")
        << 57.0 << QByteArray("1\r\n2") << QStringList{first + lines(11, 1, 2)};
    QTest::newRow("a last line without a line end fills the page")
        << 2.0 << QByteArray("1\n2") << QStringList{first + lines(11, 1, 2), later(2)};
    QTest::newRow("only the CR before a LF is dropped; empty lines count")
        << 2.0 << QByteArray("a\rb\r\n\r\n\nc\r")
        << QStringList{first + at(11, "a\rb") + at(11, ""), later(2) + at(11, "") + at(11, "c\r"), later(3)};
}

void TestTextPaging::numberedPages()
{
    QFETCH(double, limit);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    RecordingPrinter p;
    const auto pages = printPagedText(p, numberedLayout(limit), text.toStdString());
    QCOMPARE(documents(p), expected);
    QCOMPARE(pages, std::int64_t(expected.size()));
    QVERIFY(!p.jobOpen());
}

void TestTextPaging::titledPages_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    auto first = [](const QString &title) { return blanks(4) + at(13, title) + blanks(1); };
    auto later = [](int page) { return blanks(2) + at(13, QStringLiteral("2.22  (page %1)").arg(page)) + blanks(1); };

    QTest::newRow("empty text: the title block alone") << "TITLE" << QByteArray() << QStringList{first("TITLE")};
    QTest::newRow("empty title keeps the layout") << "" << numberedText(1) << QStringList{first("") + lines(13, 1, 1)};
    QTest::newRow("53 lines fill the first page: header-only second page")
        << "T" << numberedText(53) << QStringList{first("T") + lines(13, 1, 53), later(2)};
    QTest::newRow("54th line under the header of page 2")
        << "T" << numberedText(54) << QStringList{first("T") + lines(13, 1, 53), later(2) + lines(13, 54, 54)};
    QTest::newRow("later pages hold 57 lines")
        << "T" << numberedText(53 + 57 + 1)
        << QStringList{first("T") + lines(13, 1, 53), later(2) + lines(13, 54, 110), later(3) + lines(13, 111, 111)};
}

void TestTextPaging::titledPages()
{
    QFETCH(QString, title);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    RecordingPrinter p;
    printPagedText(p, titledLayout(title.toStdString()), text.toStdString());
    QCOMPARE(documents(p), expected);
}

void TestTextPaging::fontsOfBlocksAndLines()
{
    // The numbered layout asks for its font after the opening blanks, which keep the
    // printer's own font; the titled layout prints its opening blanks and title in the title
    // font and everything after it in the body font, headers included.
    RecordingPrinter numbered;
    numbered.setFontName("Arial");
    numbered.setFontSize(8);
    printPagedText(numbered, numberedLayout(1), "x\r\n");
    const auto &first = numbered.jobs().at(0).pages.at(0).lines;
    QCOMPARE(first.at(0).fontName, std::string("Arial"));
    QCOMPARE(first.at(0).bold, false);
    const auto &text = first.at(5);
    QCOMPARE(text.fontName, std::string("Courier New"));
    QCOMPARE(text.fontSize, 10.0);
    QVERIFY(text.bold);
    const auto &header = numbered.jobs().at(1).pages.at(0).lines.at(3);
    QCOMPARE(header.text, std::string("page  2"));
    QCOMPARE(header.fontName, std::string("Courier New"));

    RecordingPrinter titled;
    printPagedText(titled, titledLayout("T"), numberedText(54).toStdString());
    const auto &page1 = titled.jobs().at(0).pages.at(0).lines;
    for (int i : {0, 4}) {
        QCOMPARE(page1.at(i).fontName, std::string("MS Sans Serif"));
        QCOMPARE(page1.at(i).fontSize, 12.0);
        QVERIFY(page1.at(i).bold);
    }
    QCOMPARE(page1.at(6).fontName, std::string("Courier New"));
    QCOMPARE(page1.at(6).fontSize, 10.0);
    QVERIFY(page1.at(6).bold);
    const auto &page2 = titled.jobs().at(1).pages.at(0).lines;
    QCOMPARE(page2.at(2).text, std::string("2.22  (page 2)"));
    QCOMPARE(page2.at(2).fontName, std::string("Courier New"));
    QVERIFY(page2.at(2).bold);
}

void TestTextPaging::refusedFontPrintsAtTheMargin_data()
{
    QTest::addColumn<QString>("refused");
    QTest::newRow("face refused") << "name";
    QTest::newRow("bold refused") << "bold";
    QTest::newRow("size refused") << "size";
}

void TestTextPaging::refusedFontPrintsAtTheMargin()
{
    // A refused setting skips the ones after it; from then on no font is asked for, and
    // title, lines and headers stand at the left margin.
    QFETCH(QString, refused);
    RecordingPrinter p;
    if (refused == "name")
        p.refuseFontName("MS Sans Serif");
    else if (refused == "bold")
        p.refuseBold();
    else
        p.refuseFontSize(12);
    p.setFontName("Arial");
    p.setFontSize(8);
    printPagedText(p, titledLayout("T"), numberedText(54).toStdString());
    QCOMPARE(documents(p),
             (QStringList{blanks(4) + at(0, "T") + blanks(1) + lines(0, 1, 53),
                          blanks(2) + at(0, "2.22  (page 2)") + blanks(1) + lines(0, 54, 54)}));
    const bool boldAsked = refused != "name";
    for (const auto &job : p.jobs())
        for (const auto &line : job.pages.at(0).lines) {
            QCOMPARE(line.fontName, std::string(refused == "name" ? "Arial" : "MS Sans Serif"));
            QCOMPARE(line.fontSize, 8.0);
            QCOMPARE(line.bold, boldAsked && refused != "bold");
        }
}

namespace {

// A4 less 15 mm each side, in points.
constexpr double kA4Across = 510.24;

// Every printed line's reach on the recording printer's model page, at the size it is drawn in.
double widestReach(RecordingPrinter &p)
{
    double widest = 0;
    for (const auto &job : p.jobs())
        for (const auto &line : job.pages.at(0).lines)
            widest = std::max(widest, p.reach(line.text, line.column,
                                              PrintFace{line.fontName, line.fontSize * line.scale, line.bold}));
    return widest;
}

} // namespace

void TestTextPaging::fontsSetSmallerToFitAcross_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("titlePoints");
    QTest::addColumn<double>("bodyPoints");
    QTest::addColumn<bool>("hinted");
    const QByteArray wide = QByteArray(83, 'w') + "\r\n";
    // At column 14 a 10-point line has room for 71 characters, a 12-point title for 57.
    QTest::newRow("everything fits: the sizes asked for") << "T" << numberedText(60) + QByteArray(71, 's') + "\r\n" << 12.0 << 10.0 << false;
    QTest::newRow("one line of 83 sets the whole text at 8.5 points") << "T" << numberedText(60) + wide << 12.0 << 8.5 << false;
    QTest::newRow("a title of 68 is set at 10 points, the text stays")
        << QString(68, 'T') << numberedText(60) << 10.0 << 10.0 << false;
    QTest::newRow("no room even at the smallest size: 6 points") << "T" << QByteArray(300, 'w') + "\r\n" << 12.0 << 6.0 << false;
    // The size the widest line asks for is only a first guess: at 8.5 points this face is as wide
    // as at 9, and the line fits only at 8.
    QTest::newRow("a hinted face, wider than its size: 8 points") << "T" << numberedText(60) + wide << 12.0 << 8.0 << true;
    QTest::newRow("a hinted face, a line of 110: down to the smallest size, 6 points")
        << "T" << numberedText(60) + QByteArray(110, 'w') + "\r\n" << 12.0 << 6.0 << true;
}

// One size for the whole text on every page, headers included; one for the title; the pages
// hold as many lines as before.
void TestTextPaging::fontsSetSmallerToFitAcross()
{
    QFETCH(QString, title);
    QFETCH(QByteArray, text);
    QFETCH(double, titlePoints);
    QFETCH(double, bodyPoints);
    QFETCH(bool, hinted);
    RecordingPrinter p;
    p.printableWidth = kA4Across;
    p.hintedWidths = hinted;
    TextPageLayout layout = titledLayout(title.toStdString());
    layout.smallestPoints = 6;
    printPagedText(p, layout, text.toStdString());
    QVERIFY(p.jobs().size() >= 1);
    const auto &first = p.jobs()[0].pages.at(0).lines;
    QCOMPARE(first.at(4).fontSize, titlePoints);
    for (const auto &job : p.jobs())
        for (size_t i = &job == &p.jobs()[0] ? 5 : 0; i < job.pages.at(0).lines.size(); ++i)
            QCOMPARE(job.pages[0].lines[i].fontSize, bodyPoints);
    if (p.jobs().size() > 1)
        QCOMPARE(int(first.size()), 6 + 53);
    // Half a point larger would not fit.
    if (titlePoints < 12)
        QVERIFY(p.reach(title.toStdString(), 13, PrintFace{"MS Sans Serif", titlePoints + 0.5, true}) > 1);
    if (bodyPoints < 10 && bodyPoints > 6)
        QVERIFY(p.reach(std::string(83, 'w'), 13, PrintFace{"Courier New", bodyPoints + 0.5, true}) > 1);
    if (bodyPoints > 6)
        QVERIFY(widestReach(p) <= 1);
}

void TestTextPaging::longLinesGoOnTheNextPrintedLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("printed");
    // At column 12 a 10-point line has room for 74 characters.
    const QByteArray values = "    1.500    3.000    4.500    6.000    7.500    9.000   10.500   12.000   13.500   15.00";
    QTest::newRow("74 characters fit") << QByteArray(74, 'x') << QStringList{QString(74, 'x')};
    QTest::newRow("trailing blanks take no room") << QByteArray(74, 'x') + "    "
                                                  << QStringList{QString(74, 'x') + "    "};
    QTest::newRow("values of an 89-character line stay whole")
        << values << QStringList{QString(values.left(75)), QStringLiteral("13.500   15.00")};
    QTest::newRow("no blank: cut where the room ends")
        << QByteArray(160, 'x') << QStringList{QString(74, 'x'), QString(74, 'x'), QString(12, 'x')};
    QTest::newRow("characters of two bytes stay whole")
        << QString(80, QChar(0xE9)).toUtf8() << QStringList{QString(74, QChar(0xE9)), QString(6, QChar(0xE9))};
    QTest::newRow("leading blanks are not a place to cut")
        << QByteArray(3, ' ') + QByteArray(80, 'x') << QStringList{"   " + QString(71, 'x'), QString(9, 'x')};
}

// The editor's layout keeps its size and continues a long line at the same column.
void TestTextPaging::longLinesGoOnTheNextPrintedLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, printed);
    RecordingPrinter p;
    p.printableWidth = kA4Across;
    printPagedText(p, numberedLayout(57), (line + "\r\n").toStdString());
    const auto &lines = p.jobs().at(0).pages.at(0).lines;
    QStringList got;
    for (size_t i = 5; i < lines.size(); ++i) {
        QCOMPARE(lines[i].column, 11);
        QCOMPARE(lines[i].fontSize, 10.0);
        got << QString::fromStdString(lines[i].text);
    }
    QCOMPARE(got, printed);
    QCOMPARE(got.join(QString()).toUtf8(), line);
    QVERIFY(widestReach(p) <= 1);

    // Without the tab column, in the font the printer has, likewise.
    RecordingPrinter refused;
    refused.printableWidth = kA4Across;
    refused.refuseFontName("Courier New");
    refused.setFontSize(12);
    printPagedText(refused, numberedLayout(57), (line + "\r\n").toStdString());
    QString joined;
    for (const auto &l : refused.jobs().at(0).pages.at(0).lines)
        joined += QString::fromStdString(l.text);
    QCOMPARE(joined.toUtf8(), line);
    QVERIFY(widestReach(refused) <= 1);
}

// A long line goes on onto a further printed line but counts once towards its page: a page of
// three text lines takes both parts of a long one. The printer hears of every printed line a page
// holds, so that it draws a page of continued lines smaller rather than let it spill over its
// sheet; the parts, cut at the larger size, still fit.
void TestTextPaging::continuedLinesStayOnTheirPage()
{
    RecordingPrinter p;
    p.printableWidth = kA4Across;
    p.sheetLines = 8;
    const QByteArray longLine = QByteArray(74, 'a') + QByteArray(10, 'b');
    printPagedText(p, numberedLayout(3), ("1\r\n" + longLine + "\r\n2\r\n3\r\n" + longLine + "\r\n").toStdString());
    const QString first = blanks(5), later2 = blanks(3) + at(11, "page  2") + blanks(1);
    const QString a = at(11, QString(74, 'a')), b = at(11, QString(10, 'b'));
    QCOMPARE(documents(p), (QStringList{first + at(11, "1") + a + b + at(11, "2"), later2 + at(11, "3") + a + b}));
    // Each page as its limit asks (5 lines before the text, 3 text lines) and its continued part;
    // the second holds only two text lines but stands at the same size.
    QCOMPARE(QList<qint64>(p.pagesPlanned.begin(), p.pagesPlanned.end()), (QList<qint64>{9, 9}));
    for (const auto &job : p.jobs())
        for (const auto &line : job.pages.at(0).lines)
            if (line.column == 11 && line.text.rfind("page", 0) != 0)
                QCOMPARE(line.scale, 8.0 / 9.0);
    QVERIFY(widestReach(p) <= 1);
}

// A page whose lines run a little past the width at its own size is drawn smaller, as a page of
// more lines is, and no smaller than keeps each of them whole: 57 lines of 80 characters, where
// 74 fit at full size, stand at about 0.92 of it (80 fit below 0.9345), not at the 100 / 119 that
// cutting each in two would ask for.
void TestTextPaging::pageOfLongLinesStandsAsLargeAsTheyAllow()
{
    RecordingPrinter p;
    p.printableWidth = kA4Across;
    p.sheetLines = 100;
    QByteArray text;
    for (int i = 0; i < 57; ++i)
        text += QByteArray(80, char('a' + i % 26)) + "\r\n";
    printPagedText(p, numberedLayout(57), text.toStdString());
    QCOMPARE(int(p.jobs().size()), 2);  // the page, then the header-only page after a full one
    int whole = 0;
    for (const auto &line : p.jobs()[0].pages.at(0).lines) {
        if (line.text.empty())
            continue;
        QCOMPARE(line.text.size(), std::size_t(80));
        QVERIFY2(line.scale > 0.9 && line.scale < 0.9345, qPrintable(QString::number(line.scale)));
        ++whole;
    }
    QCOMPARE(whole, 57);
    QVERIFY(widestReach(p) <= 1);
}

void TestTextPaging::longLinesCostWhatTheirCharactersCost_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("blanks");
    QByteArray words;
    while (words.size() < 100000)
        words += "wordword ";
    QByteArray hundreds;
    for (int i = 0; i < 1000; ++i)
        hundreds += QByteArray(100, char('a' + i % 26)) + "\r\n";
    QTest::newRow("one line of 100,000 characters") << QByteArray(100000, 'x') << false;
    QTest::newRow("one line of 100,000 characters in words") << words << true;
    QTest::newRow("lines of 100, each continued") << hundreds << false;
    QTest::newRow("one line of 50,000 two-byte characters") << QString(50000, QChar(0xE9)).toUtf8() << false;
}

// Each printed line is measured near where the last one was cut, so the text measured stays in
// step with the text printed however long its lines are; and every part is as long as fits.
void TestTextPaging::longLinesCostWhatTheirCharactersCost()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, blanks);
    RecordingPrinter p;
    p.printableWidth = kA4Across;
    printPagedText(p, numberedLayout(57), text.toStdString());
    QVERIFY2(p.measuredBytes < 4 * std::size_t(text.size()),
             qPrintable(QStringLiteral("%1 bytes measured for %2").arg(p.measuredBytes).arg(text.size())));
    // Every page opens with five lines of its own (blanks and the header).
    QStringList rows;
    for (const auto &job : p.jobs())
        rows << pageTexts(job.pages.at(0)).mid(5);
    QCOMPARE(rows.join(QString()).toUtf8(), QByteArray(text).replace("\r\n", ""));
    // At column 12 a printed line holds 74 characters.
    QList<qsizetype> lengths, expected;
    for (const QString &row : rows)
        lengths << row.size();
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype characters = QString::fromUtf8(line).remove(QLatin1Char('\r')).size();
        for (qsizetype left = characters; left > 0; left -= 74)
            expected << std::min<qsizetype>(left, 74);
    }
    if (!blanks) {
        QCOMPARE(lengths, expected);
        return;
    }
    // Cut after the last blank that fits: short of the room by less than a word.
    for (int i = 0; i + 1 < rows.size(); ++i)
        QVERIFY2(rows[i].endsWith(QLatin1Char(' ')) && rows[i].size() <= 74 && rows[i].size() > 74 - 9,
                 qPrintable(rows[i]));
}

void TestTextPaging::linesAreCutAtTheSizeThePageIsDrawnIn_data()
{
    QTest::addColumn<double>("limit");
    QTest::addColumn<int>("textLines");
    QTest::addColumn<QList<qint64>>("planned");  // the line counts each page was announced with
    QTest::addColumn<int>("rows");               // printed lines of text
    QTest::addColumn<int>("wholeRows");          // of them, lines of 96 printed whole
    // The sheet holds 100 lines at the font's size; at that size 74 characters fit across.
    QTest::newRow("57 lines a page stand at their size: lines of 96 go on, and each page is told of them")
        << 57.0 << 120 << QList<qint64>{90, 91, 65} << 180 << 0;
    QTest::newRow("200 lines a page, drawn at half the size: lines of 96 stay whole")
        << 200.0 << 450 << QList<qint64>{205, 205, 205} << 450 << 225;
    QTest::newRow("200 lines a page, a text of 150: the page as asked") << 200.0 << 150 << QList<qint64>{205} << 150 << 75;
    QTest::newRow("no limit: one page of the whole text") << 0.0 << 300 << QList<qint64>{305} << 300 << 150;
}

// A page that the printer draws smaller, to keep it on its sheet, has its lines cut at the width
// of that size, so that the lines asked for a page still go on it. Each page announces the lines
// its limit asks for, or the whole text where there is no limit.
void TestTextPaging::linesAreCutAtTheSizeThePageIsDrawnIn()
{
    QFETCH(double, limit);
    QFETCH(int, textLines);
    QFETCH(QList<qint64>, planned);
    QFETCH(int, rows);
    QFETCH(int, wholeRows);
    QByteArray text;
    for (int i = 0; i < textLines; ++i)
        text += QByteArray(i % 2 ? 96 : 50, char('a' + i % 26)) + "\r\n";
    RecordingPrinter p;
    p.printableWidth = kA4Across;
    p.sheetLines = 100;
    printPagedText(p, numberedLayout(limit), text.toStdString());
    QCOMPARE(QList<qint64>(p.pagesPlanned.begin(), p.pagesPlanned.end()), planned);
    int printed = 0, whole = 0;
    for (const auto &job : p.jobs())
        for (const auto &line : job.pages.at(0).lines) {
            printed += !line.text.empty() && line.text.rfind("page  ", 0) != 0;
            whole += line.text.size() == 96;
        }
    QCOMPARE(printed, rows);
    QCOMPARE(whole, wholeRows);
    QVERIFY(widestReach(p) <= 1);
}

QTEST_MAIN(TestTextPaging)
#include "test_text_paging.moc"
