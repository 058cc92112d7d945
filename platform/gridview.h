// davaro2000 - engineering calculator for process plant design.
// The views of the grid: the scrolling view of all cells, and over it three views of the same model
// that stay put while it scrolls: the fixed rows, the fixed columns and their corner. It keeps the
// row heights and column widths and gives them to all four. Cells scrolled to are kept clear of the
// fixed overlays, and the cursor stays off the header cells.
#pragma once

#include <QTableView>

#include <functional>
#include <vector>

class GridModel;

class GridView : public QTableView
{
public:
    GridView(QWidget *parent, GridModel *model);

    // What Ctrl+C and Ctrl+A do, what a press on a fixed overlay does with the row under it (-1:
    // none), and what follows a resize of the view.
    std::function<void()> onCopy;
    std::function<void()> onSelectAll;
    std::function<void(int row)> onOverlayPress;
    std::function<void()> onResized;

    QTableView *rowView() const { return m_rowView; }
    QTableView *columnView() const { return m_columnView; }
    QTableView *cornerView() const { return m_cornerView; }
    // This view and its overlays.
    std::vector<QTableView *> Views() const;
    // Which of them shows in viewport; nullptr: none.
    QTableView *ViewOf(const QWidget *viewport) const;

    int DefaultRowHeight() const;
    // Sizes for a new table, given to the views by ApplySizes once the model has it.
    void SetSizes(std::vector<int> rowHeights, std::vector<int> columnWidths);
    void ApplySizes();
    // New rows and columns take the default sizes.
    void ResizeRows(int rows);
    void ResizeColumns(int columns);
    void SetRowHeight(int row, int height);
    void SetColumnWidth(int column, int width);
    // Outside the sizes kept: 0.
    int RowHeight(int row) const;
    int ColumnWidth(int column) const;
    const std::vector<int> &RowHeights() const { return m_rowHeights; }
    int FixedRowsHeight() const;
    int FixedColumnsWidth() const;
    // Places the overlays over the cells and has them follow the scroll bars.
    void LayoutFixedViews();

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ApplyRowHeight(int row);
    void ApplyColumnWidth(int column);

    GridModel *m_model;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    QTableView *m_rowView = nullptr;
    QTableView *m_columnView = nullptr;
    QTableView *m_cornerView = nullptr;
};
