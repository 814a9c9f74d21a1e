#include "input/SoilFields.h"

#include <type_traits>

namespace zovek {

namespace {

template <class F>
void eachParameter(Problem &p, F &&f)
{
    f(p.C);
    f(p.PHID);
    f(p.G);
    f(p.PHIDo);
    f(p.DPHID);
    f(p.C1);
    f(p.C2);
    f(p.ELEV1);
    f(p.ELEV2);
}

} // namespace

void moveSoil(Problem &p, int from, int to)
{
    p.TSSE(to) = p.TSSE(from);
    eachParameter(p, [&](auto &field) { field(to) = field(from); });
}

void clearSoilParameters(Problem &p, int s)
{
    eachParameter(p, [&](auto &field) {
        using T = std::remove_cvref_t<decltype(field(s))>;
        if constexpr (std::is_same_v<T, InputValue>)
            field(s) = InputValue::int16(0);
        else
            field(s) = T{};
    });
}

} // namespace zovek
