#include "grids/TableEditor.h"

#include "grids/ItemList.h"
#include "input/DataGroups.h"
#include "input/ModelRules.h"
#include "input/ScreenCode.h"
#include "platform/core/RunError.h"
#include "platform/core/RunFault.h"

#include <algorithm>
#include <climits>
#include <variant>

namespace zovek {

namespace {

constexpr const char *tableHint = "Press <Ctrl>-<Ins> to insert a line, <Ctrl>-<Del> to delete a line, and <Del> to clear a cell.";

// The field behind cell (r, c) of a table, or nothing where the layout names none. An index
// beyond its array, or a TSSE or load number that is no number, is refused with a RunFault.
CellField tableField(const TableShape &s, Problem &p, int r, int c)
{
    const DataGroup *g = dataGroup(s.code);
    return g && g->cell ? g->cell(p, s.curItem, r, c) : CellField();
}

// Showing a cell reads the field and changes nothing.
CellField tableField(const TableShape &s, const Problem &p, int r, int c)
{
    return tableField(s, const_cast<Problem &>(p), r, c);
}

// The shown text of a field; nothing when it cannot be shown.
std::optional<std::string> shownField(const CellField &ref)
{
    if (auto v = std::get_if<InputValue *>(&ref))
        return shownText(**v);
    if (auto i = std::get_if<std::int16_t *>(&ref))
        return shownText(**i);
    if (auto f = std::get_if<float *>(&ref))
        return shownText(**f);
    return std::string();
}

// A cell's text into its field: an InputValue takes the text as it stands, a field of fixed
// kind the number it spells. A cell cleared or left blank holds no value, which the file could
// not carry: it fails like a number that cannot be kept.
void storeCell(const CellField &ref, const std::string &text)
{
    if (auto v = std::get_if<InputValue *>(&ref)) {
        if (text.find_first_not_of(' ') == std::string::npos)
            throw RunFault(TypeMismatch);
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
    const DataGroup *g = dataGroup(s.code);
    if (g && g->count)
        *g->count(p, s.curItem) = s.tableRows;
}

// The checks of a table line: after its column 1 is stored, or after the whole line.
std::optional<std::string> lineCheck(const TableShape &s, Problem &p, int r, bool afterLine)
{
    const DataGroup *g = dataGroup(s.code);
    if (!g)
        return std::nullopt;
    if (g->nonZero && g->nonZeroAtOnce != afterLine) {
        const CellField first = tableField(s, p, r, 1);
        double n = 1;
        if (auto v = std::get_if<InputValue *>(&first))
            n = numberOf(**v);
        else if (auto i = std::get_if<std::int16_t *>(&first))
            n = **i;
        if (n == 0)
            return std::string(g->nonZero) + " should not be zero";
    }
    if (afterLine && g->lineCheck)
        return g->lineCheck(p, r);
    return std::nullopt;
}

TableOkResult stopped(std::string message)
{
    TableOkResult r;
    r.message = std::move(message);
    return r;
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
                   const std::vector<std::vector<std::string>> &lines,
                   const std::vector<std::vector<std::string>> &shownLines, int delta, LineEditResult &res)
{
    shape.rows += delta;
    shape.tableRows = addToCount(shape.tableRows, delta);
    TableView view = buildTable(shape, p);
    res.message = view.message;
    cells = view.cells;
    restoreLines(cells, lines);
    shape.shown = std::move(view.cells);
    restoreLines(shape.shown, shownLines);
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

TableLayout tableLayout(ScreenCode code, std::int16_t unit)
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
        const DataGroup &g = *dataGroup(s.code);
        try {
            // Reading the item's soil changes nothing in the problem.
            if (g.itemsBySoil)
                v.layout.caption += shownText(*g.listField(const_cast<Problem &>(p), s.curItem, 1)).value();
            else if (isItemTable(s.code))
                v.layout.caption += shownText(s.curItem);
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

std::vector<DoneLabel> doneLabels(ScreenCode code)
{
    return doneLabelsOf(code);
}

TableOkResult tableOk(const TableShape &s, const CellMatrix &cells, Problem &p, ProgramState &state)
{
    const DataGroup *group = dataGroup(s.code);
    if (!group) {
        TableOkResult done;
        done.completed = true;
        return done;
    }
    const bool skip = group->skipsFailures;

    // Letters where a number belongs would be saved and then refused by Old: nothing is stored.
    if (auto m = nonNumberCell(cells, s.rows, s.cols))
        return stopped(*m);
    // A point table skips what it cannot store, so a blank point would keep the old one, or copy
    // its neighbour into an inserted line, where the grid shows none: it is refused, as the other
    // tables refuse a blank.
    const int rows = group->storesFullLayout ? group->maxLines : s.rows;
    const int cols = group->storesFullLayout ? int(group->headers.size()) : s.cols;
    if (skip && hasBlankCell(cells, rows, cols))
        return stopped(StoreMessage);

    try {
        storeCount(s, p);
    } catch (const RunFault &) {
        if (!skip)
            return stopped(StoreMessage);
    }

    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c < cols; ++c) {
            try {
                storeCell(tableField(s, p, r, c), cellAt(cells, r, c));
                if (c == 1)
                    if (auto m = lineCheck(s, p, r, false))
                        return stopped(*m);
            } catch (const RunFault &) {
                if (!skip)
                    return stopped(StoreMessage);
            }
        }
        try {
            if (auto m = lineCheck(s, p, r, true))
                return stopped(*m);
        } catch (const RunFault &) {
            if (!skip)
                return stopped(StoreMessage);
        }
    }
    if (group->closingWork)
        group->closingWork(p);

    TableOkResult res;
    res.completed = true;
    res.done = doneLabels(s.code);
    if (group->okWarning)
        res.message = group->okWarning(p);
    if (isItemTable(s.code)) {
        // A dialog opened meanwhile may have taken the shared code; the list comes back as its own.
        state.InputScreenCode = s.code;
        refreshListHandOver(s.code, p, state);
        res.reopensList = true;
    }
    return res;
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
    std::vector<std::vector<std::string>> lines, shownLines;
    for (int r = 1; r <= shape.rows; ++r) {
        if (r == s) {
            lines.push_back(blank);
            shownLines.push_back(blank);
        }
        lines.push_back(dataLine(cells, r, shape.cols));
        shownLines.push_back(dataLine(shape.shown, r, shape.cols));
    }
    if (shape.rows == 0) {
        lines.push_back(blank);
        shownLines.push_back(blank);
    }
    afterLineEdit(shape, cells, p, state, lines, shownLines, +1, res);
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
    std::vector<std::vector<std::string>> lines, shownLines;
    for (int r = 1; r <= shape.rows; ++r)
        if (r != s) {
            lines.push_back(dataLine(cells, r, shape.cols));
            shownLines.push_back(dataLine(shape.shown, r, shape.cols));
        }
    afterLineEdit(shape, cells, p, state, lines, shownLines, -1, res);
    res.currentRow = shape.rows == 0 ? 0 : std::min(s, shape.rows);
    return res;
}

} // namespace zovek
