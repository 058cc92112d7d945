// davaro2000 - engineering calculator for process plant design.
#include "sheet/sheetwriter.h"

#include "core/calcsheet.h"
#include "core/filewritedevice.h"
#include "core/workprogress.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// The report texts break lines with CR LF.
QString Lines(const std::string &text)
{
    QString s = Q(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s;
}

QString CjkFamily()
{
    // Any CJK family the system has; the PDF embeds the glyphs it uses.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char *wanted : { "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Zen Hei",
                 "Source Han Sans SC", "Droid Sans Fallback" }) {
            if (families.contains(QString::fromLatin1(wanted)))
                return QString::fromLatin1(wanted);
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

// A table cell's text shaped once: what measures it also draws it. The characters of numbers come
// from a table made of one layout of them all; any other text gets a layout of its own.
struct ShapedCell
{
    QVector<quint32> glyphs; // with advances, when the table had every character
    QVector<qreal> advances;
    std::unique_ptr<QTextLayout> layout; // otherwise
    qreal width = 0;
    qreal point = 0; // where the decimal point starts (the width when there is none)
};

class CellShaper
{
public:
    CellShaper(const QFont &font, QPaintDevice *device)
        : m_font(font)
        , m_device(device)
    {
        QString chars;
        for (char16_t c = 0x21; c < 0x7f; ++c)
            chars += QChar(c);
        QTextLayout layout(chars, font, device);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // One glyph per character, or the table is not used.
        if (runs.size() != 1 || runs.front().glyphIndexes().size() != chars.size())
            return;
        m_raw = runs.front().rawFont();
        const QVector<quint32> glyphs = runs.front().glyphIndexes();
        const QVector<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
        for (qsizetype i = 0; i < chars.size(); ++i) {
            m_glyph[chars.at(i).unicode()] = glyphs.at(i);
            m_advance[chars.at(i).unicode()] = advances.at(i).x();
        }
        m_space = QFontMetricsF(font, device).horizontalAdvance(QLatin1Char(' '));
        m_ready = true;
    }

    const QRawFont &rawFont() const { return m_raw; }

    void Shape(const QString &text, ShapedCell &cell) const
    {
        cell.glyphs.clear();
        cell.advances.clear();
        cell.layout.reset();
        cell.width = 0;
        cell.point = -1;
        bool table = m_ready;
        for (QChar ch : text) {
            if (ch.unicode() >= 0x7f || ch.unicode() < 0x20) {
                table = false;
                break;
            }
        }
        if (table) {
            for (QChar ch : text) {
                const char16_t c = ch.unicode();
                if (c == u'.' && cell.point < 0)
                    cell.point = cell.width;
                if (c == u' ') {
                    cell.width += m_space;
                    continue;
                }
                cell.glyphs.append(m_glyph[c]);
                cell.advances.append(cell.width);
                cell.width += m_advance[c];
            }
        } else {
            cell.layout = std::make_unique<QTextLayout>(text, m_font, m_device);
            cell.layout->beginLayout();
            QTextLine line = cell.layout->createLine();
            cell.layout->endLayout();
            if (line.isValid()) {
                cell.width = line.naturalTextWidth();
                const qsizetype point = text.indexOf(QLatin1Char('.'));
                if (point >= 0)
                    cell.point = line.cursorToX(static_cast<int>(point));
            }
        }
        if (cell.point < 0)
            cell.point = cell.width;
    }

private:
    QFont m_font;
    QPaintDevice *m_device;
    QRawFont m_raw;
    bool m_ready = false;
    quint32 m_glyph[0x80] = {};
    qreal m_advance[0x80] = {};
    qreal m_space = 0;
};

// Where a layout ends a page early so that its last page does not hold a line or two alone.
struct PagePull
{
    int page = 0; // 0: none
    qreal height = 0; // how much higher that page ends, in device units
};

// Lays the sheet out twice: first only to count the pages, then to paint them with "共 m 页".
class Layout
{
public:
    // progress hears the pages painted, counted from pagesBefore.
    Layout(const CalcSheet &sheet, const SheetHeader &header, QPagedPaintDevice *device, QPainter *painter,
        int pageCount, PagePull pull = {}, WorkProgress *progress = nullptr, int pagesBefore = 0)
        : m_sheet(sheet)
        , m_header(header)
        , m_device(device)
        , m_painter(painter)
        , m_pageCount(pageCount)
        , m_pull(pull)
        , m_progress(progress)
        , m_pagesBefore(pagesBefore)
    {
        m_dpi = device->logicalDpiY();
        m_width = device->width();
        m_height = device->height();
        m_body = Font(10);
        m_small = Font(8);
        m_bold = Font(10, true);
        m_heading = Font(12, true);
        m_title = Font(18, true);
        m_table = Font(9);
        m_tableBold = Font(9, true);
        m_bodyTop = Mm(10);
        m_bodyBottom = m_height - Mm(26);
    }

    // Stopped by a cancellation, the sheet unfinished.
    bool stopped() const { return m_stopped; }

    // Returns the number of pages.
    int Run()
    {
        StartPage();
        TitleBlock();
        int section = 0;
        static const char *const numbers[] = { "一", "二", "三", "四", "五", "六", "七", "八" };
        // following: the height of what must stand on the heading's page with it.
        const auto heading = [&](const char *text, qreal following = 0) {
            Heading(QStringLiteral("%1、%2").arg(QString::fromUtf8(numbers[section++]), QString::fromUtf8(text)),
                following);
        };
        if (!m_sheet.inputs.empty()) {
            heading("输入数据");
            FieldTable(m_sheet.inputs);
        }
        if (!m_sheet.lookups.empty()) {
            heading("查表数据");
            Lookups();
        }
        if (!m_sheet.steps.empty()) {
            heading("计算过程");
            Steps();
        }
        if (!m_sheet.results.empty() || !m_sheet.report.empty()) {
            heading("计算结果");
            if (!m_sheet.results.empty())
                FieldTable(m_sheet.results);
            if (!m_sheet.report.empty())
                Report();
        }
        if (!m_sheet.drawings.empty()) {
            heading("简图", DrawingHeight(Q(m_sheet.drawings.front())));
            for (const std::string &drawing : m_sheet.drawings)
                Drawing(Q(drawing));
        }
        if (!m_sheet.notes.empty()) {
            heading("说明");
            for (const std::string &note : m_sheet.notes)
                Paragraph(Q(note), m_body, 0);
        }
        if (m_sheet.table) {
            heading(m_sheet.table->title.c_str());
            LongTable(*m_sheet.table);
        }
        FinishPage();
        return m_page;
    }

    // After Run: how much the last page holds, and whether a drawing is among it.
    qreal LastPageHeight() const { return m_lastPageHeight; }
    bool LastPageHasDrawing() const { return m_lastPageDrawing; }
    // The least a last page without a drawing holds: three lines of text.
    qreal LeastLastPage() const { return LineHeight(m_body) * 3 + Mm(6); }

private:
    QFont Font(qreal points, bool bold = false) const
    {
        QFont font(CjkFamily());
        font.setPointSizeF(points);
        font.setBold(bold);
        font.setStyleStrategy(QFont::PreferAntialias);
        return font;
    }

    qreal Mm(qreal mm) const { return mm * m_dpi / 25.4; }
    qreal Bottom() const { return m_page == m_pull.page ? m_bodyBottom - m_pull.height : m_bodyBottom; }
    qreal LineHeight(const QFont &font) const { return QFontMetricsF(font, m_device).height(); }

    void StartPage()
    {
        ++m_page;
        m_y = m_bodyTop;
        if (!m_painter)
            return;
        if (m_progress && !m_progress->Advance(m_pagesBefore + m_page - 1))
            m_stopped = true;
        if (m_page > 1)
            m_device->newPage();
        QPainter &p = *m_painter;
        p.setPen(QPen(Qt::black, Mm(0.2)));
        p.setFont(m_small);
        const qreal h = LineHeight(m_small);
        const QString program = m_header.program.isEmpty() ? QStringLiteral("Davaro2000 V2.0") : m_header.program;
        p.drawText(QRectF(0, 0, m_width, h), Qt::AlignLeft | Qt::AlignVCenter,
            program + QStringLiteral("　计算书　") + Q(m_sheet.page));
        p.drawText(QRectF(0, 0, m_width, h), Qt::AlignRight | Qt::AlignVCenter, When());
        p.drawLine(QPointF(0, h + Mm(1)), QPointF(m_width, h + Mm(1)));
    }

    QString When() const
    {
        const QDateTime when = m_header.when.isValid() ? m_header.when : QDateTime::currentDateTime();
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }

    void FinishPage()
    {
        m_lastPageHeight = m_y - m_bodyTop;
        m_lastPageDrawing = m_pageDrawing;
        m_pageDrawing = false;
        if (!m_painter)
            return;
        QPainter &p = *m_painter;
        // The signature boxes, then the page number under them.
        const qreal boxTop = m_height - Mm(20);
        const qreal boxHeight = Mm(10);
        const qreal w = m_width / 3;
        p.setPen(QPen(Qt::black, Mm(0.25)));
        p.setBrush(Qt::NoBrush);
        p.setFont(m_body);
        static const char *const roles[] = { "设计", "校核", "审核" };
        for (int i = 0; i < 3; ++i) {
            const QRectF box(i * w, boxTop, w, boxHeight);
            p.drawRect(box);
            const QRectF label(box.left(), box.top(), Mm(14), box.height());
            p.drawLine(label.topRight(), label.bottomRight());
            p.drawText(label, Qt::AlignCenter, QString::fromUtf8(roles[i]));
        }
        p.setFont(m_small);
        p.drawText(QRectF(0, boxTop + boxHeight + Mm(2), m_width, LineHeight(m_small)), Qt::AlignCenter,
            QStringLiteral("第 %1 页 共 %2 页").arg(m_page).arg(m_pageCount));
    }

    void NewPage()
    {
        FinishPage();
        StartPage();
    }

    // Room for height below the cursor, on this page or the next.
    void Need(qreal height)
    {
        if (m_y + height > Bottom() && m_y > m_bodyTop)
            NewPage();
    }

    void TitleBlock()
    {
        const qreal th = LineHeight(m_title);
        Text(QRectF(0, m_y, m_width, th), QStringLiteral("计 算 书"), m_title, Qt::AlignCenter);
        m_y += th + Mm(1);
        const qreal h = LineHeight(m_heading);
        Text(QRectF(0, m_y, m_width, h), Q(m_sheet.title), m_heading, Qt::AlignCenter);
        m_y += h + Mm(3);
        // The project line: the texts given, else room to write them in by hand.
        const qreal lh = LineHeight(m_body) * 1.5;
        const qreal half = m_width / 2;
        const auto field = [&](qreal x, const char *label, const QString &value) {
            const QString caption = QString::fromUtf8(label);
            const qreal cw = QFontMetricsF(m_body, m_device).horizontalAdvance(caption);
            Text(QRectF(x, m_y, cw, lh), caption, m_body, Qt::AlignLeft | Qt::AlignBottom);
            Text(QRectF(x + cw + Mm(1), m_y, half - cw - Mm(6), lh), value, m_body, Qt::AlignLeft | Qt::AlignBottom);
            if (m_painter)
                m_painter->drawLine(QPointF(x + cw, m_y + lh), QPointF(x + half - Mm(4), m_y + lh));
        };
        field(0, "工程名称：", m_header.projectName);
        field(half, "设备位号：", m_header.equipmentTag);
        m_y += lh + Mm(2);
        const qreal sh = LineHeight(m_body);
        Text(QRectF(0, m_y, m_width, sh), QStringLiteral("计算页面：%1　　计算时间：%2").arg(Q(m_sheet.page), When()),
            m_body, Qt::AlignLeft | Qt::AlignVCenter);
        m_y += sh + Mm(2);
    }

    void Text(const QRectF &rect, const QString &text, const QFont &font, int flags)
    {
        if (!m_painter)
            return;
        m_painter->setFont(font);
        m_painter->setPen(Qt::black);
        m_painter->drawText(rect, flags, text);
    }

    void Heading(const QString &text, qreal following)
    {
        const qreal h = LineHeight(m_heading);
        // A heading is never left alone at the foot of a page.
        Need(h + Mm(5) + std::max(following, h * 2 + Mm(3)));
        m_y += Mm(3);
        Text(QRectF(0, m_y, m_width, h), text, m_heading, Qt::AlignLeft | Qt::AlignVCenter);
        m_y += h + Mm(1.5);
    }

    // Wrapped text, at word boundaries or anywhere in a long formula; returns its lines' heights.
    qreal Wrapped(const QString &text, const QFont &font, qreal x, qreal width, qreal y, bool paint)
    {
        QTextLayout layout(text, font, m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        if (paint && m_painter) {
            m_painter->setPen(Qt::black);
            layout.draw(m_painter, QPointF(x, y));
        }
        return height;
    }

    // A paragraph that may run over onto the next page only as a whole.
    void Paragraph(const QString &text, const QFont &font, qreal indent)
    {
        const qreal h = Wrapped(text, font, indent, m_width - indent, m_y, false);
        Need(h);
        Wrapped(text, font, indent, m_width - indent, m_y, true);
        m_y += h + Mm(0.8);
    }

    void FieldTable(const std::vector<SheetField> &fields)
    {
        const qreal widths[] = { 0.42, 0.14, 0.30, 0.14 };
        const qreal rowHeight = LineHeight(m_table) + Mm(2.2);
        const auto row = [&](const QStringList &cells, bool header) {
            qreal heights = rowHeight;
            qreal x = 0;
            for (int c = 0; c < 4; ++c) {
                const qreal w = widths[c] * m_width;
                heights = std::max(heights, Wrapped(cells[c], m_table, 0, w - Mm(3), 0, false) + Mm(2.2));
                x += w;
            }
            Need(heights);
            x = 0;
            for (int c = 0; c < 4; ++c) {
                const qreal w = widths[c] * m_width;
                if (m_painter) {
                    m_painter->setPen(QPen(Qt::black, Mm(0.15)));
                    m_painter->setBrush(header ? QColor(230, 230, 230) : QColor(Qt::transparent));
                    m_painter->drawRect(QRectF(x, m_y, w, heights));
                }
                Wrapped(cells[c], header ? m_tableBold : m_table, x + Mm(1.5), w - Mm(3), m_y + Mm(1.1), true);
                x += w;
            }
            m_y += heights;
        };
        row({ QStringLiteral("名称"), QStringLiteral("符号"), QStringLiteral("数值"), QStringLiteral("单位") }, true);
        for (const SheetField &f : fields)
            row({ Q(f.name), Q(f.symbol), Q(f.value), Q(f.unit) }, false);
        m_y += Mm(1);
    }

    void Steps()
    {
        int n = 0;
        const qreal indent = Mm(8);
        const auto result = [](const std::string &substituted, const std::string &value, const std::string &unit) {
            QString line = Q(substituted);
            if (!value.empty()) {
                line += QStringLiteral(" = ") + Q(value);
                if (!unit.empty())
                    line += QLatin1Char(' ') + Q(unit);
            }
            return line;
        };
        for (const CalcStep &step : m_sheet.steps) {
            ++n;
            const QString title = QStringLiteral("%1. %2").arg(n).arg(Q(step.description));
            // Formula and substitution of each result, one under the other.
            QStringList lines { Q(step.formula), result(step.substituted, step.value, step.unit) };
            for (const CalcResult &more : step.more)
                lines << Q(more.formula) << result(more.substituted, more.value, more.unit);
            qreal height = Wrapped(title, m_bold, 0, m_width, 0, false);
            for (const QString &line : lines)
                height += Wrapped(line, m_body, 0, m_width - indent, 0, false);
            Need(height);
            m_y += Wrapped(title, m_bold, 0, m_width, m_y, true);
            for (const QString &line : lines)
                m_y += Wrapped(line, m_body, indent, m_width - indent, m_y, true);
            m_y += Mm(1.2);
        }
    }

    void Report()
    {
        const QString text = QStringLiteral("页面显示的计算结果：");
        Paragraph(text, m_bold, 0);
        // Line by line, so that a long report runs over onto the next page.
        for (const QString &line : Lines(m_sheet.report).split(QLatin1Char('\n')))
            Paragraph(line.isEmpty() ? QStringLiteral(" ") : line, m_body, Mm(4));
    }

    void Lookups()
    {
        for (const SheetLookup &lookup : m_sheet.lookups) {
            Paragraph(QStringLiteral("表：") + Q(lookup.table), m_body, 0);
            Paragraph(QStringLiteral("所用行：") + Q(lookup.row), m_body, 0);
            if (!lookup.provenance.empty()) {
                Paragraph(QStringLiteral("数据来源："), m_body, 0);
                for (const std::string &line : lookup.provenance)
                    Paragraph(Q(line), m_body, Mm(4));
            }
        }
    }

    // The drawing's size on the page: 0.45 mm to its unit, so that the small sketches stay small,
    // 70 % of the width and 95 mm of height at most.
    QSizeF DrawingSize(const QSvgRenderer &renderer) const
    {
        const QSizeF size = renderer.defaultSize();
        if (!renderer.isValid() || size.isEmpty())
            return {};
        qreal w = std::min(m_width * 0.7, Mm(0.45 * size.width()));
        qreal h = w * size.height() / size.width();
        const qreal maxHeight = Mm(95);
        if (h > maxHeight) {
            h = maxHeight;
            w = h * size.width() / size.height();
        }
        return { w, h };
    }

    qreal DrawingHeight(const QString &resource) const
    {
        const QSvgRenderer renderer(resource);
        const QSizeF size = DrawingSize(renderer);
        return size.isEmpty() ? 0 : size.height() + Mm(2);
    }

    void Drawing(const QString &resource)
    {
        QSvgRenderer renderer(resource);
        const QSizeF size = DrawingSize(renderer);
        if (size.isEmpty())
            return;
        const qreal w = size.width();
        const qreal h = size.height();
        Need(h + Mm(2));
        m_pageDrawing = true;
        if (m_painter) {
            const QRectF target((m_width - w) / 2, m_y, w, h);
            renderer.render(m_painter, target);
        }
        m_y += h + Mm(3);
    }

    void LongTable(const SheetTable &table)
    {
        const int columns = static_cast<int>(table.columns.size());
        if (columns == 0)
            return;
        const qreal rowHeight = LineHeight(m_table) + Mm(1.6);
        const qreal w = m_width / columns;
        const auto header = [&]() {
            if (m_painter) {
                m_painter->setPen(QPen(Qt::black, Mm(0.15)));
                m_painter->setBrush(QColor(230, 230, 230));
                m_painter->drawRect(QRectF(0, m_y, m_width, rowHeight));
                for (int c = 0; c < columns; ++c)
                    Text(QRectF(c * w, m_y, w, rowHeight), Q(table.columns[static_cast<size_t>(c)]), m_tableBold,
                        Qt::AlignCenter);
            }
            m_y += rowHeight;
        };
        Need(rowHeight * 2);
        header();
        std::int64_t r = 0;
        while (r < table.rowCount && !m_stopped) {
            if (m_y + rowHeight > Bottom()) {
                NewPage();
                header();
            }
            const auto fit = static_cast<std::int64_t>(std::floor((Bottom() - m_y) / rowHeight));
            const std::int64_t end = std::min(table.rowCount, r + std::max<std::int64_t>(fit, 1));
            if (!m_painter) {
                m_y += static_cast<qreal>(end - r) * rowHeight;
                r = end;
                continue;
            }
            m_painter->setFont(m_table);
            const QFontMetricsF metrics(m_table, m_device);
            const qreal baseline = (rowHeight - metrics.height()) / 2 + metrics.ascent();
            if (!m_shaper)
                m_shaper = std::make_unique<CellShaper>(m_table, m_device);
            // The page's cells, shaped once each. A column's numbers stand with their decimal points
            // one above the other, the widest right-aligned in the cell.
            const std::int64_t first = r;
            m_cells.resize(static_cast<size_t>((end - first) * columns));
            std::vector<qreal> fraction(static_cast<size_t>(columns), 0);
            std::vector<qreal> whole(static_cast<size_t>(columns), 0);
            for (; r < end; ++r) {
                const std::vector<std::string> texts = table.row(r);
                for (int c = 0; c < columns; ++c) {
                    ShapedCell &cell = m_cells[static_cast<size_t>((r - first) * columns + c)];
                    m_shaper->Shape(
                        c < static_cast<int>(texts.size()) ? Q(texts[static_cast<size_t>(c)]) : QString(), cell);
                    fraction[static_cast<size_t>(c)]
                        = std::max(fraction[static_cast<size_t>(c)], cell.width - cell.point);
                    whole[static_cast<size_t>(c)] = std::max(whole[static_cast<size_t>(c)], cell.point);
                }
            }
            m_painter->setPen(Qt::NoPen);
            m_painter->setBrush(QColor(245, 245, 245));
            for (std::int64_t row = first; row < end; ++row) {
                if (row % 2 == 1)
                    m_painter->drawRect(
                        QRectF(0, m_y + static_cast<qreal>(row - first) * rowHeight, m_width, rowHeight));
            }
            m_painter->setPen(Qt::black);
            QVector<quint32> glyphs;
            QVector<QPointF> positions;
            for (std::int64_t row = first; row < end; ++row) {
                const qreal y = m_y + static_cast<qreal>(row - first) * rowHeight + baseline;
                for (int c = 0; c < columns; ++c) {
                    const ShapedCell &cell = m_cells[static_cast<size_t>((row - first) * columns + c)];
                    const qreal right = (c + 1) * w - Mm(4.5);
                    // Wider than the cell's room: right-aligned as it comes.
                    const qreal x = whole[static_cast<size_t>(c)] + fraction[static_cast<size_t>(c)] > w - Mm(6)
                        ? right - cell.width
                        : right - fraction[static_cast<size_t>(c)] - cell.point;
                    if (cell.layout) {
                        cell.layout->draw(m_painter, QPointF(x, y - metrics.ascent()));
                        continue;
                    }
                    for (qsizetype g = 0; g < cell.glyphs.size(); ++g) {
                        glyphs.append(cell.glyphs.at(g));
                        positions.append(QPointF(x + cell.advances.at(g), y));
                    }
                }
            }
            if (!glyphs.isEmpty()) {
                QGlyphRun run;
                run.setRawFont(m_shaper->rawFont());
                run.setGlyphIndexes(glyphs);
                run.setPositions(positions);
                m_painter->drawGlyphRun(QPointF(0, 0), run);
            }
            m_y += static_cast<qreal>(end - first) * rowHeight;
            m_painter->setPen(QPen(Qt::black, Mm(0.15)));
            m_painter->drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        }
    }

    const CalcSheet &m_sheet;
    const SheetHeader &m_header;
    QPagedPaintDevice *m_device;
    QPainter *m_painter;
    int m_pageCount;
    PagePull m_pull;
    WorkProgress *m_progress;
    int m_pagesBefore;
    bool m_stopped = false;
    int m_page = 0;
    bool m_pageDrawing = false;
    qreal m_dpi = 72;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_bodyTop = 0;
    qreal m_bodyBottom = 0;
    qreal m_y = 0;
    qreal m_lastPageHeight = 0;
    bool m_lastPageDrawing = false;
    QFont m_body, m_small, m_bold, m_heading, m_title, m_table, m_tableBold;
    std::unique_ptr<CellShaper> m_shaper;
    std::vector<ShapedCell> m_cells; // a page of the long table's cells
};

} // namespace

namespace {

// Paints the sheets one after another, each from a page of its own; the number of pages, 0 on failure.
int PaintSheets(const std::vector<const CalcSheet *> &sheets, const SheetHeader &header, QPagedPaintDevice *device,
    WorkProgress *progress)
{
    device->setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    std::vector<int> pages;
    std::vector<PagePull> pulls;
    for (const CalcSheet *sheet : sheets) {
        PagePull pull;
        Layout first(*sheet, header, device, nullptr, 0);
        const int count = first.Run();
        // A last page of a line or two takes over the end of the page before it, as long as that
        // keeps the number of pages.
        if (count > 1 && !first.LastPageHasDrawing() && first.LastPageHeight() < first.LeastLastPage()) {
            qreal best = first.LastPageHeight();
            for (qreal more = first.LeastLastPage() - first.LastPageHeight(); more < device->height() / 2;
                 more *= 1.5) {
                const PagePull trial { count - 1, more };
                Layout again(*sheet, header, device, nullptr, 0, trial);
                if (again.Run() != count)
                    break;
                if (again.LastPageHeight() > best) {
                    pull = trial;
                    best = again.LastPageHeight();
                }
                if (best >= again.LeastLastPage())
                    break;
            }
        }
        pages.push_back(count);
        pulls.push_back(pull);
    }
    if (progress) {
        int all = 0;
        for (int n : pages)
            all += n;
        progress->SetTotal(all);
    }
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing);
    int total = 0;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0)
            device->newPage();
        Layout layout(*sheets[i], header, device, &painter, pages[i], pulls[i], progress, total);
        layout.Run();
        if (layout.stopped()) {
            painter.end();
            return 0;
        }
        total += pages[i];
    }
    if (progress)
        progress->Advance(total);
    return painter.end() ? total : 0;
}

bool WritePdf(const std::vector<const CalcSheet *> &sheets, const SheetHeader &header, const QString &path,
    const QString &title, QString *error, WorkProgress *progress)
{
    FileWriteDevice file(path);
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QFileInfo(path).absoluteFilePath(), why);
        return false;
    };
    if (!file.opened())
        return fail(file.reason());
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Davaro2000 V2.0"));
        writer.setTitle(title);
        // A write that failed on the way is the reason, not the painter's failure it caused.
        if (PaintSheets(sheets, header, &writer, progress) == 0) {
            if (progress && progress->cancelled())
                return fail(QStringLiteral("已取消"));
            return fail(file.reason().isEmpty() ? QStringLiteral("无法生成 PDF") : file.reason());
        }
    }
    if (!file.Commit())
        return fail(file.reason());
    return true;
}

} // namespace

int PaintSheet(const CalcSheet &sheet, const SheetHeader &header, QPagedPaintDevice *device, WorkProgress *progress)
{
    return PaintSheets({ &sheet }, header, device, progress);
}

bool WriteSheetPdf(
    const CalcSheet &sheet, const SheetHeader &header, const QString &path, QString *error, WorkProgress *progress)
{
    return WritePdf(
        { &sheet }, header, path, QStringLiteral("计算书 %1 %2").arg(Q(sheet.page), Q(sheet.title)), error, progress);
}

bool WriteSheetsPdf(const std::vector<CalcSheet> &sheets, const SheetHeader &header, const QString &path,
    QString *error, WorkProgress *progress)
{
    std::vector<const CalcSheet *> all;
    for (const CalcSheet &sheet : sheets)
        all.push_back(&sheet);
    if (all.empty()) {
        if (error)
            *error = QStringLiteral("%1: 没有可写的计算书").arg(QFileInfo(path).absoluteFilePath());
        return false;
    }
    return WritePdf(all, header, path, QStringLiteral("计算书"), error, progress);
}

QString SheetFileName(const CalcSheet &sheet, const QDate &date)
{
    QString page = Q(sheet.page).trimmed();
    page.remove(QLatin1Char(' '));
    return QStringLiteral("%1-%2.pdf").arg(page, date.toString(QStringLiteral("yyyy-MM-dd")));
}
