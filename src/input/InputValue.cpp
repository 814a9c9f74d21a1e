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
        return readNumber(std::get<std::string>(store)).number();
    }
    return std::nullopt;
}

bool InputValue::equals(double v) const
{
    const auto n = number();
    return n && *n == v;
}

} // namespace zovek
