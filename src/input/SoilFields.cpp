#include "input/SoilFields.h"

#include <type_traits>

namespace zovek {

namespace {

// Every parameter array of a soil, as a member of the problem.
template <class F>
void eachParameter(F &&f)
{
    f(&Problem::C);
    f(&Problem::PHID);
    f(&Problem::G);
    f(&Problem::PHIDo);
    f(&Problem::DPHID);
    f(&Problem::C1);
    f(&Problem::C2);
    f(&Problem::ELEV1);
    f(&Problem::ELEV2);
}

} // namespace

void moveSoil(Problem &p, int from, int to)
{
    p.TSSE(to) = p.TSSE(from);
    eachParameter([&](auto field) { (p.*field)(to) = (p.*field)(from); });
}

void clearSoilParameters(Problem &p, int s)
{
    eachParameter([&](auto field) {
        using T = std::remove_cvref_t<decltype((p.*field)(s))>;
        if constexpr (std::is_same_v<T, InputValue>)
            (p.*field)(s) = InputValue::int16(0);
        else
            (p.*field)(s) = T{};
    });
}

void copySoils(const Problem &from, Problem &to)
{
    to.TSSE = from.TSSE;
    eachParameter([&](auto field) { to.*field = from.*field; });
}

} // namespace zovek
