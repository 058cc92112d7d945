// davaro2000 - engineering calculator for process plant design.
// Builds the standards database flange.dat from its text sources: one UTF-8 CSV per table, the file
// name (without .csv) being the table name and the header row its column names. Every value is text,
// as the pages read them; an empty field is stored as empty text.
//
//     davaro-builddb OUTPUT.dat INPUT.csv...
#include "data/csv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

QString Quoted(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

int Fail(const QString &message)
{
    std::fprintf(stderr, "davaro-builddb: %s\n", message.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return Fail(QStringLiteral("usage: davaro-builddb OUTPUT.dat INPUT.csv..."));
    const QString output = args.first();
    const QString temporary = output + QStringLiteral(".part");
    QFile::remove(temporary);
    int status = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("build"));
        db.setDatabaseName(temporary);
        if (!db.open())
            return Fail(db.lastError().text());
        db.transaction();
        for (const QString &path : args.mid(1)) {
            CsvTable table;
            QString error;
            if (!ReadCsvFile(path, table, error)) {
                status = Fail(error);
                break;
            }
            const QString name = QFileInfo(path).completeBaseName();
            QSet<QString> seen;
            for (const QString &column : table.header) {
                if (column.trimmed().isEmpty() || seen.contains(column.toLower())) {
                    status = Fail(QStringLiteral("%1: line 1: column name '%2' is empty or repeated").arg(path, column));
                    break;
                }
                seen.insert(column.toLower());
            }
            if (status != 0)
                break;
            QStringList columns;
            for (const QString &column : table.header)
                columns.append(Quoted(column) + QStringLiteral(" TEXT"));
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Quoted(name), columns.join(QStringLiteral(", "))))) {
                status = Fail(QStringLiteral("%1: %2").arg(path, query.lastError().text()));
                break;
            }
            QStringList marks;
            for (qsizetype i = 0; i < table.header.size(); ++i)
                marks.append(QStringLiteral("?"));
            if (!query.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(Quoted(name), marks.join(QLatin1Char(','))))) {
                status = Fail(QStringLiteral("%1: %2").arg(path, query.lastError().text()));
                break;
            }
            for (const QStringList &row : table.rows) {
                for (qsizetype i = 0; i < row.size(); ++i)
                    query.bindValue(static_cast<int>(i), row.at(i));
                if (!query.exec()) {
                    status = Fail(QStringLiteral("%1: %2").arg(path, query.lastError().text()));
                    break;
                }
            }
            if (status != 0)
                break;
        }
        if (status == 0)
            db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("build"));
    if (status != 0) {
        QFile::remove(temporary);
        return status;
    }
    QFile::remove(output);
    if (!QFile::rename(temporary, output))
        return Fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
