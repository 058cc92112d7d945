// davaro2000 - engineering calculator for process plant design.
#include "platform/gridctrl.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kFormatRole = Qt::UserRole + 1;
constexpr int kDefaultColumnWidth = 64;
// Text to cell edge, as the delegate draws it, on both sides together.
constexpr int kHorizontalMargin = 10;
constexpr int kVerticalMargin = 6;

Qt::Alignment AlignmentOf(unsigned format)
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

bool Wraps(unsigned format)
{
    return (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
}

class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const unsigned format = index.data(kFormatRole).toUInt();
        if (Wraps(format))
            option->features |= QStyleOptionViewItem::WrapText;
        else
            option->features &= ~QStyleOptionViewItem::WrapText;
        option->textElideMode = (format & DT_END_ELLIPSIS) ? Qt::ElideRight : Qt::ElideNone;
    }
};

// Rows of a large table that AutoSize measures: the first half of the budget from the top, the rest
// spread evenly to the last row.
std::vector<int> SampleRows(int first, int end)
{
    std::vector<int> rows;
    const int count = end - first;
    if (count <= GridCtrl::kAutoSizeSampleRows) {
        for (int r = first; r < end; ++r)
            rows.push_back(r);
        return rows;
    }
    const int head = GridCtrl::kAutoSizeSampleRows / 2;
    for (int r = first; r < first + head; ++r)
        rows.push_back(r);
    const int spread = GridCtrl::kAutoSizeSampleRows - head;
    const double step = static_cast<double>(end - 1 - (first + head)) / (spread - 1);
    for (int i = 0; i < spread; ++i)
        rows.push_back(first + head + static_cast<int>(i * step + 0.5));
    return rows;
}

QString CopyCell(QString text)
{
    // A TAB or line break inside a value would break the rows apart in a spreadsheet.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(GridCtrl *grid)
        : QAbstractTableModel(grid)
        , m_grid(grid)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_grid->m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_grid->m_columns; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = index.row();
        const int column = index.column();
        if (!index.isValid() || !m_grid->Contains(row, column))
            return {};
        const GridCtrl::Cell &cell = m_grid->At(row, column);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cell.text;
        case Qt::TextAlignmentRole:
            return static_cast<int>(AlignmentOf(cell.format));
        case Qt::BackgroundRole:
            if (cell.hasBackground)
                return QBrush(QColor::fromRgb(cell.background));
            return QBrush(IsFixed(row, column) ? m_grid->m_fixedBk : m_grid->m_textBk);
        case Qt::ToolTipRole:
            if (row < m_grid->m_fixedRows && !m_grid->m_fixedRowToolTip.isEmpty())
                return m_grid->m_fixedRowToolTipHtml;
            return {};
        case kFormatRole:
            return cell.format;
        default:
            return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        m_grid->At(index.row(), index.column()).text = value.toString();
        emit dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Header cells are never selected: a selected row highlights its data cells only.
        if (IsFixed(index.row(), index.column()))
            return Qt::ItemIsEnabled;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (m_grid->m_editable)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool IsFixed(int row, int column) const { return row < m_grid->m_fixedRows || column < m_grid->m_fixedColumns; }

    void BeginInsertRows(int first, int last) { beginInsertRows({}, first, last); }
    void EndInsertRows() { endInsertRows(); }
    void BeginRemoveRows(int first, int last) { beginRemoveRows({}, first, last); }
    void EndRemoveRows() { endRemoveRows(); }
    void BeginInsertColumns(int first, int last) { beginInsertColumns({}, first, last); }
    void EndInsertColumns() { endInsertColumns(); }
    void BeginRemoveColumns(int first, int last) { beginRemoveColumns({}, first, last); }
    void EndRemoveColumns() { endRemoveColumns(); }
    void AllChanged()
    {
        if (m_grid->m_rows > 0 && m_grid->m_columns > 0)
            emit dataChanged(index(0, 0), index(m_grid->m_rows - 1, m_grid->m_columns - 1));
    }

private:
    GridCtrl *m_grid;
};

// The scrolling part. Cells under the fixed overlays are scrolled clear of them, Ctrl+C copies rows.
class GridView : public QTableView
{
public:
    GridView(GridCtrl *grid)
        : QTableView(grid)
        , m_grid(grid)
    {
    }

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override
    {
        QTableView::scrollTo(index, hint);
        if (!index.isValid())
            return;
        const QRect rect = visualRect(index);
        const int fixedHeight = m_grid->FixedRowsHeight();
        const int fixedWidth = m_grid->FixedColumnsWidth();
        if (index.row() >= m_grid->m_fixedRows && rect.top() < fixedHeight)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - (fixedHeight - rect.top()));
        if (index.column() >= m_grid->m_fixedColumns && rect.left() < fixedWidth)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fixedWidth - rect.left()));
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        QModelIndex next = QTableView::moveCursor(action, modifiers);
        if (!next.isValid())
            return next;
        // Keep the cursor off the header cells while there are data cells to stand on.
        int row = next.row();
        int column = next.column();
        if (row < m_grid->m_fixedRows && m_grid->m_rows > m_grid->m_fixedRows)
            row = m_grid->m_fixedRows;
        if (column < m_grid->m_fixedColumns && m_grid->m_columns > m_grid->m_fixedColumns)
            column = m_grid->m_fixedColumns;
        return model()->index(row, column);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event == QKeySequence::Copy) {
            m_grid->CopyToClipboard();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void updateGeometries() override
    {
        QTableView::updateGeometries();
        m_grid->LayoutFixedViews();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QTableView::resizeEvent(event);
        m_grid->LayoutFixedViews();
    }

private:
    GridCtrl *m_grid;
};

namespace {

// Wheel turns over a fixed overlay scroll the grid; a click on a fixed column cell in list mode
// selects its row.
class OverlayFilter : public QObject
{
public:
    OverlayFilter(GridCtrl *grid, QTableView *overlay, QTableView *main)
        : QObject(overlay)
        , m_grid(grid)
        , m_overlay(overlay)
        , m_main(main)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            QCoreApplication::sendEvent(m_main->viewport(), event);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = m_overlay->indexAt(mouse->position().toPoint());
            if (index.isValid() && m_grid->GetListMode() && index.row() >= m_grid->GetFixedRowCount())
                m_grid->SelectRow(index.row());
            m_main->setFocus(Qt::MouseFocusReason);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    GridCtrl *m_grid;
    QTableView *m_overlay;
    QTableView *m_main;
};

void SetUpView(QTableView *view, QAbstractItemModel *model, QAbstractItemDelegate *delegate, int rowHeight)
{
    view->setModel(model);
    view->setItemDelegate(delegate);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragEnabled(false);
    view->setCornerButtonEnabled(false);
    for (QHeaderView *header : { view->horizontalHeader(), view->verticalHeader() }) {
        header->hide();
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setHighlightSections(false);
    }
    view->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
}

QTableView *MakeOverlay(
    GridCtrl *grid, QTableView *main, QAbstractItemModel *model, QAbstractItemDelegate *delegate, int rowHeight)
{
    auto *overlay = new QTableView(main);
    SetUpView(overlay, model, delegate, rowHeight);
    overlay->setFrameShape(QFrame::NoFrame);
    overlay->setFocusPolicy(Qt::NoFocus);
    overlay->setSelectionMode(QAbstractItemView::NoSelection);
    overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay->viewport()->installEventFilter(new OverlayFilter(grid, overlay, main));
    overlay->hide();
    return overlay;
}

void FollowScrollBar(QScrollBar *follower, const QScrollBar *leader)
{
    // The overlay has the leader's extent; its own range may not have caught up yet.
    follower->setRange(leader->minimum(), leader->maximum());
    follower->setValue(leader->value());
}

} // namespace

GridCtrl::GridCtrl(QWidget *parent)
    : QWidget(parent)
    , m_model(new GridModel(this))
    , m_view(new GridView(this))
    , m_rowView(nullptr)
    , m_columnView(nullptr)
    , m_cornerView(nullptr)
{
    m_textBk = palette().color(QPalette::Base);
    m_fixedBk = palette().color(QPalette::Button);
    auto *delegate = new GridDelegate(this);
    SetUpView(m_view, m_model, delegate, DefaultRowHeight());
    m_rowView = MakeOverlay(this, m_view, m_model, delegate, DefaultRowHeight());
    m_columnView = MakeOverlay(this, m_view, m_model, delegate, DefaultRowHeight());
    m_cornerView = MakeOverlay(this, m_view, m_model, delegate, DefaultRowHeight());
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    const auto syncHorizontal
        = [this]() { FollowScrollBar(m_rowView->horizontalScrollBar(), m_view->horizontalScrollBar()); };
    const auto syncVertical
        = [this]() { FollowScrollBar(m_columnView->verticalScrollBar(), m_view->verticalScrollBar()); };
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, syncHorizontal);
    connect(m_view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, syncHorizontal);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, syncVertical);
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this, syncVertical);
}

GridCtrl::~GridCtrl() = default;

void GridCtrl::KeepMarginsInParent()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    m_parentMargins
        = QMargins(0, 0, parent->width() - geometry().right() - 1, parent->height() - geometry().bottom() - 1);
    if (!m_keepMargins)
        parent->installEventFilter(this);
    m_keepMargins = true;
}

bool GridCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (m_keepMargins && watched == parentWidget() && event->type() == QEvent::Resize) {
        const QWidget *parent = parentWidget();
        resize(std::max(0, parent->width() - m_parentMargins.right() - x()),
            std::max(0, parent->height() - m_parentMargins.bottom() - y()));
    }
    return QWidget::eventFilter(watched, event);
}

QTableView *GridCtrl::view() const
{
    return m_view;
}

void GridCtrl::SetEditable(bool editable)
{
    m_editable = editable;
    m_view->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
}

void GridCtrl::SetListMode(bool listMode)
{
    m_listMode = listMode;
    m_view->setSelectionBehavior(listMode ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void GridCtrl::SetSingleRowSelection(bool single)
{
    m_singleRowSelection = single;
    m_view->setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

void GridCtrl::EnableDragAndDrop(bool enable)
{
    m_view->setDragEnabled(enable);
    m_view->setAcceptDrops(enable);
    m_view->setDragDropMode(enable ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

void GridCtrl::SetTextBkColor(const QColor &colour)
{
    m_textBk = colour;
    CellsChanged();
}

void GridCtrl::SetFixedBkColor(const QColor &colour)
{
    m_fixedBk = colour;
    CellsChanged();
}

int GridCtrl::DefaultRowHeight() const
{
    return QFontMetrics(font()).height() + kVerticalMargin;
}

void GridCtrl::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_rows)
        return;
    const size_t cells = static_cast<size_t>(rows) * m_columns;
    if (rows > m_rows) {
        m_model->BeginInsertRows(m_rows, rows - 1);
        m_cells.resize(cells);
        m_rowHeights.resize(rows, DefaultRowHeight());
        m_rows = rows;
        m_model->EndInsertRows();
    } else {
        m_model->BeginRemoveRows(rows, m_rows - 1);
        m_cells.resize(cells);
        m_rowHeights.resize(rows);
        m_rows = rows;
        m_fixedRows = std::min(m_fixedRows, rows);
        m_model->EndRemoveRows();
    }
    LayoutFixedViews();
}

void GridCtrl::SetColumnCount(int columns)
{
    columns = std::max(columns, 0);
    if (columns == m_columns)
        return;
    std::vector<Cell> cells(static_cast<size_t>(m_rows) * columns);
    const int kept = std::min(columns, m_columns);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < kept; ++c)
            cells[static_cast<size_t>(r) * columns + c] = std::move(At(r, c));
    }
    if (columns > m_columns) {
        m_model->BeginInsertColumns(m_columns, columns - 1);
        m_cells = std::move(cells);
        m_columnWidths.resize(columns, kDefaultColumnWidth);
        m_columns = columns;
        m_model->EndInsertColumns();
    } else {
        m_model->BeginRemoveColumns(columns, m_columns - 1);
        m_cells = std::move(cells);
        m_columnWidths.resize(columns);
        m_columns = columns;
        m_fixedColumns = std::min(m_fixedColumns, columns);
        m_model->EndRemoveColumns();
    }
    LayoutFixedViews();
}

void GridCtrl::SetFixedRowCount(int rows)
{
    m_fixedRows = std::clamp(rows, 0, m_rows);
    CellsChanged();
    LayoutFixedViews();
}

void GridCtrl::SetFixedColumnCount(int columns)
{
    m_fixedColumns = std::clamp(columns, 0, m_columns);
    CellsChanged();
    LayoutFixedViews();
}

void GridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_rows || height < 0 || m_rowHeights[row] == height)
        return;
    m_rowHeights[row] = height;
    ApplyRowHeight(row);
    if (row < m_fixedRows)
        LayoutFixedViews();
}

void GridCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_columns || width < 0 || m_columnWidths[column] == width)
        return;
    m_columnWidths[column] = width;
    ApplyColumnWidth(column);
    if (column < m_fixedColumns)
        LayoutFixedViews();
}

int GridCtrl::GetRowHeight(int row) const
{
    return row >= 0 && row < m_rows ? m_rowHeights[row] : 0;
}

int GridCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < m_columns ? m_columnWidths[column] : 0;
}

void GridCtrl::ApplyRowHeight(int row)
{
    for (QTableView *view : { static_cast<QTableView *>(m_view), m_rowView, m_columnView, m_cornerView })
        view->verticalHeader()->resizeSection(row, m_rowHeights[row]);
}

void GridCtrl::ApplyColumnWidth(int column)
{
    for (QTableView *view : { static_cast<QTableView *>(m_view), m_rowView, m_columnView, m_cornerView })
        view->horizontalHeader()->resizeSection(column, m_columnWidths[column]);
}

bool GridCtrl::SetItem(const GridItem &item)
{
    if (!Contains(item.row, item.col))
        return false;
    Cell &cell = At(item.row, item.col);
    if (item.mask & GVIF_TEXT)
        cell.text = item.strText;
    if (item.mask & GVIF_FORMAT)
        cell.format = item.nFormat;
    CellsChanged();
    return true;
}

bool GridCtrl::SetItemText(int row, int column, const QString &text)
{
    return SetItem({ GVIF_TEXT, row, column, 0, text });
}

bool GridCtrl::SetItemFormat(int row, int column, unsigned format)
{
    return SetItem({ GVIF_FORMAT, row, column, format, {} });
}

bool GridCtrl::SetItemBkColour(int row, int column, const QColor &colour)
{
    if (!Contains(row, column))
        return false;
    Cell &cell = At(row, column);
    cell.hasBackground = colour.isValid();
    cell.background = colour.isValid() ? colour.rgba() : 0;
    CellsChanged();
    return true;
}

QString GridCtrl::GetItemText(int row, int column) const
{
    return Contains(row, column) ? At(row, column).text : QString();
}

unsigned GridCtrl::GetItemFormat(int row, int column) const
{
    return Contains(row, column) ? At(row, column).format : 0;
}

QColor GridCtrl::GetItemBkColour(int row, int column) const
{
    if (!Contains(row, column) || !At(row, column).hasBackground)
        return {};
    return QColor::fromRgba(At(row, column).background);
}

void GridCtrl::AutoSize(bool ignoreFixedRows)
{
    const QFontMetrics metrics(m_view->font());
    const int lineHeight = metrics.height();
    const int firstRow = ignoreFixedRows ? m_fixedRows : 0;

    // Text widths repeat a lot in standards tables (the same bolt, the same thickness).
    QHash<QString, int> widthOf;
    const auto textWidth = [&](const QString &text, unsigned format) {
        if (!Wraps(format) && !text.contains(QLatin1Char('\n'))) {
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

    std::vector<int> widths(m_columns, 0);
    for (int r : SampleRows(firstRow, m_rows)) {
        for (int c = 0; c < m_columns; ++c) {
            const Cell &cell = At(r, c);
            widths[c] = std::max(widths[c], textWidth(cell.text, cell.format));
        }
    }
    // A wrapping header text gets the narrowest width at which it fits its row.
    if (ignoreFixedRows) {
        for (int c = 0; c < m_columns; ++c) {
            for (int r = 0; r < m_fixedRows; ++r) {
                const Cell &cell = At(r, c);
                if (!Wraps(cell.format) || cell.text.isEmpty())
                    continue;
                const int room = m_rowHeights[r] - kVerticalMargin;
                int low = widths[c];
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
                widths[c] = std::max(widths[c], high);
            }
        }
    }
    for (int c = 0; c < m_columns; ++c)
        SetColumnWidth(c, widths[c] + kHorizontalMargin);

    // Heights need no sample: a single-line cell is one line high whatever its text.
    for (int r = firstRow; r < m_rows; ++r) {
        int lines = 1;
        for (int c = 0; c < m_columns; ++c) {
            const Cell &cell = At(r, c);
            if (!(cell.format & DT_SINGLELINE))
                lines = std::max(lines, static_cast<int>(cell.text.count(QLatin1Char('\n'))) + 1);
        }
        SetRowHeight(r, lines * lineHeight + kVerticalMargin);
    }
}

void GridCtrl::Refresh()
{
    m_model->AllChanged();
    LayoutFixedViews();
    m_view->viewport()->update();
}

void GridCtrl::CellsChanged()
{
    if (m_repaintQueued)
        return;
    m_repaintQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_repaintQueued = false;
            Refresh();
        },
        Qt::QueuedConnection);
}

void GridCtrl::SetFixedRowToolTip(const QString &text)
{
    m_fixedRowToolTip = text;
    // As rich text the tip wraps its long lines instead of running off the screen.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    m_fixedRowToolTipHtml = QStringLiteral("<p>") + lines.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
}

int GridCtrl::FixedRowsHeight() const
{
    int height = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        height += m_rowHeights[r];
    return height;
}

int GridCtrl::FixedColumnsWidth() const
{
    int width = 0;
    for (int c = 0; c < m_fixedColumns; ++c)
        width += m_columnWidths[c];
    return width;
}

void GridCtrl::LayoutFixedViews()
{
    if (!m_rowView || !m_columnView || !m_cornerView)
        return; // still being built
    const QRect area = m_view->viewport()->geometry();
    const int height = std::min(FixedRowsHeight(), area.height());
    const int width = std::min(FixedColumnsWidth(), area.width());
    const bool rows = m_fixedRows > 0 && m_columns > 0;
    const bool columns = m_fixedColumns > 0 && m_rows > 0;
    m_rowView->setGeometry(area.x(), area.y(), area.width(), height);
    m_columnView->setGeometry(area.x(), area.y(), width, area.height());
    m_cornerView->setGeometry(area.x(), area.y(), width, height);
    m_rowView->setVisible(rows);
    m_columnView->setVisible(columns);
    m_cornerView->setVisible(rows && columns);
    m_cornerView->raise();
    FollowScrollBar(m_rowView->horizontalScrollBar(), m_view->horizontalScrollBar());
    FollowScrollBar(m_columnView->verticalScrollBar(), m_view->verticalScrollBar());
}

int GridCtrl::GetSelectedRow() const
{
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    int row = -1;
    for (const QModelIndex &index : selected) {
        if (index.row() >= m_fixedRows && (row < 0 || index.row() < row))
            row = index.row();
    }
    return row;
}

void GridCtrl::SelectRow(int row)
{
    if (row < m_fixedRows || row >= m_rows || m_columns == 0)
        return;
    const QModelIndex index = m_model->index(row, std::min(m_fixedColumns, m_columns - 1));
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString GridCtrl::CopyText() const
{
    QString text;
    const auto addRow = [&](int row) {
        for (int c = 0; c < m_columns; ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += CopyCell(At(row, c).text);
        }
        text += QLatin1Char('\n');
    };
    for (int r = 0; r < m_fixedRows; ++r)
        addRow(r);
    const int selected = GetSelectedRow();
    if (selected >= 0) {
        addRow(selected);
    } else {
        for (int r = m_fixedRows; r < m_rows; ++r)
            addRow(r);
    }
    return text;
}

void GridCtrl::CopyToClipboard() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(CopyText());
}
