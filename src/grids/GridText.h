#pragma once

#include "input/InputValue.h"
#include "input/ModelRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zovek {

// A grid's texts as the form shows them, [row][column]: row 0 holds the headers, column 0
// the line numbers, the rest the data cells.
using CellMatrix = std::vector<std::vector<std::string>>;

// An empty matrix of the given size.
CellMatrix makeCells(int rows, int cols);

// The text of a cell, or the empty text where the matrix has no such cell.
const std::string &cellAt(const CellMatrix &cells, int row, int col);

// The shown form of a number in a cell: a blank in place of a plus sign, no 0 before the
// point of a fraction, as many significant digits as the value's kind holds. A value never
// given shows as " 0"; a text that spells no number cannot be shown.
std::optional<std::string> shownText(const InputValue &v);
std::string shownText(float v);
std::string shownText(std::int16_t v);
std::string shownText(double v);

// The messages the grid editors share.
inline constexpr const char *FillMessage = "An entry is required to fill the blank";
inline constexpr const char *StoreMessage = "An entry is needed to fill the blank";

// The first data cell (lines 1 to rows, columns 1 to cols - 1) whose text is no number, as a
// message naming its line and column header; nothing when every such cell is a number or
// blank. The tables check this at OK before anything is stored, so a file is never written
// with letters where the engine and the reader expect a number.
std::optional<std::string> nonNumberCell(const CellMatrix &cells, int rows, int cols);

// Whether some data cell (lines 1 to rows, columns 1 to cols - 1) is blank or cleared.
bool hasBlankCell(const CellMatrix &cells, int rows, int cols);

// The item a column holds, as its title names it: the name in brackets at its end ("LINO" of
// "Line No. (LINO)"), or the whole title where it is a bare name ("TSSE").
std::string columnItem(std::string_view title);

// The cells as the program reads them. A data cell whose text is not the one the editor put there
// (shown, moved with its line) was typed: a number typed with the user's decimal mark gets a
// point, as the file writes it. The first entry that reads as two numbers ("1.000" where the
// point separates thousands), or that holds a fraction where its column's item takes whole
// numbers only (a point count, a soil or line number, a type), stops it, with a message naming
// it, its line and the text as it stands.
std::optional<std::string> readTypedCells(CellMatrix &cells, const CellMatrix &shown, std::string_view decimalMark);

// A count kept in a hand-over value, moved up or down by one with its kind kept
// (a text that spells a number becomes a 64-bit float).
InputValue addToCount(const InputValue &v, int delta);

// A value used as an index: rounded to the nearest whole number (halves to the even one).
int indexOf(const InputValue &v);

// A cell read into a field of fixed kind; nothing when the text is no number or out of range.
std::optional<float> cellAsFloat(const std::string &text);
std::optional<std::int16_t> cellAsInt16(const std::string &text);

} // namespace zovek
