// davaro2000 - engineering calculator for process plant design.
// The table loader of the table pages: it holds the page's connection to the standards database,
// runs the page's statement, reads the column names and every value as text, and sizes, fills and
// colours the page's grid. One loader per page, living as long as the page.
//
// The loader works on any TableGrid: the page's GridCtrl (SetGrid(GridCtrl *), in the library
// davaro_tableloader, which needs Qt Widgets) or a MemoryGrid (here, without a display: davaro-calc
// and the tests of the fill and colour rules).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class GridCtrl;

// Draw formats of the three kinds of cell (text-drawing flags).
inline constexpr unsigned kHeaderFormat = 0x811; // centred, word break, no prefix
inline constexpr unsigned kFirstColumnFormat = 0x826; // right, vertically centred, single line, no prefix
inline constexpr unsigned kDataFormat = 0x8824; // left, vertically centred, single line, no prefix, ellipsis

// Cell colours as 0xAARRGGBB (the layout of QRgb), opaque; 0 means no colour of the cell's own.
using GridColour = std::uint32_t;
constexpr GridColour Rgb(int red, int green, int blue)
{
    return 0xff000000u | (static_cast<GridColour>(red) << 16) | (static_cast<GridColour>(green) << 8)
        | static_cast<GridColour>(blue);
}
inline constexpr GridColour kNoColour = 0;

inline constexpr GridColour kGridTextBk = Rgb(255, 255, 239);
inline constexpr GridColour kHeaderBk = Rgb(125, 137, 110);
inline constexpr GridColour kFirstColumnBk = Rgb(255, 120, 110);
// The two pairs (A, B) of the colour runs; the first data column uses Q, the next P, and so on.
inline constexpr GridColour kRunPA = Rgb(220, 200, 120);
inline constexpr GridColour kRunPB = Rgb(220, 250, 120);
inline constexpr GridColour kRunQA = Rgb(220, 200, 188);
inline constexpr GridColour kRunQB = Rgb(220, 250, 188);

inline constexpr int kHeaderRowHeight = 40;
inline constexpr int kFixedFirstColumnWidth = 35;
inline constexpr int kFixedColumnWidth = 40;

inline constexpr const char *kNoSuchDataMessage = "数据库中无此数据，请更新! ";
inline constexpr const char *kSelectAllPrefix = "select all * from ";
// The table of the tables' sources: one row per table, keyed by the column "表名".
inline constexpr const char *kProvenanceTable = "provenance";
inline constexpr const char *kProvenanceKey = "表名";

// The grid operations the loader uses, by their names in the grid.
class TableGrid
{
public:
    virtual ~TableGrid() = default;
    virtual void SetEditable(bool editable) = 0;
    virtual void SetListMode(bool listMode) = 0;
    virtual void EnableDragAndDrop(bool enable) = 0;
    virtual void SetTextBkColor(GridColour colour) = 0;
    virtual void SetRowCount(int rows) = 0;
    virtual void SetColumnCount(int columns) = 0;
    virtual void SetFixedRowCount(int rows) = 0;
    virtual void SetFixedColumnCount(int columns) = 0;
    virtual void SetSingleRowSelection(bool single) = 0;
    virtual void SetRowHeight(int row, int height) = 0;
    virtual void SetColumnWidth(int column, int width) = 0;
    // Text and draw format of one cell.
    virtual void SetItem(int row, int column, const QString &text, unsigned format) = 0;
    virtual void SetItemBkColour(int row, int column, GridColour colour) = 0;
    // Empty text outside the grid.
    virtual QString GetItemText(int row, int column) const = 0;
    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    virtual int GetFixedRowCount() const = 0;
    virtual int GetFixedColumnCount() const = 0;
    virtual void AutoSize(bool ignoreFixedRows) = 0;
    virtual void Refresh() = 0;
    // The tooltip of the header row (empty: none).
    virtual void SetFixedRowToolTip(const QString &text) = 0;
};

// A grid in memory with the same rules for counts and cells as GridCtrl.
class MemoryGrid : public TableGrid
{
public:
    struct Cell
    {
        QString text;
        unsigned format = 0;
        GridColour background = kNoColour;
    };

    void SetEditable(bool editable) override { m_editable = editable; }
    void SetListMode(bool listMode) override { m_listMode = listMode; }
    void EnableDragAndDrop(bool enable) override { m_dragAndDrop = enable; }
    void SetTextBkColor(GridColour colour) override { m_textBk = colour; }
    void SetRowCount(int rows) override;
    void SetColumnCount(int columns) override;
    void SetFixedRowCount(int rows) override;
    void SetFixedColumnCount(int columns) override;
    void SetSingleRowSelection(bool single) override { m_singleRowSelection = single; }
    void SetRowHeight(int row, int height) override;
    void SetColumnWidth(int column, int width) override;
    void SetItem(int row, int column, const QString &text, unsigned format) override;
    void SetItemBkColour(int row, int column, GridColour colour) override;
    QString GetItemText(int row, int column) const override;
    int GetRowCount() const override { return m_rows; }
    int GetColumnCount() const override { return m_columns; }
    int GetFixedRowCount() const override { return m_fixedRows; }
    int GetFixedColumnCount() const override { return m_fixedColumns; }
    // Without a display there is nothing to measure: only counts the calls.
    void AutoSize(bool ignoreFixedRows) override;
    void Refresh() override { ++m_refreshes; }
    void SetFixedRowToolTip(const QString &text) override { m_fixedRowToolTip = text; }

    const Cell *CellAt(int row, int column) const;
    int GetRowHeight(int row) const;
    int GetColumnWidth(int column) const;
    bool editable() const { return m_editable; }
    bool listMode() const { return m_listMode; }
    bool dragAndDrop() const { return m_dragAndDrop; }
    bool singleRowSelection() const { return m_singleRowSelection; }
    GridColour textBk() const { return m_textBk; }
    int autoSizes() const { return m_autoSizes; }
    int refreshes() const { return m_refreshes; }
    QString fixedRowToolTip() const { return m_fixedRowToolTip; }

private:
    std::vector<Cell> m_cells;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    int m_rows = 0;
    int m_columns = 0;
    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    bool m_editable = true;
    bool m_listMode = false;
    bool m_dragAndDrop = false;
    bool m_singleRowSelection = false;
    GridColour m_textBk = Rgb(255, 255, 255);
    int m_autoSizes = 0;
    int m_refreshes = 0;
    QString m_fixedRowToolTip;
};

class TableLoader
{
public:
    TableLoader();
    ~TableLoader();
    TableLoader(const TableLoader &) = delete;
    TableLoader &operator=(const TableLoader &) = delete;

    void SetPassword(const QString &password) { m_strPassword = password; }
    void SetDsn(const QString &dsn) { m_strDsn = dsn; }
    // Opens the connection over the data source with the password. A connection that cannot be
    // opened makes every later Load fail with the loader's message.
    bool Connect();
    // The grid to fill; not owned.
    void SetGrid(TableGrid *grid);
    // The page's GridCtrl (defined in davaro_tableloader).
    void SetGrid(GridCtrl *grid);
    void SetSql(const QString &sql) { m_strSql = sql; }
    const QString &GetSql() const { return m_strSql; }

    // Runs the statement and shows the table. A statement that fails shows "数据库中无此数据，请更新! "
    // and leaves the grid as it was.
    void Load();

    bool SetupGrid(int rows, int columns);
    void FillGrid();
    void ColorRuns();

    // The last table that loaded (empty after a failed load): column names in result order, the
    // values row by row.
    const QStringList &columns() const { return m_columns; }
    const QStringList &cells() const { return m_cells; }
    // "<column>：<value>" for each column of the loaded table's row in the provenance table; empty
    // when there is none.
    const QStringList &provenance() const { return m_provenance; }

    // The statement of a table named by the user: the names the pages form are plain and stay as they
    // are; any other name is quoted as an identifier, so it can only ever name a table.
    static QString SelectAllStatement(const QString &tableName);
    // The table that a "select all * from <name>" statement reads; empty for any other statement.
    static QString TableOfStatement(const QString &sql);

private:
    void LookUpProvenance();

    bool m_bFillColor = false;
    bool m_bAutoSize = true;
    QStringList m_cells;
    QStringList m_columns;
    QStringList m_provenance;
    TableGrid *m_pGrid = nullptr;
    std::unique_ptr<TableGrid> m_ownedGrid; // the adapter of a GridCtrl
    QString m_strDsn;
    QString m_connectionName; // m_db: the named connection, owned
    QString m_strPassword;
    QString m_strSql;
};
