// davaro2000 - engineering calculator for process plant design.
// davaro-calc import name=T file=F.csv [db=D]: adds table T to the standards database from a CSV, or
// replaces it whole, so an office can fill the tables it holds under licence. The file is written
// directly (the data source the pages read through is opened read-only), in one transaction: a CSV
// that cannot be read or is ragged, or a database that cannot be written, changes nothing.
#include "cli/command.h"
#include "data/csv.h"
#include "data/datasource.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <ostream>

namespace {

const QString kConnectionName = QStringLiteral("davaro-import");

// Table and column names only ever reach SQL as quoted identifiers.
QString Identifier(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

int Refuse(std::ostream &err, const QString &reason)
{
    // One line, whatever the driver's text holds.
    err << "davaro-calc: import: " << reason.simplified().toStdString() << '\n';
    return 1;
}

// Why the header cannot make a table, or empty. SQLite compares names without regard to ASCII case.
QString HeaderProblem(const QStringList &header)
{
    QSet<QString> seen;
    for (int i = 0; i < header.size(); ++i) {
        const QString &name = header.at(i);
        if (name.trimmed().isEmpty())
            return QStringLiteral("第1行：第%1列的列名为空").arg(i + 1);
        const QString key = name.toLower();
        if (seen.contains(key))
            return QStringLiteral("第1行：列名“%1”重复").arg(name);
        seen.insert(key);
    }
    return {};
}

// Replaces the table in one transaction; on failure returns the database's reason, nothing changed.
QString WriteTable(QSqlDatabase &db, const QString &table, const CsvTable &csv)
{
    if (!db.transaction())
        return db.lastError().text();
    QSqlQuery query(db);
    const auto fail = [&](const QSqlError &error) {
        query.finish();
        db.rollback();
        return error.text().trimmed();
    };
    if (!query.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Identifier(table))))
        return fail(query.lastError());
    QStringList columns;
    QStringList marks;
    for (const QString &name : csv.header) {
        columns.append(Identifier(name) + QStringLiteral(" TEXT"));
        marks.append(QStringLiteral("?"));
    }
    if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Identifier(table), columns.join(QStringLiteral(", ")))))
        return fail(query.lastError());
    if (!query.prepare(
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(Identifier(table), marks.join(QLatin1Char(',')))))
        return fail(query.lastError());
    for (const QStringList &row : csv.rows) {
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row.at(i));
        if (!query.exec())
            return fail(query.lastError());
    }
    query.finish();
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        return error.text().trimmed();
    }
    return {};
}

int RunImport(const CliValues &in, std::ostream &out, std::ostream &err)
{
    const QString table = QString::fromStdString(in.s("name"));
    const QString file = QString::fromStdString(in.s("file"));
    QString database = QString::fromStdString(in.s("db"));
    if (table.trimmed().isEmpty() || file.isEmpty()) {
        err << "davaro-calc: import: name= and file= are required\n";
        return 2;
    }
    if (database.isEmpty())
        database = DataFilePath(QString::fromLatin1(kDatabaseFileName));

    CsvTable csv;
    QString error;
    if (!ReadCsvFile(file, csv, error))
        return Refuse(err, QStringLiteral("CSV 文件无法导入，数据库未改动：%1").arg(error));
    const QString headerProblem = HeaderProblem(csv.header);
    if (!headerProblem.isEmpty())
        return Refuse(err, QStringLiteral("CSV 文件无法导入，数据库未改动：%1: %2").arg(file, headerProblem));
    // Opening a missing file would make a new, empty database: a mistyped path must not pass.
    const QFileInfo info(database);
    if (!info.isFile())
        return Refuse(err, QStringLiteral("数据库文件不存在：%1").arg(database));

    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
        db.setDatabaseName(info.absoluteFilePath());
        if (!db.open())
            reason = db.lastError().text().trimmed();
        else
            reason = WriteTable(db, table, csv);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
    if (!reason.isEmpty())
        return Refuse(err, QStringLiteral("无法写入数据库 %1，未作改动：%2").arg(database, reason));
    out << "table=" << table.toStdString() << '\n' << "rows=" << csv.rows.size() << '\n';
    return 0;
}

const CliRegistration registration(
    { "import", "adds a table to the standards database from a UTF-8 CSV, or replaces it whole, in one transaction",
        { { "name", CliInput::Text, "", "the table name" },
            { "file", CliInput::Text, "", "a UTF-8 CSV file with a header row" },
            { "db", CliInput::Text, "", "the database file (default: the program's own flange.dat)" } },
        RunImport });

} // namespace
