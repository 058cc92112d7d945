// davaro2000 - engineering calculator for process plant design.
#include "platform/gridtable.h"

namespace {

// Characters at position i that a find leaves out: a blank (1) or "/T" (2); 0 for any other.
qsizetype Skipped(QStringView text, qsizetype i)
{
    if (text[i].isSpace())
        return 1;
    if (text[i] == QLatin1Char('/') && i + 1 < text.size()
        && (text[i + 1] == QLatin1Char('T') || text[i + 1] == QLatin1Char('t')))
        return 2;
    return 0;
}

QString WithoutSkipped(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype skip = Skipped(text, i);
        if (skip > 0) {
            i += skip;
            continue;
        }
        kept += text[i].toCaseFolded();
        ++i;
    }
    return kept;
}

QChar Folded(QChar ch)
{
    if (ch.unicode() < 0x80)
        return (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ? QChar(ch.unicode() + 32) : ch;
    return ch.toCaseFolded();
}

// Whether text holds kept (already without blanks and "/T", folded), the text's own blanks and "/T"
// left out as it is read.
bool ContainsKept(QStringView text, QStringView kept)
{
    const qsizetype n = text.size();
    for (qsizetype start = 0; start < n; ++start) {
        if (Skipped(text, start) > 0)
            continue;
        qsizetype i = start;
        qsizetype j = 0;
        while (j < kept.size()) {
            while (i < n) {
                const qsizetype skip = Skipped(text, i);
                if (skip == 0)
                    break;
                i += skip;
            }
            if (i >= n || Folded(text[i]) != kept[j])
                break;
            ++i;
            ++j;
        }
        if (j == kept.size())
            return true;
        if (i >= n && j < kept.size())
            return false; // the rest of the text is shorter than what is looked for
    }
    return false;
}

} // namespace

bool GridTextMatches(QStringView text, QStringView pattern)
{
    const QString kept = WithoutSkipped(pattern);
    if (kept.isEmpty())
        return !pattern.isEmpty() && text.contains(pattern, Qt::CaseInsensitive);
    return ContainsKept(text, kept);
}

std::vector<int> FindInGridTable(const GridTable &table, const QString &pattern)
{
    std::vector<int> found;
    if (pattern.isEmpty())
        return found;
    const QString kept = WithoutSkipped(pattern);
    for (int r = table.fixedRows; r < table.rows; ++r) {
        for (int c = 0; c < table.columns; ++c) {
            const QString &text = table.At(r, c).text;
            const bool match = kept.isEmpty() ? text.contains(pattern, Qt::CaseInsensitive) : ContainsKept(text, kept);
            if (match)
                found.push_back(r * table.columns + c);
        }
    }
    return found;
}

QString GridLinkOf(const QString &text)
{
    const QString address = text.trimmed();
    const bool web = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (!web || address.size() <= 8)
        return {};
    for (QChar ch : address) {
        if (ch.isSpace())
            return {};
    }
    return address;
}
