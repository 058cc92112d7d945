// davaro2000 - engineering calculator for process plant design.
#include "data/tableloader.h"

#include "data/datasource.h"
#include "data/officesource.h"
#include "platform/message.h"
#include "platform/settings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <new>

#include <sql.h>
#include <sqlext.h>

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

// QODBC reads each text value through a buffer of the column's declared size (64 KB for a TEXT
// column of the SQLite driver) that it clears first: clearing memory took most of the time of a large
// table. The rows are read here from the statement QODBC has opened, through a small buffer that
// grows only for a long value. False when the query is not an ODBC one (it is then read through Qt).
bool ReadRowsFromStatement(
    const QSqlDatabase &db, const QSqlQuery &query, int columns, QStringList &cells, bool &failed)
{
    if (db.driverName() != QLatin1String("QODBC"))
        return false;
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // QODBC hands out its statement handle as a void*.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return false;
    SQLHANDLE statement = *static_cast<const SQLHANDLE *>(handle.constData());
    if (!statement)
        return false;
    SQLWCHAR buffer[512];
    constexpr qsizetype kCapacity = sizeof(buffer) / sizeof(SQLWCHAR) - 1; // room for the terminating NUL
    for (;;) {
        SQLRETURN status = SQLFetch(statement);
        if (status == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(status)) {
            failed = true;
            return true;
        }
        for (int i = 0; i < columns; ++i) {
            QString value;
            for (;;) {
                SQLLEN length = 0;
                status = SQLGetData(
                    statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_WCHAR, buffer, sizeof(buffer), &length);
                if (status == SQL_NO_DATA || (SQL_SUCCEEDED(status) && length == SQL_NULL_DATA))
                    break;
                if (!SQL_SUCCEEDED(status)) {
                    failed = true;
                    return true;
                }
                // A value longer than the buffer comes in pieces, each but the last filling it.
                const bool partial = status == SQL_SUCCESS_WITH_INFO
                    && (length == SQL_NO_TOTAL || length / SQLLEN(sizeof(SQLWCHAR)) > kCapacity);
                const qsizetype count = partial ? kCapacity : qsizetype(length / SQLLEN(sizeof(SQLWCHAR)));
                value += QStringView(reinterpret_cast<const char16_t *>(buffer), count);
                if (!partial)
                    break;
            }
            if (value.isEmpty())
                value = QStringLiteral(" ");
            cells.append(value);
        }
    }
}

} // namespace

// MemoryGrid ---------------------------------------------------------------------------------------

void MemoryGrid::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    m_cells.resize(static_cast<size_t>(rows) * m_columns);
    m_rowHeights.resize(rows, 0);
    m_rows = rows;
    m_fixedRows = std::min(m_fixedRows, rows);
}

void MemoryGrid::SetColumnCount(int columns)
{
    columns = std::max(columns, 0);
    std::vector<Cell> cells(static_cast<size_t>(m_rows) * columns);
    const int kept = std::min(columns, m_columns);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < kept; ++c)
            cells[static_cast<size_t>(r) * columns + c] = std::move(m_cells[static_cast<size_t>(r) * m_columns + c]);
    }
    m_cells = std::move(cells);
    m_columnWidths.resize(columns, 0);
    m_columns = columns;
    m_fixedColumns = std::min(m_fixedColumns, columns);
}

void MemoryGrid::SetFixedRowCount(int rows)
{
    m_fixedRows = std::clamp(rows, 0, m_rows);
}

void MemoryGrid::SetFixedColumnCount(int columns)
{
    m_fixedColumns = std::clamp(columns, 0, m_columns);
}

void MemoryGrid::SetRowHeight(int row, int height)
{
    if (row >= 0 && row < m_rows)
        m_rowHeights[row] = height;
}

void MemoryGrid::SetColumnWidth(int column, int width)
{
    if (column >= 0 && column < m_columns)
        m_columnWidths[column] = width;
}

void MemoryGrid::SetItem(int row, int column, const QString &text, unsigned format)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    Cell &cell = m_cells[static_cast<size_t>(row) * m_columns + column];
    cell.text = text;
    cell.format = format;
}

void MemoryGrid::SetItemBkColour(int row, int column, GridColour colour)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    m_cells[static_cast<size_t>(row) * m_columns + column].background = colour;
}

QString MemoryGrid::GetItemText(int row, int column) const
{
    const Cell *cell = CellAt(row, column);
    return cell ? cell->text : QString();
}

void MemoryGrid::AutoSize(bool)
{
    ++m_autoSizes;
}

const MemoryGrid::Cell *MemoryGrid::CellAt(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return nullptr;
    return &m_cells[static_cast<size_t>(row) * m_columns + column];
}

int MemoryGrid::GetRowHeight(int row) const
{
    return row >= 0 && row < m_rows ? m_rowHeights[row] : 0;
}

int MemoryGrid::GetColumnWidth(int column) const
{
    return column >= 0 && column < m_columns ? m_columnWidths[column] : 0;
}

// TableLoader --------------------------------------------------------------------------------------

TableLoader::TableLoader()
    : m_connectionName(NewConnectionName())
{
}

TableLoader::~TableLoader()
{
    CloseConnection(m_connectionName);
}

bool TableLoader::Connect()
{
    CloseConnection(m_connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    // The data source alone as the name and the password apart: QODBC would rewrite
    // "flange;PWD=..." wrongly.
    db.setDatabaseName(m_strDsn);
    db.setPassword(m_strPassword);
    if (!db.open())
        return false;
    if (OdbcDriverName().startsWith(QStringLiteral("SQLite"), Qt::CaseInsensitive)) {
        // The loader only reads; the SQLite driver has no read-only switch of its own.
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA query_only = 1"));
    }
    return true;
}

void TableLoader::SetGrid(TableGrid *grid)
{
    m_ownedGrid.reset();
    m_pGrid = grid;
}

void TableLoader::Load()
{
    // The options dialog may have changed them since the last table.
    const SwitchSettings &switches = CurrentSwitches();
    m_bFillColor = switches.m_bFillColor;
    m_bAutoSize = switches.m_bAutoCellSize;
    m_cells.clear();
    m_columns.clear();
    m_provenance.clear();

    bool read = false;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isValid() && db.isOpen()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(m_strSql) && query.isSelect()) {
            const QSqlRecord record = query.record();
            const int n = record.count();
            for (int i = 0; i < n; ++i)
                m_columns.append(CleanColumnName(record.fieldName(i)));
            m_columns = ServerColumnTitles(db, m_strSql, m_columns);
            bool failed = false;
            if (!ReadRowsFromStatement(db, query, n, m_cells, failed)) {
                while (query.next()) {
                    for (int i = 0; i < n; ++i) {
                        QString value = query.value(i).toString();
                        if (value.isEmpty())
                            value = QStringLiteral(" ");
                        m_cells.append(value);
                    }
                }
                failed = query.lastError().isValid();
            }
            // A row that cannot be fetched is as much a failure as a table that cannot be opened.
            read = n > 0 && !failed;
        }
    }
    if (!read) {
        // A server connection lost since the last table (server restarted) is opened again, once.
        static thread_local bool retrying = false;
        if (!retrying && ReopenServerConnection(db)) {
            retrying = true;
            Load();
            retrying = false;
            return;
        }
        m_cells.clear();
        m_columns.clear();
        ShowMessage(LoadFailureMessage(db, QString::fromUtf8(kNoSuchDataMessage)));
        return;
    }
    if (!m_pGrid)
        return;

    const int n = static_cast<int>(m_columns.size());
    SetupGrid(static_cast<int>(m_cells.size() / n) + 1, n);
    FillGrid();
    if (m_bAutoSize) {
        m_pGrid->AutoSize(true);
    } else {
        for (int c = 0; c < m_pGrid->GetColumnCount(); ++c)
            m_pGrid->SetColumnWidth(c, c == 0 ? kFixedFirstColumnWidth : kFixedColumnWidth);
    }
    LookUpProvenance();
    m_pGrid->SetFixedRowToolTip(m_provenance.join(QLatin1Char('\n')));
    m_pGrid->Refresh();
}

bool TableLoader::SetupGrid(int rows, int columns)
{
    if (!m_pGrid)
        return false;
    try {
        m_pGrid->SetEditable(false);
        m_pGrid->SetListMode(true);
        m_pGrid->EnableDragAndDrop(false);
        m_pGrid->SetTextBkColor(kGridTextBk);
        // Every table starts on fresh cells: kept rows would keep the run colours of the table before.
        m_pGrid->SetRowCount(0);
        m_pGrid->SetRowCount(rows);
        m_pGrid->SetRowHeight(0, kHeaderRowHeight);
        m_pGrid->SetColumnCount(columns);
        m_pGrid->SetFixedRowCount(1);
        m_pGrid->SetFixedColumnCount(1);
        m_pGrid->SetSingleRowSelection(true);
    } catch (const std::bad_alloc &) {
        ShowMessage(QStringLiteral("内存不足。"));
        return false;
    }
    return true;
}

void TableLoader::FillGrid()
{
    if (!m_pGrid)
        return;
    const int rows = m_pGrid->GetRowCount();
    const int k = m_pGrid->GetColumnCount();
    for (int c = 0; c < k; ++c) {
        m_pGrid->SetItem(0, c, m_columns.value(c), kHeaderFormat);
        m_pGrid->SetItemBkColour(0, c, kHeaderBk);
    }
    for (int r = 1; r < rows; ++r) {
        const qsizetype first = static_cast<qsizetype>(r - 1) * k;
        m_pGrid->SetItem(r, 0, m_cells.value(first), kFirstColumnFormat);
        for (int c = 1; c < k; ++c)
            m_pGrid->SetItem(r, c, m_cells.value(first + c), kDataFormat);
        // Only a row with further columns marks its first cell.
        if (k > 1)
            m_pGrid->SetItemBkColour(r, 0, kFirstColumnBk);
    }
    ColorRuns();
}

void TableLoader::ColorRuns()
{
    if (!m_bFillColor || !m_pGrid)
        return;
    const int f = m_pGrid->GetFixedRowCount();
    const int rows = m_pGrid->GetRowCount();
    const int columns = m_pGrid->GetColumnCount();
    bool pairQ = false;
    for (int c = m_pGrid->GetFixedColumnCount(); c < columns; ++c) {
        pairQ = !pairQ;
        const GridColour a = pairQ ? kRunQA : kRunPA;
        const GridColour b = pairQ ? kRunQB : kRunPB;
        bool repeats = false;
        for (int j = f; j + 1 < rows && !repeats; ++j)
            repeats = m_pGrid->GetItemText(j, c) == m_pGrid->GetItemText(j + 1, c);
        if (!repeats)
            continue;
        bool on = true;
        QString previous = m_pGrid->GetItemText(f, c);
        for (int j = f; j < rows; ++j) {
            const QString text = m_pGrid->GetItemText(j, c);
            if (text != previous)
                on = !on;
            m_pGrid->SetItemBkColour(j, c, on ? a : b);
            previous = text;
        }
    }
}

void TableLoader::LookUpProvenance()
{
    const QString table = TableOfStatement(m_strSql);
    if (table.isEmpty())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Asked first so that a database without the table raises no error at all.
    if (!db.tables().contains(QString::fromLatin1(kProvenanceTable), Qt::CaseInsensitive))
        return;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select * from %1 where \"%2\" = ?")
                           .arg(QString::fromLatin1(kProvenanceTable), QString::fromUtf8(kProvenanceKey))))
        return;
    query.addBindValue(table);
    if (!query.exec() || !query.next())
        return;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        m_provenance.append(CleanColumnName(record.fieldName(i)) + QStringLiteral("：") + query.value(i).toString());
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
