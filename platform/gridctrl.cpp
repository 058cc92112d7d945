// davaro2000 - engineering calculator for process plant design.
#include "platform/gridctrl.h"

#include "platform/message.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kFormatRole = Qt::UserRole + 1;
constexpr int kDefaultColumnWidth = 64;
// Text to cell edge, as the delegate draws it, on both sides together.
constexpr int kHorizontalMargin = 10;
constexpr int kVerticalMargin = 6;
// How near a column border the pointer must be to drag or fit it, and the narrowest column a drag
// leaves.
constexpr int kBorderGrip = 3;
constexpr int kNarrowestColumn = 8;
// The widths of the fixed-width tables were chosen for a dialog font of this average character width.
constexpr double kDesignCharacterWidth = 6.0;
const QColor kMatchColour(255, 236, 139);
const QColor kCurrentMatchColour(255, 165, 60);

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

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_grid->m_table.rows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid->m_table.columns;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = index.row();
        const int column = index.column();
        if (!index.isValid() || !m_grid->Contains(row, column))
            return {};
        const GridCell &cell = m_grid->At(row, column);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cell.text;
        case Qt::TextAlignmentRole:
            return static_cast<int>(AlignmentOf(cell.format));
        case Qt::BackgroundRole:
            if (m_grid->IsMarked(row, column)) {
                const bool current = m_grid->CurrentMatch() == row * m_grid->m_table.columns + column;
                return QBrush(current ? kCurrentMatchColour : kMatchColour);
            }
            if (cell.background != kNoColour)
                return QBrush(QColor::fromRgb(cell.background));
            return QBrush(IsFixed(row, column) ? m_grid->m_fixedBk : m_grid->m_textBk);
        case Qt::ForegroundRole:
            if (!GridLinkOf(cell.text).isEmpty())
                return QBrush(m_grid->palette().color(QPalette::Link));
            return {};
        case Qt::FontRole:
            if (!GridLinkOf(cell.text).isEmpty()) {
                QFont font = m_grid->font();
                font.setUnderline(true);
                return font;
            }
            return {};
        case Qt::ToolTipRole: {
            if (row < m_grid->m_table.fixedRows && !m_grid->m_table.fixedRowToolTip.isEmpty())
                return m_grid->m_fixedRowToolTipHtml;
            const QString tip = m_grid->ToolTipOf(row, column);
            if (tip.isEmpty())
                return {};
            // As rich text the tip wraps a long value instead of running off the screen.
            return QString(QStringLiteral("<p>")
                + tip.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>")) + QStringLiteral("</p>"));
        }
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

    bool IsFixed(int row, int column) const
    {
        return row < m_grid->m_table.fixedRows || column < m_grid->m_table.fixedColumns;
    }

    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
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
        if (m_grid->m_table.rows > 0 && m_grid->m_table.columns > 0)
            emit dataChanged(index(0, 0), index(m_grid->m_table.rows - 1, m_grid->m_table.columns - 1));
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
        if (index.row() >= m_grid->m_table.fixedRows && rect.top() < fixedHeight)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - (fixedHeight - rect.top()));
        if (index.column() >= m_grid->m_table.fixedColumns && rect.left() < fixedWidth)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fixedWidth - rect.left()));
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        QModelIndex next = QTableView::moveCursor(action, modifiers);
        if (!next.isValid())
            return next;
        // Keep the cursor off the header cells while there are data cells to stand on.
        const GridTable &table = m_grid->m_table;
        int row = next.row();
        int column = next.column();
        if (row < table.fixedRows && table.rows > table.fixedRows)
            row = table.fixedRows;
        if (column < table.fixedColumns && table.columns > table.fixedColumns)
            column = table.fixedColumns;
        return model()->index(row, column);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event == QKeySequence::Copy) {
            m_grid->CopyToClipboard();
            event->accept();
            return;
        }
        // Also where one row at a time is selected, for which the base class ignores Ctrl+A.
        if (event == QKeySequence::SelectAll) {
            m_grid->SelectAllRows();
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
        m_grid->LayoutEmptyLabel();
    }

private:
    GridCtrl *m_grid;
};

// The find bar under the cells: what to look for, how many matches, and the way to the others.
class GridFindBar : public QWidget
{
public:
    explicit GridFindBar(GridCtrl *grid)
        : QWidget(grid)
        , m_grid(grid)
        , m_edit(new QLineEdit(this))
        , m_count(new QLabel(this))
    {
        setObjectName(QStringLiteral("findBar"));
        m_edit->setObjectName(QStringLiteral("findEdit"));
        m_edit->setPlaceholderText(QStringLiteral("标准号、尺寸或文字"));
        m_edit->installEventFilter(this);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(4);
        layout->addWidget(new QLabel(QStringLiteral("查找:"), this));
        layout->addWidget(m_edit, 1);
        layout->addWidget(m_count);
        const auto button = [this, layout](const QString &text, const QString &tip, auto action) {
            auto *tool = new QToolButton(this);
            tool->setText(text);
            tool->setToolTip(tip);
            tool->setAutoRaise(true);
            tool->setFocusPolicy(Qt::NoFocus);
            connect(tool, &QToolButton::clicked, m_grid, action);
            layout->addWidget(tool);
        };
        button(QStringLiteral("上一个"), QStringLiteral("Shift+F3"), [this]() { m_grid->FindPrevious(); });
        button(QStringLiteral("下一个"), QStringLiteral("Enter, F3"), [this]() { m_grid->FindNext(); });
        button(QStringLiteral("关闭"), QStringLiteral("Esc"), [this]() { m_grid->CloseFind(); });
        connect(m_edit, &QLineEdit::textChanged, m_grid, [this](const QString &text) { m_grid->Find(text); });
        hide();
    }

    QLineEdit *edit() const { return m_edit; }

    void ShowCount()
    {
        const std::vector<int> &matches = m_grid->m_matches;
        if (m_grid->m_findPattern.isEmpty())
            m_count->clear();
        else if (matches.empty())
            m_count->setText(QStringLiteral("无匹配"));
        else
            m_count->setText(QStringLiteral("%1/%2").arg(m_grid->m_currentMatch + 1).arg(matches.size()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return QWidget::eventFilter(watched, event);
        // Esc and Enter stay in the bar: left to the sheet, Esc would end the program and Enter press
        // the sheet's default button.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            const int code = key->key();
            const bool ours
                = code == Qt::Key_Escape || code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_F3;
            if (!ours)
                return QWidget::eventFilter(watched, event);
            event->accept();
            if (event->type() == QEvent::ShortcutOverride)
                return true;
            if (code == Qt::Key_Escape)
                m_grid->CloseFind();
            else if (shift)
                m_grid->FindPrevious();
            else
                m_grid->FindNext();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    GridCtrl *m_grid;
    QLineEdit *m_edit;
    QLabel *m_count;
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
    , m_emptyLabel(nullptr)
    , m_findBar(nullptr)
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
    // Installed after the overlays' own filters, so borders and links are seen first.
    for (QTableView *view : { static_cast<QTableView *>(m_view), m_rowView, m_columnView, m_cornerView }) {
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }

    m_emptyLabel = new QLabel(m_view->viewport());
    m_emptyLabel->setObjectName(QStringLiteral("emptyText"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    m_emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLabel->hide();
    m_findBar = new GridFindBar(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_findBar);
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
    if (auto *viewport = qobject_cast<QWidget *>(watched); viewport && viewport != parentWidget()) {
        if (BorderEvent(viewport, event) || LinkEvent(viewport, event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GridCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutEmptyLabel();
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

double GridCtrl::AverageCharacterWidth() const
{
    // Measured as dialog units are, over the 52 Latin letters. The font's own figure
    // (QFontMetrics::averageCharWidth) weights the narrow lower-case letters: for DejaVu Sans at
    // 12 px it is 6, while its letters average 7.4 px and its digits 7.6 px.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetricsF(m_view->font()).horizontalAdvance(letters) / letters.size();
}

int GridCtrl::ScaledWidth(int width) const
{
    const double average = AverageCharacterWidth();
    if (average <= 0)
        return width;
    return qRound(width * average / kDesignCharacterWidth);
}

void GridCtrl::SetTable(GridTable table)
{
    m_model->BeginReset();
    m_table = std::move(table);
    m_rowHeights.assign(static_cast<size_t>(m_table.rows), DefaultRowHeight());
    if (m_table.headerRowHeight > 0) {
        for (int r = 0; r < m_table.fixedRows; ++r)
            m_rowHeights[static_cast<size_t>(r)] = m_table.headerRowHeight;
    }
    m_columnWidths.assign(static_cast<size_t>(m_table.columns), kDefaultColumnWidth);
    m_matches.clear();
    m_marked.clear();
    m_currentMatch = -1;
    m_dragColumn = -1;
    m_model->EndReset();
    ApplySizes();
    if (m_table.sizing == GridSizing::FitContents) {
        AutoSize(true);
    } else if (m_table.sizing == GridSizing::FixedWidths) {
        for (int c = 0; c < m_table.columns && c < static_cast<int>(m_table.fixedWidths.size()); ++c)
            SetColumnWidth(c, ScaledWidth(m_table.fixedWidths[static_cast<size_t>(c)]));
    }
    SetFixedRowToolTip(m_table.fixedRowToolTip);
    if (IsFindOpen() && !m_findPattern.isEmpty())
        Find(m_findPattern);
    LayoutEmptyLabel();
    Refresh();
}

void GridCtrl::Clear(const QString &text)
{
    GridTable empty;
    empty.emptyText = text;
    SetTable(std::move(empty));
}

void GridCtrl::ApplySizes()
{
    // Sections start at the views' default sizes: only the others need telling.
    for (int r = 0; r < m_table.rows; ++r) {
        if (m_rowHeights[static_cast<size_t>(r)] != DefaultRowHeight())
            ApplyRowHeight(r);
    }
    for (int c = 0; c < m_table.columns; ++c)
        ApplyColumnWidth(c);
    LayoutFixedViews();
}

void GridCtrl::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    const int before = m_table.rows;
    if (rows == before)
        return;
    if (rows > before) {
        m_model->BeginInsertRows(before, rows - 1);
        m_table.Resize(rows, m_table.columns);
        m_rowHeights.resize(static_cast<size_t>(rows), DefaultRowHeight());
        m_model->EndInsertRows();
    } else {
        m_model->BeginRemoveRows(rows, before - 1);
        m_table.Resize(rows, m_table.columns);
        m_rowHeights.resize(static_cast<size_t>(rows));
        m_model->EndRemoveRows();
    }
    m_matches.clear();
    m_marked.clear();
    m_currentMatch = -1;
    LayoutFixedViews();
    LayoutEmptyLabel();
}

void GridCtrl::SetColumnCount(int columns)
{
    columns = std::max(columns, 0);
    const int before = m_table.columns;
    if (columns == before)
        return;
    if (columns > before) {
        m_model->BeginInsertColumns(before, columns - 1);
        m_table.Resize(m_table.rows, columns);
        m_columnWidths.resize(static_cast<size_t>(columns), kDefaultColumnWidth);
        m_model->EndInsertColumns();
    } else {
        m_model->BeginRemoveColumns(columns, before - 1);
        m_table.Resize(m_table.rows, columns);
        m_columnWidths.resize(static_cast<size_t>(columns));
        m_model->EndRemoveColumns();
    }
    m_matches.clear();
    m_marked.clear();
    m_currentMatch = -1;
    LayoutFixedViews();
    LayoutEmptyLabel();
}

void GridCtrl::SetFixedRowCount(int rows)
{
    m_table.fixedRows = std::clamp(rows, 0, m_table.rows);
    CellsChanged();
    LayoutFixedViews();
}

void GridCtrl::SetFixedColumnCount(int columns)
{
    m_table.fixedColumns = std::clamp(columns, 0, m_table.columns);
    CellsChanged();
    LayoutFixedViews();
}

void GridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_table.rows || height < 0 || m_rowHeights[static_cast<size_t>(row)] == height)
        return;
    m_rowHeights[static_cast<size_t>(row)] = height;
    ApplyRowHeight(row);
    if (row < m_table.fixedRows)
        LayoutFixedViews();
}

void GridCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_table.columns || width < 0 || m_columnWidths[static_cast<size_t>(column)] == width)
        return;
    m_columnWidths[static_cast<size_t>(column)] = width;
    ApplyColumnWidth(column);
    if (column < m_table.fixedColumns)
        LayoutFixedViews();
}

int GridCtrl::GetRowHeight(int row) const
{
    return row >= 0 && row < m_table.rows ? m_rowHeights[static_cast<size_t>(row)] : 0;
}

int GridCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < m_table.columns ? m_columnWidths[static_cast<size_t>(column)] : 0;
}

void GridCtrl::ApplyRowHeight(int row)
{
    for (QTableView *view : { static_cast<QTableView *>(m_view), m_rowView, m_columnView, m_cornerView })
        view->verticalHeader()->resizeSection(row, m_rowHeights[static_cast<size_t>(row)]);
}

void GridCtrl::ApplyColumnWidth(int column)
{
    for (QTableView *view : { static_cast<QTableView *>(m_view), m_rowView, m_columnView, m_cornerView })
        view->horizontalHeader()->resizeSection(column, m_columnWidths[static_cast<size_t>(column)]);
}

bool GridCtrl::SetItem(const GridItem &item)
{
    if (!Contains(item.row, item.col))
        return false;
    GridCell &cell = At(item.row, item.col);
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
    At(row, column).background = colour.isValid() ? colour.rgba() : kNoColour;
    CellsChanged();
    return true;
}

unsigned GridCtrl::GetItemFormat(int row, int column) const
{
    return Contains(row, column) ? At(row, column).format : 0;
}

QColor GridCtrl::GetItemBkColour(int row, int column) const
{
    if (!Contains(row, column) || At(row, column).background == kNoColour)
        return {};
    return QColor::fromRgba(At(row, column).background);
}

std::vector<int> GridCtrl::MeasureColumns(bool ignoreFixedRows, int onlyColumn) const
{
    const QFontMetrics metrics(m_view->font());
    const int firstRow = ignoreFixedRows ? m_table.fixedRows : 0;
    const int firstColumn = onlyColumn < 0 ? 0 : onlyColumn;
    const int endColumn = onlyColumn < 0 ? m_table.columns : onlyColumn + 1;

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

    std::vector<int> widths(static_cast<size_t>(m_table.columns), 0);
    for (int r : SampleRows(firstRow, m_table.rows)) {
        for (int c = firstColumn; c < endColumn; ++c) {
            const GridCell &cell = At(r, c);
            widths[static_cast<size_t>(c)]
                = std::max(widths[static_cast<size_t>(c)], textWidth(cell.text, cell.format));
        }
    }
    // A wrapping header text gets the narrowest width at which it fits its row.
    if (ignoreFixedRows) {
        for (int c = firstColumn; c < endColumn; ++c) {
            for (int r = 0; r < m_table.fixedRows; ++r) {
                const GridCell &cell = At(r, c);
                if (!Wraps(cell.format) || cell.text.isEmpty())
                    continue;
                const int room = m_rowHeights[static_cast<size_t>(r)] - kVerticalMargin;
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
        width += kHorizontalMargin;
    return widths;
}

void GridCtrl::AutoSize(bool ignoreFixedRows)
{
    const std::vector<int> widths = MeasureColumns(ignoreFixedRows, -1);
    for (int c = 0; c < m_table.columns; ++c)
        SetColumnWidth(c, widths[static_cast<size_t>(c)]);

    // Heights need no sample: a single-line cell is one line high whatever its text.
    const int lineHeight = QFontMetrics(m_view->font()).height();
    for (int r = ignoreFixedRows ? m_table.fixedRows : 0; r < m_table.rows; ++r) {
        int lines = 1;
        for (int c = 0; c < m_table.columns; ++c) {
            const GridCell &cell = At(r, c);
            if (!(cell.format & DT_SINGLELINE))
                lines = std::max(lines, static_cast<int>(cell.text.count(QLatin1Char('\n'))) + 1);
        }
        SetRowHeight(r, lines * lineHeight + kVerticalMargin);
    }
}

void GridCtrl::FitColumn(int column)
{
    if (column < 0 || column >= m_table.columns)
        return;
    SetColumnWidth(column, MeasureColumns(true, column)[static_cast<size_t>(column)]);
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
    m_table.fixedRowToolTip = text;
    // As rich text the tip wraps its long lines instead of running off the screen.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    m_fixedRowToolTipHtml = QStringLiteral("<p>") + lines.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
}

bool GridCtrl::IsCut(int row, int column) const
{
    if (!Contains(row, column))
        return false;
    const GridCell &cell = At(row, column);
    if (cell.text.trimmed().isEmpty())
        return false;
    const QFontMetrics metrics(m_view->font());
    // The delegate keeps the focus frame's margin and one pixel clear on either side of the text.
    const int margin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
    const int room = GetColumnWidth(column) - margin;
    const int height = GetRowHeight(row);
    if (Wraps(cell.format)) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(room, 1), 100000), Qt::TextWordWrap, cell.text);
        return needed.height() > height || needed.width() > room;
    }
    const QStringList lines = cell.text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest > room || static_cast<int>(lines.size()) * metrics.height() > height;
}

QString GridCtrl::ToolTipOf(int row, int column) const
{
    if (!Contains(row, column))
        return {};
    if (row < m_table.fixedRows && !m_table.fixedRowToolTip.isEmpty())
        return m_table.fixedRowToolTip;
    const bool cut = IsCut(row, column);
    if (!GridLinkOf(At(row, column).text).isEmpty()) {
        const QString hint = QString::fromUtf8(kLinkToolTip);
        return cut ? At(row, column).text + QLatin1Char('\n') + hint : hint;
    }
    return cut ? At(row, column).text : QString();
}

int GridCtrl::FixedRowsHeight() const
{
    int height = 0;
    for (int r = 0; r < m_table.fixedRows; ++r)
        height += m_rowHeights[static_cast<size_t>(r)];
    return height;
}

int GridCtrl::FixedColumnsWidth() const
{
    int width = 0;
    for (int c = 0; c < m_table.fixedColumns; ++c)
        width += m_columnWidths[static_cast<size_t>(c)];
    return width;
}

void GridCtrl::LayoutFixedViews()
{
    if (!m_rowView || !m_columnView || !m_cornerView)
        return; // still being built
    const QRect area = m_view->viewport()->geometry();
    const int height = std::min(FixedRowsHeight(), area.height());
    const int width = std::min(FixedColumnsWidth(), area.width());
    const bool rows = m_table.fixedRows > 0 && m_table.columns > 0;
    const bool columns = m_table.fixedColumns > 0 && m_table.rows > 0;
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

void GridCtrl::LayoutEmptyLabel()
{
    if (!m_emptyLabel)
        return;
    const bool empty = m_table.rows == 0 || m_table.columns == 0;
    const bool shown = empty && !m_table.emptyText.isEmpty();
    const QRect area = m_view->viewport()->rect().adjusted(8, 8, -8, -8);
    m_emptyLabel->setText(m_table.emptyText);
    m_emptyLabel->setGeometry(area);
    m_emptyLabel->setVisible(shown);
    if (!m_emptyButton)
        return;
    // Just under the text, which the label centres.
    const int textHeight = m_emptyLabel->heightForWidth(area.width());
    const QSize size = m_emptyButton->sizeHint();
    const int top = area.center().y() + std::max(textHeight, 0) / 2 + 8;
    m_emptyButton->setGeometry(
        QRect(QPoint(area.center().x() - size.width() / 2, std::min(top, area.bottom() - size.height())), size));
    // Only a missing table can be mended by importing one; a server that did not answer cannot.
    m_emptyButton->setVisible(shown && m_table.emptyNotice == GridNotice::MissingTable);
}

void GridCtrl::SetEmptyButton(const QString &text, std::function<void()> clicked)
{
    if (text.isEmpty()) {
        delete m_emptyButton;
        m_emptyButton = nullptr;
        m_emptyClicked = {};
        return;
    }
    if (!m_emptyButton) {
        m_emptyButton = new QPushButton(m_view->viewport());
        m_emptyButton->setObjectName(QStringLiteral("emptyButton"));
        m_emptyButton->setAutoDefault(false);
        connect(m_emptyButton, &QPushButton::clicked, this, [this]() {
            if (m_emptyClicked)
                m_emptyClicked();
        });
    }
    m_emptyButton->setText(text);
    m_emptyClicked = std::move(clicked);
    LayoutEmptyLabel();
}

int GridCtrl::GetSelectedRow() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> GridCtrl::SelectedRows() const
{
    // From the selection's ranges: a whole table selected is one range, not a cell list.
    std::vector<int> rows;
    for (const QItemSelectionRange &range : m_view->selectionModel()->selection()) {
        for (int r = std::max(range.top(), m_table.fixedRows); r <= range.bottom() && r < m_table.rows; ++r)
            rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void GridCtrl::SelectAllRows()
{
    if (m_table.rows <= m_table.fixedRows || m_table.columns == 0)
        return;
    const QItemSelection all(
        m_model->index(m_table.fixedRows, 0), m_model->index(m_table.rows - 1, m_table.columns - 1));
    m_view->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

void GridCtrl::SelectRow(int row)
{
    if (row < m_table.fixedRows || row >= m_table.rows || m_table.columns == 0)
        return;
    const QModelIndex index = m_model->index(row, std::min(m_table.fixedColumns, m_table.columns - 1));
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString GridCtrl::CopyText() const
{
    QString text;
    const auto addRow = [&](int row) {
        for (int c = 0; c < m_table.columns; ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += CopyCell(At(row, c).text);
        }
        text += QLatin1Char('\n');
    };
    for (int r = 0; r < m_table.fixedRows; ++r)
        addRow(r);
    const std::vector<int> selected = SelectedRows();
    if (!selected.empty()) {
        for (int r : selected)
            addRow(r);
    } else {
        for (int r = m_table.fixedRows; r < m_table.rows; ++r)
            addRow(r);
    }
    return text;
}

void GridCtrl::CopyToClipboard() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(CopyText());
}

// Find ---------------------------------------------------------------------------------------------

void GridCtrl::EnableFind(QWidget *scope)
{
    if (!scope)
        return;
    const auto shortcut = [this, scope](const QKeySequence &keys, auto action) {
        auto *key = new QShortcut(keys, scope);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence::Find, [this]() { OpenFind(); });
    shortcut(QKeySequence(Qt::Key_F3), [this]() { IsFindOpen() ? FindNext() : OpenFind(); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this]() { IsFindOpen() ? FindPrevious() : OpenFind(); });
}

void GridCtrl::SetFindElsewhere(std::function<bool(const QString &, bool)> elsewhere)
{
    m_findElsewhere = std::move(elsewhere);
}

QLineEdit *GridCtrl::findEdit() const
{
    return m_findBar->edit();
}

bool GridCtrl::IsFindOpen() const
{
    return !m_findBar->isHidden();
}

void GridCtrl::OpenFind()
{
    m_findBar->show();
    QLineEdit *edit = m_findBar->edit();
    edit->setFocus(Qt::ShortcutFocusReason);
    edit->selectAll();
    if (!edit->text().isEmpty())
        Find(edit->text());
}

void GridCtrl::CloseFind()
{
    const bool hadFocus = m_findBar->isAncestorOf(QApplication::focusWidget());
    m_findBar->hide();
    m_findPattern.clear();
    m_matches.clear();
    m_marked.clear();
    m_currentMatch = -1;
    if (hadFocus)
        m_view->setFocus(Qt::OtherFocusReason);
    Refresh();
}

bool GridCtrl::IsMarked(int row, int column) const
{
    const size_t cell = static_cast<size_t>(row) * m_table.columns + column;
    return cell < m_marked.size() && m_marked[cell];
}

void GridCtrl::Find(const QString &pattern)
{
    m_findPattern = pattern;
    m_matches = FindInGridTable(m_table, pattern);
    m_marked.assign(m_matches.empty() ? 0 : m_table.cells.size(), false);
    for (int cell : m_matches)
        m_marked[static_cast<size_t>(cell)] = true;
    m_currentMatch = -1;
    if (!m_matches.empty()) {
        // The first match at or after the cell the reader stands on.
        const QModelIndex current = m_view->currentIndex();
        const int from = current.isValid() ? current.row() * m_table.columns + current.column() : 0;
        const auto next = std::lower_bound(m_matches.begin(), m_matches.end(), from);
        m_currentMatch = next == m_matches.end() ? 0 : static_cast<int>(next - m_matches.begin());
        ShowMatch();
    }
    m_findBar->ShowCount();
    Refresh();
}

void GridCtrl::FindNext()
{
    MoveToMatch(true);
}

void GridCtrl::FindPrevious()
{
    MoveToMatch(false);
}

void GridCtrl::MoveToMatch(bool forward)
{
    if (m_findPattern.isEmpty() || m_findingElsewhere)
        return;
    const int count = static_cast<int>(m_matches.size());
    const bool atEnd = count == 0 || (forward ? m_currentMatch >= count - 1 : m_currentMatch <= 0);
    if (atEnd && m_findElsewhere) {
        m_findingElsewhere = true;
        const QString pattern = m_findPattern;
        const bool moved = m_findElsewhere(pattern, forward);
        m_findingElsewhere = false;
        if (moved) {
            // The page has shown another table; SetTable found the pattern there again.
            if (m_findPattern != pattern)
                Find(pattern);
            if (!m_matches.empty()) {
                m_currentMatch = forward ? 0 : static_cast<int>(m_matches.size()) - 1;
                ShowMatch();
            }
            m_findBar->ShowCount();
            Refresh();
            return;
        }
    }
    if (count == 0)
        return;
    m_currentMatch = forward ? (m_currentMatch + 1) % count : (m_currentMatch + count - 1) % count;
    ShowMatch();
    m_findBar->ShowCount();
    Refresh();
}

void GridCtrl::ShowMatch()
{
    if (m_currentMatch < 0 || m_table.columns == 0)
        return;
    const int cell = m_matches[static_cast<size_t>(m_currentMatch)];
    const int row = cell / m_table.columns;
    const int column = cell % m_table.columns;
    const QModelIndex index = m_model->index(row, column);
    if (m_listMode)
        SelectRow(row);
    else
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
}

// Column borders and links -------------------------------------------------------------------------

int GridCtrl::ColumnBorderAt(int x) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    const int fixedWidth = FixedColumnsWidth();
    int best = -1;
    int bestDistance = kBorderGrip + 1;
    int fixedRight = 0;
    for (int c = 0; c < m_table.columns; ++c) {
        int right = 0;
        if (c < m_table.fixedColumns) {
            fixedRight += m_columnWidths[static_cast<size_t>(c)];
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

bool GridCtrl::BorderEvent(QWidget *viewport, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint position = mouse->position().toPoint();
    // Borders are taken in the fixed rows, which stand for the header; without any, anywhere.
    const bool inHeader = viewport == m_rowView->viewport() || viewport == m_cornerView->viewport()
        || (m_table.fixedRows == 0 && viewport == m_view->viewport());
    if (m_dragColumn >= 0) {
        if (type == QEvent::MouseMove) {
            SetColumnWidth(m_dragColumn, std::max(kNarrowestColumn, m_dragStartWidth + position.x() - m_dragStartX));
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
        FitColumn(column);
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        m_dragColumn = column;
        m_dragStartX = position.x();
        m_dragStartWidth = GetColumnWidth(column);
        return true;
    }
    return false;
}

bool GridCtrl::LinkEvent(QWidget *viewport, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove)
        return false;
    QTableView *view = nullptr;
    for (QTableView *candidate : { static_cast<QTableView *>(m_view), m_rowView, m_columnView, m_cornerView }) {
        if (candidate->viewport() == viewport)
            view = candidate;
    }
    if (!view)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QModelIndex index = view->indexAt(mouse->position().toPoint());
    const QString link = index.isValid() ? GridLinkOf(GetItemText(index.row(), index.column())) : QString();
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
