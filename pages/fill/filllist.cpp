// davaro2000 - engineering calculator for process plant design.
#include "pages/fill/filllist.h"

#include "platform/message.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

FillListModel::FillListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void FillListModel::SetTable(const FillTable &table)
{
    beginResetModel();
    m_table = table;
    m_first = 0;
    FillCache();
    endResetModel();
}

int FillListModel::WindowRows(std::int64_t first, int size) const
{
    return static_cast<int>(std::clamp<std::int64_t>(m_table.rowCount() - first, 0, size));
}

void FillListModel::SetWindow(std::int64_t first, int size)
{
    const int oldRows = rowCount();
    const int newRows = WindowRows(first, size);
    if (newRows < oldRows) {
        beginRemoveRows(QModelIndex(), newRows, oldRows - 1);
        m_first = first;
        m_size = size;
        FillCache();
        endRemoveRows();
    } else if (newRows > oldRows) {
        beginInsertRows(QModelIndex(), oldRows, newRows - 1);
        m_first = first;
        m_size = size;
        FillCache();
        endInsertRows();
    } else {
        const bool moved = first != m_first;
        m_first = first;
        m_size = size;
        if (!moved)
            return;
        FillCache();
    }
    const int kept = std::min(oldRows, newRows);
    if (kept > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(kept - 1, columnCount() - 1), { Qt::DisplayRole });
}

void FillListModel::FillCache()
{
    const int rows = WindowRows(m_first, m_size);
    m_cache.clear();
    m_cache.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        m_cache.push_back(m_table.Row(m_first + r));
}

void FillListModel::SetTitles(const QStringList &titles)
{
    beginResetModel();
    m_titles = titles;
    endResetModel();
}

void FillListModel::SetTextColor(const QColor &color)
{
    m_textColor = color;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::ForegroundRole });
}

void FillListModel::SetTextBackColor(const QColor &color)
{
    m_textBackColor = color;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::BackgroundRole });
}

int FillListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_cache.size());
}

int FillListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant FillListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const FillRow &row = m_cache[static_cast<size_t>(index.row())];
        const std::string *texts[] = { &row.level, &row.coefficient, &row.volume, &row.weight };
        return index.column() < 4 ? QString::fromStdString(*texts[index.column()]) : QString();
    }
    case Qt::ForegroundRole:
        return QBrush(m_textColor);
    case Qt::BackgroundRole:
        return QBrush(m_textBackColor);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return QVariant();
    }
}

QVariant FillListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_titles[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QVariant();
}

FillListView::FillListView(QWidget *parent)
    : QTableView(parent)
    , m_model(new FillListModel(this))
{
    setModel(m_model);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    // Every row has the same fixed height: no row is ever measured.
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    const int rowHeight = fontMetrics().height() + 4;
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);

    QHeaderView *columns = horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) { OnCurrentChanged(current); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
        if (!m_remapping)
            m_currentSelected = selectionModel()->isRowSelected(currentIndex().row(), QModelIndex());
    });
}

void FillListView::SetTable(const FillTable &table)
{
    m_current = -1;
    m_anchor = -1;
    m_currentSelected = false;
    m_model->SetTable(table);
    SetWindow(0, m_pageRows + 1);
    FitColumns();
    SyncScrollBar();
    viewport()->update();
}

int FillListView::EqualColumnWidth(int columns) const
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(1, (width() - 2 * frameWidth() - scrollBar) / std::max(1, columns));
}

void FillListView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The page sets w once, for the template's width; a list the user widens shares its new width.
    const int columns = m_model->columnCount();
    if (columns == 0 || m_equalWidth == 0 || event->size().width() == event->oldSize().width())
        return;
    m_equalWidth = EqualColumnWidth(columns);
    FitColumns();
    SyncScrollBar();
}

void FillListView::FitColumns()
{
    const int columns = m_model->columnCount();
    if (columns == 0)
        return;
    // Rows near the top hold the longest levels and the largest numbers, rows near the bottom the
    // small numbers in exponent form; texts are measured with every digit a 0 (digits share one width
    // in the list's fonts) and exponent forms with all six digits, so that no row is cut.
    // The first and the last screen are measured whole, as the texts stand and with zero digits.
    const std::int64_t total = m_model->totalRows();
    const std::int64_t screen = std::max<std::int64_t>(30, m_pageRows + 1);
    std::vector<std::int64_t> rows = { total / 2 };
    for (std::int64_t row = 0; row < std::min(total, screen); ++row)
        rows.push_back(row);
    for (std::int64_t row = std::max<std::int64_t>(screen, total - screen); row < total; ++row)
        rows.push_back(row);
    std::vector<FillRow> samples;
    for (const std::int64_t row : rows) {
        if (row >= 0 && row < total)
            samples.push_back(m_model->table().Row(row));
    }
    auto widest = [](const std::string &text) {
        const size_t e = text.find('e');
        if (e != std::string::npos)
            return QString::fromStdString((text[0] == '-' ? "-0.00000e" : "0.00000e") + text.substr(e + 1, 1) + "000");
        QString digits = QString::fromStdString(text);
        for (QChar &c : digits) {
            if (c.isDigit())
                c = QLatin1Char('0');
        }
        return digits;
    };
    const QFontMetrics cellFont(font());
    const QFontMetrics titleFont(horizontalHeader()->font());
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const int titleMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 2;
    std::vector<int> needed(static_cast<size_t>(columns));
    bool fitsEqual = true;
    int sum = 0;
    for (int column = 0; column < columns; ++column) {
        int width = titleFont.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString()) + titleMargin;
        for (const FillRow &row : samples) {
            const std::string *texts[] = { &row.level, &row.coefficient, &row.volume, &row.weight };
            if (column < 4) {
                const int text = std::max(cellFont.horizontalAdvance(widest(*texts[column])),
                    cellFont.horizontalAdvance(QString::fromStdString(*texts[column])));
                width = std::max(width, text + cellMargin);
            }
        }
        needed[static_cast<size_t>(column)] = width;
        fitsEqual = fitsEqual && width <= m_equalWidth;
        sum += width;
    }
    // Equal columns while every text fits them; else each column as wide as its texts, sharing what
    // room is left.
    const int room = m_equalWidth * columns;
    const int spare = fitsEqual ? 0 : std::max(0, room - sum) / columns;
    for (int column = 0; column < columns; ++column)
        setColumnWidth(column, fitsEqual ? m_equalWidth : needed[static_cast<size_t>(column)] + spare);
}

void FillListView::DeleteAllItems()
{
    SetTable(FillTable());
}

void FillListView::SetBkColor(const QColor &color)
{
    QPalette palette = this->palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Base, color);
    setPalette(palette);
}

QColor FillListView::bkColor() const
{
    return palette().color(QPalette::Active, QPalette::Base);
}

void FillListView::SetTextBkColor(const QColor &color)
{
    m_model->SetTextBackColor(color);
}

void FillListView::SetTextColor(const QColor &color)
{
    m_model->SetTextColor(color);
}

void FillListView::SetColumns(const QStringList &titles, int width)
{
    m_model->SetTitles(titles);
    m_equalWidth = width;
    for (int column = 0; column < titles.size(); ++column)
        setColumnWidth(column, width);
    SetWindow(m_model->firstRow(), m_pageRows + 1);
}

FillRow FillListView::ItemRow(std::int64_t row) const
{
    return m_model->table().Row(row);
}

void FillListView::ScrollToRow(std::int64_t row)
{
    const std::int64_t total = m_model->totalRows();
    if (total == 0)
        return;
    row = std::clamp<std::int64_t>(row, 0, total - 1);
    SetTop(row);
    m_current = row;
    m_anchor = row;
    m_currentSelected = true;
    ShowSelection();
}

void FillListView::SelectRange(std::int64_t anchor, std::int64_t row)
{
    const std::int64_t total = m_model->totalRows();
    if (total == 0)
        return;
    row = std::clamp<std::int64_t>(row, 0, total - 1);
    BringRowIntoView(row);
    m_current = row;
    m_anchor = std::clamp<std::int64_t>(anchor, 0, total - 1);
    m_currentSelected = true;
    ShowSelection();
}

bool FillListView::SelectedRows(std::int64_t &first, std::int64_t &last) const
{
    if (m_current < 0 || !m_currentSelected)
        return false;
    const std::int64_t anchor = m_anchor >= 0 ? m_anchor : m_current;
    first = std::min(anchor, m_current);
    last = std::max(anchor, m_current);
    return true;
}

QString FillListView::CopyText(QString *message) const
{
    std::int64_t first = 0;
    std::int64_t last = m_model->totalRows() - 1;
    SelectedRows(first, last);
    const std::int64_t rows = last - first + 1;
    if (rows > kMaxCopyRows) {
        if (message) {
            *message = QStringLiteral("要复制 %1 行，超过一次所能复制的 %2 行：请选定较少的行，或导出 CSV。")
                           .arg(rows)
                           .arg(kMaxCopyRows);
        }
        return QString();
    }
    QStringList titles;
    for (int column = 0; column < m_model->columnCount(); ++column)
        titles << m_model->headerData(column, Qt::Horizontal).toString();
    QString text = titles.join(QLatin1Char('\t')) + QLatin1Char('\n');
    std::string lines;
    char line[FillTable::kMaxRowText + 1];
    for (std::int64_t row = first; row <= last; ++row) {
        char *end = m_model->table().WriteRow(row, line, '\t');
        *end++ = '\n';
        lines.append(line, end);
    }
    return text + QString::fromStdString(lines);
}

void FillListView::Copy()
{
    QString message;
    const QString text = CopyText(&message);
    if (!message.isEmpty()) {
        ShowMessage(message);
        return;
    }
    QApplication::clipboard()->setText(text);
}

void FillListView::SelectAllRows()
{
    const std::int64_t total = m_model->totalRows();
    if (total == 0)
        return;
    // The view stays where it is: the current row goes to the end of the table, the anchor to its start.
    m_anchor = 0;
    m_current = total - 1;
    m_currentSelected = true;
    ShowSelection();
}

void FillListView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        Copy();
        event->accept();
        return;
    }
    // The view selects one row at a time, for which the base class ignores Ctrl+A.
    if (event == QKeySequence::SelectAll) {
        SelectAllRows();
        event->accept();
        return;
    }
    m_extending = event->modifiers() & Qt::ShiftModifier;
    QTableView::keyPressEvent(event);
    // As with a click, the base class selects the new current row alone at the end.
    if (m_extending)
        ShowSelection();
    m_extending = false;
}

void FillListView::mousePressEvent(QMouseEvent *event)
{
    m_extending = event->modifiers() & Qt::ShiftModifier;
    QTableView::mousePressEvent(event);
    // The base class selects the clicked row after making it current: show the whole range again.
    if (m_extending)
        ShowSelection();
    m_extending = false;
}

void FillListView::SetWindow(std::int64_t first, int size)
{
    // Rows leaving the window take the selection model's current index with them; the current
    // table row stays what it was and is shown again by ShowSelection.
    const bool wasRemapping = m_remapping;
    m_remapping = true;
    m_model->SetWindow(first, size);
    m_remapping = wasRemapping;
}

void FillListView::SetTop(std::int64_t first)
{
    const std::int64_t maxTop = std::max<std::int64_t>(0, m_model->totalRows() - m_pageRows);
    first = std::clamp<std::int64_t>(first, 0, maxTop);
    if (first == m_model->firstRow())
        return;
    SetWindow(first, m_pageRows + 1);
    ShowSelection();
    SyncScrollBar();
    viewport()->update();
}

void FillListView::BringRowIntoView(std::int64_t row)
{
    const std::int64_t top = m_model->firstRow();
    if (row < top)
        SetTop(row);
    else if (row >= top + m_pageRows)
        SetTop(row - m_pageRows + 1);
}

void FillListView::SyncScrollBar()
{
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    // The base class sizes the bar to the window's few rows and would hide it for a moment, which
    // resizes the viewport (and can bring the horizontal bar) mid-scroll: the bar's presence is
    // decided here, from the table. Changing it lays the view out again (page rows may change), so
    // the range is set after.
    const bool scrolls = m_model->totalRows() > m_pageRows;
    const Qt::ScrollBarPolicy policy = scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    QScrollBar *bar = verticalScrollBar();
    const std::int64_t maxTop = std::max<std::int64_t>(0, m_model->totalRows() - m_pageRows);
    bar->setRange(0, static_cast<int>(maxTop));
    bar->setPageStep(m_pageRows);
    bar->setSingleStep(1);
    bar->setValue(static_cast<int>(m_model->firstRow()));
    // The base class leaves the horizontal bar out when the columns fit a viewport without bars,
    // not the one beside the vertical bar: widened columns would be cut with no way to see them.
    const int contentWidth = horizontalHeader()->length();
    const Qt::ScrollBarPolicy across
        = contentWidth > viewport()->width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != across)
        setHorizontalScrollBarPolicy(across);
    QScrollBar *acrossBar = horizontalScrollBar();
    acrossBar->setRange(0, std::max(0, contentWidth - viewport()->width()));
    acrossBar->setPageStep(viewport()->width());
    acrossBar->setSingleStep(std::max(1, m_equalWidth / 4));
    m_syncing = wasSyncing;
}

void FillListView::ShowSelection()
{
    QItemSelectionModel *selection = selectionModel();
    const std::int64_t row = m_current - m_model->firstRow();
    const bool wasRemapping = m_remapping;
    m_remapping = true;
    if (m_current >= 0 && row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(static_cast<int>(row), std::max(0, currentIndex().column()));
        if (m_currentSelected) {
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            selection->clearSelection();
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    } else {
        selection->clear();
    }
    // The rest of the selected rows, as far as the window shows them.
    std::int64_t first = 0;
    std::int64_t last = 0;
    const int columns = m_model->columnCount();
    if (SelectedRows(first, last) && first < last && columns > 0) {
        const std::int64_t top = m_model->firstRow();
        const std::int64_t from = std::max(first, top) - top;
        const std::int64_t to = std::min<std::int64_t>(last, top + m_model->rowCount() - 1) - top;
        if (from <= to) {
            selection->select(QItemSelection(m_model->index(static_cast<int>(from), 0),
                                  m_model->index(static_cast<int>(to), columns - 1)),
                QItemSelectionModel::Select);
        }
    }
    m_remapping = wasRemapping;
}

void FillListView::OnCurrentChanged(const QModelIndex &current)
{
    if (m_remapping)
        return;
    m_current = current.isValid() ? m_model->firstRow() + current.row() : -1;
    // A click or a key with Shift held extends the selection from the anchor; without, it moves it.
    const bool extend = m_extending && m_anchor >= 0;
    if (!extend) {
        m_anchor = m_current;
        return;
    }
    m_currentSelected = true;
    ShowSelection();
}

void FillListView::updateGeometries()
{
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    QTableView::updateGeometries();
    // The window always starts at the viewport's top; the scroll bar counts table rows.
    verticalHeader()->setOffset(0);
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int pageRows = std::max(1, viewport()->height() / rowHeight);
    if (pageRows != m_pageRows) {
        m_pageRows = pageRows;
        const std::int64_t maxTop = std::max<std::int64_t>(0, m_model->totalRows() - m_pageRows);
        SetWindow(std::min(m_model->firstRow(), maxTop), m_pageRows + 1);
        ShowSelection();
        // Taller screens hold more rows to fit.
        if (m_model->totalRows() > 30)
            FitColumns();
    }
    SyncScrollBar();
    m_syncing = wasSyncing;
}

void FillListView::scrollContentsBy(int dx, int dy)
{
    if (dy != 0 && !m_syncing)
        SetTop(verticalScrollBar()->value());
    if (dx != 0)
        QTableView::scrollContentsBy(dx, 0);
}

void FillListView::scrollTo(const QModelIndex &index, ScrollHint)
{
    // Only rows of the window can be current; bring a partly shown one fully into view.
    if (m_remapping || !index.isValid())
        return;
    BringRowIntoView(m_model->firstRow() + index.row());
}

QModelIndex FillListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const std::int64_t total = m_model->totalRows();
    if (total == 0)
        return QModelIndex();
    std::int64_t row = m_current >= 0 ? m_current : m_model->firstRow();
    const bool fromNothing = m_current < 0; // the first press makes the top row current
    switch (cursorAction) {
    case MoveUp:
        row -= fromNothing ? 0 : 1;
        break;
    case MoveDown:
        row += fromNothing ? 0 : 1;
        break;
    case MovePageUp:
        row -= m_pageRows;
        break;
    case MovePageDown:
        row += m_pageRows;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = total - 1;
        break;
    default:
        return QTableView::moveCursor(cursorAction, modifiers);
    }
    row = std::clamp<std::int64_t>(row, 0, total - 1);
    BringRowIntoView(row);
    const int column = std::max(0, currentIndex().column());
    return m_model->index(static_cast<int>(row - m_model->firstRow()), column);
}
