// davaro2000 - engineering calculator for process plant design.
// The grid of the table pages: a table of text cells whose first rows and columns are fixed
// (header) cells that stay in view while the rest scrolls. It keeps and shows one GridTable
// (platform/gridtable.h); SetTable hands it a whole loaded table, the cell operations below change it
// in place, by the names they have always had. A cell's draw format is the text-drawing flags of
// gridtable.h, mapped onto Qt alignment, wrapping and eliding.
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

#include "platform/gridtable.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class GridModel;
class GridView;
class GridFindBar;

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
    bool IsEditable() const { return m_editable; }
    // List mode: a click selects the whole row.
    void SetListMode(bool listMode);
    bool GetListMode() const { return m_listMode; }
    void SetSingleRowSelection(bool single);
    void EnableDragAndDrop(bool enable);

    // Background of ordinary cells that have no colour of their own; fixed cells without one use the
    // fixed background.
    void SetTextBkColor(const QColor &colour);
    QColor GetTextBkColor() const { return m_textBk; }
    void SetFixedBkColor(const QColor &colour);
    QColor GetFixedBkColor() const { return m_fixedBk; }

    // Shows table in place of the present one, sized as it asks; widths the user set go with the old
    // one. An open find bar looks through the new table.
    void SetTable(GridTable table);
    const GridTable &GetTable() const { return m_table; }
    // No rows, no columns, nothing fixed; text shown centred in the empty area.
    void Clear(const QString &text = {});
    QString GetEmptyText() const { return m_table.emptyText; }
    // A button under the centred text of an empty grid (shown whenever that text is); empty text:
    // none.
    void SetEmptyButton(const QString &text, std::function<void()> clicked);
    GridNotice GetEmptyNotice() const { return m_table.emptyNotice; }

    // Rows and columns kept keep their cells; new ones are empty. The fixed counts shrink with them.
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    int GetRowCount() const { return m_table.rows; }
    int GetColumnCount() const { return m_table.columns; }
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int columns);
    int GetFixedRowCount() const { return m_table.fixedRows; }
    int GetFixedColumnCount() const { return m_table.fixedColumns; }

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
    QString GetItemText(int row, int column) const { return m_table.Text(row, column); }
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
    static constexpr int kAutoSizeSampleRows = 1000;
    // A width given for a font whose average character is 6 px wide, in pixels of the grid's font.
    int ScaledWidth(int width) const;
    // The grid font's average character width in pixels.
    double AverageCharacterWidth() const;

    void Refresh();

    // Tooltip of the fixed rows, lines separated by '\n' (empty: none).
    void SetFixedRowToolTip(const QString &text);
    QString GetFixedRowToolTip() const { return m_table.fixedRowToolTip; }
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
    const std::vector<int> &FindMatches() const { return m_matches; }
    int CurrentMatch() const { return m_currentMatch < 0 ? -1 : m_matches[static_cast<size_t>(m_currentMatch)]; }

    // From now on the grid keeps its present distances to the right and bottom edges of its parent
    // when the parent is resized (a page shown smaller than its template would cut the grid off).
    void KeepMarginsInParent();

    // The view of the scrolling cells, for tests and focus.
    QTableView *view() const;
    // The view that shows the fixed rows (the column borders to drag are there).
    QTableView *fixedRowView() const { return m_rowView; }
    QLabel *emptyLabel() const { return m_emptyLabel; }
    QPushButton *emptyButton() const { return m_emptyButton; }
    // The column whose right border is within a few pixels of x (viewport coordinates of the views,
    // which all share them); -1: none.
    int ColumnBorderAt(int x) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class GridModel;
    friend class GridView;
    friend class GridFindBar;

    bool Contains(int row, int column) const { return m_table.Contains(row, column); }
    GridCell &At(int row, int column) { return m_table.At(row, column); }
    const GridCell &At(int row, int column) const { return m_table.At(row, column); }
    void CellsChanged();
    void ApplySizes();
    void ApplyRowHeight(int row);
    void ApplyColumnWidth(int column);
    void LayoutFixedViews();
    void LayoutEmptyLabel();
    int FixedRowsHeight() const;
    int FixedColumnsWidth() const;
    int DefaultRowHeight() const;
    std::vector<int> MeasureColumns(bool ignoreFixedRows, int onlyColumn) const;
    void ShowMatch();
    void MoveToMatch(bool forward);
    bool IsMarked(int row, int column) const;
    // Column border dragging and fitting, for the views' viewports; true when the event was used.
    bool BorderEvent(QWidget *viewport, QEvent *event);
    bool LinkEvent(QWidget *viewport, QEvent *event);

    GridTable m_table;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    bool m_editable = true;
    bool m_listMode = false;
    bool m_singleRowSelection = false;
    bool m_repaintQueued = false;
    QColor m_textBk;
    QColor m_fixedBk;
    QString m_fixedRowToolTipHtml;
    QMargins m_parentMargins; // right and bottom kept by KeepMarginsInParent
    bool m_keepMargins = false;

    // Find: the marked cells, one flag per cell for painting, and the current one (index into m_matches).
    QString m_findPattern;
    std::vector<int> m_matches;
    std::vector<bool> m_marked;
    int m_currentMatch = -1;
    std::function<bool(const QString &, bool)> m_findElsewhere;
    bool m_findingElsewhere = false;

    // Border drag: the column being widened and where the drag started.
    int m_dragColumn = -1;
    int m_dragStartX = 0;
    int m_dragStartWidth = 0;

    GridModel *m_model;
    GridView *m_view;
    // Overlays over the scrolling view: the fixed rows, the fixed columns and their corner.
    QTableView *m_rowView;
    QTableView *m_columnView;
    QTableView *m_cornerView;
    QLabel *m_emptyLabel;
    QPushButton *m_emptyButton = nullptr;
    std::function<void()> m_emptyClicked;
    GridFindBar *m_findBar;
};
