#include "input/DataFile.h"
#include "input/ModelRules.h"
#include "input/NumberText.h"
#include "platform/RunFault.h"

#include "platform/RunError.h"
#include "platform/TextFile.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string_view>

namespace zovek {

namespace {

// The items of a data file, one after the other; each kind reads as far as its rule says.
class Items {
public:
    explicit Items(std::string_view bytes) : s(bytes) {}

    // Up to the next comma or line end, without the blanks before it; a text that begins with
    // a double quote ends at the next one.
    std::string text() { return textFrom(true); }

    // Line (1): the title may be empty, so the read stays on the first line.
    std::string title() { return textFrom(false); }

private:
    std::string textFrom(bool skipLineEnds)
    {
        if (skipLineEnds) {
            skip();
        } else {
            while (pos < s.size() && s[pos] == ' ')
                ++pos;
            if (pos >= s.size())
                throw RunFault(InputPastEndOfFile);
        }
        std::string out;
        if (s[pos] == '"') {
            const size_t close = s.find('"', pos + 1);
            if (close == std::string_view::npos)
                throw RunFault(InputPastEndOfFile);
            out = s.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            const size_t end = s.find_first_of(",\r\n", pos);
            const size_t stop = end == std::string_view::npos ? s.size() : end;
            out = s.substr(pos, stop - pos);
            pos = stop;
        }
        comma();
        return out;
    }

public:
    void label() { text(); }

    double number()
    {
        skip();
        const std::string_view t = token();
        const auto v = parseWholeNumber(t);
        if (!v)
            throw RunFault(TypeMismatch);
        pos += t.size();
        comma();
        return *v;
    }

    std::int16_t int16()
    {
        const double r = roundHalfEven(number());
        if (!(r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max()))
            throw RunFault(Overflow);
        return std::int16_t(r);
    }

    float float32()
    {
        const double v = number();
        if (std::fabs(v) > FLT_MAX)
            throw RunFault(Overflow);
        return float(v);
    }

    // A number when the characters here form one, otherwise a text.
    InputValue value()
    {
        skip();
        const std::string_view t = token();
        const auto v = parseWholeNumber(t);
        if (!v)
            return InputValue::text(text());
        pos += t.size();
        comma();
        if (t.find_first_of(".Ee") == std::string_view::npos) {
            if (*v >= std::numeric_limits<std::int16_t>::min() && *v <= std::numeric_limits<std::int16_t>::max())
                return InputValue::int16(std::int16_t(*v));
            if (*v >= std::numeric_limits<std::int32_t>::min() && *v <= std::numeric_limits<std::int32_t>::max())
                return InputValue::int32(std::int32_t(*v));
        }
        return InputValue::float64(*v);
    }

private:
    void skip()
    {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\r' || s[pos] == '\n'))
            ++pos;
        if (pos >= s.size())
            throw RunFault(InputPastEndOfFile);
    }

    std::string_view token() const
    {
        const size_t end = s.find_first_of(" ,\r\n", pos);
        return s.substr(pos, (end == std::string_view::npos ? s.size() : end) - pos);
    }

    void comma()
    {
        if (pos < s.size() && s[pos] == ',')
            ++pos;
    }

    std::string_view s;
    size_t pos = 0;
};

// Line (76) of a current file after HCL and HEL: files of this layout hold nothing more,
// HLFM, or HLFM, LHR and NPRT3D1 before the label. Values that are there are taken; the
// others keep the defaults that Old set before reading.
void takeRestOf76(const std::string &rest, Problem &p)
{
    InputValue *targets[] = {&p.HLFM, &p.LHR, &p.NPRT3D1};
    Items items(rest);
    for (InputValue *target : targets) {
        InputValue v;
        try {
            v = items.value();
        } catch (const RunFault &) {
            return; // the line ended
        }
        if (v.isText())
            return; // the label
        *target = v;
    }
}

void readItems(Items &in, Problem &p, ReadResult &result)
{
    p.TITLE = in.title();
    p.NCASE = in.value();
    const bool oldest = in.text().rfind("(2)", 0) != 0;
    for (int k = 1, n = countOf(p.NCASE); k <= n; ++k) {
        p.SEIC(k) = in.value();
        in.label();
    }

    bool current = false;
    p.NNS = in.value();
    p.THREED = in.value();
    if (oldest) {
        in.label();
        p.PROB = InputValue::int16(0);
    } else {
        p.PROB = in.value();
        const std::string shown = boxText(p.PROB);
        if (shown.find('5') != std::string::npos) {
            p.PROB = InputValue::int16(0); // it was the label of a numbered file
        } else {
            current = true;
            in.label();
        }
    }
    result.version = oldest ? FileVersion::Oldest : current ? FileVersion::Current : FileVersion::Numbered;
    if (p.PROB.equals(0))
        result.relDefaultsDue = true;

    // In the oldest layout only the first line of a group of points carries a label.
    auto labelUnlessOldestAfterFirst = [&](int j) {
        if (!(oldest && j > 1))
            in.label();
    };

    p.NBL = in.value();
    in.label();
    p.NSOIL = minusOne(p.NBL);
    for (int i = 1, n = countOf(p.NBL); i <= n; ++i) {
        p.NPBL(i) = in.value();
        in.label();
        for (int j = 1, m = countOf(p.NPBL(i)); j <= m; ++j) {
            p.XBL(i, j) = in.value();
            p.YBL(i, j) = in.value();
            labelUnlessOldestAfterFirst(j);
        }
    }

    p.DMIN = in.value();
    p.NRCZ = in.value();
    in.label();
    if (!current || p.NNS.equals(0)) {
        for (int i = 1, n = countOf(p.NRCZ); i <= n; ++i) {
            p.RDEC(i) = in.value();
            p.NCIR(i) = in.value();
            in.label();
            if (!current)
                in.value(); // older layouts hold one more value before NOL
            p.NOL(i) = in.value();
            in.label();
            for (int j = 1, m = countOf(p.NOL(i)); j <= m; ++j) {
                p.LINO(i, j) = in.value();
                p.NBP(i, j) = in.int16();
                p.NEP(i, j) = in.value();
                labelUnlessOldestAfterFirst(j);
            }
        }
    }

    p.UNIT = in.int16();
    in.label();
    // Older files may hold the unit weight of water here: 62.4 reads as 62, 9.81 as 10.
    if (p.UNIT >= 12)
        p.UNIT = 0;
    else if (p.UNIT >= 3)
        p.UNIT = 1;

    for (int i = 1, n = countOf(p.NSOIL); i <= n; ++i) {
        if (!current) {
            p.C(i) = in.value();
            p.PHID(i) = in.float32();
            p.G(i) = in.value();
            in.label();
            p.TSSE(i) = InputValue::int16(1);
            continue;
        }
        p.TSSE(i) = in.value();
        if (p.TSSE(i).equals(1)) {
            p.C(i) = in.value();
            p.PHID(i) = in.float32();
            p.G(i) = in.value();
            in.label();
        } else if (p.TSSE(i).equals(2)) {
            p.PHIDo(i) = in.value();
            p.DPHID(i) = in.value();
            p.G(i) = in.value();
            p.C(i) = in.value();
            in.label();
        } else if (p.TSSE(i).equals(3)) {
            p.C1(i) = in.value();
            p.C2(i) = in.value();
            p.G(i) = in.value();
            p.ELEV1(i) = in.value();
            p.ELEV2(i) = in.value();
            in.label();
        }
    }

    p.NSPG = in.value();
    in.label();
    p.NSRCH = in.value();
    p.NSLI = in.value();
    p.NAC = in.value();
    p.MTHD = in.value();
    p.NFO = in.value();
    p.SSN = in.value();
    in.label();
    if (!p.NNS.equals(0))
        p.NSRCH = InputValue::int16(-1);

    if (p.NSPG.equals(1)) {
        p.NPWT = in.value();
        in.label();
        for (int j = 1, n = countOf(p.NPWT); j <= n; ++j) {
            p.XWT(50, j) = in.float32();
            p.YWT(50, j) = in.value();
            labelUnlessOldestAfterFirst(j);
        }
        p.NSDW = in.value();
        in.label();
        if (isPositive(p.NSDW)) {
            for (int k = 1, n = countOf(p.NSDW); k <= n; ++k) {
                p.SNDW(k) = in.value();
                const int s = countOf(p.SNDW(k));
                p.NPWTS(s) = in.value();
                in.label();
                for (int j = 1, m = countOf(p.NPWTS(s)); j <= m; ++j) {
                    p.XWT(s, j) = in.float32();
                    p.YWT(s, j) = in.value();
                    labelUnlessOldestAfterFirst(j);
                }
            }
            p.SNPWT = in.value();
            in.label();
        }
        p.NSDP = in.value();
        in.label();
        if (isPositive(p.NSDP)) {
            for (int j = 1, n = countOf(p.NSDP); j <= n; ++j) {
                p.SNDP(j) = in.int16();
                const int s = p.SNDP(j);
                p.RU(s) = in.value();
                p.ELEV(s) = in.value();
                labelUnlessOldestAfterFirst(j);
            }
        }
        p.NLRU = in.value();
        in.label();
        if (isPositive(p.NLRU)) {
            for (int j = 1, n = countOf(p.NLRU); j <= n; ++j) {
                p.LNRU(j) = in.value();
                p.BRU(j) = in.value();
                p.ERU(j) = in.value();
                labelUnlessOldestAfterFirst(j);
            }
        }
    } else if (p.NSPG.equals(2)) {
        p.RU(50) = in.value();
        in.label();
        p.NSDP = in.value();
        in.label();
        if (isPositive(p.NSDP)) {
            for (int j = 1, n = countOf(p.NSDP); j <= n; ++j) {
                p.SNDP(j) = in.int16();
                p.RU(p.SNDP(j)) = in.value();
                labelUnlessOldestAfterFirst(j);
            }
        }
    }

    auto printoutLines = [&] {
        p.NPRT = in.value();
        in.label();
        p.NSUB = in.value();
        in.label();
    };
    if (p.NSRCH.equals(-1)) {
        p.XCS = in.value();
        p.YCS = in.value();
        p.R = in.value();
        in.label();
        printoutLines();
    } else if (p.NSRCH.equals(0)) {
        for (int k = 1; k <= 3; ++k) {
            p.X(k) = in.value();
            p.Y(k) = in.value();
            labelUnlessOldestAfterFirst(k);
        }
        p.XINC(1) = in.value();
        p.YINC(1) = in.value();
        in.label();
        p.ND12 = in.value();
        p.ND23 = in.value();
        in.label();
        printoutLines();
    } else {
        // The oldest layout puts the printout lines after the first centre, the others after the last.
        const int n = countOf(p.NSRCH);
        for (int i = 1; i <= n; ++i) {
            p.XC(i) = in.value();
            p.YC(i) = in.value();
            in.label();
            p.XINC(i) = in.value();
            p.YINC(i) = in.value();
            in.label();
            if (i == (oldest ? 1 : n))
                printoutLines();
        }
    }

    if (isPositive(p.NFO)) {
        for (int i = 1, n = countOf(p.NFO); i <= n; ++i) {
            for (int c = 1; c <= 6; ++c)
                p.FORCE(i, c) = in.float32();
            labelUnlessOldestAfterFirst(i);
        }
    }

    if (!p.THREED.equals(0)) {
        if (p.THREED.equals(2)) {
            p.HTW = in.value();
            p.PNTW = in.value();
            if (!current) {
                p.NCOL = in.value();
                p.HLLL = in.value();
                p.NSL = in.value();
                p.NLDL = in.value();
                p.SLEP = in.value();
                p.ANEP = in.value();
                in.label();
                p.SSEP = InputValue::int16(p.SSN.equals(0) ? 1 : -1);
            } else {
                p.SLEP = in.value();
                p.ANEP = in.value();
                p.SSEP = in.value();
                in.label();
                if (p.SSEP.equals(0))
                    p.SSEP = InputValue::int16(1);
                p.NCOL = in.value();
                p.HLLL = in.value();
                p.NSL = in.value();
                p.NLDL = in.value();
                in.label();
            }
        } else {
            p.HCL = in.value();
            p.HEL = in.value();
            if (current) {
                takeRestOf76(in.text(), p);
            } else if (!oldest) {
                p.HLFM = in.value();
                p.LHR = in.value();
                p.NPRT3D1 = in.value();
            }
            p.NCOL = in.value();
            p.HLLL = in.value();
            p.NSL = in.value();
            p.NLDL = in.value();
            in.label();
        }
        if (isPositive(p.NSL)) {
            for (int j = 1, n = countOf(p.NSL); j <= n; ++j) {
                p.SNSL(j) = in.value();
                p.HLSL(j) = in.value();
                labelUnlessOldestAfterFirst(j);
            }
        }
        if (isPositive(p.NLDL)) {
            for (int j = 1, n = countOf(p.NLDL); j <= n; ++j) {
                p.LNDL(j) = in.value();
                p.HLDL(countOf(p.LNDL(j))) = in.value();
                labelUnlessOldestAfterFirst(j);
            }
        }
    }

    if (isPositive(p.NNS)) {
        for (int i = 1, n = countOf(p.NNS); i <= n; ++i) {
            p.NPNS(i) = in.value();
            in.label();
            for (int j = 1, m = countOf(p.NPNS(i)); j <= m; ++j) {
                p.XNS(i, j) = in.value();
                p.YNS(i, j) = in.value();
                labelUnlessOldestAfterFirst(j);
            }
        }
    }

    if (!p.PROB.equals(0)) {
        for (int i = 1, n = countOf(minusOne(p.NBL)); i <= n; ++i) {
            const float first = in.float32();
            p.TSS(i) = first;
            if (first == 1.0f || first == 2.0f) {
                p.CVC(i) = in.value();
                p.CVPHID(i) = in.value();
                p.CVG(i) = in.value();
                p.CC(i) = in.value();
                in.label();
            } else {
                // A line without TSS: its first value was the soil's CVC.
                p.CVC(i) = InputValue::float32(first);
                p.CVPHID(i) = in.value();
                p.CVG(i) = in.value();
                p.CC(i) = in.value();
                in.label();
                p.TSS(i) = p.CVPHID(i).equals(0) ? 2.0f : 1.0f;
            }
        }
        p.CVSP = in.value();
        p.CVFS = in.value();
    }
}

} // namespace

void applyOldDefaults(Problem &p)
{
    p.HLFM = InputValue::int16(0);
    p.LHR = InputValue::float64(0.5);
    p.NPRT3D1 = InputValue::int16(0);
    p.NCOL = InputValue::int16(10);
    p.HLLL = InputValue::int32(100000);
    p.NSL = InputValue::int16(0);
    p.NLDL = InputValue::int16(0);
    p.CVSP = InputValue::int16(0);
}

ReadResult readDataFile(const std::string &bytes, Problem &p)
{
    applyOldDefaults(p);
    ReadResult result;
    Items in(bytes);
    try {
        readItems(in, p, result);
    } catch (const RunFault &e) {
        result.error = e.number;
        result.message = DataFileReadError;
    }
    return result;
}

ReadResult openDataFile(const std::string &path, Problem &p, ProgramState &state)
{
    state.DataLoaded = InputValue::int16(1);
    std::string bytes;
    ReadResult result;
    if (const FileFault fault = readUserFile(path, bytes)) {
        applyOldDefaults(p);
        result.error = fault.number;
        // A file that could not be read at all is no mistake in it: the host's reason follows.
        result.message = DataFileReadError + faultLine(fault);
        return result;
    }
    result = readDataFile(bytes, p);
    if (result.relDefaultsDue)
        state.RelDefaultsDue = 1;
    return result;
}

} // namespace zovek
