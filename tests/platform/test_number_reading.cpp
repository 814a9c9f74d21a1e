/*
 * Tests the number reader: readNumber reads whole texts and dialog boxes under a point or comma
 * decimal mark; readEntry reads text the program itself showed; withDecimalPoint rewrites typed
 * numbers with a point; and two functions word the messages for unclear or missing numbers.
 * reading() takes its rows from reading_data() and checks the kind, the value and the rest flag,
 * and for Unclear readings also the second reading. It also checks that number() yields a value
 * only for a clean Number. The remaining slots call the functions directly with fixed texts.
 */
#include "platform/core/NumberReading.h"

#include <QTest>

using namespace zovek;

using Kind = NumberReading::Kind;
// These declarations let QTest columns and QFETCH carry the span and kind enums.
Q_DECLARE_METATYPE(zovek::NumberSpan)
Q_DECLARE_METATYPE(zovek::NumberReading::Kind)

class TestNumberReading : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs a slot with the slot of the same name plus _data, so reading runs once for each
    // row that reading_data adds.
    void reading_data();
    void reading();
    void shownTextReadsAsWritten();
    void typedNumberGetsAPoint_data();
    void typedNumberGetsAPoint();
    void messages();
};

// Every row is read with the decimal mark of a point locale (".") or a comma locale (",").
void TestNumberReading::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<NumberSpan>("span");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("other"); // Unclear: the user's own reading
    QTest::addColumn<bool>("rest");    // a box holds more than its number

    // W reads the text as a whole and fails on anything left over; S reads the number at a box's
    // start and reports any leftover through rest.
    const auto W = NumberSpan::Whole, S = NumberSpan::AtStart;
    const auto N = Kind::Number, X = Kind::NoNumber, U = Kind::Unclear;

    // Whole texts: file items, stored values and grid cells.
    QTest::newRow("blanks around") << "  -2.5 " << "." << W << N << -2.5 << 0.0 << false;
    QTest::newRow("point then 5") << ".5" << "." << W << N << 0.5 << 0.0 << false;
    QTest::newRow("point after the digits") << "5." << "." << W << N << 5.0 << 0.0 << false;
    QTest::newRow("upper-case exponent") << "1.5E2" << "." << W << N << 150.0 << 0.0 << false;
    QTest::newRow("letters after digits") << "12abc" << "." << W << X << 0.0 << 0.0 << false;
    QTest::newRow("exponent letter without digits") << "1e" << "." << W << X << 0.0 << 0.0 << false;
    QTest::newRow("blank inside") << "1 2" << "." << W << X << 0.0 << 0.0 << false;
    QTest::newRow("empty") << "" << "." << W << X << 0.0 << 0.0 << false;
    QTest::newRow("sign alone") << "-" << "." << W << X << 0.0 << 0.0 << false;
    // A value beyond double range is NoNumber, yet one too small reads as Number 0.
    QTest::newRow("too large") << "5e400" << "." << W << X << 0.0 << 0.0 << false;
    // The exponent is judged with the digits, not alone: 0.5e400 is 5e399 and .05e402 is 5e400,
    // both out of range.
    QTest::newRow("too large with a zero whole part") << "0.5e400" << "." << W << X << 0.0 << 0.0 << false;
    QTest::newRow("too large after the point") << ".05e402" << "." << W << X << 0.0 << 0.0 << false;
    QTest::newRow("too small reads as 0") << "5e-400" << "." << W << N << 0.0 << 0.0 << false;
    QTest::newRow("many digits but small") << "123e-402" << "." << W << N << 0.0 << 0.0 << false;
    QTest::newRow("three decimals where the point is the mark") << "1.125" << "." << W << N << 1.125 << 0.0 << false;
    QTest::newRow("comma where the point is the mark") << "2,5" << "." << W << X << 0.0 << 0.0 << false;
    QTest::newRow("thousands with a comma where the point is the mark")
        << "1,000" << "." << W << X << 0.0 << 0.0 << false;

    QTest::newRow("decimal comma") << " 0,1 " << "," << W << N << 0.1 << 0.0 << false;
    QTest::newRow("decimal comma in a soil cell") << "150,5" << "," << W << N << 150.5 << 0.0 << false;
    // Where the comma is the mark, a point is still read as decimal unless it could be a thousands
    // separator.
    QTest::newRow("point where the comma is the mark") << "150.5" << "," << W << N << 150.5 << 0.0 << false;
    QTest::newRow("sign and exponent with a comma") << "-1,5e2" << "," << W << N << -150.0 << 0.0 << false;
    // A point with exactly three digits after a non-zero whole part of up to three digits reads
    // two ways: value is the decimal reading and other is the thousands one.
    QTest::newRow("a thousand with a point") << "1.000" << "," << W << U << 1.0 << 1000.0 << false;
    QTest::newRow("negative thousands with a point") << "-12.345" << "," << W << U << -12.345 << -12345.0 << false;
    QTest::newRow("thousands with a point and an exponent") << "1.000e3" << "," << W << U << 1000.0 << 1e6 << false;
    // A zero whole part, four decimals or a whole part longer than three digits rule out
    // thousands, so these rows read as one Number.
    QTest::newRow("three decimals after a zero") << "0.125" << "," << W << N << 0.125 << 0.0 << false;
    QTest::newRow("four decimals") << "1.0000" << "," << W << N << 1.0 << 0.0 << false;
    QTest::newRow("two decimals") << "1.25" << "," << W << N << 1.25 << 0.0 << false;
    QTest::newRow("whole part longer than a group") << "1234.567" << "," << W << N << 1234.567 << 0.0 << false;
    QTest::newRow("a thousand with a comma where it is the mark") << "1,000" << "," << W << N << 1.0 << 0.0 << false;
    // Read as a whole, two groups or two marks are NoNumber; a box reads the same text as Unclear,
    // as messages() shows.
    QTest::newRow("two groups") << "1.000.000" << "," << W << X << 0.0 << 0.0 << false;
    QTest::newRow("both marks") << "1.234,5" << "," << W << X << 0.0 << 0.0 << false;
    QTest::newRow("two commas") << "1,2,3" << "," << W << X << 0.0 << 0.0 << false;
    QTest::newRow("blank after the comma") << "0, 1" << "," << W << X << 0.0 << 0.0 << false;
    // The mark is a string, not a char, so a mark of several UTF-8 bytes must match as a whole.
    QTest::newRow("decimal mark of more than one byte") << "2\u066B5" << "\u066B" << W << N << 2.5 << 0.0 << false;

    // A dialog's box: the number at its start, blanks anywhere skipped.
    QTest::newRow("box: digits then letters") << "12abc" << "." << S << N << 12.0 << 0.0 << true;
    QTest::newRow("box: digits, blank, letters") << "12 m" << "," << S << N << 12.0 << 0.0 << true;
    // In a box, blanks between digits are skipped and do not count as rest: "1 2" is 12.
    QTest::newRow("box: digits with a blank between") << "1 2" << "." << S << N << 12.0 << 0.0 << false;
    QTest::newRow("box: letters only") << "abc" << "." << S << X << 0.0 << 0.0 << true;
    // An empty or blank box reads as Number 0, while an empty whole text is NoNumber.
    QTest::newRow("box: empty") << "" << "." << S << N << 0.0 << 0.0 << false;
    QTest::newRow("box: blanks only") << "  " << "," << S << N << 0.0 << 0.0 << false;
    QTest::newRow("box: point then 5") << ".5" << "." << S << N << 0.5 << 0.0 << false;
    QTest::newRow("box: sign and exponent") << " -3.5e2x" << "." << S << N << -350.0 << 0.0 << true;
    QTest::newRow("box: blank after the sign and in the exponent") << "- 2.5E 1x" << "." << S << N << -25.0 << 0.0 << true;
    QTest::newRow("box: second point ends it") << "1.2.3" << "." << S << N << 1.2 << 0.0 << true;
    QTest::newRow("box: 15 digits") << "0.333333333333333" << "." << S << N << 0.333333333333333 << 0.0 << false;
    QTest::newRow("box: blank inside, decimal comma") << "1 2,5" << "," << S << N << 12.5 << 0.0 << false;
    // A too-large number at a box's start is NoNumber, and the text still counts as having rest.
    QTest::newRow("box: too large") << "1e400" << "," << S << X << 0.0 << 0.0 << true;
    QTest::newRow("box: a thousand with a point") << "1.000" << "," << S << U << 1.0 << 1000.0 << false;
    QTest::newRow("box: thousands with a point and a decimal comma")
        << "1.234,5" << "," << S << U << 1.234 << 1234.5 << true;
    // In a point locale a comma in a box reads two ways, 2 or 2.5; rest is set because under the
    // first reading the comma and its digits are left over.
    QTest::newRow("box: decimal comma where the point is the mark") << "2,5" << "." << S << U << 2.0 << 2.5 << true;
    QTest::newRow("box: thousands with a comma where the point is the mark")
        << "1,000" << "." << S << U << 1.0 << 1000.0 << true;
    // When both readings give the same value, here 1, the result is a plain Number, though rest is
    // still true.
    QTest::newRow("box: a comma that changes nothing") << "1,0" << "." << S << N << 1.0 << 0.0 << true;
    QTest::newRow("box: three decimals where the point is the mark") << "1.125" << "." << S << N << 1.125 << 0.0 << false;
}

void TestNumberReading::reading()
{
    QFETCH(QString, text);
    QFETCH(QString, mark);
    QFETCH(NumberSpan, span);
    QFETCH(Kind, kind);
    QFETCH(double, value);
    QFETCH(double, other);
    QFETCH(bool, rest);
    // Texts and mark go in as std::string, so multi-byte marks travel as UTF-8.
    const NumberReading r = readNumber(text.toStdString(), span, mark.toStdString());
    QCOMPARE(r.kind, kind);
    QCOMPARE(r.value, value);
    QCOMPARE(r.rest, rest);
    // other is compared only for Unclear rows; the table's 0.0 elsewhere is not checked.
    if (kind == Kind::Unclear)
        QCOMPARE(r.other, other);
    // number() gives a value only for a Number with nothing left over: "12abc" in a box is Number
    // 12, yet number() is empty.
    QCOMPARE(r.number().has_value(), kind == Kind::Number && !rest);
}

// What the program showed reads with the point even where the point separates thousands; the
// same text typed there is the user's, and reads two ways.
void TestNumberReading::shownTextReadsAsWritten()
{
    // Here both texts are equal, so the text is read with the point alone and "1.125" is 1.125
    // even though the mark is a comma.
    const NumberReading shown = readEntry("1.125", "1.125", NumberSpan::Whole, ",");
    QCOMPARE(shown.kind, Kind::Number);
    QCOMPARE(shown.value, 1.125);
    // A single leading blank makes the texts differ, so the text is read as typed and, under the
    // comma mark, is Unclear.
    QCOMPARE(readEntry("1.125", " 1.125", NumberSpan::Whole, ",").kind, Kind::Unclear);
    // With an empty first text there is nothing to match, and "2,5" is read with the comma mark as
    // 2.5.
    QCOMPARE(readEntry("2,5", "", NumberSpan::Whole, ",").value, 2.5);
    // A shown text is read with the point alone, so a comma in it ends the number.
    QCOMPARE(readEntry("2,5", "2,5", NumberSpan::Whole, ",").kind, Kind::NoNumber);
}

void TestNumberReading::typedNumberGetsAPoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("stored");
    // withDecimalPoint puts a point in place of the mark only when the text reads as one clear
    // number, keeping blanks, sign and exponent as they stand.
    QTest::newRow("decimal comma") << "150,5" << "," << "150.5";
    QTest::newRow("blanks and exponent kept") << " -1,5e2 " << "," << " -1.5e2 ";
    QTest::newRow("point already") << "0.1" << "," << "0.1";
    // Texts that are not a number, or that read two ways, are returned unchanged.
    QTest::newRow("not a number stays") << "1,5 m" << "," << "1,5 m";
    QTest::newRow("reads two ways, stays") << "1.000" << "," << "1.000";
    // With the point as the mark, "2,5" is not a whole number and stays as typed.
    QTest::newRow("comma where the point is the mark") << "2,5" << "." << "2,5";
    // The whole multi-byte mark is replaced by a single "." byte.
    QTest::newRow("mark of more than one byte") << "2\u066B5" << "\u066B" << "2.5";
}

void TestNumberReading::typedNumberGetsAPoint()
{
    QFETCH(QString, text);
    QFETCH(QString, mark);
    QFETCH(QString, stored);
    QCOMPARE(QString::fromStdString(withDecimalPoint(text.toStdString(), mark.toStdString())), stored);
}

void TestNumberReading::messages()
{
    // The message is built from an AtStart reading; its two values come from value and other.
    const auto thousand = readNumber("1.000", NumberSpan::AtStart, ",");
    QCOMPARE(QString::fromStdString(unclearNumberMessage("1.000", "in the DMIN box", thousand, ",")),
             QStringLiteral("The entry \"1.000\" in the DMIN box could mean 1 or 1000.  Please type the number "
                            "without a thousands separator, with \",\" or \".\" before its decimals."));
    // The readings are written in the user's notation.
    const auto andAHalf = readNumber("1.000,5", NumberSpan::AtStart, ",");
    // The second reading keeps the user's comma, so it shows as 1000,5, not 1000.5.
    QCOMPARE(QString::fromStdString(unclearNumberMessage("1.000,5", "in the DMIN box", andAHalf, ",")),
             QStringLiteral("The entry \"1.000,5\" in the DMIN box could mean 1 or 1000,5.  Please type the number "
                            "without a thousands separator, with \",\" or \".\" before its decimals."));
    // Under a point mark the message offers only "."; under a comma mark it offers both.
    const auto comma = readNumber("2,5", NumberSpan::AtStart, ".");
    QCOMPARE(QString::fromStdString(unclearNumberMessage("2,5", "in the Xmax box", comma, ".")),
             QStringLiteral("The entry \"2,5\" in the Xmax box could mean 2 or 2.5.  Please type the number without "
                            "a thousands separator, with \".\" before its decimals."));
    // The place phrase is put in verbatim, its trailing comma included.
    QCOMPARE(QString::fromStdString(notANumberMessage("abc", "in row 3, column 1,")),
             QStringLiteral("The entry \"abc\" in row 3, column 1, is not a number.  Please type a number."));
    // A million is written out, as the user wrote it, not in exponent form.
    const auto million = readNumber("1.000.000", NumberSpan::AtStart, ",");
    QCOMPARE(QString::fromStdString(unclearNumberMessage("1.000.000", "in the NSLI box", million, ",")),
             QStringLiteral("The entry \"1.000.000\" in the NSLI box could mean 1 or 1000000.  Please type the number "
                            "without a thousands separator, with \",\" or \".\" before its decimals."));
    // A number beyond what a 64-bit float holds is one, too large, in either notation.
    for (const char *large : {"1e400", "-1,5E+309", " 2E999 "})
        QCOMPARE(QString::fromStdString(notANumberMessage(large, "in the NSLI box")),
                 QStringLiteral("The entry \"%1\" in the NSLI box is too large a number to be held.  Please type a "
                                "smaller number.")
                     .arg(QLatin1String(large)));
    // The too-large wording appears only when the whole entry is a number; trailing text turns it
    // into the plain not-a-number message.
    QCOMPARE(QString::fromStdString(notANumberMessage("1e400 m", "in the NSLI box")),
             QStringLiteral("The entry \"1e400 m\" in the NSLI box is not a number.  Please type a number."));
}

// APPLESS runs without an application object; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestNumberReading)
#include "test_number_reading.moc"
