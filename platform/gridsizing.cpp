// davaro2000 - engineering calculator for process plant design.
#include "platform/gridsizing.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QRect>
#include <QStringList>

#include <algorithm>

namespace {

// The widths of the fixed-width tables were chosen for a dialog font of this average character width.
constexpr double kDesignCharacterWidth = 6.0;

} // namespace

bool GridWraps(unsigned format)
{
    return (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
}

std::vector<int> GridSampleRows(int first, int end)
{
    std::vector<int> rows;
    const int count = end - first;
    if (count <= kGridAutoSizeSampleRows) {
        for (int r = first; r < end; ++r)
            rows.push_back(r);
        return rows;
    }
    const int head = kGridAutoSizeSampleRows / 2;
    for (int r = first; r < first + head; ++r)
        rows.push_back(r);
    const int spread = kGridAutoSizeSampleRows - head;
    const double step = static_cast<double>(end - 1 - (first + head)) / (spread - 1);
    for (int i = 0; i < spread; ++i)
        rows.push_back(first + head + static_cast<int>(i * step + 0.5));
    return rows;
}

std::vector<int> MeasureGridColumns(
    const GridTable &table, const std::vector<int> &rowHeights, const QFont &font, bool ignoreFixedRows, int onlyColumn)
{
    const QFontMetrics metrics(font);
    const int firstRow = ignoreFixedRows ? table.fixedRows : 0;
    const int firstColumn = onlyColumn < 0 ? 0 : onlyColumn;
    const int endColumn = onlyColumn < 0 ? table.columns : onlyColumn + 1;

    // Text widths repeat a lot in standards tables (the same bolt, the same thickness).
    QHash<QString, int> widthOf;
    const auto textWidth = [&](const QString &text, unsigned format) {
        if (!GridWraps(format) && !text.contains(QLatin1Char('\n'))) {
            auto found = widthOf.constFind(text);
            if (found != widthOf.constEnd())
                return *found;
            const int width = metrics.horizontalAdvance(text);
            widthOf.insert(text, width);
            return width;
        }
        int widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    };

    std::vector<int> widths(static_cast<size_t>(table.columns), 0);
    for (int r : GridSampleRows(firstRow, table.rows)) {
        for (int c = firstColumn; c < endColumn; ++c) {
            const GridCell &cell = table.At(r, c);
            widths[static_cast<size_t>(c)]
                = std::max(widths[static_cast<size_t>(c)], textWidth(cell.text, cell.format));
        }
    }
    // A wrapping header text gets the narrowest width at which it fits its row.
    if (ignoreFixedRows) {
        for (int c = firstColumn; c < endColumn; ++c) {
            for (int r = 0; r < table.fixedRows && r < static_cast<int>(rowHeights.size()); ++r) {
                const GridCell &cell = table.At(r, c);
                if (!GridWraps(cell.format) || cell.text.isEmpty())
                    continue;
                const int room = rowHeights[static_cast<size_t>(r)] - kGridVerticalMargin;
                int low = widths[static_cast<size_t>(c)];
                int high = metrics.horizontalAdvance(cell.text) + 1;
                const auto fits = [&](int width) {
                    return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, cell.text).height()
                        <= room;
                };
                if (low >= high || fits(low))
                    continue;
                while (high - low > 1) {
                    const int middle = (low + high) / 2;
                    (fits(middle) ? high : low) = middle;
                }
                widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], high);
            }
        }
    }
    for (int &width : widths)
        width += kGridHorizontalMargin;
    return widths;
}

int MeasureGridRow(const GridTable &table, int row, const QFont &font)
{
    // No sample needed: a single-line cell is one line high whatever its text.
    int lines = 1;
    for (int c = 0; c < table.columns; ++c) {
        const GridCell &cell = table.At(row, c);
        if (!(cell.format & DT_SINGLELINE))
            lines = std::max(lines, static_cast<int>(cell.text.count(QLatin1Char('\n'))) + 1);
    }
    return lines * QFontMetrics(font).height() + kGridVerticalMargin;
}

bool GridCellIsCut(const GridCell &cell, int width, int height, int textMargin, const QFont &font)
{
    if (cell.text.trimmed().isEmpty())
        return false;
    const QFontMetrics metrics(font);
    const int room = width - textMargin;
    if (GridWraps(cell.format)) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(room, 1), 100000), Qt::TextWordWrap, cell.text);
        return needed.height() > height || needed.width() > room;
    }
    const QStringList lines = cell.text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest > room || static_cast<int>(lines.size()) * metrics.height() > height;
}

double GridAverageCharacterWidth(const QFont &font)
{
    // Measured as dialog units are, over the 52 Latin letters. The font's own figure
    // (QFontMetrics::averageCharWidth) weights the narrow lower-case letters: for DejaVu Sans at
    // 12 px it is 6, while its letters average 7.4 px and its digits 7.6 px.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
}

int GridScaledWidth(int width, const QFont &font)
{
    const double average = GridAverageCharacterWidth(font);
    if (average <= 0)
        return width;
    return qRound(width * average / kDesignCharacterWidth);
}
