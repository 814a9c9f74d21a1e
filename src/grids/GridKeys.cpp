#include "grids/GridKeys.h"

namespace zovek {

EditStart gridEditStart(int keyAscii, const std::string &cellText)
{
    if (keyAscii < 0 || keyAscii > 32)
        return {true, {}, 1};
    return {false, cellText, 1000};
}

GridKeyAction gridKeyAction(GridEditor editor, int keyValue)
{
    switch (keyValue) {
    case gridKeyValue(KeyEscape, NoShift):
        return editor == GridEditor::List ? GridKeyAction::OpenItem : GridKeyAction::None;
    case gridKeyValue(KeyInsert, WithCtrl):
        return editor == GridEditor::Reliability ? GridKeyAction::None : GridKeyAction::InsertLine;
    case gridKeyValue(KeyDelete, NoShift):
        return GridKeyAction::ClearCell;
    case gridKeyValue(KeyDelete, WithCtrl):
        return editor == GridEditor::Reliability ? GridKeyAction::None : GridKeyAction::DeleteLine;
    default:
        return GridKeyAction::None;
    }
}

CellPos enterMove(CellPos at, int gridRows, int gridCols)
{
    at.col += 1;
    if (at.col >= gridCols) {
        at.col = 1;
        at.row += 1;
        if (at.row >= gridRows)
            at.row = gridRows - 1;
    }
    return at;
}

int upMove(int row)
{
    return row > 1 ? row - 1 : row;
}

int downMove(int row, int gridRows)
{
    return row < gridRows - 1 ? row + 1 : row;
}

} // namespace zovek
