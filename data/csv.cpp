// davaro2000 - engineering calculator for process plant design.
#include "data/csv.h"

#include <QFile>

bool ParseCsv(const QByteArray &utf8, CsvTable &table, QString &error)
{
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> records;
    QList<int> recordLines;
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    int line = 1;
    int recordLine = 1;
    const auto endField = [&]() {
        record.append(field);
        field.clear();
        fieldStarted = false;
    };
    const auto endRecord = [&]() {
        endField();
        // A line with nothing on it is not a record.
        if (!(record.size() == 1 && record.first().isEmpty())) {
            records.append(record);
            recordLines.append(recordLine);
        }
        record.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u'"' && !fieldStarted && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r') {
            // CR LF or a lone CR both end the line.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
            recordLine = ++line;
        } else if (c == u'\n') {
            endRecord();
            recordLine = ++line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        error = QStringLiteral("line %1: a quoted field is not closed").arg(recordLine);
        return false;
    }
    if (fieldStarted || !field.isEmpty() || !record.isEmpty())
        endRecord();
    if (records.isEmpty()) {
        error = QStringLiteral("no header row");
        return false;
    }
    table.header = records.takeFirst();
    recordLines.removeFirst();
    for (qsizetype r = 0; r < records.size(); ++r) {
        if (records.at(r).size() != table.header.size()) {
            error = QStringLiteral("line %1: %2 fields where the header has %3")
                        .arg(recordLines.at(r))
                        .arg(records.at(r).size())
                        .arg(table.header.size());
            return false;
        }
    }
    table.rows = std::move(records);
    return true;
}

bool ReadCsvFile(const QString &path, CsvTable &table, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    if (!ParseCsv(file.readAll(), table, error)) {
        error = QStringLiteral("%1: %2").arg(path, error);
        return false;
    }
    return true;
}
