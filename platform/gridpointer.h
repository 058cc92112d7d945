// davaro2000 - engineering calculator for process plant design.
// What the mouse does on the grid's cells besides selecting: a column border in the fixed rows (in
// any row where there are none) is dragged to widen the column and double-clicked to fit it to its
// texts; a cell holding a web address shows a pointing hand and opens in the browser on Ctrl+click.
// It watches the viewports of all the grid's views.
#pragma once

#include <QObject>

class GridCtrl;
class GridView;

class GridPointer : public QObject
{
public:
    GridPointer(GridCtrl *grid, GridView *view);

    // The column whose right border is within a few pixels of x (viewport coordinates of the views,
    // which all share them); -1: none.
    int ColumnBorderAt(int x) const;
    // The drag in progress ends (the grid is given another table).
    void CancelDrag() { m_dragColumn = -1; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool BorderEvent(QWidget *viewport, QEvent *event);
    bool LinkEvent(QWidget *viewport, QEvent *event);

    GridCtrl *m_grid;
    GridView *m_view;
    // The column being widened and where the drag started.
    int m_dragColumn = -1;
    int m_dragStartX = 0;
    int m_dragStartWidth = 0;
};
