// davaro2000 - engineering calculator for process plant design.
#include "data/csv.h"

#include "core/filewrite.h"

#include <QBuffer>
#include <QFile>

#include <unistd.h>

namespace {

// No table's line comes near this; a longer one (a file that is no table) is refused before it is
// read whole.
constexpr qint64 kMaxLineBytes = qint64 { 1 } << 20;

QStringDecoder MakeDecoder(CsvEncoding encoding)
{
    // Each line is decoded on its own (no line break falls inside a character in either encoding),
    // so a character cut short at the end of a line is an error of that line.
    const auto flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    if (encoding == CsvEncoding::Gbk)
        return QStringDecoder("GBK", flags);
    return QStringDecoder(QStringConverter::Utf8, flags);
}

} // namespace

CsvReader::CsvReader(CsvEncoding encoding)
    : m_encoding(encoding)
    , m_decoder(MakeDecoder(encoding))
{
}

CsvReader::~CsvReader() = default;

bool CsvReader::Open(const QString &path)
{
    // A FIFO, a device or a folder is refused at once instead of read without end.
    std::string reason;
    const int fd = OpenRegularFile(QFile::encodeName(path).toStdString(), &reason);
    if (fd < 0)
        return Fail(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(reason)));
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(QStringLiteral("%1: %2").arg(path, file->errorString()));
    }
    m_device = std::move(file);
    return true;
}

void CsvReader::SetData(const QByteArray &bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    m_device = std::move(buffer);
}

bool CsvReader::Fail(const QString &reason)
{
    m_error = reason;
    m_ended = true;
    m_text.clear();
    m_pos = 0;
    return false;
}

bool CsvReader::FetchText()
{
    if (m_ended || !m_device)
        return false;
    // Into a buffer made once: a line of the bound and its line break, or the start of a longer one
    // (readLine keeps a byte for its terminating NUL).
    if (m_lineBuffer.isEmpty())
        m_lineBuffer.resize(kMaxLineBytes + 2);
    const qint64 got = m_device->readLine(m_lineBuffer.data(), m_lineBuffer.size());
    if (got <= 0) {
        if (got < 0 && !m_device->atEnd())
            return Fail(QStringLiteral("line %1: %2").arg(m_line).arg(m_device->errorString()));
        return false;
    }
    QByteArray bytes(m_lineBuffer.constData(), got);
    if (bytes.size() > kMaxLineBytes && !bytes.endsWith('\n'))
        return Fail(QStringLiteral("line %1: longer than %2 bytes").arg(m_line).arg(kMaxLineBytes));
    if (!m_started) {
        m_started = true;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
    }
    if (!m_decoder.isValid())
        return Fail(QStringLiteral("the text encoding is not available"));
    m_text = m_decoder.decode(bytes);
    m_pos = 0;
    // The decoder replaces what it cannot read; GBK has no replacement character of its own.
    if (m_decoder.hasError()
        || (m_encoding == CsvEncoding::Gbk && m_text.contains(QChar(QChar::ReplacementCharacter)))) {
        const int line = m_line;
        return Fail(QStringLiteral("line %1: not valid %2")
                        .arg(line)
                        .arg(m_encoding == CsvEncoding::Gbk ? QStringLiteral("GBK") : QStringLiteral("UTF-8")));
    }
    return true;
}

namespace {

// Where, from pos on, the first of three characters stands in text (its size when none does).
qsizetype PlainRunEnd(const QString &text, qsizetype pos, char16_t a, char16_t b, char16_t c)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    while (pos < size && data[pos] != a && data[pos] != b && data[pos] != c)
        ++pos;
    return pos;
}

} // namespace

bool CsvReader::Next(QStringList &record)
{
    record.clear();
    if (!m_error.isEmpty())
        return false;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    bool any = false; // anything of this record seen yet
    m_recordLine = m_line;
    const auto endField = [&]() {
        record.append(field);
        field.clear();
        fieldStarted = false;
    };
    // A line with nothing on it is not a record.
    const auto isBlank = [&]() { return record.size() == 1 && record.first().isEmpty(); };
    const auto checkRecord = [&]() {
        if (m_headerSize < 0) {
            m_headerSize = record.size();
            return true;
        }
        if (record.size() == m_headerSize)
            return true;
        return Fail(QStringLiteral("line %1: %2 fields where the header has %3")
                        .arg(m_recordLine)
                        .arg(record.size())
                        .arg(m_headerSize));
    };
    for (;;) {
        if (m_pos >= m_text.size()) {
            if (!FetchText()) {
                if (!m_error.isEmpty())
                    return false;
                m_ended = true;
                if (quoted)
                    return Fail(QStringLiteral("line %1: a quoted field is not closed").arg(m_recordLine));
                if (!any) {
                    if (m_headerSize < 0)
                        return Fail(QStringLiteral("no header row"));
                    return false;
                }
                endField();
                if (isBlank()) {
                    if (m_headerSize < 0)
                        return Fail(QStringLiteral("no header row"));
                    return false;
                }
                return checkRecord();
            }
            continue;
        }
        const QChar c = m_text.at(m_pos++);
        if (quoted) {
            if (c == u'"') {
                if (m_pos < m_text.size() && m_text.at(m_pos) == u'"') {
                    field += u'"';
                    ++m_pos;
                } else {
                    quoted = false;
                }
            } else if (c == u'\n') {
                ++m_line;
                field += c;
            } else {
                // The quoted text up to the next quote or line break in one piece.
                const qsizetype end = PlainRunEnd(m_text, m_pos, u'"', u'\n', u'\n');
                field.append(QStringView(m_text).sliced(m_pos - 1, end - m_pos + 1));
                m_pos = end;
            }
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            // CR LF or a lone CR both end the line.
            if (c == u'\r' && m_pos < m_text.size() && m_text.at(m_pos) == u'\n')
                ++m_pos;
            ++m_line;
            endField();
            if (isBlank()) {
                record.clear();
                any = false;
                m_recordLine = m_line;
                continue;
            }
            return checkRecord();
        }
        any = true;
        if (c == u'"' && !fieldStarted && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else {
            // The rest of a plain field up to its comma or the line's end in one piece.
            const qsizetype end = PlainRunEnd(m_text, m_pos, u',', u'\r', u'\n');
            field.append(QStringView(m_text).sliced(m_pos - 1, end - m_pos + 1));
            m_pos = end;
            fieldStarted = true;
        }
    }
}

namespace {

bool ReadAll(CsvReader &reader, CsvTable &table, QString &error)
{
    QStringList record;
    if (!reader.Next(record)) {
        error = reader.error();
        return false;
    }
    table.header = record;
    QList<QStringList> rows;
    while (reader.Next(record))
        rows.append(record);
    if (!reader.error().isEmpty()) {
        error = reader.error();
        return false;
    }
    table.rows = std::move(rows);
    return true;
}

} // namespace

bool ParseCsv(const QByteArray &utf8, CsvTable &table, QString &error)
{
    CsvReader reader;
    reader.SetData(utf8);
    return ReadAll(reader, table, error);
}

bool ReadCsvFile(const QString &path, CsvTable &table, QString &error)
{
    CsvReader reader;
    if (!reader.Open(path)) {
        error = reader.error();
        return false;
    }
    if (!ReadAll(reader, table, error)) {
        error = QStringLiteral("%1: %2").arg(path, error);
        return false;
    }
    return true;
}
