// davaro2000 - engineering calculator for process plant design.
#include "platform/gridmodel.h"

#include "platform/gridsizing.h"

#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace {

const QColor kMatchColour(255, 236, 139);
const QColor kCurrentMatchColour(255, 165, 60);

// As rich text a tip wraps its long lines instead of running off the screen.
QString RichToolTip(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    return QStringLiteral("<p>") + lines.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
}

} // namespace

Qt::Alignment GridAlignmentOf(unsigned format)
{
    Qt::Alignment alignment = (format & DT_CENTER) ? Qt::AlignHCenter
        : (format & DT_RIGHT)                      ? Qt::AlignRight
                                                   : Qt::AlignLeft;
    // Vertical placement applies to single-line text only, as in the drawing flags' own rules.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        alignment |= Qt::AlignVCenter;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        alignment |= Qt::AlignBottom;
    else
        alignment |= Qt::AlignTop;
    return alignment;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const unsigned format = index.data(kGridFormatRole).toUInt();
    if (GridWraps(format))
        option->features |= QStyleOptionViewItem::WrapText;
    else
        option->features &= ~QStyleOptionViewItem::WrapText;
    option->textElideMode = (format & DT_END_ELLIPSIS) ? Qt::ElideRight : Qt::ElideNone;
}

GridModel::GridModel(const QWidget *style, QObject *parent)
    : QAbstractTableModel(parent)
    , m_style(style)
{
}

void GridModel::SetTable(GridTable table)
{
    beginResetModel();
    m_table = std::move(table);
    m_matches.clear();
    m_marked.clear();
    m_currentMatch = -1;
    endResetModel();
    SetFixedRowToolTip(m_table.fixedRowToolTip);
}

void GridModel::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    const int before = m_table.rows;
    if (rows == before)
        return;
    if (rows > before)
        beginInsertRows({}, before, rows - 1);
    else
        beginRemoveRows({}, rows, before - 1);
    m_table.Resize(rows, m_table.columns);
    if (rows > before)
        endInsertRows();
    else
        endRemoveRows();
    ClearMatches();
}

void GridModel::SetColumnCount(int columns)
{
    columns = std::max(columns, 0);
    const int before = m_table.columns;
    if (columns == before)
        return;
    if (columns > before)
        beginInsertColumns({}, before, columns - 1);
    else
        beginRemoveColumns({}, columns, before - 1);
    m_table.Resize(m_table.rows, columns);
    if (columns > before)
        endInsertColumns();
    else
        endRemoveColumns();
    ClearMatches();
}

void GridModel::SetFixedRowCount(int rows)
{
    m_table.fixedRows = std::clamp(rows, 0, m_table.rows);
}

void GridModel::SetFixedColumnCount(int columns)
{
    m_table.fixedColumns = std::clamp(columns, 0, m_table.columns);
}

GridCell *GridModel::MutableCell(int row, int column)
{
    return m_table.Contains(row, column) ? &m_table.At(row, column) : nullptr;
}

void GridModel::SetFixedRowToolTip(const QString &text)
{
    m_table.fixedRowToolTip = text;
    m_fixedRowToolTipHtml = RichToolTip(text);
}

void GridModel::AllChanged()
{
    if (m_table.rows > 0 && m_table.columns > 0)
        emit dataChanged(index(0, 0), index(m_table.rows - 1, m_table.columns - 1));
}

void GridModel::SetMatches(std::vector<int> matches)
{
    m_matches = std::move(matches);
    m_marked.assign(m_matches.empty() ? 0 : m_table.cells.size(), false);
    for (int cell : m_matches)
        m_marked[static_cast<size_t>(cell)] = true;
    m_currentMatch = -1;
}

void GridModel::ClearMatches()
{
    m_matches.clear();
    m_marked.clear();
    m_currentMatch = -1;
}

bool GridModel::IsMarked(int row, int column) const
{
    const size_t cell = static_cast<size_t>(row) * m_table.columns + column;
    return cell < m_marked.size() && m_marked[cell];
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.rows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.columns;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    if (!index.isValid() || !m_table.Contains(row, column))
        return {};
    const GridCell &cell = m_table.At(row, column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.text;
    case Qt::TextAlignmentRole:
        return static_cast<int>(GridAlignmentOf(cell.format));
    case Qt::BackgroundRole:
        if (IsMarked(row, column))
            return QBrush(CurrentMatch() == row * m_table.columns + column ? kCurrentMatchColour : kMatchColour);
        if (cell.background != kNoColour)
            return QBrush(QColor::fromRgb(cell.background));
        return QBrush(IsFixed(row, column) ? m_fixedBk : m_textBk);
    case Qt::ForegroundRole:
        if (!GridLinkOf(cell.text).isEmpty())
            return QBrush(m_style->palette().color(QPalette::Link));
        return {};
    case Qt::FontRole:
        if (!GridLinkOf(cell.text).isEmpty()) {
            QFont font = m_style->font();
            font.setUnderline(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole: {
        if (row < m_table.fixedRows && !m_table.fixedRowToolTip.isEmpty())
            return m_fixedRowToolTipHtml;
        const QString tip = m_toolTip ? m_toolTip(row, column) : QString();
        if (tip.isEmpty())
            return {};
        return QString(QStringLiteral("<p>") + tip.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"))
            + QStringLiteral("</p>"));
    }
    case kGridFormatRole:
        return cell.format;
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_table.At(index.row(), index.column()).text = value.toString();
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Header cells are never selected: a selected row highlights its data cells only.
    if (IsFixed(index.row(), index.column()))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}
