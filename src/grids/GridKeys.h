#pragma once

#include <cstdint>
#include <string>

namespace zovek {

// The three grid editors; they share the cell editing but not every key.
enum class GridEditor { List, Table, Reliability };

// A key pressed on the grid opens the edit box: a printable character (code below 0 or
// above 32) replaces the cell's text and leaves the caret after it; any other opening key
// keeps the cell's text with the caret at its end.
struct EditStart {
    bool replacesText = false; // true: the box holds the typed character alone
    std::string text;          // the box's text when the cell's text is kept
    int caret = 0;             // 1 after a typed character, 1000 (the end) otherwise
};
EditStart gridEditStart(int keyAscii, const std::string &cellText);

// The key codes the grid and its edit box report for the keys the editors act on, and the
// shift states that come with a key (added up when several are held).
enum GridKeyCode : int { KeyEnter = 13, KeyEscape = 27, KeyUpArrow = 38, KeyDownArrow = 40, KeyInsert = 45, KeyDelete = 46 };
enum KeyShift : int { NoShift = 0, WithShift = 1, WithCtrl = 2, WithAlt = 4 };

// What a key on the grid does: key code times 10 plus the shift state, and only these exact
// values act.
enum class GridKeyAction { None, OpenItem, InsertLine, ClearCell, DeleteLine };
constexpr int gridKeyValue(int keyCode, int shift)
{
    return std::int16_t(keyCode * 10 + shift);
}
GridKeyAction gridKeyAction(GridEditor editor, int keyValue);

struct CellPos {
    int row = 0;
    int col = 0;
    bool operator==(const CellPos &) const = default;
};

// Enter in the edit box: the next column, wrapping to column 1 of the next row, and on the
// last row to column 1 of that same row. Sizes count the header row and row-number column.
CellPos enterMove(CellPos selectionEnd, int gridRows, int gridCols);
// Up and Down stop at the first data row and at the last row.
int upMove(int row);
int downMove(int row, int gridRows);

} // namespace zovek
