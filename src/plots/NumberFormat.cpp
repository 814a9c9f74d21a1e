#include "plots/NumberFormat.h"

#include "platform/core/NumberDigits.h"

#include <charconv>
#include <cmath>

namespace zovek {

namespace {

// Digits of |value| rounded to `decimals` places, as a whole-part text and a fraction text.
void roundedDigits(double value, int decimals, std::string &whole, std::string &frac)
{
    whole.clear();
    frac.clear();
    char buf[64];
    // 15 significant digits in exponent form: the decimal value a person reads.
    const char *end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14).ptr;
    std::string mant;
    const char *p = buf;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            mant += *p;
    int exp = 0;
    if (p < end)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exp);
    // mant holds digits d0 d1 ... with the point after d0, times 10^exp.
    const int pointPos = exp + 1;  // digits before the point
    std::string digits;            // all digits, with leading zeros added as needed
    int intLen = pointPos;
    if (pointPos <= 0) {
        digits = std::string(static_cast<size_t>(-pointPos + 1), '0') + mant;
        intLen = 1;
    } else {
        digits = mant;
        if (static_cast<int>(digits.size()) < pointPos)
            digits.append(static_cast<size_t>(pointPos) - digits.size(), '0');
    }
    const int keep = intLen + decimals;
    if (static_cast<int>(digits.size()) < keep)
        digits.append(static_cast<size_t>(keep - static_cast<int>(digits.size())), '0');
    const bool roundUp = static_cast<int>(digits.size()) > keep && digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++intLen;
        }
    }
    whole = digits.substr(0, static_cast<size_t>(intLen));
    frac = digits.substr(static_cast<size_t>(intLen));
    const size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? std::string() : whole.substr(nz);
}

} // namespace

std::string formatDigits(double value, const std::string &pattern)
{
    if (std::isnan(value))
        value = 0;
    const size_t dot = pattern.find('.');
    const std::string intPat = pattern.substr(0, dot);
    const std::string fracPat = dot == std::string::npos ? std::string() : pattern.substr(dot + 1);
    int minWhole = 0;
    for (char c : intPat)
        if (c == '0')
            ++minWhole;
    const int decimals = static_cast<int>(fracPat.size());
    int minFrac = 0;
    for (size_t i = 0; i < fracPat.size(); ++i)
        if (fracPat[i] == '0')
            minFrac = static_cast<int>(i) + 1;

    std::string whole, frac;
    if (std::isinf(value)) {
        whole = "1";  // shown as the largest it can be; the plots never meet this
        frac.assign(static_cast<size_t>(decimals), '0');
    } else {
        roundedDigits(value, decimals, whole, frac);
    }
    while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0')
        frac.pop_back();
    if (static_cast<int>(whole.size()) < minWhole)
        whole.insert(0, static_cast<size_t>(minWhole) - whole.size(), '0');

    const bool zero = whole.find_first_not_of('0') == std::string::npos
                      && frac.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (value < 0 && !zero)
        out += '-';
    out += whole;
    if (dot != std::string::npos && (!frac.empty() || decimals == 0))
        out += '.' + frac;
    return out;
}

std::string generalNumberText(double value, int significantDigits)
{
    std::string text(1, value < 0 ? '-' : ' ');
    return text += numberDigits(std::fabs(value), significantDigits);
}

std::string plainNumberText(double value, int significantDigits)
{
    char buf[64];
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significantDigits).ptr);
    if (s == "-0")
        s = "0";
    return s;
}

} // namespace zovek
