#include "grids/TableEditor.h"

#include "grids/ItemList.h"
#include "input/DataGroups.h"
#include "input/ModelRules.h"
#include "input/ScreenCode.h"
#include "platform/RunError.h"
#include "platform/RunFault.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <variant>

namespace zovek {

namespace {

constexpr const char *tableHint = "Press <Ctrl>-<Ins> to insert a line, <Ctrl>-<Del> to delete a line, and <Del> to clear a cell.";

bool isItemTable(int c)
{
    using enum ScreenCode;
    return c == code(BoundaryLines) || c == code(RadiusZones) || c == code(WaterTables) || c == code(NoncircularSurfaces);
}

// Codes whose OK skips a failing step instead of stopping on it.
bool skipsFailures(int c)
{
    using enum ScreenCode;
    return c == code(BoundaryLines) || c == code(WaterTables) || c == code(GridPoints) || c == code(NoncircularSurfaces);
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
    case zovek::code(ScreenCode::BoundaryLines):
        return c == 1 ? &p.XBL(item, r) : &p.YBL(item, r);
    case zovek::code(ScreenCode::Seismic):
        return &p.SEIC(r);
    case zovek::code(ScreenCode::RadiusZones):
        if (c == 1)
            return &p.LINO(item, r);
        if (c == 2)
            return &p.NBP(item, r);
        if (c == 3)
            return &p.NEP(item, r);
        return {};
    case zovek::code(ScreenCode::Soils): {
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
    case zovek::code(ScreenCode::MainWaterTable):
        if (c == 1)
            return &p.XWT(50, r);
        return &p.YWT(50, r);
    case zovek::code(ScreenCode::WaterTables): {
        const int soil = indexOf(p.SNDW(item));
        if (c == 1)
            return &p.XWT(soil, r);
        return &p.YWT(soil, r);
    }
    case zovek::code(ScreenCode::ExcessRatios):
        if (c == 1)
            return &p.SNDP(r);
        if (c == 2)
            return &p.RU(p.SNDP(r));
        if (c == 3)
            return &p.ELEV(p.SNDP(r));
        return {};
    case zovek::code(ScreenCode::ExcessRatioLines):
        if (c == 1)
            return &p.LNRU(r);
        if (c == 2)
            return &p.BRU(r);
        if (c == 3)
            return &p.ERU(r);
        return {};
    case zovek::code(ScreenCode::PorePressureRatios):
        if (c == 1)
            return &p.SNDP(r);
        return &p.RU(p.SNDP(r));
    case zovek::code(ScreenCode::GridPoints):
        return c == 1 ? &p.X(r) : &p.Y(r);
    case zovek::code(ScreenCode::TrialCentres):
        if (c == 1)
            return &p.XC(r);
        if (c == 2)
            return &p.YC(r);
        if (c == 3)
            return &p.XINC(r);
        if (c == 4)
            return &p.YINC(r);
        return {};
    case zovek::code(ScreenCode::Forces):
        if (c > 6)
            return {};
        return &p.FORCE(r, c);
    case zovek::code(ScreenCode::NoncircularSurfaces):
        return c == 1 ? &p.XNS(item, r) : &p.YNS(item, r);
    case zovek::code(ScreenCode::SurchargeLoads):
        return c == 1 ? &p.SNSL(r) : &p.HLSL(r);
    case zovek::code(ScreenCode::LineLoads):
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
    case zovek::code(ScreenCode::BoundaryLines): p.NPBL(s.curItem) = n; break;
    case zovek::code(ScreenCode::Seismic): p.NCASE = n; break;
    case zovek::code(ScreenCode::RadiusZones): p.NOL(s.curItem) = n; break;
    case zovek::code(ScreenCode::MainWaterTable): p.NPWT = n; break;
    case zovek::code(ScreenCode::WaterTables): p.NPWTS(indexOf(p.SNDW(s.curItem))) = n; break;
    case zovek::code(ScreenCode::ExcessRatios):
    case zovek::code(ScreenCode::PorePressureRatios): p.NSDP = n; break;
    case zovek::code(ScreenCode::ExcessRatioLines): p.NLRU = n; break;
    case zovek::code(ScreenCode::TrialCentres): p.NSRCH = n; break;
    case zovek::code(ScreenCode::Forces): p.NFO = n; break;
    case zovek::code(ScreenCode::NoncircularSurfaces): p.NPNS(s.curItem) = n; break;
    case zovek::code(ScreenCode::SurchargeLoads): p.NSL = n; break;
    case zovek::code(ScreenCode::LineLoads): p.NLDL = n; break;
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
        if (code == zovek::code(ScreenCode::ExcessRatios) && p.SNDP(r) == 0)
            return "SNDP should not be zero";
        if (code == zovek::code(ScreenCode::ExcessRatioLines) && numberOf(p.LNRU(r)) == 0)
            return "LNRU should not be zero";
        return std::nullopt;
    }
    if (code == zovek::code(ScreenCode::PorePressureRatios) && p.SNDP(r) == 0)
        return "SNDP should not be zero";
    if (code == zovek::code(ScreenCode::SurchargeLoads) && numberOf(p.SNSL(r)) == 0)
        return "SNSL should not be zero";
    if (code == zovek::code(ScreenCode::LineLoads) && numberOf(p.LNDL(r)) == 0)
        return "LNDL should not be zero";
    if (code == zovek::code(ScreenCode::Soils))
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
    l.label1 = tableHint;
    const DataGroup *g = dataGroup(code);
    if (!g) {
        l.maxLines = INT_MAX;
        return l;
    }
    const bool english = unit == 0;
    l.known = true;
    l.caption = g->caption;
    l.label4 = english ? g->label4E : g->label4S;
    l.label3 = english ? g->label3E : g->label3S;
    l.label2 = english ? g->label2E : g->label2S;
    if (!g->label1.empty())
        l.label1 = g->label1;
    l.label5 = g->label5;
    l.headers = g->headers;
    l.rowNumberWidth = g->rowNumberWidth;
    l.columnWidth = g->columnWidth;
    l.maxLines = g->maxLines;
    l.fixedLines = g->fixedLines;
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
            if (isItemTable(s.code) && s.code != zovek::code(ScreenCode::WaterTables))
                v.layout.caption += shownText(s.curItem);
            else if (s.code == zovek::code(ScreenCode::WaterTables))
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
    return doneLabelsOf(code);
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

    if (s.code == zovek::code(ScreenCode::GridPoints)) {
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
    if (s.code == zovek::code(ScreenCode::Soils) && unitWarningDue(p))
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
