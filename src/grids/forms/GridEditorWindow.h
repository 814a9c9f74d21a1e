#pragma once

#include "grids/GridKeys.h"
#include "grids/GridText.h"

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;

namespace zovek {

struct AppContext;
struct Problem;
struct ProgramState;
class CellBox;
class GridControl;
class GridEditorHost;

// What the three grid editors share: the grid, the edit box over its current cell, and the
// commit of a pending edit into the cell it was opened on before the current cell moves.
class GridEditorWindow : public QWidget
{
    Q_OBJECT
public:
    GridControl *GridSpreadsheet;
    CellBox *TxtCell;

    void GridEdit(GridControl *FlexGrid, QLineEdit *Edt, int KeyAscii);
    void EditKeyCode(GridControl *FlexGrid, QLineEdit *Edt, int KeyCode, int Shift);
    void SetColHeader(const QString &text, int col);

    // The grid's texts, and the grid resized and filled from texts.
    CellMatrix cells() const;
    void showCells(const CellMatrix &cells);

public slots:
    void GridSpreadsheet_KeyPress(int keyAscii);
    void GridSpreadsheet_KeyDown(int keyCode, int shift);
    void GridSpreadsheet_GotFocus() { commit(); }
    void GridSpreadsheet_LeaveCell() { commit(); }
    void GridSpreadsheet_DblClick() { dblClick(); }
    void TxtCell_KeyDown(int keyCode, int shift);

protected:
    GridEditorWindow(GridEditor kind, AppContext &ctx, Problem &problem, ProgramState &state, GridEditorHost &host,
                     QWidget *parent);

    // A visible edit box goes into the cell it was opened on.
    void commit();
    void message(const std::string &text);
    // A bold MS Sans Serif label in a colour, placed in twips.
    QLabel *makeLabel(const char *name, const QColor &colour, double points, int l, int t, int w, int h);
    // The face found for a font name here may be wider than the one the sizes were made for;
    // a label's text shrinks until it fits its width.
    static void setFitted(QLabel *label, const QString &text);

    virtual void gridAction(GridKeyAction a);
    virtual void dblClick() {}
    // Enter after the commit: the next cell; the list editor has its own rule.
    virtual void enterFrom(CellPos at);

    GridEditor m_kind;
    AppContext &m_ctx;
    Problem &m_problem;
    ProgramState &m_state;
    GridEditorHost &m_host;
    CellPos m_editCell;
};

} // namespace zovek
