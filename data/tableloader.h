// davaro2000 - engineering calculator for process plant design.
// The table loader of the table pages: it holds the page's connection to the standards database,
// runs the statement of a table, reads the column names and every value as text, and makes of them
// the GridTable the page's grid shows: formats, colour runs, sizes and the header's provenance. One
// loader per page, living as long as the page; davaro-calc and the tests use it the same way.
//
// The page side (davaro_tableloader, Qt Widgets): SetUpTableGrid readies a page's grid once, and
// MarkMissingTables greys the list entries whose table the database lacks.
#pragma once

#include "data/tablesource.h"
#include "platform/gridtable.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class GridCtrl;
class QComboBox;
class QSqlDatabase;
class QWidget;
struct TextRows;

// Draw formats of the three kinds of cell (text-drawing flags).
inline constexpr unsigned kHeaderFormat = 0x811; // centred, word break, no prefix
inline constexpr unsigned kFirstColumnFormat = 0x826; // right, vertically centred, single line, no prefix
inline constexpr unsigned kDataFormat = 0x8824; // left, vertically centred, single line, no prefix, ellipsis

// Colours of the table pages.
inline constexpr GridColour kGridTextBk = Rgb(255, 255, 239);
inline constexpr GridColour kHeaderBk = Rgb(125, 137, 110);
inline constexpr GridColour kFirstColumnBk = Rgb(255, 120, 110);
// The two pairs (A, B) of the colour runs; the first data column uses Q, the next P, and so on.
inline constexpr GridColour kRunPA = Rgb(220, 200, 120);
inline constexpr GridColour kRunPB = Rgb(220, 250, 120);
inline constexpr GridColour kRunQA = Rgb(220, 200, 188);
inline constexpr GridColour kRunQB = Rgb(220, 250, 188);

inline constexpr int kHeaderRowHeight = 40;
// With auto-size off: widths for a font whose average character is 6 px wide (the grid scales them).
inline constexpr int kFixedFirstColumnWidth = 35;
inline constexpr int kFixedColumnWidth = 40;

inline constexpr const char *kNoSuchDataMessage = "数据库中无此数据，请更新! ";
inline constexpr const char *kSelectAllPrefix = "select all * from ";
// The table of the tables' sources: one row per table, keyed by the column "表名".
inline constexpr const char *kProvenanceTable = "provenance";
inline constexpr const char *kProvenanceKey = "表名";

class TableLoader
{
public:
    TableLoader();
    ~TableLoader();
    TableLoader(const TableLoader &) = delete;
    TableLoader &operator=(const TableLoader &) = delete;

    // Reads the table of that name and returns it as the grid shows it. The connection is opened on
    // first use and the switches are read at every load (the options dialog may have changed them).
    // A table that cannot be read shows "数据库中无此数据，请更新! " and comes back empty (no rows, no
    // columns) with a line that names it and says how to add it.
    GridTable Load(const QString &tableName);
    // The same for any statement; the line names the table of a "select all * from" statement only.
    GridTable LoadStatement(const QString &sql);
    // The table of that name as Load gives it (blank values as one blank), row by row as the driver
    // hands them on, the column titles first, nothing kept: davaro-calc prints a table of any size
    // this way. A table that cannot be read shows the message Load shows; false then.
    bool Stream(const QString &tableName, const std::function<void(const QString *cells, int count)> &line);
    // The table of that name without any message; none when it cannot be read.
    std::optional<GridTable> Read(const QString &tableName);
    // The statement of the last load.
    const QString &GetSql() const { return m_strSql; }
    // "<column>：<value>" for each column of the last loaded table's row in the provenance table of the
    // place it came from; empty when there is none or the load failed.
    const QStringList &provenance() const { return m_provenance; }
    // Where the last loaded table came from (None: the load failed). The header's tooltip ends with it.
    TableOrigin origin() const { return m_origin; }

    // The tables the places hold together (the user's own, the office server's, the shipped ones).
    TablePresence PresentTables();
    // The loader's connection as it stands (closed when it could not be opened), for its reason.
    QSqlDatabase database() const;

    // The statement of a table named by the user: the names the pages form are plain and stay as they
    // are; any other name is quoted as an identifier, so it can only ever name a table.
    static QString SelectAllStatement(const QString &tableName);
    // The table that a "select all * from <name>" statement reads; empty for any other statement.
    static QString TableOfStatement(const QString &sql);
    // The line an emptied grid shows for a table the database lacks.
    static QString MissingTableText(const QString &tableName);

private:
    // Runs sql at the place that holds its table, handing on the column titles, then every row; false
    // when it could not be read. On success, where the table came from and its provenance lines there.
    bool Query(const QString &sql, const std::function<void(const QStringList &titles)> &begin,
        const std::function<void(QString *values, int count)> &row, TableOrigin *origin = nullptr,
        QStringList *provenance = nullptr);
    std::optional<GridTable> Run(const QString &sql, QStringList *provenance, TableOrigin *origin);
    QStringList LookUpProvenance(QSqlDatabase &db, const QString &table);

    TableLookup m_lookup; // the connections, owned
    QString m_lastConnection; // the one the last statement ran on
    QString m_strSql;
    QStringList m_provenance;
    TableOrigin m_origin = TableOrigin::None;
};

// The table a query's rows make: a header row of the column names, one row per record with empty
// values shown as one blank, one fixed row and column, sized as the switches say. Built row by row
// as the rows are read, each value moved into its cell.
class GridBuilder
{
public:
    explicit GridBuilder(int columns);
    // Takes the row's columns values (they are moved from).
    void AddRow(QString *values);
    GridTable Finish(const QStringList &titles, bool autoSize);

private:
    GridTable m_table;
};
// The same of rows already read.
GridTable FillGrid(const TextRows &rows, bool autoSize);
// Colours runs of equal values in the data columns that have any, pairs Q and P taking turns by column.
void ColorRuns(GridTable &table);

// The page side, in davaro_tableloader. A table page's grid, once: read-only list of rows, one row
// selected at a time, the loader's background, following its page's size, Ctrl+F for the page; the
// button on the line of a missing table, which hands the table the loader last asked for to the
// importer; reload runs after every import or removal (ReloadTablePages), told whether the page's
// table is the one that changed. loader may be null, reload empty.
using TableReload = std::function<void(bool tableChanged)>;
void SetUpTableGrid(GridCtrl *grid, const TableLoader *loader, TableReload reload);
inline constexpr const char *kImportTableButton = "导入本单位的表…";
// What adding a table means in the program (the shell sets it): page is the grid's page, table the
// one it lacks (empty when none is known).
using TableImporter = std::function<void(QWidget *page, const QString &table)>;
void SetTableImporter(TableImporter importer);
// The table that the page's grid shows or last asked for; empty for a page without a table grid.
QString CurrentTableOf(const QWidget *page);
// After an import or a removal of that table: every table page greys its entries anew, and the
// pages showing that table (letter case aside) read it again. Others keep theirs, without a word.
void ReloadTablePages(const QString &table);
// Greys the entries of list whose table is missing (with a tooltip saying so) and ungreys the others;
// texts, order and current entry stay.
void MarkMissingTables(QComboBox *list, const std::function<bool(int index)> &missing);
inline constexpr const char *kMissingTableToolTip = "本数据库未收录此表";
