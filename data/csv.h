// davaro2000 - engineering calculator for process plant design.
// CSV as the table sources and office imports are written: a header row of column names, fields
// separated by commas, double quotes around fields that hold commas, quotes or line breaks. UTF-8
// (a byte order mark is skipped), or GBK as spreadsheets here export it.
#pragma once

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <memory>

class QIODevice;

enum class CsvEncoding { Utf8, Gbk };

// Reads one record at a time, so a large file costs the memory of one line. Every failure (a file
// that cannot be read, bytes that are not valid in the encoding, an unterminated quote, a row with
// another field count than the header, a line longer than 1 MiB) ends the reading with a one-line
// reason naming the line.
class CsvReader
{
public:
    explicit CsvReader(CsvEncoding encoding = CsvEncoding::Utf8);
    ~CsvReader();
    CsvReader(const CsvReader &) = delete;
    CsvReader &operator=(const CsvReader &) = delete;

    // False (with error()) when the file cannot be opened.
    bool Open(const QString &path);
    void SetData(const QByteArray &bytes);

    // The next record, the header first. False at the end of the input or on a failure: error() is
    // then empty or the reason.
    bool Next(QStringList &record);
    // The line the last record began on.
    int line() const { return m_recordLine; }
    const QString &error() const { return m_error; }

private:
    bool FetchText();
    bool Fail(const QString &reason);

    std::unique_ptr<QIODevice> m_device;
    CsvEncoding m_encoding;
    QStringDecoder m_decoder;
    QByteArray m_lineBuffer; // the bytes of one line as read
    QString m_text; // decoded input not yet parsed
    qsizetype m_pos = 0;
    bool m_started = false;
    bool m_ended = false;
    int m_line = 1;
    int m_recordLine = 1;
    qsizetype m_headerSize = -1;
    QString m_error;
};

struct CsvTable
{
    QStringList header;
    QList<QStringList> rows;
};

// Reads the whole text (UTF-8). On failure (no header, an unterminated quote, a row with another
// field count than the header) returns false with a one-line reason naming the line.
bool ParseCsv(const QByteArray &utf8, CsvTable &table, QString &error);
bool ReadCsvFile(const QString &path, CsvTable &table, QString &error);
