#include "NumberReading.h"

#include <algorithm>
#include <charconv>
#include <string>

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

} // namespace

size_t numberPrefix(std::string_view t, size_t &digits)
{
    size_t i = 0;
    digits = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        const size_t expStart = j;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9')
            ++j;
        if (j > expStart)
            i = j;
    }
    return i;
}

std::optional<double> parseWholeNumber(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    std::string_view t = text.substr(b, e - b);
    size_t digits = 0;
    const size_t i = numberPrefix(t, digits);
    const bool negative = !t.empty() && t[0] == '-';
    const size_t start = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (digits == 0)
        return std::nullopt;
    if (i != t.size())
        return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(t.data() + start, t.data() + t.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small reads as 0; too large for a 64-bit float is no number at all.
        if (decimalMagnitude(t.substr(start)) > 0)
            return std::nullopt;
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

double numberAtStart(std::string_view text)
{
    // Blanks do not end the number, so drop them first.
    std::string t;
    for (char ch : text)
        if (ch != ' ')
            t += ch;
    size_t digits = 0;
    const size_t end = numberPrefix(t, digits);
    if (digits == 0)
        return 0;
    const auto v = parseWholeNumber(std::string_view(t).substr(0, end));
    return v ? *v : 0; // nothing beyond a 64-bit float
}

std::optional<double> typedNumber(std::string_view text, std::string_view decimalSeparator)
{
    if (decimalSeparator.empty() || decimalSeparator == ".")
        return parseWholeNumber(text);
    std::string t(text);
    // One decimal mark at most: "1.234,5" is no number of either form.
    if (const std::size_t at = t.find(decimalSeparator); at != std::string::npos)
        t.replace(at, decimalSeparator.size(), ".");
    return parseWholeNumber(t);
}

std::optional<double> boxNumber(std::string_view text, std::string_view decimalSeparator)
{
    std::string t;
    for (char ch : text)
        if (ch != ' ')
            t += ch;
    if (t.empty())
        return 0.0;
    return typedNumber(t, decimalSeparator);
}

std::string notANumberMessage(std::string_view entry, std::string_view place)
{
    std::string m = "The entry \"";
    m += entry;
    m += "\" ";
    m += place;
    m += " is not a number.  Please type a number.";
    return m;
}

} // namespace zovek
