#pragma once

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

// What a key on the grid does: key code times 10 plus the shift state (1 Shift, 2 Ctrl,
// 4 Alt), and only these exact values act.
enum class GridKeyAction { None, OpenItem, InsertLine, ClearCell, DeleteLine };
int gridKeyValue(int keyCode, int shift);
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
