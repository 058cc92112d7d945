// davaro2000 - engineering calculator for process plant design.
#include "platform/gridview.h"

#include "platform/gridmodel.h"
#include "platform/gridsizing.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Wheel turns over a fixed overlay scroll the grid; a press there goes to the grid's handler and
// gives the focus to the scrolling view.
class OverlayFilter : public QObject
{
public:
    OverlayFilter(GridView *main, QTableView *overlay)
        : QObject(overlay)
        , m_main(main)
        , m_overlay(overlay)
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
            if (m_main->onOverlayPress)
                m_main->onOverlayPress(index.isValid() ? index.row() : -1);
            m_main->setFocus(Qt::MouseFocusReason);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    GridView *m_main;
    QTableView *m_overlay;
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
    view->horizontalHeader()->setDefaultSectionSize(kGridDefaultColumnWidth);
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
}

QTableView *MakeOverlay(GridView *main, QAbstractItemModel *model, QAbstractItemDelegate *delegate, int rowHeight)
{
    auto *overlay = new QTableView(main);
    SetUpView(overlay, model, delegate, rowHeight);
    overlay->setFrameShape(QFrame::NoFrame);
    overlay->setFocusPolicy(Qt::NoFocus);
    overlay->setSelectionMode(QAbstractItemView::NoSelection);
    overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay->viewport()->installEventFilter(new OverlayFilter(main, overlay));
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

GridView::GridView(QWidget *parent, GridModel *model)
    : QTableView(parent)
    , m_model(model)
{
    auto *delegate = new GridDelegate(parent);
    SetUpView(this, model, delegate, DefaultRowHeight());
    m_rowView = MakeOverlay(this, model, delegate, DefaultRowHeight());
    m_columnView = MakeOverlay(this, model, delegate, DefaultRowHeight());
    m_cornerView = MakeOverlay(this, model, delegate, DefaultRowHeight());

    const auto syncHorizontal = [this]() { FollowScrollBar(m_rowView->horizontalScrollBar(), horizontalScrollBar()); };
    const auto syncVertical = [this]() { FollowScrollBar(m_columnView->verticalScrollBar(), verticalScrollBar()); };
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, syncHorizontal);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, syncHorizontal);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, syncVertical);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, syncVertical);
}

std::vector<QTableView *> GridView::Views() const
{
    return { const_cast<GridView *>(this), m_rowView, m_columnView, m_cornerView };
}

QTableView *GridView::ViewOf(const QWidget *viewport) const
{
    for (QTableView *view : Views()) {
        if (view->viewport() == viewport)
            return view;
    }
    return nullptr;
}

int GridView::DefaultRowHeight() const
{
    // One line of the grid's font.
    return QFontMetrics(parentWidget()->font()).height() + kGridVerticalMargin;
}

void GridView::SetSizes(std::vector<int> rowHeights, std::vector<int> columnWidths)
{
    m_rowHeights = std::move(rowHeights);
    m_columnWidths = std::move(columnWidths);
}

void GridView::ApplySizes()
{
    // Sections start at the views' default sizes: only the others need telling.
    for (int r = 0; r < static_cast<int>(m_rowHeights.size()); ++r) {
        if (m_rowHeights[static_cast<size_t>(r)] != DefaultRowHeight())
            ApplyRowHeight(r);
    }
    for (int c = 0; c < static_cast<int>(m_columnWidths.size()); ++c)
        ApplyColumnWidth(c);
    LayoutFixedViews();
}

void GridView::ResizeRows(int rows)
{
    m_rowHeights.resize(static_cast<size_t>(std::max(rows, 0)), DefaultRowHeight());
}

void GridView::ResizeColumns(int columns)
{
    m_columnWidths.resize(static_cast<size_t>(std::max(columns, 0)), kGridDefaultColumnWidth);
}

void GridView::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= static_cast<int>(m_rowHeights.size()) || height < 0
        || m_rowHeights[static_cast<size_t>(row)] == height)
        return;
    m_rowHeights[static_cast<size_t>(row)] = height;
    ApplyRowHeight(row);
    if (row < m_model->Table().fixedRows)
        LayoutFixedViews();
}

void GridView::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= static_cast<int>(m_columnWidths.size()) || width < 0
        || m_columnWidths[static_cast<size_t>(column)] == width)
        return;
    m_columnWidths[static_cast<size_t>(column)] = width;
    ApplyColumnWidth(column);
    if (column < m_model->Table().fixedColumns)
        LayoutFixedViews();
}

int GridView::RowHeight(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rowHeights.size()) ? m_rowHeights[static_cast<size_t>(row)] : 0;
}

int GridView::ColumnWidth(int column) const
{
    return column >= 0 && column < static_cast<int>(m_columnWidths.size()) ? m_columnWidths[static_cast<size_t>(column)]
                                                                           : 0;
}

void GridView::ApplyRowHeight(int row)
{
    for (QTableView *view : Views())
        view->verticalHeader()->resizeSection(row, m_rowHeights[static_cast<size_t>(row)]);
}

void GridView::ApplyColumnWidth(int column)
{
    for (QTableView *view : Views())
        view->horizontalHeader()->resizeSection(column, m_columnWidths[static_cast<size_t>(column)]);
}

int GridView::FixedRowsHeight() const
{
    int height = 0;
    for (int r = 0; r < m_model->Table().fixedRows; ++r)
        height += RowHeight(r);
    return height;
}

int GridView::FixedColumnsWidth() const
{
    int width = 0;
    for (int c = 0; c < m_model->Table().fixedColumns; ++c)
        width += ColumnWidth(c);
    return width;
}

void GridView::LayoutFixedViews()
{
    if (!m_rowView || !m_columnView || !m_cornerView)
        return; // still being built
    const GridTable &table = m_model->Table();
    const QRect area = viewport()->geometry();
    const int height = std::min(FixedRowsHeight(), area.height());
    const int width = std::min(FixedColumnsWidth(), area.width());
    const bool rows = table.fixedRows > 0 && table.columns > 0;
    const bool columns = table.fixedColumns > 0 && table.rows > 0;
    m_rowView->setGeometry(area.x(), area.y(), area.width(), height);
    m_columnView->setGeometry(area.x(), area.y(), width, area.height());
    m_cornerView->setGeometry(area.x(), area.y(), width, height);
    m_rowView->setVisible(rows);
    m_columnView->setVisible(columns);
    m_cornerView->setVisible(rows && columns);
    m_cornerView->raise();
    FollowScrollBar(m_rowView->horizontalScrollBar(), horizontalScrollBar());
    FollowScrollBar(m_columnView->verticalScrollBar(), verticalScrollBar());
}

void GridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    const GridTable &table = m_model->Table();
    const QRect rect = visualRect(index);
    const int fixedHeight = FixedRowsHeight();
    const int fixedWidth = FixedColumnsWidth();
    if (index.row() >= table.fixedRows && rect.top() < fixedHeight)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (fixedHeight - rect.top()));
    if (index.column() >= table.fixedColumns && rect.left() < fixedWidth)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fixedWidth - rect.left()));
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!next.isValid())
        return next;
    // Keep the cursor off the header cells while there are data cells to stand on.
    const GridTable &table = m_model->Table();
    int row = next.row();
    int column = next.column();
    if (row < table.fixedRows && table.rows > table.fixedRows)
        row = table.fixedRows;
    if (column < table.fixedColumns && table.columns > table.fixedColumns)
        column = table.fixedColumns;
    return model()->index(row, column);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy && onCopy) {
        onCopy();
        event->accept();
        return;
    }
    // Also where one row at a time is selected, for which the base class ignores Ctrl+A.
    if (event == QKeySequence::SelectAll && onSelectAll) {
        onSelectAll();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    LayoutFixedViews();
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    LayoutFixedViews();
    if (onResized)
        onResized();
}
