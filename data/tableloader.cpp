// davaro2000 - engineering calculator for process plant design.
#include "data/tableloader.h"

#include "data/datasource.h"
#include "data/officesource.h"
#include "data/rowreader.h"
#include "platform/message.h"
#include "platform/settings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <new>

namespace {

QString NewConnectionName()
{
    static int next = 0;
    return QStringLiteral("TableLoader-%1").arg(++next);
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

TableLoader::TableLoader()
    : m_lookup(NewConnectionName())
{
}

TableLoader::~TableLoader() = default;

GridTable TableLoader::Load(const QString &tableName)
{
    return LoadStatement(SelectAllStatement(tableName));
}

GridTable TableLoader::LoadStatement(const QString &sql)
{
    m_strSql = sql;
    m_provenance.clear();
    m_origin = TableOrigin::None;
    try {
        std::optional<GridTable> table = Run(sql, &m_provenance, &m_origin);
        if (table)
            return std::move(*table);
        ShowMessage(
            LoadFailureMessage(QSqlDatabase::database(m_lastConnection, false), QString::fromUtf8(kNoSuchDataMessage)));
    } catch (const std::bad_alloc &) {
        m_provenance.clear();
        m_origin = TableOrigin::None;
        ShowMessage(QStringLiteral("内存不足。"));
    }
    GridTable empty;
    const QString table = TableOfStatement(sql);
    if (!table.isEmpty())
        empty.emptyText = MissingTableText(table);
    return empty;
}

std::optional<GridTable> TableLoader::Read(const QString &tableName)
{
    try {
        return Run(SelectAllStatement(tableName), nullptr, nullptr);
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
}

bool TableLoader::Query(const QString &sql, const std::function<void(const QStringList &titles)> &begin,
    const std::function<void(QString *values, int count)> &row, TableOrigin *origin, QStringList *provenance)
{
    // A table is read from the first place that has it; any other statement from the shared one.
    const QString tableName = TableOfStatement(sql);
    FoundTable found;
    if (tableName.isEmpty()) {
        found.db = m_lookup.DefaultConnection();
        found.origin = TableOrigin::None;
    } else {
        found = m_lookup.Find(tableName);
    }
    QSqlDatabase db = found.db;
    m_lastConnection = db.connectionName();
    bool ok = false;
    bool anyRow = false;
    // A server connection lost since the last table (server restarted) is opened again, once, as
    // long as no row has been handed on.
    for (int attempt = 0; attempt < 2 && !ok && !anyRow; ++attempt) {
        if (attempt > 0 && !ReopenServerConnection(db))
            break;
        if (!db.isOpen())
            continue;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            LogDatabaseFailure("exec", query.lastError());
            continue;
        }
        if (!query.isSelect())
            return false;
        const QStringList titles = ServerColumnTitles(db, sql, ColumnsOf(query));
        if (titles.isEmpty())
            return false;
        begin(titles);
        ok = ReadRows(query, [&](QString *values, int count) {
            anyRow = true;
            row(values, count);
        });
    }
    if (ok) {
        if (origin)
            *origin = found.origin;
        if (provenance)
            *provenance = LookUpProvenance(db, tableName);
    }
    return ok;
}

std::optional<GridTable> TableLoader::Run(const QString &sql, QStringList *provenance, TableOrigin *origin)
{
    const SwitchSettings &switches = CurrentSwitches();
    const QString tableName = TableOfStatement(sql);
    TableOrigin from = TableOrigin::None;
    QStringList lines;
    // The rows go from the driver straight into the table's cells.
    std::optional<GridBuilder> builder;
    QStringList titles;
    const bool ok = Query(
        sql,
        [&](const QStringList &columns) {
            titles = columns;
            builder.emplace(static_cast<int>(columns.size()));
        },
        [&](QString *values, int) { builder->AddRow(values); }, &from, provenance ? &lines : nullptr);
    // A row that cannot be fetched is as much a failure as a table that cannot be opened.
    if (!ok || !builder)
        return std::nullopt;
    GridTable table = builder->Finish(titles, switches.m_bAutoCellSize);
    builder.reset();
    if (switches.m_bFillColor)
        ColorRuns(table);
    if (origin)
        *origin = from;
    if (provenance) {
        *provenance = lines;
        QStringList tip = lines;
        if (!tableName.isEmpty() && from != TableOrigin::None)
            tip.append(OriginLine(from));
        table.fixedRowToolTip = tip.join(QLatin1Char('\n'));
    }
    return table;
}

bool TableLoader::Stream(const QString &tableName, const std::function<void(const QString *cells, int count)> &line)
{
    const QString sql = SelectAllStatement(tableName);
    m_strSql = sql;
    m_provenance.clear();
    const bool ok = Query(
        sql, [&](const QStringList &titles) { line(titles.constData(), static_cast<int>(titles.size())); },
        [&](QString *values, int count) {
            for (int c = 0; c < count; ++c) {
                if (values[c].isEmpty())
                    values[c] = QStringLiteral(" ");
            }
            line(values, count);
        },
        &m_origin, &m_provenance);
    if (!ok) {
        ShowMessage(LoadFailureMessage(database(), QString::fromUtf8(kNoSuchDataMessage)));
        return false;
    }
    return true;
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
    for (int i = 0; i < record.count(); ++i)
        lines.append(CleanColumnName(record.fieldName(i)) + QStringLiteral("：") + query.value(i).toString());
    return lines;
}

QSqlDatabase TableLoader::database() const
{
    return QSqlDatabase::database(m_lastConnection, false);
}

TablePresence TableLoader::PresentTables()
{
    TablePresence presence = m_lookup.Presence();
    // The place that answers for every table not of the user's own: its reason, if it failed.
    m_lastConnection = m_lookup.DefaultConnectionName();
    return presence;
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
