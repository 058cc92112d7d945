// davaro2000 - engineering calculator for process plant design.
#include "platform/gridpointer.h"

#include "platform/gridctrl.h"
#include "platform/gridview.h"
#include "platform/message.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QMouseEvent>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

namespace {

// How near a column border the pointer must be to drag or fit it, and the narrowest column a drag
// leaves.
constexpr int kBorderGrip = 3;
constexpr int kNarrowestColumn = 8;

} // namespace

GridPointer::GridPointer(GridCtrl *grid, GridView *view)
    : QObject(grid)
    , m_grid(grid)
    , m_view(view)
{
    // Installed after the overlays' own filters, so borders and links are seen first.
    for (QTableView *each : m_view->Views()) {
        each->viewport()->setMouseTracking(true);
        each->viewport()->installEventFilter(this);
    }
}

bool GridPointer::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *viewport = qobject_cast<QWidget *>(watched)) {
        if (BorderEvent(viewport, event) || LinkEvent(viewport, event))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

int GridPointer::ColumnBorderAt(int x) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    const int fixedWidth = m_view->FixedColumnsWidth();
    const int columns = m_grid->GetColumnCount();
    const int fixedColumns = m_grid->GetFixedColumnCount();
    int best = -1;
    int bestDistance = kBorderGrip + 1;
    int fixedRight = 0;
    for (int c = 0; c < columns; ++c) {
        int right = 0;
        if (c < fixedColumns) {
            fixedRight += m_view->ColumnWidth(c);
            right = fixedRight;
        } else {
            right = header->sectionViewportPosition(c) + header->sectionSize(c);
            if (right <= fixedWidth)
                continue; // scrolled under the fixed columns
        }
        const int distance = std::abs(right - x);
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

bool GridPointer::BorderEvent(QWidget *viewport, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint position = mouse->position().toPoint();
    // Borders are taken in the fixed rows, which stand for the header; without any, anywhere.
    const bool inHeader = viewport == m_view->rowView()->viewport() || viewport == m_view->cornerView()->viewport()
        || (m_grid->GetFixedRowCount() == 0 && viewport == m_view->viewport());
    if (m_dragColumn >= 0) {
        if (type == QEvent::MouseMove) {
            m_grid->SetColumnWidth(
                m_dragColumn, std::max(kNarrowestColumn, m_dragStartWidth + position.x() - m_dragStartX));
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            m_dragColumn = -1;
            viewport->unsetCursor();
            return true;
        }
    }
    if (!inHeader)
        return false;
    const int column = ColumnBorderAt(position.x());
    if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        if (column >= 0)
            viewport->setCursor(Qt::SplitHCursor);
        else
            viewport->unsetCursor();
        return false;
    }
    if (column < 0 || mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonDblClick) {
        m_dragColumn = -1;
        m_grid->FitColumn(column);
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        m_dragColumn = column;
        m_dragStartX = position.x();
        m_dragStartWidth = m_grid->GetColumnWidth(column);
        return true;
    }
    return false;
}

bool GridPointer::LinkEvent(QWidget *viewport, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove)
        return false;
    const QTableView *view = m_view->ViewOf(viewport);
    if (!view)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QModelIndex index = view->indexAt(mouse->position().toPoint());
    const QString link = index.isValid() ? GridLinkOf(m_grid->GetItemText(index.row(), index.column())) : QString();
    if (event->type() == QEvent::MouseMove) {
        if (mouse->buttons() == Qt::NoButton && m_dragColumn < 0 && viewport->cursor().shape() != Qt::SplitHCursor)
            viewport->setCursor(link.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        return false;
    }
    if (link.isEmpty() || mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ControlModifier))
        return false;
    if (!QDesktopServices::openUrl(QUrl(link)))
        ShowMessage(LinkNotOpenedMessage(link));
    return true;
}
