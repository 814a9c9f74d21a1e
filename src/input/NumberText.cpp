#include "input/NumberText.h"

#include <charconv>
#include <cmath>

namespace zovek {

namespace {

void appendInteger(std::string &out, long long v)
{
    char buf[24];
    buf[0] = v < 0 ? '-' : ' ';
    char *end = std::to_chars(buf + 1, buf + sizeof buf, v < 0 ? -v : v).ptr;
    *end++ = ' ';
    out.append(buf, std::size_t(end - buf));
}

void appendNumber(std::string &out, double v, int significant)
{
    char buf[kNumberDigitsRoom + 2];
    buf[0] = v < 0 ? '-' : ' ';
    const std::size_t n = writeNumberDigits(v, significant, buf + 1);
    buf[n + 1] = ' ';
    out.append(buf, n + 2);
}

} // namespace

void appendItem(std::string &out, const InputValue &v)
{
    switch (v.kind()) {
    case InputValue::Kind::Empty:
        return;
    case InputValue::Kind::Text:
        out += v.textValue();
        return;
    case InputValue::Kind::Int16:
    case InputValue::Kind::Int32:
        appendInteger(out, (long long)*v.number());
        return;
    case InputValue::Kind::Float32:
        appendNumber(out, *v.number(), Float32Digits);
        return;
    case InputValue::Kind::Float64:
        appendNumber(out, *v.number(), Float64Digits);
        return;
    }
}

void appendItem(std::string &out, std::int16_t v)
{
    appendInteger(out, v);
}

void appendItem(std::string &out, float v)
{
    appendNumber(out, v, Float32Digits);
}

std::string printItem(const InputValue &v)
{
    std::string s;
    appendItem(s, v);
    return s;
}

std::string printItem(std::int16_t v)
{
    std::string s;
    appendItem(s, v);
    return s;
}

std::string printItem(float v)
{
    std::string s;
    appendItem(s, v);
    return s;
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
