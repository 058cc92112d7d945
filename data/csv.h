// davaro2000 - engineering calculator for process plant design.
// UTF-8 CSV as the table sources and office imports are written: a header row of column names,
// fields separated by commas, double quotes around fields that hold commas, quotes or line breaks.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct CsvTable
{
    QStringList header;
    QList<QStringList> rows;
};

// Parses the whole text. On failure (no header, an unterminated quote, a row with another field count
// than the header) returns false with a one-line reason naming the line.
bool ParseCsv(const QByteArray &utf8, CsvTable &table, QString &error);
bool ReadCsvFile(const QString &path, CsvTable &table, QString &error);
