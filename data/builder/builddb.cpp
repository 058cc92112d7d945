// davaro2000 - engineering calculator for process plant design.
// Builds the standards database flange.dat from its text sources: one UTF-8 CSV per table, the file
// name (without .csv) being the table name and the header row its column names. Every value is text,
// as the pages read them; an empty field is stored as empty text. The database is built under a
// temporary name and renamed into place when complete.
//
//     davaro-builddb OUTPUT.dat INPUT.csv...
#include "data/tablewriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>

namespace {

int Fail(const QString &message)
{
    std::fprintf(stderr, "davaro-builddb: %s\n", message.toUtf8().constData());
    return 1;
}

int Build(QSqlDatabase &db, const QStringList &inputs)
{
    if (!db.transaction())
        return Fail(db.lastError().text());
    QSet<QString> tables;
    for (const QString &path : inputs) {
        // Two sources of one table would silently keep the second.
        const QString table = QFileInfo(path).completeBaseName();
        if (tables.contains(table.toLower()))
            return Fail(QStringLiteral("%1: table %2 is given twice").arg(path, table));
        tables.insert(table.toLower());
        CsvReader reader;
        if (!reader.Open(path))
            return Fail(reader.error());
        qsizetype rows = 0;
        TableWriteFailure failure;
        if (!WriteCsvTable(db, table, reader, rows, failure))
            return Fail(QStringLiteral("%1: %2").arg(path, failure.reason));
    }
    if (!db.commit())
        return Fail(db.lastError().text());
    return 0;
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
            status = Fail(db.lastError().text());
        else
            status = Build(db, args.mid(1));
        if (status != 0 && db.isOpen())
            db.rollback();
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
