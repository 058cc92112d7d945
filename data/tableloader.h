// davaro2000 - engineering calculator for process plant design.
// The table loader of the table pages: it holds the page's connection to the standards database,
// runs the statement of a table, reads the column names and every value as text, and makes of them
// the GridTable the page's grid shows: formats, colour runs, sizes and the header's provenance. One
// loader per page, living as long as the page; davaro-calc and the tests use it the same way.
//
// From the office server a page's table loads on a thread of the loader's own (LoadInto), so no state
// of the server holds up the window; every other call waits at most for the server's bounds.
//
// The loader shows nothing itself: a load that brings no table comes back with the message the user
// is to see, and the page (tablegrid/) or the command shows it.
#pragma once

#include "data/tablesource.h"
#include "platform/gridtable.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QObject;
class QSqlDatabase;
struct SwitchSettings;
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
inline constexpr const char *kServerFailureMessage = "无法连接数据库服务器，请稍后再试或与管理员联系。";
// A load from the server shows its busy line once it has taken this long.
inline constexpr int kBusyLineDelayMs = 300;
// The table of the tables' sources: one row per table, keyed by the column "表名".
inline constexpr const char *kProvenanceTable = "provenance";
inline constexpr const char *kProvenanceKey = "表名";

// Why a load brought no table.
// UnreadablePlace: the user's own database cannot be read (its reason names the file).
enum class LoadFailure { None, MissingTable, ServerUnreachable, ReadError, OutOfMemory, UnreadablePlace };

// A table as read, without any message shown yet.
struct TableFetch
{
    std::optional<GridTable> table;
    QStringList provenance;
    TableOrigin origin = TableOrigin::None; // where the table came from
    LoadFailure failure = LoadFailure::None;
    // The driver's or the server's reason (never a password), or the loader's own.
    QString reason;
};

// A table as the grid is to show it, and what the user is to be told of a load that brought none.
struct TableLoad
{
    GridTable table;
    // "数据库中无此数据，请更新! ", or the server's message with its reason; empty when the table came,
    // and on the busy line of a load still on its way.
    QString message;
};

class TableLoader
{
public:
    TableLoader();
    ~TableLoader();
    TableLoader(const TableLoader &) = delete;
    TableLoader &operator=(const TableLoader &) = delete;

    // Reads the table of that name and returns it as the grid shows it. The connection is opened on
    // first use and the switches are read at every load (the options dialog may have changed them).
    // A table that cannot be read comes back empty (no rows, no columns) with a line that names it and
    // says how to add it, and the message "数据库中无此数据，请更新! ".
    TableLoad Load(const QString &tableName);
    // The same for any statement; the line names the table of a "select all * from" statement only.
    TableLoad LoadStatement(const QString &sql);
    // The table of that name as Load gives it (blank values as one blank), row by row as the driver
    // hands them on, as UTF-8 bytes valid until line returns, the column titles first, nothing kept:
    // davaro-calc prints a table of any size this way. False when it cannot be read, with the message
    // Load would give in failure.
    bool Stream(const QString &tableName, const std::function<void(const std::string_view *cells, int count)> &line,
        QString *failure);
    // Loads the table of that name and hands it to show, as Load would return it. From the office
    // server the load runs on the loader's own thread and show is called later from the event loop:
    // with a busy line once the load has taken kBusyLineDelayMs, then with the table, or with an
    // emptied table when the server has not answered within its bounds. A later LoadInto supersedes a
    // load not yet done: its table never comes. From a file show is called before LoadInto returns.
    void LoadInto(const QString &tableName, const std::function<void(TableLoad)> &show);
    // How many loads were asked for so far: a table shown after its message finds it changed when the
    // user picked another meanwhile.
    quint64 Loads() const { return m_sequence; }
    // Whether a LoadInto has not yet handed over its table.
    bool Loading() const { return m_loading; }
    // The loads and the presences (PresentTablesInto) of every loader of the process not yet handed
    // over.
    static int LoadsUnderway();
    // The table of that name without any message; none when it cannot be read, and then why.
    std::optional<GridTable> Read(const QString &tableName, LoadFailure *failure = nullptr);
    // The statement of the last load.
    const QString &GetSql() const { return m_strSql; }
    // "<column>：<value>" for each column of the last loaded table's row in the provenance table of the
    // place it came from; empty when there is none or the load failed.
    const QStringList &provenance() const { return m_provenance; }
    // Where the last loaded table came from (None: the load failed). The header's tooltip ends with it.
    TableOrigin origin() const { return m_origin; }

    // The tables the places hold together (the user's own, the office server's, the shipped ones).
    TablePresence PresentTables();
    // The same, handed to done: from a file before PresentTablesInto returns; from the office server
    // later from the event loop (the page's lists grey once it comes), or unknown (no table counts
    // as missing) when the server has not answered within its bounds. A later call supersedes one
    // not yet answered: its presence never comes.
    void PresentTablesInto(const std::function<void(TablePresence)> &done);
    // The loader's connection as it stands (closed when it could not be opened), for its reason.
    QSqlDatabase database() const;

    // The statement of a table named by the user: the names the pages form are plain and stay as they
    // are; any other name is quoted as an identifier, so it can only ever name a table.
    static QString SelectAllStatement(const QString &tableName);
    // The table that a "select all * from <name>" statement reads; empty for any other statement.
    static QString TableOfStatement(const QString &sql);
    // The line an emptied grid shows for a table the database lacks.
    static QString MissingTableText(const QString &tableName);
    // The other lines: the server did not answer (reason: the driver's or the server's), a table that
    // could not be read, a table on its way.
    static QString ServerUnreachableText(const QString &reason);
    static QString ReadErrorText(const QString &tableName, const QString &reason);
    static QString LoadingText(const QString &tableName);
    // How long a load from the server may take before the loader stops waiting for it: the
    // connect timeout and the query timeout, with a margin.
    static int AnswerDeadlineMs();

private:
    class Worker;
    struct Mailbox;
    // What a statement that could not be read left behind, to tell why.
    struct QueryFailure
    {
        QSqlDatabase db;
        QSqlError error;
        QString state; // SQLSTATE
        QString problem; // the place could not be read at all (TableSource::problem)
    };

    // The rows of a statement as texts, or as UTF-8 bytes when bytes is set.
    struct RowSink
    {
        std::function<void(QString *values, int count)> texts;
        std::function<void(std::string_view *values, int count)> bytes;
    };
    // Runs sql at the place that holds its table, handing on the column titles, then every row (the
    // published position column left out); false when it could not be read. On success, where the
    // table came from and its provenance lines there; on failure, why.
    bool Query(const QString &sql, const std::function<void(const QStringList &titles)> &begin, const RowSink &row,
        TableOrigin *origin = nullptr, QStringList *provenance = nullptr, QueryFailure *failure = nullptr);
    TableFetch Fetch(const QString &sql, bool withProvenance, const SwitchSettings &switches);
    TableLoad Present(const QString &sql, TableFetch fetch);
    QStringList LookUpProvenance(QSqlDatabase &db, const QString &table);
    // Whether the statements go to the office server, and so through the worker.
    bool UsesWorker() const;
    std::shared_ptr<Worker> CurrentWorker();
    // The worker is left to end by itself once its statement returns; the next call starts another.
    void AbandonWorker();
    // Runs job on the worker and waits for it, at most AnswerDeadlineMs(); none when it did not end.
    template <typename T> std::optional<T> RunOnWorker(const std::function<T(TableLoader &)> &job);
    void Finish(quint64 sequence, const QString &sql, TableFetch fetch);
    void FinishPresence(quint64 asked, TablePresence presence);
    void SetLoading(bool loading);
    // Counted among the loads underway while set.
    void SetPresenceDone(std::function<void(TablePresence)> done);

    TableLookup m_lookup; // the connections, owned
    QString m_lastConnection; // the one the last statement ran on
    QString m_lastProblem; // why the place of the last statement could not be read, or empty
    QString m_strSql;
    QStringList m_provenance;
    TableOrigin m_origin = TableOrigin::None;

    // The worker's own loader reads on its thread directly.
    bool m_direct = false;
    std::shared_ptr<Worker> m_worker;
    // Workers given up on (a newer pick, a server past its bounds) that may still be at work: the
    // loader does not go before them, within a bound, so none outlives it by much.
    std::vector<std::shared_ptr<Worker>> m_abandoned;
    std::shared_ptr<Mailbox> m_mailbox;
    std::unique_ptr<QObject> m_context; // the loader's thread: deliveries and timers
    std::function<void(TableLoad)> m_show;
    quint64 m_sequence = 0;
    bool m_loading = false;
    std::function<void(TablePresence)> m_presenceDone; // while a PresentTablesInto is unanswered
    quint64 m_presenceAsked = 0;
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
