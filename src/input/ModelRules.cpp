#include "input/ModelRules.h"

#include "platform/core/RunError.h"
#include "platform/core/RunFault.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zovek {

double numberOf(const InputValue &v)
{
    const auto n = v.number();
    if (!n)
        throw RunFault(TypeMismatch);
    return *n;
}

int countOf(const InputValue &v)
{
    const auto n = v.number();
    if (!n)
        throw RunFault(TypeMismatch);
    const double r = roundHalfEven(*n);
    if (!(r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max()))
        throw RunFault(Overflow);
    return int(r);
}

int countOrZero(const InputValue &v)
{
    try {
        return std::max(countOf(v), 0);
    } catch (const RunFault &) {
        return 0;
    }
}

bool isPositive(const InputValue &v)
{
    const auto n = v.number();
    if (!n)
        throw RunFault(TypeMismatch);
    return *n > 0;
}

InputValue minusOne(const InputValue &v)
{
    const auto n = v.number();
    if (!n)
        throw RunFault(TypeMismatch);
    const double r = *n - 1;
    switch (v.kind()) {
    case InputValue::Kind::Empty:
    case InputValue::Kind::Int16:
        if (r >= std::numeric_limits<std::int16_t>::min())
            return InputValue::int16(std::int16_t(r));
        return InputValue::int32(std::int32_t(r));
    case InputValue::Kind::Int32:
        if (r >= std::numeric_limits<std::int32_t>::min())
            return InputValue::int32(std::int32_t(r));
        return InputValue::float64(r);
    case InputValue::Kind::Float32:
        return InputValue::float32(float(r));
    default:
        return InputValue::float64(r);
    }
}

} // namespace zovek
