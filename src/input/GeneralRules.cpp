#include "input/GeneralRules.h"

#include "input/NumberText.h"
#include "platform/core/Rounding.h"

namespace zovek {

namespace {

// A number as the dialog's box shows it.
std::string shown(double v)
{
    return boxText(InputValue::float64(v));
}

} // namespace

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
    // Counts beyond their arrays, and switches the data file would read back as other values,
    // are refused before anything is stored. A UNIT from 3 on reads back as another system
    // (older files held the unit weight of water there); 2 is English units, as 0 is.
    const double unit = roundHalfEven(e.UNIT);
    if (!(unit >= 0 && unit <= 2))
        return "UNIT should be 0 for English units or 1 for SI units (2 means English units too), not " +
               shown(e.UNIT) + ".";
    for (const CountLimit &l : generalCountLimits())
        if (roundHalfEven(e.*l.value) > l.most)
            return std::string(l.name) + " should not be more than " + std::to_string(l.most);
    if (!(e.THREED >= 0 && e.THREED <= 2))
        return "THREED should be 0, 1 or 2 (0=2D, 1=3D with ellipse, 2=3D with end planes), not " + shown(e.THREED) +
               ".";
    if (!(e.PROB >= 0 && e.PROB <= 3))
        return "PROB should be 0, 1, 2 or 3 (0=no, 1=high variations, 2=medium variations, 3=low variations), not " +
               shown(e.PROB) + ".";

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
    // The data file's reader skips the blanks before a title and reads one that opens with a
    // double quote only up to the next.
    if (p.TITLE.starts_with(' '))
        return "TITLE should not begin with a blank: the data file would lose the blanks before it.  Please remove "
               "them.";
    if (p.TITLE.starts_with('"'))
        return "TITLE should not begin with a double quote: the data file would read the title only up to the next "
               "one.  Please remove it.";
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
