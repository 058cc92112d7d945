// davaro2000 - engineering calculator for process plant design.
// The grid of the table pages: a table of text cells whose first rows and columns are fixed
// (header) cells that stay in view while the rest scrolls. It offers the operations the table loader
// and the pages use, by the names they have always had; a cell's draw format is the text-drawing
// flags below, mapped onto Qt alignment, wrapping and eliding.
//
// Like the grid it replaces, SetItem and SetItemBkColour change the cells without repainting at once
// (a table of 100 000 cells is filled cell by cell); Refresh repaints, and a pending repaint is
// queued anyway so a forgotten Refresh shows the cells a moment later.
#pragma once

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <vector>

class QTableView;
class GridModel;
class GridView;

// Text-drawing flags of a cell's draw format.
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOPREFIX = 0x0800;
inline constexpr unsigned DT_END_ELLIPSIS = 0x8000;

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

    // Rows and columns kept keep their cells; new ones are empty. The fixed counts shrink with them.
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int columns);
    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return m_fixedColumns; }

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
    // Tables with more data rows than this are measured on this many of them: the first half of the
    // budget from the top, the rest spread evenly over the remaining rows, the last row included.
    static constexpr int kAutoSizeSampleRows = 1000;

    void Refresh();

    // Tooltip of the fixed rows, lines separated by '\n' (empty: none).
    void SetFixedRowToolTip(const QString &text);
    QString GetFixedRowToolTip() const { return m_fixedRowToolTip; }

    // The selected data row, -1 when none.
    int GetSelectedRow() const;
    void SelectRow(int row);
    // What Ctrl+C copies: the fixed rows, then the selected row (all data rows when none is
    // selected), cells separated by TAB, each row ended by a line break.
    QString CopyText() const;
    void CopyToClipboard() const;

    // From now on the grid keeps its present distances to the right and bottom edges of its parent
    // when the parent is resized (a page shown smaller than its template would cut the grid off).
    void KeepMarginsInParent();

    // The view of the scrolling cells, for tests and focus.
    QTableView *view() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class GridModel;
    friend class GridView;

    struct Cell
    {
        QString text;
        unsigned format = 0;
        QRgb background = 0;
        bool hasBackground = false;
    };

    bool Contains(int row, int column) const { return row >= 0 && row < m_rows && column >= 0 && column < m_columns; }
    Cell &At(int row, int column) { return m_cells[static_cast<size_t>(row) * m_columns + column]; }
    const Cell &At(int row, int column) const { return m_cells[static_cast<size_t>(row) * m_columns + column]; }
    void CellsChanged();
    void ApplySizes();
    void ApplyRowHeight(int row);
    void ApplyColumnWidth(int column);
    void LayoutFixedViews();
    int FixedRowsHeight() const;
    int FixedColumnsWidth() const;
    int DefaultRowHeight() const;

    std::vector<Cell> m_cells;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    int m_rows = 0;
    int m_columns = 0;
    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    bool m_editable = true;
    bool m_listMode = false;
    bool m_singleRowSelection = false;
    bool m_repaintQueued = false;
    QColor m_textBk;
    QColor m_fixedBk;
    QString m_fixedRowToolTip;
    QString m_fixedRowToolTipHtml;
    QMargins m_parentMargins; // right and bottom kept by KeepMarginsInParent
    bool m_keepMargins = false;

    GridModel *m_model;
    GridView *m_view;
    // Overlays over the scrolling view: the fixed rows, the fixed columns and their corner.
    QTableView *m_rowView;
    QTableView *m_columnView;
    QTableView *m_cornerView;
};
