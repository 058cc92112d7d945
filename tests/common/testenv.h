// davaro2000 - engineering calculator for process plant design.
// Every test program calls InitTestEnvironment() first (in initTestCase): settings, ODBC files and
// the single-instance mark then live in a temporary folder of the test's own, never the user's.
#pragma once

#include <QString>
#include <cmath>
#include <string>

// Returns the temporary folder. Points the data folder at the build tree's bin folder (where
// flange.dat, ring.lib and ft.lib are built), pins the C locale and makes Qt warnings fail
// initTestCase.
QString InitTestEnvironment();

// Makes any Qt warning fail the current test function; call it from init() (QTest::ignoreMessage
// still lets an expected warning through).
void FailOnAnyWarning();
// The same, except for the line a read of a table the database lacks logs: for the page flows over
// the test database, which holds only some of the tables the pages name.
void FailOnAnyWarningButMissingTables();
// Expects the one database warning that a read of the missing table logs (SQLite's wording and the
// server's, which folds an unquoted name to lower case).
void ExpectMissingTable(const QString &table);

// The folder of the built program and data files, and of the sources (fixtures).
QString BuildBinFolder();
QString SourceFolder();

// Makes a file unwritable for this process, root included: read-only permissions, and where they do
// not bind (root) the file system's immutable flag. Returns an empty text, else why neither binds.
// Call AllowWriting before the file is to be removed (an immutable file cannot be).
QString MakeUnwritable(const QString &path);
void AllowWriting(const QString &path);

// A report as davaro-calc prints it: each CR LF as LF, ending with a line break.
QString ReportAsPrinted(const std::string &report);

// Numbers compared with a visible tolerance: the failure prints actual, expected and tolerance.
#define DAVARO_COMPARE_NEAR(actual, expected, tolerance)                                                               \
    do {                                                                                                               \
        const double davaroActual = (actual);                                                                          \
        const double davaroExpected = (expected);                                                                      \
        const double davaroTolerance = (tolerance);                                                                    \
        if (!(std::fabs(davaroActual - davaroExpected) <= davaroTolerance)) {                                          \
            QFAIL(qPrintable(QStringLiteral("%1 = %2, expected %3 within %4")                                          \
                                 .arg(QStringLiteral(#actual))                                                         \
                                 .arg(davaroActual, 0, 'g', 17)                                                        \
                                 .arg(davaroExpected, 0, 'g', 17)                                                      \
                                 .arg(davaroTolerance, 0, 'g', 3)));                                                   \
        }                                                                                                              \
    } while (false)
