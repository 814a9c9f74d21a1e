#include "input/InputValue.h"

#include <charconv>
#include <cmath>

namespace zovek {

const std::string &InputValue::textValue() const
{
    static const std::string none;
    const auto *s = std::get_if<std::string>(&store);
    return s ? *s : none;
}

std::optional<double> InputValue::number() const
{
    switch (kind()) {
    case Kind::Empty:
        return 0.0;
    case Kind::Int16:
        return double(std::get<std::int16_t>(store));
    case Kind::Int32:
        return double(std::get<std::int32_t>(store));
    case Kind::Float32:
        return double(std::get<float>(store));
    case Kind::Float64:
        return std::get<double>(store);
    case Kind::Text:
        return parseWholeNumber(std::get<std::string>(store));
    }
    return std::nullopt;
}

bool InputValue::equals(double v) const
{
    const auto n = number();
    return n && *n == v;
}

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
        // Underflow reads as 0; a magnitude beyond a 64-bit float is no number at all.
        const size_t ePos = t.find_first_of("Ee");
        const bool negativeExponent = ePos != std::string_view::npos && ePos + 1 < t.size() && t[ePos + 1] == '-';
        const std::string_view whole = t.substr(start, t.find_first_of(".Ee", start) - start);
        if (!negativeExponent && whole.find_first_not_of('0') != std::string_view::npos)
            return std::nullopt;
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

} // namespace zovek
