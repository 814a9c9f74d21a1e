#include "input/GeneralRules.h"

#include "platform/core/Rounding.h"

namespace zovek {

const std::vector<CountLimit> &generalCountLimits()
{
    static const std::vector<CountLimit> limits = {
        {"NBL", &GeneralEntry::NBL, decltype(Problem::NPBL)::capacity},
        {"NCASE", &GeneralEntry::NCASE, decltype(Problem::SEIC)::capacity},
        {"NRCZ", &GeneralEntry::NRCZ, decltype(Problem::RDEC)::capacity},
        {"NSRCH", &GeneralEntry::NSRCH, decltype(Problem::XC)::capacity},
        {"NFO", &GeneralEntry::NFO, decltype(Problem::FORCE)::capacity1},
        {"NNS", &GeneralEntry::NNS, decltype(Problem::NPNS)::capacity},
    };
    return limits;
}

std::optional<std::string> applyGeneral(const GeneralEntry &e, Problem &p)
{
    p.TITLE = e.title;
    if (e.nblEmpty)
        return "NBL should not be left blank";
    // Counts beyond their arrays, and a UNIT beyond a 16-bit whole number, are refused before
    // anything is stored, so nothing overflows later.
    const double unit = roundHalfEven(e.UNIT);
    if (!(unit >= -32768 && unit <= 32767))
        return "UNIT should be 0 for English units or 1 for SI units";
    for (const CountLimit &l : generalCountLimits())
        if (roundHalfEven(e.*l.value) > l.most)
            return std::string(l.name) + " should not be more than " + std::to_string(l.most);

    auto num = [](double v) { return InputValue::float64(v); };
    p.NBL = num(e.NBL);
    p.NSOIL = num(e.NBL - 1);
    p.NCASE = num(e.NCASE);
    p.NPRT = num(e.NPRT);
    p.NSLI = num(e.NSLI);
    p.NSUB = num(e.NSUB);
    p.NAC = num(e.NAC);
    p.UNIT = std::int16_t(unit);
    p.DMIN = num(e.DMIN);
    p.NRCZ = num(e.NRCZ);
    p.NSPG = num(e.NSPG);
    p.NSRCH = num(e.NSRCH);
    p.MTHD = num(e.MTHD);
    p.NFO = num(e.NFO);
    p.SSN = num(e.SSN);
    p.NNS = num(e.NNS);
    p.THREED = num(e.THREED);
    p.PROB = num(e.PROB);

    if (p.TITLE.find(',') != std::string::npos)
        return "Comma cannot use in TITLE.  Use semicolon instead.";
    p.GAMW = InputValue::float64(p.UNIT == 1 ? 9.81 : 62.4);
    if (!p.NNS.equals(0))
        p.NSRCH = InputValue::int16(-1);
    return std::nullopt;
}

std::vector<std::pair<InputGroup, bool>> generalDependents(const Problem &p)
{
    return {{InputGroup::Seismic, !p.NCASE.equals(1)},     {InputGroup::Water, !p.NSPG.equals(0)},
            {InputGroup::Force, !p.NFO.equals(0)},          {InputGroup::Noncircular, !p.NNS.equals(0)},
            {InputGroup::Radius, p.NNS.equals(0)},          {InputGroup::ThreeD, !p.THREED.equals(0)},
            {InputGroup::Reliability, !p.PROB.equals(0)}};
}

} // namespace zovek
