#include "input/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zovek {

namespace {

std::string integerItem(long long v)
{
    std::string s(1, v < 0 ? '-' : ' ');
    s += std::to_string(v < 0 ? -v : v);
    s += ' ';
    return s;
}

std::string numberItem(double v, int significant)
{
    std::string s(1, v < 0 ? '-' : ' ');
    s += numberDigits(std::fabs(v), significant);
    s += ' ';
    return s;
}

} // namespace

std::string numberDigits(double magnitude, int significant)
{
    magnitude = std::fabs(magnitude);
    if (magnitude == 0)
        return "0";
    if (!std::isfinite(magnitude))
        return std::isnan(magnitude) ? "NaN" : "Inf";

    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1);
    const std::string_view sci(buf, size_t(r.ptr - buf));
    const size_t e = sci.find('e');
    std::string digits;
    for (char ch : sci.substr(0, e))
        if (ch != '.')
            digits += ch;
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    if (exponent < -4 || exponent >= significant) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const std::string ed = std::to_string(std::abs(exponent));
        if (ed.size() < 2)
            out += '0';
        out += ed;
    } else if (exponent < 0) {
        out.assign(1, '.');
        out.append(size_t(-exponent - 1), '0');
        out += digits;
    } else {
        const size_t intDigits = size_t(exponent) + 1;
        if (digits.size() <= intDigits) {
            out = digits + std::string(intDigits - digits.size(), '0');
        } else {
            out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return out;
}

std::string printItem(const InputValue &v)
{
    switch (v.kind()) {
    case InputValue::Kind::Empty:
        return {};
    case InputValue::Kind::Text:
        return v.textValue();
    case InputValue::Kind::Int16:
    case InputValue::Kind::Int32:
        return integerItem((long long)*v.number());
    case InputValue::Kind::Float32:
        return numberItem(*v.number(), Float32Digits);
    case InputValue::Kind::Float64:
        return numberItem(*v.number(), Float64Digits);
    }
    return {};
}

std::string printItem(std::int16_t v)
{
    return integerItem(v);
}

std::string printItem(float v)
{
    return numberItem(v, Float32Digits);
}

std::string boxText(const InputValue &v)
{
    if (v.isEmpty() || v.isText())
        return v.textValue();
    std::string s = printItem(v);
    s.pop_back(); // the item's trailing blank
    if (s[0] == ' ')
        s.erase(0, 1);
    const size_t point = s.find('.');
    if (point != std::string::npos && (point == 0 || s[point - 1] == '-'))
        return s.substr(0, point) + '0' + s.substr(point);
    return s;
}

} // namespace zovek
