// davaro2000 - engineering calculator for process plant design.
#include "data/publish.h"

#include "data/connection.h"
#include "data/officesource.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <vector>

namespace {

const QString kSourceConnection = QStringLiteral("davaro-publish-source");
const QString kServerConnection = QStringLiteral("davaro-publish-server");

// Rows sent in one statement; their values are bound parameters.
constexpr int kRowsPerInsert = 200;

QString Quoted(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString ErrorText(const QSqlError &error)
{
    const QString text = error.text().simplified();
    return text.isEmpty() ? QStringLiteral("未知错误") : text;
}

// Logs the driver's reason for a failed step and returns it for the user's message.
QString Failure(const char *step, const QSqlError &error)
{
    LogDatabaseFailure(step, error);
    return ErrorText(error);
}

struct SourceTable
{
    QString name;
    QStringList columns;
    std::vector<QVariant> values; // row by row
};

// Reads every table of the file; empty reason on success.
QString ReadSource(const QString &file, std::vector<SourceTable> &tables)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kSourceConnection);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return Failure("open", db.lastError());
    QSqlQuery list(db);
    list.setForwardOnly(true);
    if (!list.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' "
                                  "escape '\\' order by name")))
        return Failure("exec", list.lastError());
    while (list.next())
        tables.push_back({ list.value(0).toString(), {}, {} });
    for (SourceTable &table : tables) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("select * from %1").arg(Quoted(table.name))))
            return QStringLiteral("表 %1：%2").arg(table.name, Failure("exec", query.lastError()));
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            table.columns.append(record.fieldName(i));
        while (query.next()) {
            for (int i = 0; i < record.count(); ++i) {
                const QVariant value = query.value(i);
                // Text as in the file; a NULL stays NULL.
                table.values.push_back(
                    value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value.toString()));
            }
        }
        if (query.lastError().isValid())
            return QStringLiteral("表 %1：%2").arg(table.name, Failure("fetch", query.lastError()));
    }
    if (tables.empty())
        return QStringLiteral("数据库中没有表");
    return {};
}

// Why the published names of a table or its columns would clash; empty when they do not.
QString NameClash(const std::vector<SourceTable> &tables)
{
    QHash<QString, QString> tableNames;
    for (const SourceTable &table : tables) {
        const QString name = PublishedName(table.name);
        if (tableNames.contains(name))
            return QStringLiteral("表 %1 与表 %2 在服务器上同名（%3）").arg(table.name, tableNames.value(name), name);
        tableNames.insert(name, table.name);
        QHash<QString, QString> columnNames;
        columnNames.insert(QString::fromLatin1(kRowPositionColumn), QString::fromLatin1(kRowPositionColumn));
        for (const QString &column : table.columns) {
            const QString published = PublishedName(column);
            if (columnNames.contains(published))
                return QStringLiteral("表 %1：列 %2 与列 %3 在服务器上同名（%4）")
                    .arg(table.name, column, columnNames.value(published), published);
            columnNames.insert(published, column);
        }
    }
    return {};
}

// Executes a statement the server itself composed from bound values (format with %I and %L), for
// statements that take no parameters, such as COMMENT.
bool ExecComposed(QSqlDatabase &db, const QString &format, const QStringList &arguments, QSqlError &error)
{
    QSqlQuery compose(db);
    QStringList marks;
    for (int i = 0; i < arguments.size(); ++i)
        marks.append(QStringLiteral("cast(? as text)"));
    if (!compose.prepare(
            QStringLiteral("select pg_catalog.format(cast(? as text), %1)").arg(marks.join(QLatin1Char(','))))) {
        error = compose.lastError();
        LogDatabaseFailure("prepare", error);
        return false;
    }
    compose.addBindValue(format);
    for (const QString &argument : arguments)
        compose.addBindValue(argument);
    if (!compose.exec() || !compose.next()) {
        error = compose.lastError();
        LogDatabaseFailure("exec", error);
        return false;
    }
    const QString statement = compose.value(0).toString();
    compose.finish();
    QSqlQuery run(db);
    if (!run.exec(statement)) {
        error = run.lastError();
        LogDatabaseFailure("exec", error);
        return false;
    }
    return true;
}

// Sends the rows in statements of kRowsPerInsert rows, each row followed by its position; empty
// reason on success.
QString InsertRows(QSqlDatabase &db, const QString &into, const SourceTable &table)
{
    const qsizetype width = table.columns.size();
    const qsizetype rows = width == 0 ? 0 : qsizetype(table.values.size()) / width;
    const qsizetype marks = width + 1;
    QString rowMarks
        = QStringLiteral("(") + QStringList(marks, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    QSqlQuery insert(db);
    qsizetype prepared = 0; // rows the prepared statement takes
    for (qsizetype first = 0; first < rows; first += kRowsPerInsert) {
        const qsizetype count = std::min<qsizetype>(kRowsPerInsert, rows - first);
        if (count != prepared) {
            if (!insert.prepare(QStringLiteral("INSERT INTO %1 VALUES %2")
                                    .arg(into, QStringList(count, rowMarks).join(QLatin1Char(',')))))
                return Failure("prepare", insert.lastError());
            prepared = count;
        }
        int mark = 0;
        for (qsizetype r = first; r < first + count; ++r) {
            for (qsizetype c = 0; c < width; ++c)
                insert.bindValue(mark++, table.values[size_t(r * width + c)]);
            insert.bindValue(mark++, QVariant(qlonglong(r)));
        }
        if (!insert.exec())
            return Failure("exec", insert.lastError());
    }
    return {};
}

// Replaces one table on the server inside the open transaction; empty reason on success.
QString WriteTable(QSqlDatabase &db, const SourceTable &table, bool postgres)
{
    const QString name = Quoted(PublishedName(table.name));
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name)))
        return Failure("exec", query.lastError());
    // A server promises no order of its own (an UPDATE moves a row to the end): every row keeps its
    // position in a last column, which the readers order by and leave out.
    const QString position = Quoted(QString::fromLatin1(kRowPositionColumn));
    QStringList columns;
    QStringList names;
    for (const QString &column : table.columns) {
        names.append(Quoted(PublishedName(column)));
        columns.append(names.last() + QStringLiteral(" text"));
    }
    names.append(position);
    columns.append(position + QStringLiteral(" bigint"));
    if (!postgres) {
        if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", ")))))
            return Failure("exec", query.lastError());
        return InsertRows(db, name, table);
    }
    // PostgreSQL puts a row that does not fit the page being filled into any earlier page with room
    // left, so rows of a kilobyte or so come back out of order. The rows go into a staging table
    // first; the table made from it in their order fills its pages one after the other, so readers
    // that ask for no order (earlier versions of the program) still see them in order until a change.
    const QString staging = QStringLiteral("\"davaro publish rows\"");
    if (!query.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (%2) ON COMMIT DROP")
                        .arg(staging, columns.join(QStringLiteral(", ")))))
        return Failure("exec", query.lastError());
    if (const QString reason = InsertRows(db, staging, table); !reason.isEmpty())
        return reason;
    if (!query.exec(QStringLiteral("CREATE TABLE %1 AS SELECT %2 FROM %3 ORDER BY %4")
                        .arg(name, names.join(QStringLiteral(", ")), staging, position))
        || !query.exec(QStringLiteral("DROP TABLE %1").arg(staging)))
        return Failure("exec", query.lastError());
    for (const QString &column : table.columns) {
        if (PublishedName(column) == column)
            continue;
        QSqlError error;
        if (!ExecComposed(db, QStringLiteral("COMMENT ON COLUMN %I.%I IS %L"),
                { PublishedName(table.name), PublishedName(column), column }, error))
            return ErrorText(error);
    }
    return {};
}

} // namespace

QString PublisherPassword()
{
    const QByteArray variable = qgetenv(kDatabasePasswordVariable);
    if (!variable.isEmpty())
        return QString::fromLocal8Bit(variable);
    return DatabasePassword();
}

PublishOutcome PublishDatabase(const QString &databaseFile, const QString &connection, const QString &password,
    const std::function<void(const QString &, qint64)> &progress)
{
    PublishOutcome outcome;
    const QFileInfo file(databaseFile);
    if (!file.isFile()) {
        outcome.reason = QStringLiteral("数据库文件不存在：%1").arg(databaseFile);
        return outcome;
    }
    std::vector<SourceTable> tables;
    outcome.reason = ReadSource(file.absoluteFilePath(), tables);
    QSqlDatabase::removeDatabase(kSourceConnection);
    if (!outcome.reason.isEmpty()) {
        outcome.reason = QStringLiteral("无法读取数据库 %1：%2").arg(databaseFile, outcome.reason);
        return outcome;
    }
    const QString clash = NameClash(tables);
    if (!clash.isEmpty()) {
        outcome.reason = QStringLiteral("服务器未作改动：%1").arg(clash);
        return outcome;
    }

    const bool postgres = IsPostgreSqlConnection(connection);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kServerConnection);
        db.setDatabaseName(WithPassword(WriterConnectionString(connection), password));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kServerConnectTimeoutSeconds));
        const auto fail = [&](const QString &reason) {
            outcome.reason = reason;
            if (db.isOpen())
                db.rollback();
        };
        if (!db.open()) {
            fail(QStringLiteral("无法连接服务器：%1").arg(Failure("open", db.lastError())));
        } else if (!db.transaction()) {
            fail(QStringLiteral("服务器未作改动：%1").arg(Failure("transaction", db.lastError())));
        } else {
            bool written = true;
            for (const SourceTable &table : tables) {
                const QString reason = WriteTable(db, table, postgres);
                if (!reason.isEmpty()) {
                    fail(QStringLiteral("服务器未作改动：表 %1：%2").arg(table.name, reason));
                    written = false;
                    break;
                }
                const qint64 rows = table.columns.isEmpty() ? 0 : qint64(table.values.size()) / table.columns.size();
                outcome.rows += rows;
                ++outcome.tables;
                if (progress)
                    progress(table.name, rows);
            }
            if (written && !db.commit())
                fail(QStringLiteral("服务器未作改动：%1").arg(Failure("commit", db.lastError())));
            else if (written)
                outcome.ok = true;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(kServerConnection);
    if (!outcome.ok) {
        outcome.tables = 0;
        outcome.rows = 0;
    }
    return outcome;
}
