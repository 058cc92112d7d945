// davaro2000 - engineering calculator for process plant design.
// The grid of the table pages: a table of text cells whose first rows and columns are fixed
// (header) cells that stay in view while the rest scrolls. It keeps and shows one GridTable
// (platform/gridtable.h); SetTable hands it a whole loaded table, the cell operations below change it
// in place, by the names they have always had. A cell's draw format is the text-drawing flags of
// gridtable.h, mapped onto Qt alignment, wrapping and eliding.
//
// The widget composes units of their own: the model that owns the table (gridmodel.h), the views
// with the fixed overlays and the sizes (gridview.h), the sizing rules (gridsizing.h), the find bar
// (gridfindbar.h), the mouse on borders and links (gridpointer.h) and the line of an empty grid
// (gridemptyline.h).
//
// Like the grid it replaces, SetItem and SetItemBkColour change the cells without repainting at once
// (a table of 100 000 cells is filled cell by cell); Refresh repaints, and a pending repaint is
// queued anyway so a forgotten Refresh shows the cells a moment later.
//
// For the reader of a table: a cell whose text is cut shows it whole as its tooltip; a column border
// in the fixed rows can be dragged, and a double click on it fits the column to its texts; Ctrl+F on
// the page given to EnableFind opens a find bar under the cells; a cell holding a web address shows
// as a link and opens in the browser on Ctrl+click.
#pragma once

#include "platform/gridsizing.h"
#include "platform/gridtable.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class GridEmptyLine;
class GridFindBar;
class GridModel;
class GridPointer;
class GridView;

// Which fields of a GridItem SetItem takes.
inline constexpr unsigned GVIF_TEXT = 0x1;
inline constexpr unsigned GVIF_FORMAT = 0x2;

struct GridItem
{
    unsigned mask = 0;
    int row = 0;
    int col = 0;
    unsigned nFormat = 0;
    QString strText;
};

// The tooltip of a link cell, and what a Ctrl+click says when no browser could be started.
inline constexpr const char *kLinkToolTip = "Ctrl+单击打开";
inline QString LinkNotOpenedMessage(const QString &link)
{
    return QStringLiteral("未能启动浏览器打开此地址，可复制后在浏览器中打开：\n%1").arg(link);
}

class GridCtrl : public QWidget
{
    Q_OBJECT

public:
    // An empty grid: no rows, no columns, nothing fixed.
    explicit GridCtrl(QWidget *parent = nullptr);
    ~GridCtrl() override;

    void SetEditable(bool editable);
    bool IsEditable() const;
    // List mode: a click selects the whole row.
    void SetListMode(bool listMode);
    bool GetListMode() const { return m_listMode; }
    void SetSingleRowSelection(bool single);
    void EnableDragAndDrop(bool enable);

    // Background of ordinary cells that have no colour of their own; fixed cells without one use the
    // fixed background.
    void SetTextBkColor(const QColor &colour);
    QColor GetTextBkColor() const;
    void SetFixedBkColor(const QColor &colour);
    QColor GetFixedBkColor() const;

    // Shows table in place of the present one, sized as it asks; widths the user set go with the old
    // one. An open find bar looks through the new table.
    void SetTable(GridTable table);
    const GridTable &GetTable() const;
    // No rows, no columns, nothing fixed; text shown centred in the empty area.
    void Clear(const QString &text = {});
    QString GetEmptyText() const;
    // A button under the centred text of an empty grid (shown whenever that text is); empty text:
    // none.
    void SetEmptyButton(const QString &text, std::function<void()> clicked);
    GridNotice GetEmptyNotice() const;

    // Rows and columns kept keep their cells; new ones are empty. The fixed counts shrink with them.
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    int GetRowCount() const;
    int GetColumnCount() const;
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int columns);
    int GetFixedRowCount() const;
    int GetFixedColumnCount() const;

    // Sizes in pixels. Outside the grid: nothing happens, and 0.
    void SetRowHeight(int row, int height);
    void SetColumnWidth(int column, int width);
    int GetRowHeight(int row) const;
    int GetColumnWidth(int column) const;

    // Cells outside the grid are left alone, and read as empty text, format 0, no own colour.
    bool SetItem(const GridItem &item);
    bool SetItemText(int row, int column, const QString &text);
    bool SetItemFormat(int row, int column, unsigned format);
    bool SetItemBkColour(int row, int column, const QColor &colour);
    QString GetItemText(int row, int column) const;
    unsigned GetItemFormat(int row, int column) const;
    // The cell's own background; invalid where it has none.
    QColor GetItemBkColour(int row, int column) const;

    // Every column takes the width of its widest text, every row the height of its highest one.
    // ignoreFixedRows: the fixed (header) rows are not measured and keep their heights; a header text
    // that wraps still gets the width it needs to fit its row. Large tables are measured on a sample
    // of rows (see kAutoSizeSampleRows).
    void AutoSize(bool ignoreFixedRows = false);
    // One column as AutoSize sizes it with the fixed rows left out (the double click on its border).
    void FitColumn(int column);
    // Tables with more data rows than this are measured on this many of them: the first half of the
    // budget from the top, the rest spread evenly over the remaining rows, the last row included.
    static constexpr int kAutoSizeSampleRows = kGridAutoSizeSampleRows;
    // A width given for a font whose average character is 6 px wide, in pixels of the grid's font.
    int ScaledWidth(int width) const;
    // The grid font's average character width in pixels.
    double AverageCharacterWidth() const;

    void Refresh();

    // Tooltip of the fixed rows, lines separated by '\n' (empty: none).
    void SetFixedRowToolTip(const QString &text);
    QString GetFixedRowToolTip() const;
    // The tooltip of a cell: the fixed rows' one, else the whole text of a cut cell; empty: none.
    QString ToolTipOf(int row, int column) const;
    // Whether the cell shows less than its text at the present sizes.
    bool IsCut(int row, int column) const;

    // The selected data row (the first of them), -1 when none.
    int GetSelectedRow() const;
    // Every selected data row, in order.
    std::vector<int> SelectedRows() const;
    void SelectRow(int row);
    // Ctrl+A: every data row.
    void SelectAllRows();
    // What Ctrl+C copies: the fixed rows, then the selected rows (all data rows when none is
    // selected), cells separated by TAB, each row ended by a line break.
    QString CopyText() const;
    void CopyToClipboard() const;

    // Ctrl+F anywhere in scope opens the find bar; F3 and Shift+F3 there move between the matches.
    void EnableFind(QWidget *scope);
    // What the find bar does past the last (forward) or first match of this table: the page may show
    // another table with a match and answer true; false goes round within this table.
    void SetFindElsewhere(std::function<bool(const QString &pattern, bool forward)> elsewhere);
    void OpenFind();
    void CloseFind();
    bool IsFindOpen() const;
    QLineEdit *findEdit() const;
    // Marks the cells that match pattern (as GridTextMatches) and makes the first at or after the
    // current cell the current match; empty: no marks.
    void Find(const QString &pattern);
    void FindNext();
    void FindPrevious();
    // The marked cells as row * columns + column, row by row, and the current one (-1: none).
    const std::vector<int> &FindMatches() const;
    int CurrentMatch() const;

    // From now on the grid keeps its present distances to the right and bottom edges of its parent
    // when the parent is resized (a page shown smaller than its template would cut the grid off).
    void KeepMarginsInParent();

    // The view of the scrolling cells, for tests and focus.
    QTableView *view() const;
    // The view that shows the fixed rows (the column borders to drag are there).
    QTableView *fixedRowView() const;
    QLabel *emptyLabel() const;
    QPushButton *emptyButton() const;
    // The column whose right border is within a few pixels of x (viewport coordinates of the views,
    // which all share them); -1: none.
    int ColumnBorderAt(int x) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CellsChanged();
    void LayoutEmptyLabel();

    // The table and what the views show of it, the views with their sizes, the find bar, the mouse
    // on borders and links, the line of an empty grid.
    GridModel *m_model;
    GridView *m_view;
    GridFindBar *m_findBar;
    GridPointer *m_pointer;
    bool m_listMode = false;
    bool m_repaintQueued = false;
    QMargins m_parentMargins; // right and bottom kept by KeepMarginsInParent
    bool m_keepMargins = false;
    std::unique_ptr<GridEmptyLine> m_emptyLine;
};
