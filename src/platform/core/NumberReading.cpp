#include "NumberReading.h"

#include <algorithm>
#include <charconv>

namespace zovek {

namespace {

// Where the first significant digit of a number text stands, as a power of ten (saturating).
long long decimalMagnitude(std::string_view t)
{
    const size_t ePos = t.find_first_of("Ee");
    const std::string_view mantissa = t.substr(0, ePos);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return -1;
    long long magnitude = first < point ? (long long)(point - first) - 1 : -(long long)(first - point);
    if (ePos != std::string_view::npos) {
        size_t i = ePos + 1;
        const bool negative = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        long long e = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
            e = std::min(e * 10 + (t[i] - '0'), 1000000000LL);
        magnitude += negative ? -e : e;
    }
    return magnitude;
}

bool digitAt(std::string_view t, size_t i)
{
    return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

bool markAt(std::string_view t, size_t i, std::string_view mark)
{
    return !mark.empty() && t.substr(i).starts_with(mark);
}

// The number at the start of a text in one notation: its length (0 when there is none) and its
// plain form, sign, digits, a point and the exponent, which from_chars takes.
struct Scan {
    size_t end = 0;
    std::string plain;
};

// mark1 and mark2 mark decimals; group, if any, may stand between the thousands of a whole part
// that starts with a digit other than 0, each group three digits.
Scan scanNumber(std::string_view t, std::string_view mark1, std::string_view mark2, std::string_view group)
{
    Scan s;
    size_t i = 0, digits = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            s.plain += '-';
        ++i;
    }
    const size_t wholeStart = i;
    while (digitAt(t, i))
        s.plain += t[i++], ++digits;
    if (!group.empty() && digits >= 1 && digits <= 3 && t[wholeStart] != '0') {
        const size_t g = group.size();
        while (markAt(t, i, group) && digitAt(t, i + g) && digitAt(t, i + g + 1) && digitAt(t, i + g + 2)
               && !digitAt(t, i + g + 3)) {
            s.plain.append(t.substr(i + g, 3));
            i += g + 3;
            digits += 3;
        }
    }
    const size_t mark = markAt(t, i, mark1) ? mark1.size() : markAt(t, i, mark2) ? mark2.size() : 0;
    if (mark) {
        s.plain += '.';
        i += mark;
        while (digitAt(t, i))
            s.plain += t[i++], ++digits;
    }
    if (digits == 0)
        return {};
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        size_t j = i + 1;
        std::string e = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            e += t[j++];
        const size_t expStart = j;
        while (digitAt(t, j))
            e += t[j++];
        if (j > expStart) {
            s.plain += e;
            i = j;
        }
    }
    s.end = i;
    return s;
}

// The value of a plain number; nothing when it is too large for a 64-bit float, 0 when it is
// too small.
std::optional<double> valueOf(std::string_view plain)
{
    const bool negative = plain.starts_with('-');
    const std::string_view body = plain.substr(negative ? 1 : 0);
    double v = 0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        if (decimalMagnitude(body) > 0)
            return std::nullopt;
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

// A number in a message, in the user's notation; without an exponent where its digits are few
// enough to read ("1000000", not "1e+06").
std::string shownInNotation(double v, std::string_view decimalMark)
{
    char buf[400];
    const double size = v < 0 ? -v : v;
    const bool plain = size == 0 || (size >= 1e-6 && size < 1e15);
    std::string s(buf, (plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                              : std::to_chars(buf, buf + sizeof buf, v))
                           .ptr);
    if (const size_t point = s.find('.'); point != std::string::npos)
        s.replace(point, 1, decimalMark);
    return s;
}

} // namespace

std::optional<double> NumberReading::number() const
{
    if (kind != Kind::Number || rest)
        return std::nullopt;
    return value;
}

NumberReading readNumber(std::string_view text, NumberSpan span, std::string_view decimalMark)
{
    if (decimalMark.empty())
        decimalMark = ".";
    std::string compact;
    std::string_view t;
    if (span == NumberSpan::AtStart) {
        // Blanks do not end the number, so drop them first.
        for (char ch : text)
            if (ch != ' ')
                compact += ch;
        t = compact;
    } else {
        const size_t b = text.find_first_not_of(' ');
        t = b == std::string_view::npos ? std::string_view() : text.substr(b, text.find_last_not_of(' ') + 1 - b);
    }

    NumberReading r;
    if (span == NumberSpan::AtStart && t.empty()) {
        r.kind = NumberReading::Kind::Number;
        return r;
    }
    const Scan own = scanNumber(t, ".", decimalMark, {});
    const std::optional<double> value = own.end ? valueOf(own.plain) : std::nullopt;
    const bool whole = own.end == t.size();
    if (span == NumberSpan::AtStart)
        r.rest = !value || !whole;
    if (!value || (span == NumberSpan::Whole && !whole))
        return r;
    r.kind = NumberReading::Kind::Number;
    r.value = *value;

    // Another reading that takes at least as much of the text and gives another number.
    auto unclearBy = [&](const Scan &other) {
        if (r.kind != NumberReading::Kind::Number || other.end == 0 || other.end < own.end
            || (span == NumberSpan::Whole && other.end != t.size()))
            return;
        if (const auto v = valueOf(other.plain); v && *v != r.value) {
            r.kind = NumberReading::Kind::Unclear;
            r.other = *v;
        }
    };
    const bool pointMarksDecimals = decimalMark == ".";
    const std::string_view thousands = pointMarksDecimals ? "," : ".";
    if (t.find(thousands) != std::string_view::npos)
        unclearBy(scanNumber(t, decimalMark, {}, thousands));
    // Where the point is the user's own mark, a comma goes on as the other notation's decimal mark.
    if (pointMarksDecimals && t.find(',') != std::string_view::npos)
        unclearBy(scanNumber(t, ",", {}, {}));
    return r;
}

NumberReading readEntry(std::string_view text, std::string_view shown, NumberSpan span, std::string_view decimalMark)
{
    return readNumber(text, span, text == shown ? std::string_view(".") : decimalMark);
}

std::string withDecimalPoint(std::string_view text, std::string_view decimalMark)
{
    std::string s(text);
    if (decimalMark.empty() || decimalMark == "." || readNumber(text, NumberSpan::Whole, decimalMark).kind
                                                         != NumberReading::Kind::Number)
        return s;
    // A number holds one decimal mark at most.
    if (const size_t at = s.find(decimalMark); at != std::string::npos)
        s.replace(at, decimalMark.size(), ".");
    return s;
}

namespace {

// A number written whole (blanks around it, a point or a comma before its decimals) whose size
// no 64-bit float holds.
bool tooLargeANumber(std::string_view entry)
{
    const size_t b = entry.find_first_not_of(' ');
    const std::string_view t =
        b == std::string_view::npos ? std::string_view() : entry.substr(b, entry.find_last_not_of(' ') + 1 - b);
    const Scan scan = scanNumber(t, ".", ",", {});
    return scan.end != 0 && scan.end == t.size() && !valueOf(scan.plain);
}

} // namespace

std::string notANumberMessage(std::string_view entry, std::string_view place)
{
    std::string m = "The entry \"";
    m += entry;
    m += "\" ";
    m += place;
    m += tooLargeANumber(entry) ? " is too large a number to be held.  Please type a smaller number."
                                : " is not a number.  Please type a number.";
    return m;
}

std::string unclearNumberMessage(std::string_view entry, std::string_view place, const NumberReading &reading,
                                 std::string_view decimalMark)
{
    if (decimalMark.empty())
        decimalMark = ".";
    std::string m = "The entry \"";
    m += entry;
    m += "\" ";
    m += place;
    m += " could mean " + shownInNotation(reading.value, decimalMark) + " or " +
         shownInNotation(reading.other, decimalMark) + ".  Please type the number without a thousands separator, with \"";
    m += decimalMark;
    if (decimalMark != ".")
        m += "\" or \".";
    m += "\" before its decimals.";
    return m;
}

} // namespace zovek
