#include "input/DataFile.h"
#include "input/ModelRules.h"
#include "input/NumberText.h"
#include "platform/RunFault.h"

#include "platform/SaveFile.h"

#include <cctype>

namespace zovek {

namespace {

// One numbered line, written straight into the file: values with a blank between them, the
// next print zone, the label. A line left unfinished by a refused access is taken back, so the
// bytes hold the whole lines before it.
class Line {
public:
    explicit Line(std::string &out) : out(out), start(out.size()) {}
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;
    ~Line()
    {
        if (!ended)
            out.resize(start);
    }

    template <class T>
    Line &operator<<(const T &v)
    {
        if (values++)
            out += ' ';
        appendItem(out, v);
        return *this;
    }

    void end(const char *label, const char *header = nullptr, int item = 0)
    {
        out.append(14 - (out.size() - start) % 14, ' ');
        out += label;
        if (header) {
            out += header;
            appendItem(out, std::int16_t(item));
            out += ')';
        }
        out += "\r\n";
        ended = true;
    }

private:
    std::string &out;
    const std::size_t start;
    int values = 0;
    bool ended = false;
};

void writeLines(const Problem &p, std::string &out)
{
    auto line = [&out] { return Line(out); };

    out += p.TITLE;
    out += "\r\n";
    (line() << p.NCASE).end("(2) NCASE");
    for (int k = 1, n = countOf(p.NCASE); k <= n; ++k)
        (line() << p.SEIC(k)).end("(3) SEIC");
    (line() << p.NNS << p.THREED << p.PROB).end("(5) NNS THREED PROB");
    (line() << p.NBL).end("(6) NBL");
    for (int i = 1, n = countOf(p.NBL); i <= n; ++i) {
        (line() << p.NPBL(i)).end("(7) NPBL", "  ( LINE", i);
        for (int j = 1, m = countOf(p.NPBL(i)); j <= m; ++j)
            (line() << p.XBL(i, j) << p.YBL(i, j)).end("(8) XBL YBL");
    }
    (line() << p.DMIN << p.NRCZ).end("(11) DMIN NRCZ");
    if (p.NNS.equals(0)) {
        for (int i = 1, n = countOf(p.NRCZ); i <= n; ++i) {
            (line() << p.RDEC(i) << p.NCIR(i)).end("(13) RDEC NCIR", "  ( ZONE", i);
            (line() << p.NOL(i)).end("(14) NOL");
            for (int j = 1, m = countOf(p.NOL(i)); j <= m; ++j)
                (line() << p.LINO(i, j) << p.NBP(i, j) << p.NEP(i, j)).end("(15) LINO NBP NEP");
        }
    }
    (line() << p.UNIT).end("(18) UNIT");
    for (int i = 1, n = countOf(p.NSOIL); i <= n; ++i) {
        const InputValue &t = p.TSSE(i);
        if (t.equals(1))
            (line() << t << p.C(i) << p.PHID(i) << p.G(i)).end("(21) TSSE C PHID G", "  ( SOIL", i);
        else if (t.equals(2))
            (line() << t << p.PHIDo(i) << p.DPHID(i) << p.G(i) << p.C(i)).end("(23) TSSE PHIDo DPHID G C", "  ( SOIL", i);
        else if (t.equals(3))
            (line() << t << p.C1(i) << p.C2(i) << p.G(i) << p.ELEV1(i) << p.ELEV2(i))
                .end("(25) TSSE C1 C2 G ELEV1 ELEV2", "  ( SOIL", i);
    }
    (line() << p.NSPG).end("(27) NSPG");
    (line() << p.NSRCH << p.NSLI << p.NAC << p.MTHD << p.NFO << p.SSN).end("(28) NSRCH NSLI NAC MTHD NFO SSN");

    if (p.NSPG.equals(1)) {
        (line() << p.NPWT).end("(31) NPWT");
        for (int j = 1, n = countOf(p.NPWT); j <= n; ++j)
            (line() << p.XWT(50, j) << p.YWT(50, j)).end("(32) XWT YWT");
        (line() << p.NSDW).end("(34) NSDW");
        if (isPositive(p.NSDW)) {
            for (int k = 1, n = countOf(p.NSDW); k <= n; ++k) {
                const int s = countOf(p.SNDW(k));
                (line() << p.SNDW(k) << p.NPWTS(s)).end("(36) SNDW NPWT");
                for (int j = 1, m = countOf(p.NPWTS(s)); j <= m; ++j)
                    (line() << p.XWT(s, j) << p.YWT(s, j)).end("(37) XWT YWT");
            }
            (line() << p.SNPWT).end("(40) SNPWT");
        }
        (line() << p.NSDP).end("(41) NSDP");
        if (isPositive(p.NSDP)) {
            for (int j = 1, n = countOf(p.NSDP); j <= n; ++j) {
                const int s = p.SNDP(j);
                (line() << p.SNDP(j) << p.RU(s) << p.ELEV(s)).end("(43) SNDP RU ELEV");
            }
        }
        (line() << p.NLRU).end("(45) NLRU");
        if (isPositive(p.NLRU)) {
            for (int j = 1, n = countOf(p.NLRU); j <= n; ++j)
                (line() << p.LNRU(j) << p.BRU(j) << p.ERU(j)).end("(47) LNRU BRU ERU");
        }
    } else if (p.NSPG.equals(2)) {
        (line() << p.RU(50)).end("(50) RU");
        (line() << p.NSDP).end("(51) NSDP");
        if (isPositive(p.NSDP)) {
            for (int j = 1, n = countOf(p.NSDP); j <= n; ++j) {
                const int s = p.SNDP(j);
                (line() << p.SNDP(j) << p.RU(s)).end("(53) SNDP RU");
            }
        }
    }

    if (p.NSRCH.equals(0)) {
        for (int k = 1; k <= 3; ++k)
            (line() << p.X(k) << p.Y(k)).end("(61) X Y");
        (line() << p.XINC(1) << p.YINC(1)).end("(63) XINC YINC");
        (line() << p.ND12 << p.ND23).end("(64) ND12 ND23");
    } else if (p.NSRCH.equals(-1)) {
        (line() << p.XCS << p.YCS << p.R).end("(66) XC YC R");
    } else {
        for (int i = 1, n = countOf(p.NSRCH); i <= n; ++i) {
            (line() << p.XC(i) << p.YC(i)).end("(57) XC YC");
            (line() << p.XINC(i) << p.YINC(i)).end("(58) XINC YINC");
        }
    }
    (line() << p.NPRT).end("(67) NPRT");
    (line() << p.NSUB).end("(68) NSUB");

    if (isPositive(p.NFO)) {
        for (int i = 1, n = countOf(p.NFO); i <= n; ++i) {
            Line l = line();
            for (int c = 1; c <= 6; ++c)
                l << p.FORCE(i, c);
            l.end("(70) MFO XFO YFO AFO ANC SAI");
        }
    }

    const bool threeD2 = p.THREED.equals(2), threeD1 = p.THREED.equals(1);
    if (threeD2)
        (line() << p.HTW << p.PNTW << p.SLEP << p.ANEP << p.SSEP).end("(74) HTW PNTW SLEP ANEP SSEP");
    if (threeD1)
        (line() << p.HCL << p.HEL << p.HLFM << p.LHR << p.NPRT3D1).end("(76) HCL HEL HLFM LHR NPRT3D1");
    if (threeD1 || threeD2)
        (line() << p.NCOL << p.HLLL << p.NSL << p.NLDL).end("(77) NCOL HLLL NSL NLDL");
    if (isPositive(p.THREED)) {
        if (isPositive(p.NSL)) {
            for (int j = 1, n = countOf(p.NSL); j <= n; ++j)
                (line() << p.SNSL(j) << p.HLSL(j)).end("(79) SNSL HLSL");
        }
        if (isPositive(p.NLDL)) {
            for (int j = 1, n = countOf(p.NLDL); j <= n; ++j) {
                const int load = countOf(p.LNDL(j));
                (line() << p.LNDL(j) << p.HLDL(load)).end("(82) LNDL HLDL");
            }
        }
    }

    if (isPositive(p.NNS)) {
        for (int i = 1, n = countOf(p.NNS); i <= n; ++i) {
            (line() << p.NPNS(i)).end("(85) NPNS", "  ( SURFACE", i);
            for (int j = 1, m = countOf(p.NPNS(i)); j <= m; ++j)
                (line() << p.XNS(i, j) << p.YNS(i, j)).end("(86) XNS YNS");
        }
    }

    if (isPositive(p.PROB)) {
        for (int i = 1, n = countOf(minusOne(p.NBL)); i <= n; ++i)
            (line() << p.TSS(i) << p.CVC(i) << p.CVPHID(i) << p.CVG(i) << p.CC(i))
                .end("(90) CVC CVPHID CVG CC", "  ( SOIL", i);
        (line() << p.CVSP << p.CVFS).end("(92) CVSP CVFS");
    }
}

} // namespace

int writeDataFile(const Problem &p, std::string &bytes)
{
    bytes.clear();
    try {
        writeLines(p, bytes);
    } catch (const RunFault &e) {
        return e.number;
    }
    return 0;
}

std::string withDatExtension(const std::string &fileName)
{
    std::string tail = fileName.size() >= 4 ? fileName.substr(fileName.size() - 4) : fileName;
    for (char &ch : tail)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return tail == ".DAT" ? fileName : fileName + ".DAT";
}

FileFault saveDataFile(const Problem &p, std::string &fileName)
{
    fileName = withDatExtension(fileName);
    std::string bytes;
    if (const int err = writeDataFile(p, bytes))
        return {err, {}, {}};
    return saveUserFile(fileName, bytes);
}

} // namespace zovek
