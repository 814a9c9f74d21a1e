#include "grids/TableEditor.h"

#include "grids/ItemList.h"
#include "input/ModelRules.h"
#include "platform/RunError.h"
#include "platform/RunFault.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <variant>

namespace zovek {

namespace {

constexpr const char *unit3E = "    Unit                      ft                               ft";
constexpr const char *unit3S = "    Unit                       m                               m";
constexpr const char *soil1E = "              TSSE = 1            C (psf)          PHID (deg)        G (pcf)";
constexpr const char *soil2E = "              TSSE = 2       PHIDo (deg)       DPHID (deg)     G (pcf)     C (psf)";
constexpr const char *soil3E = "              TSSE = 3           C1 (psf)          C2 (psf)            G (pcf)              ELEV1 (ft)         ELEV2 (ft)";
constexpr const char *soil1S = "              TSSE = 1          C (kPa)           PHID (deg)         G (kN/m^3)";
constexpr const char *soil2S = "              TSSE = 2        PHIDo (deg)       DPHID (deg)      G (kN/m^3)     C (kN/m^2)";
constexpr const char *soil3S = "              TSSE = 3         C1 (kPa)            C2 (kPa)           G (kN/m^3)      ELEV1 (m)        ELEV2 (m)";
constexpr const char *unit14E = "    Unit                                                                                          ft";
constexpr const char *unit14S = "    Unit                                                                                           m";
constexpr const char *unit22E = "    Unit                        ft                                 ft                               ft                               ft";
constexpr const char *unit22S = "    Unit                        m                                 m                               m                                m";
constexpr const char *unit24E = "    Unit             lb/ft                    ft                    ft                    deg                             see Help";
constexpr const char *unit24S = "    Unit             kN/m                   m                     m               deg                                see Help";
constexpr const char *unit30E = "    Unit                                                            ft";
constexpr const char *unit30S = "    Unit                                                             m";

constexpr const char *tableHint = "Press <Ctrl>-<Ins> to insert a line, <Ctrl>-<Del> to delete a line, and <Del> to clear a cell.";

bool isItemTable(int code)
{
    return code == 3 || code == 6 || code == 12 || code == 25;
}

// Codes whose OK skips a failing step instead of stopping on it.
bool skipsFailures(int code)
{
    return code == 3 || code == 12 || code == 20 || code == 25;
}

// The field behind cell (r, c) of a table, or nothing where the layout names none. An index
// beyond its array, or a TSSE or load number that is no number, is refused with a RunFault.
template <class P>
struct Field {
    template <class T>
    using Q = std::conditional_t<std::is_const_v<P>, const T, T>;
    using Ref = std::variant<std::monostate, Q<InputValue> *, Q<std::int16_t> *, Q<float> *>;
};

template <class P>
typename Field<P>::Ref tableField(const TableShape &s, P &p, int r, int c)
{
    const int item = s.curItem;
    switch (s.code) {
    case 3:
        return c == 1 ? &p.XBL(item, r) : &p.YBL(item, r);
    case 5:
        return &p.SEIC(r);
    case 6:
        if (c == 1)
            return &p.LINO(item, r);
        if (c == 2)
            return &p.NBP(item, r);
        if (c == 3)
            return &p.NEP(item, r);
        return {};
    case 8: {
        if (c == 1)
            return &p.TSSE(r);
        if (c == 4)
            return &p.G(r);
        if (c == 6)
            return &p.ELEV2(r);
        if (c != 2 && c != 3 && c != 5)
            return {};
        const double tsse = numberOf(p.TSSE(r));
        if (c == 2)
            return tsse == 1 ? &p.C(r) : tsse == 2 ? &p.PHIDo(r) : tsse == 3 ? &p.C1(r) : typename Field<P>::Ref{};
        if (c == 3) {
            if (tsse == 1)
                return &p.PHID(r);
            return tsse == 2 ? &p.DPHID(r) : tsse == 3 ? &p.C2(r) : typename Field<P>::Ref{};
        }
        return tsse == 2 ? &p.C(r) : tsse == 3 ? &p.ELEV1(r) : typename Field<P>::Ref{};
    }
    case 11:
        if (c == 1)
            return &p.XWT(50, r);
        return &p.YWT(50, r);
    case 12: {
        const int soil = indexOf(p.SNDW(item));
        if (c == 1)
            return &p.XWT(soil, r);
        return &p.YWT(soil, r);
    }
    case 14:
        if (c == 1)
            return &p.SNDP(r);
        if (c == 2)
            return &p.RU(p.SNDP(r));
        if (c == 3)
            return &p.ELEV(p.SNDP(r));
        return {};
    case 15:
        if (c == 1)
            return &p.LNRU(r);
        if (c == 2)
            return &p.BRU(r);
        if (c == 3)
            return &p.ERU(r);
        return {};
    case 18:
        if (c == 1)
            return &p.SNDP(r);
        return &p.RU(p.SNDP(r));
    case 20:
        return c == 1 ? &p.X(r) : &p.Y(r);
    case 22:
        if (c == 1)
            return &p.XC(r);
        if (c == 2)
            return &p.YC(r);
        if (c == 3)
            return &p.XINC(r);
        if (c == 4)
            return &p.YINC(r);
        return {};
    case 24:
        if (c > 6)
            return {};
        return &p.FORCE(r, c);
    case 25:
        return c == 1 ? &p.XNS(item, r) : &p.YNS(item, r);
    case 30:
        return c == 1 ? &p.SNSL(r) : &p.HLSL(r);
    case 31:
        if (c == 1)
            return &p.LNDL(r);
        return &p.HLDL(indexOf(p.LNDL(r)));
    default:
        return {};
    }
}

// The shown text of a field; nothing when it cannot be shown.
std::optional<std::string> shownField(const Field<const Problem>::Ref &ref)
{
    if (auto v = std::get_if<const InputValue *>(&ref))
        return shownText(**v);
    if (auto i = std::get_if<const std::int16_t *>(&ref))
        return shownText(**i);
    if (auto f = std::get_if<const float *>(&ref))
        return shownText(**f);
    return std::string();
}

// A cell's text into its field: an InputValue takes the text as it stands, a field of fixed
// kind the number it spells.
void storeCell(const Field<Problem>::Ref &ref, const std::string &text)
{
    if (auto v = std::get_if<InputValue *>(&ref)) {
        **v = InputValue::text(text);
    } else if (auto i = std::get_if<std::int16_t *>(&ref)) {
        const auto n = cellAsInt16(text);
        if (!n)
            throw RunFault(TypeMismatch);
        **i = *n;
    } else if (auto f = std::get_if<float *>(&ref)) {
        const auto n = cellAsFloat(text);
        if (!n)
            throw RunFault(TypeMismatch);
        **f = *n;
    }
}

void storeCount(const TableShape &s, Problem &p)
{
    const InputValue &n = s.tableRows;
    switch (s.code) {
    case 3: p.NPBL(s.curItem) = n; break;
    case 5: p.NCASE = n; break;
    case 6: p.NOL(s.curItem) = n; break;
    case 11: p.NPWT = n; break;
    case 12: p.NPWTS(indexOf(p.SNDW(s.curItem))) = n; break;
    case 14:
    case 18: p.NSDP = n; break;
    case 15: p.NLRU = n; break;
    case 22: p.NSRCH = n; break;
    case 24: p.NFO = n; break;
    case 25: p.NPNS(s.curItem) = n; break;
    case 30: p.NSL = n; break;
    case 31: p.NLDL = n; break;
    default: break;
    }
}

std::string soilNumber(int r)
{
    return shownText(std::int16_t(r));
}

// The checks of one soil, in their order; a value they name that is no number throws.
std::optional<std::string> soilCheck(const Problem &p, int r)
{
    const double g = numberOf(p.G(r));
    if ((p.UNIT == 0 && g != 62.4 && 61 < g && g < 63) || (p.UNIT == 1 && g != 9.81 && 9.7 < g && g < 9.9))
        return "To identify the soil as water, the unit weight for soil no. " + soilNumber(r) +
               "  must be exactly equal to 62.4 in English units or 9.81 in SI units.";
    if (numberOf(p.TSSE(r)) == 0)
        return "TSSE for soil " + soilNumber(r) + " should not be 0";
    {
        const double tsse = numberOf(p.TSSE(r));
        const double phido = numberOf(p.PHIDo(r));
        const double dphid = numberOf(p.DPHID(r));
        if (tsse == 2 && (phido == 0 || dphid == 0))
            return "For soil " + soilNumber(r) + " with TSSE = 2, both PHIDo and DPHID should not be 0";
    }
    const double tsse = numberOf(p.TSSE(r));
    const double elev1 = numberOf(p.ELEV1(r));
    const double elev2 = numberOf(p.ELEV2(r));
    if (tsse == 3 && elev1 == 0 && elev2 == 0)
        return "For soil " + soilNumber(r) + " with TSSE = 3, both ELEV1 and ELEV2 should not be 0";
    return std::nullopt;
}

bool unitWarningDue(const Problem &p)
{
    const auto g = p.G(1).number();
    if (!g || *g == 0)
        return false;
    return (p.UNIT == 0 && *g < 24) || (p.UNIT == 1 && *g > 24);
}

// A check that stops OK after the cells of column 1 or of the whole line.
std::optional<std::string> zeroCheck(const Problem &p, int code, int r, bool afterLine)
{
    if (!afterLine) {
        if (code == 14 && p.SNDP(r) == 0)
            return "SNDP should not be zero";
        if (code == 15 && numberOf(p.LNRU(r)) == 0)
            return "LNRU should not be zero";
        return std::nullopt;
    }
    if (code == 18 && p.SNDP(r) == 0)
        return "SNDP should not be zero";
    if (code == 30 && numberOf(p.SNSL(r)) == 0)
        return "SNSL should not be zero";
    if (code == 31 && numberOf(p.LNDL(r)) == 0)
        return "LNDL should not be zero";
    if (code == 8)
        return soilCheck(p, r);
    return std::nullopt;
}

TableOkResult stopped(std::string message)
{
    TableOkResult r;
    r.message = std::move(message);
    return r;
}

void roundIncrement(InputValue &inc)
{
    try {
        double x = numberOf(inc);
        x = x > 4 ? 4 * std::floor(x / 4) : 4 * (std::floor(10 * x / 4) / 10);
        inc = InputValue::float64(x);
    } catch (const RunFault &) {
    }
}

void rawIncrement(InputValue &inc, const InputValue &to, const InputValue &from, const InputValue &divisions)
{
    try {
        const double d = 2 * numberOf(divisions);
        if (d == 0)
            throw RunFault(DivisionByZero);
        inc = InputValue::float64((numberOf(to) - numberOf(from)) / d);
    } catch (const RunFault &) {
    }
}

void capIncrement(InputValue &inc, double cap)
{
    const auto x = inc.number();
    if (x && *x > cap)
        inc = InputValue::float64(cap);
}

std::vector<std::string> dataLine(const CellMatrix &cells, int r, int cols)
{
    std::vector<std::string> line;
    for (int c = 1; c < cols; ++c)
        line.push_back(cellAt(cells, r, c));
    return line;
}

void restoreLines(CellMatrix &cells, const std::vector<std::vector<std::string>> &lines)
{
    for (size_t k = 0; k < lines.size() && k + 1 < cells.size(); ++k)
        for (size_t c = 0; c < lines[k].size() && c + 1 < cells[k + 1].size(); ++c)
            cells[k + 1][c + 1] = lines[k][c];
}

void afterLineEdit(TableShape &shape, CellMatrix &cells, const Problem &p, ProgramState &state,
                   const std::vector<std::vector<std::string>> &lines, int delta, LineEditResult &res)
{
    shape.rows += delta;
    shape.tableRows = addToCount(shape.tableRows, delta);
    TableView view = buildTable(shape, p);
    res.message = view.message;
    cells = std::move(view.cells);
    restoreLines(cells, lines);
    state.TableRows = shape.tableRows;
    state.TableGridRows = std::int16_t(shape.rows + 1);
    res.done = true;
}

} // namespace

TableShape openTable(ProgramState &state)
{
    TableShape s;
    s.code = state.InputScreenCode;
    s.cols = std::max<int>(state.TableCols, 1);
    s.tableRows = state.TableRows;
    try {
        s.rows = std::max(countOf(state.TableRows), 0);
    } catch (const RunFault &) {
        s.rows = 0;
        s.tableRows = InputValue::int16(0);
    }
    if (isItemTable(s.code)) {
        try {
            s.curItem = std::int16_t(countOf(state.ListCurRow));
        } catch (const RunFault &) {
            s.curItem = 0;
        }
    }
    state.TableGridRows = std::int16_t(s.rows + 1);
    return s;
}

TableLayout tableLayout(std::int16_t code, std::int16_t unit)
{
    TableLayout l;
    l.known = true;
    l.label1 = tableHint;
    const bool english = unit == 0;
    auto points = [&](const char *caption, const char *x, const char *y, int most) {
        l.caption = caption;
        l.label2 = english ? unit3E : unit3S;
        l.headers = {"Point No.", x, y};
        l.maxLines = most;
    };
    switch (code) {
    case 3:
        points("1.6.2  Coordinates of Boundary Line No. ", "X Coordinate (XBL)", "Y Coordinate (YBL)", 200);
        break;
    case 5:
        l.caption = "1.7  Seismic Coefficient for Each Case";
        l.headers = {"Case No.", "Seismic Coefficient (SEIC)"};
        l.maxLines = 5;
        break;
    case 6:
        l.caption = "1.8.2  Bottom Lines for Radius Control Zone ";
        l.headers = {"Sequence No.", "Line No. (LINO)", "Begin Pt. No. (NBP)", "End Pt. No. (NEP)"};
        l.maxLines = 15;
        break;
    case 8:
        l.caption = "1.9  Soil Parameters";
        l.label4 = english ? soil1E : soil1S;
        l.label3 = english ? soil2E : soil2S;
        l.label2 = english ? soil3E : soil3S;
        l.label1 = "A soil can be added or deleted only by the 'Lines' menu.  Use exactly 62.4 pcf or 9.81 kN/m^3";
        l.label5 = "as the unit weight of water.";
        l.headers = {"Soil No.", "TSSE", "C, PHIDo, C1", "PHID, DPHID, C2", "Unit Weightt (G)", "ELEV1 at top, C",
                     "ELEV2 at bottom"};
        l.rowNumberWidth = 600;
        l.columnWidth = 1400;
        l.maxLines = 49;
        l.fixedLines = true;
        break;
    case 11:
        points("1.10.3  Coordinates of Points on Main Water Table", "X Coordinate (XWT)", "Y Coordinate (YWT)", 50);
        break;
    case 12:
        points("1.10.5  Coordinates of Water Table for Soil No. ", "X Coordinate (XWT)", "Y Coordinate (YWT)", 50);
        break;
    case 14:
        l.caption = "1.10.6  Soils with Different Pore Pressure Ratios and Elevations";
        l.label2 = english ? unit14E : unit14S;
        l.headers = {"Sequence No.", "Soil No. (SNDP)", "Pore Pressure Ratio (RU)", "Elevation (ELEV)"};
        l.maxLines = 49;
        break;
    case 15:
        l.caption = "1.10.7  Boundary Lines Defining Additional Pore Pressure Ratios";
        l.headers = {"Sequence No.", "Line No. (LNRU)", "Begin Point No. (BRU)", "End Point No. (ERU)"};
        l.maxLines = 10;
        break;
    case 18:
        l.caption = "1.10.10  Soils with Different Pore Pressure Ratios";
        l.headers = {"Sequence No.", "Soil No. (SNDP)", "Pore Pressure Ratio (RU)"};
        l.maxLines = 49;
        break;
    case 20:
        points("1.11.2  Coordinates of Three Points for Grid", "X Coordinate (X)", "Y Coordinate (Y)", 3);
        l.fixedLines = true;
        break;
    case 22:
        l.caption = "1.11.4  Trial Centers for Search";
        l.label2 = english ? unit22E : unit22S;
        l.headers = {"Center No.", "X Coordinate (XC)", "Y Coordinate (YC)", "X Increment (XINC)", "Y Increment (YINC)"};
        l.rowNumberWidth = 1200;
        l.columnWidth = 1800;
        l.maxLines = 5;
        break;
    case 24:
        l.caption = "1.12  Magnitude and Location of Each Force";
        l.label2 = english ? unit24E : unit24S;
        l.headers = {"Foece No.", "Magnitude (MFO)", "X Coord. (XFO)", "Y Coord. (YFO)", "Angle deg. (AFO)", "Type (ANC)",
                     "Bond (SAI)"};
        l.rowNumberWidth = 800;
        l.columnWidth = 1380;
        l.maxLines = 100;
        break;
    case 25:
        points("1.13.2  Coordinates of failure Surface No. ", "X Coordinate (XNS)", "Y Coordinate (YNS)", 50);
        break;
    case 30:
        l.caption = "1.14.4  Surcharge Loads with Different Lengths";
        l.label2 = english ? unit30E : unit30S;
        l.headers = {"Sequence No.", "Soil No. (SNSL)", "Half Length (HLSL)"};
        l.maxLines = 49;
        break;
    case 31:
        l.caption = "1.14.5  Line Loads with Different Lengths";
        l.label2 = english ? unit30E : unit30S;
        l.headers = {"Sequence No.", "Load No. (LNDL)", "Half Length (HLDL)"};
        l.maxLines = 50;
        break;
    default:
        l.known = false;
        l.maxLines = INT_MAX;
        break;
    }
    return l;
}

TableView buildTable(const TableShape &s, const Problem &p)
{
    TableView v;
    v.layout = tableLayout(s.code, p.UNIT);
    v.cells = makeCells(s.rows + 1, s.cols);
    for (int r = 1; r <= s.rows; ++r)
        v.cells[size_t(r)][0] = std::to_string(r);
    if (v.layout.known) {
        try {
            if (s.code == 3 || s.code == 6 || s.code == 25)
                v.layout.caption += shownText(s.curItem);
            else if (s.code == 12)
                v.layout.caption += shownText(p.SNDW(s.curItem)).value();
        } catch (const std::exception &) {
            // no soil to name; the fill stops before the headers
            v.message = FillMessage;
            return v;
        }
        for (int c = 0; c < int(v.layout.headers.size()) && c < s.cols; ++c)
            v.cells[0][size_t(c)] = v.layout.headers[size_t(c)];
        for (int r = 1; r <= s.rows; ++r) {
            for (int c = 1; c < s.cols; ++c) {
                std::optional<std::string> text;
                try {
                    text = shownField(tableField(s, p, r, c));
                } catch (const RunFault &) {
                }
                if (!text) {
                    v.message = FillMessage;
                    return v;
                }
                v.cells[size_t(r)][size_t(c)] = *text;
            }
        }
    }
    v.currentAtStart = s.rows >= 1;
    return v;
}

std::vector<DoneLabel> doneLabels(std::int16_t code)
{
    const std::string input = "frmVuruzavu", water = "frmWater";
    switch (code) {
    case 3: return {{input, "lblLines"}};
    case 5: return {{input, "lblSeismic"}};
    case 6: return {{input, "lblRadius"}};
    case 8: return {{input, "lblSoil"}};
    case 11: return {{input, "lblWater"}, {water, "lblCoordinates"}};
    case 12: return {{water, "lblAdditionalW"}};
    case 14: return {{water, "lblAdditionalP"}};
    case 15: return {{water, "lblBoundary"}};
    case 18: return {{"frmPressure", "lblAdditional"}};
    case 20: return {{"frmGridsrch", "lblGrid"}};
    case 22: return {{input, "lblSearch"}};
    case 24: return {{input, "lblForce"}};
    case 25: return {{input, "lblNoncircular"}};
    case 30: return {{"frm3D", "lblSurcharge"}};
    case 31: return {{"frm3D", "lblLine"}};
    case 32: return {{input, "lblReliability"}}; // the reliability editor's OK
    default: return {};
    }
}

TableOkResult tableOk(const TableShape &s, const CellMatrix &cells, Problem &p, ProgramState &state)
{
    const bool skip = skipsFailures(s.code);
    if (!tableLayout(s.code, p.UNIT).known) {
        TableOkResult done;
        done.completed = true;
        return done;
    }

    // Letters where a number belongs would be saved and then refused by Old: nothing is stored.
    if (auto m = nonNumberCell(cells, s.rows, s.cols))
        return stopped(*m);

    try {
        storeCount(s, p);
    } catch (const RunFault &) {
        if (!skip)
            return stopped(StoreMessage);
    }

    if (s.code == 20) {
        for (int r = 1; r <= 3; ++r) {
            p.X(r) = InputValue::text(cellAt(cells, r, 1));
            p.Y(r) = InputValue::text(cellAt(cells, r, 2));
        }
        gridIncrements(p);
    } else {
        for (int r = 1; r <= s.rows; ++r) {
            for (int c = 1; c < s.cols; ++c) {
                try {
                    storeCell(tableField(s, p, r, c), cellAt(cells, r, c));
                    if (c == 1)
                        if (auto m = zeroCheck(p, s.code, r, false))
                            return stopped(*m);
                } catch (const RunFault &) {
                    if (!skip)
                        return stopped(StoreMessage);
                }
            }
            try {
                if (auto m = zeroCheck(p, s.code, r, true))
                    return stopped(*m);
            } catch (const RunFault &) {
                if (!skip)
                    return stopped(StoreMessage);
            }
        }
    }

    TableOkResult res;
    res.completed = true;
    res.done = doneLabels(s.code);
    if (s.code == 8 && unitWarningDue(p))
        res.message = "It appears that the input parameter 'UNIT' in the 'General Informstion' menu is not correct.  "
                      "If so, please make the change.";
    if (isItemTable(s.code)) {
        // A dialog opened meanwhile may have taken the shared code; the list comes back as its own.
        state.InputScreenCode = s.code;
        refreshListHandOver(s.code, p, state);
        res.reopensList = true;
    }
    return res;
}

void gridIncrements(Problem &p)
{
    rawIncrement(p.XINC(1), p.X(3), p.X(2), p.ND23);
    roundIncrement(p.XINC(1));
    rawIncrement(p.YINC(1), p.Y(1), p.Y(2), p.ND12);
    roundIncrement(p.YINC(1));
    const double cap = p.UNIT == 0 ? 24 : 8;
    capIncrement(p.XINC(1), cap);
    capIncrement(p.YINC(1), cap);
}

LineEditResult tableInsertLine(TableShape &shape, CellMatrix &cells, int selectedRow, const Problem &p,
                               ProgramState &state)
{
    LineEditResult res;
    const TableLayout layout = tableLayout(shape.code, p.UNIT);
    if (layout.fixedLines || shape.rows >= layout.maxLines)
        return res;
    const int s = std::clamp(selectedRow, 1, std::max(shape.rows, 1));
    const std::vector<std::string> blank(size_t(std::max(shape.cols - 1, 0)), " ");
    std::vector<std::vector<std::string>> lines;
    lines.reserve(size_t(shape.rows) + 1);
    for (int r = 1; r <= shape.rows; ++r) {
        if (r == s)
            lines.push_back(blank);
        lines.push_back(dataLine(cells, r, shape.cols));
    }
    if (shape.rows == 0)
        lines.push_back(blank);
    afterLineEdit(shape, cells, p, state, lines, +1, res);
    res.currentRow = s;
    return res;
}

LineEditResult tableDeleteLine(TableShape &shape, CellMatrix &cells, int selectedRow, const Problem &p,
                               ProgramState &state)
{
    LineEditResult res;
    const TableLayout layout = tableLayout(shape.code, p.UNIT);
    if (layout.fixedLines || shape.rows < 1)
        return res;
    const int s = std::clamp(selectedRow, 1, shape.rows);
    std::vector<std::vector<std::string>> lines;
    for (int r = 1; r <= shape.rows; ++r)
        if (r != s)
            lines.push_back(dataLine(cells, r, shape.cols));
    afterLineEdit(shape, cells, p, state, lines, -1, res);
    res.currentRow = shape.rows == 0 ? 0 : std::min(s, shape.rows);
    return res;
}

} // namespace zovek
