// davaro2000 - engineering calculator for process plant design.
#include "data/tableloader.h"

#include "data/connection.h"
#include "data/officesource.h"
#include "data/rowreader.h"
#include "platform/settings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_loadsUnderway { 0 };

QString NewConnectionName()
{
    // Workers make their loaders on their own threads, beside the pages' loaders: two connections of
    // one name on two threads would close each other's.
    static std::atomic<int> next { 0 };
    return QStringLiteral("TableLoader-%1").arg(++next);
}

// The ODBC driver plugin made once on the calling thread (the application's), never first on a
// worker's: what plugin loading makes belongs to the application's thread, and two workers loading
// it at once race in Qt.
void LoadDriverPlugin()
{
    static const bool loaded = []() {
        const QString name = QStringLiteral("TableLoader-plugin");
        QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        QSqlDatabase::removeDatabase(name);
        return true;
    }();
    Q_UNUSED(loaded);
}

bool IsPlainName(const QString &name)
{
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == QLatin1Char('_')))
        return false;
    return std::all_of(
        name.begin(), name.end(), [](QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('_'); });
}

} // namespace

GridBuilder::GridBuilder(int columns)
{
    m_table.columns = std::max(columns, 0);
    m_table.cells.resize(static_cast<size_t>(m_table.columns));
}

void GridBuilder::AddRow(QString *values)
{
    const int k = m_table.columns;
    for (int c = 0; c < k; ++c) {
        QString &value = values[c];
        if (value.isEmpty())
            value = QStringLiteral(" ");
        // Only a row with further columns marks its first cell.
        m_table.cells.push_back({ std::move(value), c == 0 ? kFirstColumnFormat : kDataFormat,
            c == 0 && k > 1 ? kFirstColumnBk : kNoColour });
    }
}

GridTable GridBuilder::Finish(const QStringList &titles, bool autoSize)
{
    GridTable table = std::move(m_table);
    const int k = table.columns;
    table.rows = k > 0 ? static_cast<int>(table.cells.size() / static_cast<size_t>(k)) : 0;
    table.fixedRows = std::min(1, table.rows);
    table.fixedColumns = std::min(1, k);
    table.headerRowHeight = kHeaderRowHeight;
    for (int c = 0; c < k && c < titles.size(); ++c)
        table.At(0, c) = { titles.at(c), kHeaderFormat, kHeaderBk };
    if (autoSize) {
        table.sizing = GridSizing::FitContents;
    } else {
        table.sizing = GridSizing::FixedWidths;
        table.fixedWidths.assign(static_cast<size_t>(k), kFixedColumnWidth);
        if (k > 0)
            table.fixedWidths[0] = kFixedFirstColumnWidth;
    }
    return table;
}

GridTable FillGrid(const TextRows &rows, bool autoSize)
{
    const int k = static_cast<int>(rows.columns.size());
    GridBuilder builder(k);
    std::vector<QString> row(static_cast<size_t>(k));
    for (qsizetype r = 0; r < rows.RowCount(); ++r) {
        for (int c = 0; c < k; ++c)
            row[static_cast<size_t>(c)] = rows.values.at(r * k + c);
        builder.AddRow(row.data());
    }
    return builder.Finish(rows.columns, autoSize);
}

void ColorRuns(GridTable &table)
{
    const int f = table.fixedRows;
    bool pairQ = false;
    for (int c = table.fixedColumns; c < table.columns; ++c) {
        pairQ = !pairQ;
        const GridColour a = pairQ ? kRunQA : kRunPA;
        const GridColour b = pairQ ? kRunQB : kRunPB;
        bool repeats = false;
        for (int j = f; j + 1 < table.rows && !repeats; ++j)
            repeats = table.At(j, c).text == table.At(j + 1, c).text;
        if (!repeats)
            continue;
        bool on = true;
        const QString *previous = &table.At(f, c).text;
        for (int j = f; j < table.rows; ++j) {
            GridCell &cell = table.At(j, c);
            if (cell.text != *previous)
                on = !on;
            cell.background = on ? a : b;
            previous = &cell.text;
        }
    }
}

// A thread with a loader of its own (and so its own connection, opened on that thread: a Qt SQL
// connection belongs to the thread that made it). It runs its jobs one after the other; once
// abandoned it ends after them, so a statement the server holds up costs only this thread.
class TableLoader::Worker
{
public:
    using Job = std::function<void(TableLoader &)>;

    static std::shared_ptr<Worker> Start()
    {
        auto worker = std::make_shared<Worker>();
        std::thread([worker]() { worker->Serve(); }).detach();
        return worker;
    }

    void Post(Job job)
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        m_wake.notify_one();
    }

    void Abandon()
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        m_wake.notify_one();
    }

    // Abandons the worker and waits until its thread has closed its connection, at most until
    // the deadline.
    bool Stop(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(m_mutex);
        m_quit = true;
        m_wake.notify_one();
        return m_ended.wait_until(lock, deadline, [this]() { return m_done; });
    }

    bool Ended()
    {
        const std::lock_guard lock(m_mutex);
        return m_done;
    }

private:
    void Serve()
    {
        {
            TableLoader loader;
            loader.m_direct = true;
            std::unique_lock lock(m_mutex);
            for (;;) {
                m_wake.wait(lock, [this]() { return m_quit || !m_jobs.empty(); });
                if (m_jobs.empty())
                    break;
                Job job = std::move(m_jobs.front());
                m_jobs.pop_front();
                lock.unlock();
                job(loader);
                lock.lock();
            }
        }
        const std::lock_guard lock(m_mutex);
        m_done = true;
        m_ended.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_ended;
    std::deque<Job> m_jobs;
    bool m_quit = false;
    bool m_done = false;
};

// Where a worker hands its results: the loader's context object while the loader lives. Posted
// deliveries of a context that goes are dropped with it.
struct TableLoader::Mailbox
{
    std::mutex mutex;
    QObject *receiver = nullptr;

    void Post(std::function<void()> delivery)
    {
        const std::lock_guard lock(mutex);
        if (receiver)
            QMetaObject::invokeMethod(receiver, std::move(delivery), Qt::QueuedConnection);
    }
};

namespace {

// The fetch of a load the server has not answered within its bounds.
TableFetch NoAnswer()
{
    TableFetch fetch;
    fetch.failure = LoadFailure::ServerUnreachable;
    fetch.reason = ServerNoAnswerReason();
    return fetch;
}

} // namespace

TableLoader::TableLoader()
    : m_lookup(NewConnectionName())
{
}

TableLoader::~TableLoader()
{
    if (m_mailbox) {
        const std::lock_guard lock(m_mailbox->mutex);
        m_mailbox->receiver = nullptr;
    }
    // The workers close their connections before the loader goes (the program may be ending, and a
    // worker's thread must not outlive what it uses); those the server holds up are given a moment
    // together, then left to end by themselves.
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(m_loading || m_presenceDone || !m_abandoned.empty() ? 1000 : AnswerDeadlineMs());
    if (m_worker)
        m_worker->Stop(deadline);
    for (const std::shared_ptr<Worker> &worker : m_abandoned)
        worker->Stop(deadline);
    SetLoading(false);
    SetPresenceDone(nullptr);
}

TableLoad TableLoader::Load(const QString &tableName)
{
    return LoadStatement(SelectAllStatement(tableName));
}

TableLoad TableLoader::LoadStatement(const QString &sql)
{
    m_strSql = sql;
    ++m_sequence;
    if (!UsesWorker())
        return Present(sql, Fetch(sql, true, CurrentSwitches()));
    // Supersedes a LoadInto still on its way; waits no longer than the server's bounds.
    if (m_loading)
        AbandonWorker();
    SetLoading(false);
    const SwitchSettings switches = CurrentSwitches();
    std::optional<TableFetch> fetch
        = RunOnWorker<TableFetch>([sql, switches](TableLoader &reader) { return reader.Fetch(sql, true, switches); });
    return Present(sql, fetch ? std::move(*fetch) : NoAnswer());
}

void TableLoader::LoadInto(const QString &tableName, const std::function<void(TableLoad)> &show)
{
    const QString sql = SelectAllStatement(tableName);
    const quint64 sequence = ++m_sequence;
    if (!UsesWorker()) {
        SetLoading(false);
        show(LoadStatement(sql));
        return;
    }
    // The load before, still on its way, is dropped; its worker ends once the server lets it go.
    if (m_loading)
        AbandonWorker();
    m_strSql = sql;
    m_provenance.clear();
    m_show = show;
    SetLoading(true);
    const std::shared_ptr<Worker> worker = CurrentWorker();
    const SwitchSettings switches = CurrentSwitches();
    const std::shared_ptr<Mailbox> mailbox = m_mailbox;
    worker->Post([this, sql, switches, mailbox, sequence](TableLoader &reader) {
        auto fetch = std::make_shared<TableFetch>(reader.Fetch(sql, true, switches));
        // Run on the loader's thread, and only while the loader lives (the mailbox sees to that).
        mailbox->Post([this, sql, sequence, fetch]() { Finish(sequence, sql, std::move(*fetch)); });
    });
    QTimer::singleShot(kBusyLineDelayMs, m_context.get(), [this, sequence, tableName]() {
        if (sequence != m_sequence || !m_loading)
            return;
        TableLoad busy;
        busy.table.emptyText = LoadingText(tableName);
        busy.table.emptyNotice = GridNotice::Loading;
        m_show(std::move(busy));
    });
    // A server whose backend stopped answering (stopped, swapped out) cancels nothing by itself.
    QTimer::singleShot(AnswerDeadlineMs(), m_context.get(), [this, sequence, sql]() {
        if (sequence != m_sequence || !m_loading)
            return;
        AbandonWorker();
        Finish(sequence, sql, NoAnswer());
    });
}

void TableLoader::Finish(quint64 sequence, const QString &sql, TableFetch fetch)
{
    if (sequence != m_sequence || !m_loading)
        return;
    SetLoading(false);
    if (m_show)
        m_show(Present(sql, std::move(fetch)));
}

TableLoad TableLoader::Present(const QString &sql, TableFetch fetch)
{
    m_provenance = fetch.provenance;
    m_origin = fetch.origin;
    TableLoad loaded;
    if (fetch.table) {
        loaded.table = std::move(*fetch.table);
        return loaded;
    }
    const QString table = TableOfStatement(sql);
    GridTable &empty = loaded.table;
    switch (fetch.failure) {
    case LoadFailure::ServerUnreachable:
        loaded.message = QString::fromUtf8(kServerFailureMessage) + QLatin1Char('\n') + fetch.reason;
        empty.emptyText = ServerUnreachableText(fetch.reason);
        empty.emptyNotice = GridNotice::ServerUnreachable;
        return loaded;
    case LoadFailure::OutOfMemory:
    case LoadFailure::UnreadablePlace:
        loaded.message = fetch.reason;
        break;
    default:
        loaded.message = QString::fromUtf8(kNoSuchDataMessage);
        break;
    }
    if (table.isEmpty())
        return loaded;
    if (fetch.failure == LoadFailure::MissingTable) {
        empty.emptyText = MissingTableText(table);
        empty.emptyNotice = GridNotice::MissingTable;
    } else {
        empty.emptyText = ReadErrorText(table, fetch.reason);
        empty.emptyNotice = GridNotice::ReadError;
    }
    return loaded;
}

std::optional<GridTable> TableLoader::Read(const QString &tableName, LoadFailure *failure)
{
    const QString sql = SelectAllStatement(tableName);
    const SwitchSettings switches = CurrentSwitches();
    TableFetch fetch;
    if (UsesWorker()) {
        fetch = RunOnWorker<TableFetch>([sql, switches](TableLoader &reader) {
            return reader.Fetch(sql, false, switches);
        }).value_or(NoAnswer());
    } else {
        fetch = Fetch(sql, false, switches);
    }
    if (failure)
        *failure = fetch.failure;
    return std::move(fetch.table);
}

bool TableLoader::Query(const QString &sql, const std::function<void(const QStringList &titles)> &begin,
    const RowSink &row, TableOrigin *origin, QStringList *provenance, QueryFailure *failure)
{
    // A table is read from the first place that has it; any other statement from the shared one.
    const ServerWait wait;
    const QString tableName = TableOfStatement(sql);
    FoundTable found;
    if (tableName.isEmpty()) {
        found.db = m_lookup.DefaultConnection();
        found.origin = TableOrigin::None;
    } else {
        found = m_lookup.Find(tableName);
    }
    m_lastProblem = found.problem;
    if (!found.problem.isEmpty()) {
        if (failure)
            failure->problem = found.problem;
        return false;
    }
    QSqlDatabase db = found.db;
    m_lastConnection = db.connectionName();
    bool ok = false;
    bool anyRow = false;
    QSqlError error;
    QString state;
    // A server connection lost since the last table (server restarted) is opened again, once, as
    // long as no row has been handed on.
    for (int attempt = 0; attempt < 2 && !ok && !anyRow; ++attempt) {
        if (attempt > 0 && !ReopenServerConnection(db))
            break;
        if (!db.isOpen())
            continue;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        const QString ordered = OrderedStatement(db, sql);
        bool ran = query.exec(ordered);
        // A table published before the rows kept their position: read in the server's order.
        if (!ran && ordered != sql && LacksPositionColumn(SqlState(query)))
            ran = query.exec(sql);
        if (!ran) {
            LogDatabaseFailure("exec", query.lastError());
            error = query.lastError();
            state = SqlState(query);
            continue;
        }
        if (!query.isSelect())
            break;
        QStringList titles = ServerColumnTitles(db, sql, ColumnsOf(query));
        if (titles.isEmpty())
            break;
        // The published position orders the rows; the grid never shows it.
        const qsizetype position = titles.indexOf(QString::fromLatin1(kRowPositionColumn));
        if (position >= 0)
            titles.removeAt(position);
        begin(titles);
        // The position column is taken out by moving the values after it one place on.
        const auto handOn = [&](auto *values, int count, const auto &to) {
            anyRow = true;
            if (position < 0) {
                to(values, count);
                return;
            }
            std::move(values + position + 1, values + count, values + position);
            to(values, count - 1);
        };
        if (row.bytes) {
            ok = ReadRowsUtf8(query, [&](std::string_view *values, int count) { handOn(values, count, row.bytes); });
        } else {
            ok = ReadRows(query, [&](QString *values, int count) { handOn(values, count, row.texts); });
        }
        if (!ok) {
            error = query.lastError();
            state = SqlState(query);
        }
    }
    if (ok) {
        if (origin)
            *origin = found.origin;
        if (provenance)
            *provenance = LookUpProvenance(db, tableName);
    } else if (failure) {
        failure->db = db;
        failure->error = error;
        failure->state = state;
    }
    return ok;
}

TableFetch TableLoader::Fetch(const QString &sql, bool withProvenance, const SwitchSettings &switches)
{
    TableFetch fetch;
    try {
        const QString tableName = TableOfStatement(sql);
        // The rows go from the driver straight into the table's cells.
        std::optional<GridBuilder> builder;
        QStringList titles;
        QueryFailure failure;
        const bool ok = Query(
            sql,
            [&](const QStringList &columns) {
                titles = columns;
                builder.emplace(static_cast<int>(columns.size()));
            },
            { [&](QString *values, int) { builder->AddRow(values); }, {} }, &fetch.origin,
            withProvenance ? &fetch.provenance : nullptr, &failure);
        // A row that cannot be fetched is as much a failure as a table that cannot be opened.
        if (!ok || !builder) {
            const QSqlDatabase &db = failure.db;
            if (!failure.problem.isEmpty()) {
                fetch.failure = LoadFailure::UnreadablePlace;
                fetch.reason = failure.problem;
            } else if (ServerDidNotAnswer(db, failure.state)) {
                fetch.failure = LoadFailure::ServerUnreachable;
                const QSqlError reason = db.isOpen() ? failure.error : db.lastError();
                fetch.reason = reason.databaseText().simplified();
                if (fetch.reason.isEmpty())
                    fetch.reason = reason.text().simplified();
            } else {
                const bool present = db.isOpen() && !tableName.isEmpty()
                    && db.tables().contains(PublishedName(tableName), Qt::CaseInsensitive);
                fetch.failure = present || tableName.isEmpty() ? LoadFailure::ReadError : LoadFailure::MissingTable;
                fetch.reason = failure.error.databaseText().simplified();
                if (fetch.reason.isEmpty())
                    fetch.reason = failure.error.text().simplified();
            }
            fetch.provenance.clear();
            fetch.origin = TableOrigin::None;
            return fetch;
        }
        GridTable table = builder->Finish(titles, switches.m_bAutoCellSize);
        builder.reset();
        if (switches.m_bFillColor)
            ColorRuns(table);
        if (withProvenance) {
            QStringList tip = fetch.provenance;
            if (!tableName.isEmpty() && fetch.origin != TableOrigin::None)
                tip.append(OriginLine(fetch.origin));
            table.fixedRowToolTip = tip.join(QLatin1Char('\n'));
        }
        fetch.table = std::move(table);
    } catch (const std::bad_alloc &) {
        fetch = TableFetch();
        fetch.failure = LoadFailure::OutOfMemory;
        fetch.reason = QStringLiteral("内存不足。");
    }
    return fetch;
}

void TableLoader::SetLoading(bool loading)
{
    if (loading != m_loading)
        g_loadsUnderway += loading ? 1 : -1;
    m_loading = loading;
}

void TableLoader::SetPresenceDone(std::function<void(TablePresence)> done)
{
    if (static_cast<bool>(done) != static_cast<bool>(m_presenceDone))
        g_loadsUnderway += done ? 1 : -1;
    m_presenceDone = std::move(done);
}

int TableLoader::LoadsUnderway()
{
    return g_loadsUnderway;
}

bool TableLoader::UsesWorker() const
{
    // davaro-calc has no window to keep answering; its waits are bounded by its own connect bound.
    return !m_direct && !UsingCommandConnection() && !DatabaseConnectionSetting().isEmpty();
}

std::shared_ptr<TableLoader::Worker> TableLoader::CurrentWorker()
{
    if (!m_context) {
        m_context = std::make_unique<QObject>();
        m_mailbox = std::make_shared<Mailbox>();
        m_mailbox->receiver = m_context.get();
    }
    if (!m_worker) {
        LoadDriverPlugin();
        m_worker = Worker::Start();
    }
    return m_worker;
}

void TableLoader::AbandonWorker()
{
    std::erase_if(m_abandoned, [](const std::shared_ptr<Worker> &worker) { return worker->Ended(); });
    if (m_worker) {
        m_worker->Abandon();
        m_abandoned.push_back(std::move(m_worker));
    }
    m_worker.reset();
}

template <typename T> std::optional<T> TableLoader::RunOnWorker(const std::function<T(TableLoader &)> &job)
{
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> future = promise->get_future();
    CurrentWorker()->Post([promise, job](TableLoader &reader) { promise->set_value(job(reader)); });
    if (future.wait_for(std::chrono::milliseconds(AnswerDeadlineMs())) != std::future_status::ready) {
        AbandonWorker();
        return std::nullopt;
    }
    return future.get();
}

bool TableLoader::Stream(const QString &tableName,
    const std::function<void(const std::string_view *cells, int count)> &line, QString *failure)
{
    const QString sql = SelectAllStatement(tableName);
    m_strSql = sql;
    m_provenance.clear();
    QueryFailure given;
    const bool ok = Query(
        sql,
        [&](const QStringList &titles) {
            std::vector<QByteArray> bytes;
            std::vector<std::string_view> cells;
            for (const QString &title : titles)
                bytes.push_back(title.toUtf8());
            for (const QByteArray &title : bytes)
                cells.emplace_back(title.constData(), std::size_t(title.size()));
            line(cells.data(), static_cast<int>(cells.size()));
        },
        { {},
            [&](std::string_view *values, int count) {
                for (int c = 0; c < count; ++c) {
                    if (values[c].empty())
                        values[c] = " ";
                }
                line(values, count);
            } },
        &m_origin, &m_provenance, &given);
    if (!ok && failure)
        *failure = !m_lastProblem.isEmpty() ? m_lastProblem
                                            : LoadFailureMessage(database(), QString::fromUtf8(kNoSuchDataMessage),
                                                given.state, given.error.databaseText());
    return ok;
}

QStringList TableLoader::LookUpProvenance(QSqlDatabase &db, const QString &table)
{
    QStringList lines;
    if (table.isEmpty())
        return lines;
    // Asked first so that a database without the table raises no error at all.
    if (!db.tables().contains(QString::fromLatin1(kProvenanceTable), Qt::CaseInsensitive))
        return lines;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select * from %1 where \"%2\" = ?")
                           .arg(QString::fromLatin1(kProvenanceTable), QString::fromUtf8(kProvenanceKey)))) {
        LogDatabaseFailure("prepare", query.lastError());
        return lines;
    }
    query.addBindValue(table);
    if (!query.exec()) {
        LogDatabaseFailure("exec", query.lastError());
        return lines;
    }
    if (!query.next()) {
        if (query.lastError().isValid())
            LogDatabaseFailure("fetch", query.lastError());
        return lines;
    }
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = CleanColumnName(record.fieldName(i));
        if (name != QLatin1String(kRowPositionColumn))
            lines.append(name + QStringLiteral("：") + query.value(i).toString());
    }
    return lines;
}

QSqlDatabase TableLoader::database() const
{
    return QSqlDatabase::database(m_lastConnection, false);
}

TablePresence TableLoader::PresentTables()
{
    if (UsesWorker())
        return RunOnWorker<TablePresence>([](TableLoader &reader) {
            return reader.PresentTables();
        }).value_or(TablePresence());
    const ServerWait wait;
    TablePresence presence = m_lookup.Presence();
    // The place that answers for every table not of the user's own: its reason, if it failed.
    m_lastConnection = m_lookup.DefaultConnectionName();
    return presence;
}

void TableLoader::PresentTablesInto(const std::function<void(TablePresence)> &done)
{
    const quint64 asked = ++m_presenceAsked;
    if (!UsesWorker()) {
        SetPresenceDone(nullptr);
        done(PresentTables());
        return;
    }
    SetPresenceDone(done);
    const std::shared_ptr<Worker> worker = CurrentWorker();
    const std::shared_ptr<Mailbox> mailbox = m_mailbox;
    worker->Post([this, mailbox, asked](TableLoader &reader) {
        auto presence = std::make_shared<TablePresence>(reader.PresentTables());
        // Run on the loader's thread, and only while the loader lives (the mailbox sees to that).
        mailbox->Post([this, asked, presence]() { FinishPresence(asked, std::move(*presence)); });
    });
    // A server that stopped answering holds the worker: the next statement goes to another.
    QTimer::singleShot(AnswerDeadlineMs(), m_context.get(), [this, asked]() {
        if (asked != m_presenceAsked || !m_presenceDone)
            return;
        AbandonWorker();
        FinishPresence(asked, TablePresence());
    });
}

void TableLoader::FinishPresence(quint64 asked, TablePresence presence)
{
    if (asked != m_presenceAsked || !m_presenceDone)
        return;
    const std::function<void(TablePresence)> done = m_presenceDone;
    SetPresenceDone(nullptr);
    done(std::move(presence));
}

QString TableLoader::SelectAllStatement(const QString &tableName)
{
    QString name = tableName;
    if (!IsPlainName(name))
        name = QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return QString::fromLatin1(kSelectAllPrefix) + name;
}

QString TableLoader::TableOfStatement(const QString &sql)
{
    const QString prefix = QString::fromLatin1(kSelectAllPrefix);
    if (!sql.startsWith(prefix, Qt::CaseInsensitive))
        return {};
    QString name = sql.mid(prefix.size()).trimmed();
    if (name.size() >= 2 && name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"'))
        return name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return IsPlainName(name) ? name : QString();
}

QString TableLoader::MissingTableText(const QString &tableName)
{
    return QStringLiteral("未收录表 %1：可用 davaro-calc import 导入本单位的标准表").arg(tableName);
}

QString TableLoader::ServerUnreachableText(const QString &reason)
{
    return QStringLiteral("单位服务器无响应：%1").arg(reason);
}

QString TableLoader::ReadErrorText(const QString &tableName, const QString &reason)
{
    return QStringLiteral("无法读取表 %1：%2").arg(tableName, reason);
}

QString TableLoader::LoadingText(const QString &tableName)
{
    return QStringLiteral("正在读取 %1 …").arg(tableName);
}

int TableLoader::AnswerDeadlineMs()
{
    return ServerAnswerDeadlineMs();
}
