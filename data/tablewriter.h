// davaro2000 - engineering calculator for process plant design.
// The one way a CSV becomes a table of the standards database, for the builder of flange.dat and for
// davaro-calc import: every value as text, names only ever as quoted identifiers, values only ever
// bound, every step's result checked.
#pragma once

#include "data/csv.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

// Why the header cannot name the columns of a table (an empty name, a name repeated without regard to
// case as SQL compares them, a NUL in a name), or empty.
QString HeaderProblem(const QStringList &header);
// Why a record read at line cannot be stored (a NUL in a value), or empty.
QString ValueProblem(const QStringList &record, int line);
// Why a text cannot name a table (empty, a NUL), or empty.
QString TableNameProblem(const QString &name);

struct TableWriteFailure
{
    // True: the CSV was at fault (its reason names the line); false: the database.
    bool inCsv = false;
    QString reason;
};

// Replaces the table `table` of db with the records the reader gives, its first record being the
// header. Runs inside the caller's transaction: on failure the caller rolls back.
bool WriteCsvTable(
    QSqlDatabase &db, const QString &table, CsvReader &reader, qsizetype &rows, TableWriteFailure &failure);

// Adds or replaces the row of `table` in the provenance table (made when missing): the source text
// when one is given, else who imported which file and when.
bool WriteImportProvenance(
    QSqlDatabase &db, const QString &table, const QString &source, const QString &csvPath, QString &error);

struct CsvImport
{
    QString databaseFile; // an existing SQLite file
    QString table;
    QString csvPath;
    CsvEncoding encoding = CsvEncoding::Utf8;
    QString source; // the provenance text; empty: who, when, which file
};

// How long an import waits for the imports before it in the queue of one file, in milliseconds.
inline constexpr int kImportQueueWaitMs = 60000;

// Imports into a database file without ever changing it in place: the new database is built beside
// it from a copy and renamed over it only when complete, so after any failure the file is byte for
// byte what it was and nothing is left beside it, and a process killed midway leaves it wholly old
// or wholly new. Imports of one file wait for each other, up to kImportQueueWaitMs; a writer holding
// the file waits up to the busy timeout. Connections that were open on the old file see the new one when they are next
// opened (OpenConnection).
bool ImportCsvIntoFile(const CsvImport &import, qsizetype &rows, TableWriteFailure &failure);

// Takes a table and its provenance row out of a database file, the same way (case folded as SQL
// folds names). absent: the file has no such table (nothing changed).
bool RemoveTableFromFile(const QString &databaseFile, const QString &table, bool &absent, TableWriteFailure &failure);

// Makes a new database file holding only the (empty) provenance table, unless the file exists; two
// processes making it at once keep one.
bool CreateTablesFile(const QString &path, QString &error);

// Whether the file starts as an SQLite database does (an empty file does not).
bool IsSqliteFile(const QString &path);
// "path: reason" when a database file that exists cannot be opened to read (not a regular file, no
// permission), else empty.
QString DatabaseFileProblem(const QString &path);
