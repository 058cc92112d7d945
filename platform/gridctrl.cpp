// davaro2000 - engineering calculator for process plant design.
#include "platform/gridctrl.h"

#include "platform/gridemptyline.h"
#include "platform/gridfindbar.h"
#include "platform/gridmodel.h"
#include "platform/gridpointer.h"
#include "platform/gridview.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString CopyCell(QString text)
{
    // A TAB or line break inside a value would break the rows apart in a spreadsheet.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

GridCtrl::GridCtrl(QWidget *parent)
    : QWidget(parent)
    , m_model(new GridModel(this, this))
    , m_view(new GridView(this, m_model))
    , m_findBar(nullptr)
    , m_pointer(nullptr)
{
    m_model->SetTextBackground(palette().color(QPalette::Base));
    m_model->SetFixedBackground(palette().color(QPalette::Button));
    m_model->SetToolTipSource([this](int row, int column) { return ToolTipOf(row, column); });
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_view->onCopy = [this]() { CopyToClipboard(); };
    m_view->onSelectAll = [this]() { SelectAllRows(); };
    // A click on a fixed column cell in list mode selects its row.
    m_view->onOverlayPress = [this](int row) {
        if (row >= 0 && m_listMode && row >= GetFixedRowCount())
            SelectRow(row);
    };
    m_view->onResized = [this]() { LayoutEmptyLabel(); };
    m_pointer = new GridPointer(this, m_view);

    m_emptyLine = std::make_unique<GridEmptyLine>(m_view->viewport());
    m_findBar = new GridFindBar(this, m_model, m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_findBar);
    setFocusProxy(m_view);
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

void GridCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutEmptyLabel();
}

QTableView *GridCtrl::view() const
{
    return m_view;
}

QTableView *GridCtrl::fixedRowView() const
{
    return m_view->rowView();
}

int GridCtrl::ColumnBorderAt(int x) const
{
    return m_pointer->ColumnBorderAt(x);
}

void GridCtrl::SetEditable(bool editable)
{
    m_model->SetEditable(editable);
    m_view->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
}

bool GridCtrl::IsEditable() const
{
    return m_model->IsEditable();
}

void GridCtrl::SetListMode(bool listMode)
{
    m_listMode = listMode;
    m_view->setSelectionBehavior(listMode ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void GridCtrl::SetSingleRowSelection(bool single)
{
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
    m_model->SetTextBackground(colour);
    CellsChanged();
}

QColor GridCtrl::GetTextBkColor() const
{
    return m_model->TextBackground();
}

void GridCtrl::SetFixedBkColor(const QColor &colour)
{
    m_model->SetFixedBackground(colour);
    CellsChanged();
}

QColor GridCtrl::GetFixedBkColor() const
{
    return m_model->FixedBackground();
}

double GridCtrl::AverageCharacterWidth() const
{
    return GridAverageCharacterWidth(m_view->font());
}

int GridCtrl::ScaledWidth(int width) const
{
    return GridScaledWidth(width, m_view->font());
}

const GridTable &GridCtrl::GetTable() const
{
    return m_model->Table();
}

QString GridCtrl::GetEmptyText() const
{
    return GetTable().emptyText;
}

GridNotice GridCtrl::GetEmptyNotice() const
{
    return GetTable().emptyNotice;
}

int GridCtrl::GetRowCount() const
{
    return GetTable().rows;
}

int GridCtrl::GetColumnCount() const
{
    return GetTable().columns;
}

int GridCtrl::GetFixedRowCount() const
{
    return GetTable().fixedRows;
}

int GridCtrl::GetFixedColumnCount() const
{
    return GetTable().fixedColumns;
}

void GridCtrl::SetTable(GridTable table)
{
    std::vector<int> heights(static_cast<size_t>(std::max(table.rows, 0)), m_view->DefaultRowHeight());
    if (table.headerRowHeight > 0) {
        for (int r = 0; r < table.fixedRows && r < table.rows; ++r)
            heights[static_cast<size_t>(r)] = table.headerRowHeight;
    }
    m_view->SetSizes(
        std::move(heights), std::vector<int>(static_cast<size_t>(std::max(table.columns, 0)), kGridDefaultColumnWidth));
    m_pointer->CancelDrag();
    m_model->SetTable(std::move(table));
    m_view->ApplySizes();
    const GridTable &shown = GetTable();
    if (shown.sizing == GridSizing::FitContents) {
        AutoSize(true);
    } else if (shown.sizing == GridSizing::FixedWidths) {
        for (int c = 0; c < shown.columns && c < static_cast<int>(shown.fixedWidths.size()); ++c)
            SetColumnWidth(c, ScaledWidth(shown.fixedWidths[static_cast<size_t>(c)]));
    }
    if (IsFindOpen() && !m_findBar->Pattern().isEmpty())
        Find(m_findBar->Pattern());
    LayoutEmptyLabel();
    Refresh();
}

void GridCtrl::Clear(const QString &text)
{
    GridTable empty;
    empty.emptyText = text;
    SetTable(std::move(empty));
}

void GridCtrl::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    if (rows == GetRowCount())
        return;
    m_view->ResizeRows(rows);
    m_model->SetRowCount(rows);
    m_view->LayoutFixedViews();
    LayoutEmptyLabel();
}

void GridCtrl::SetColumnCount(int columns)
{
    columns = std::max(columns, 0);
    if (columns == GetColumnCount())
        return;
    m_view->ResizeColumns(columns);
    m_model->SetColumnCount(columns);
    m_view->LayoutFixedViews();
    LayoutEmptyLabel();
}

void GridCtrl::SetFixedRowCount(int rows)
{
    m_model->SetFixedRowCount(rows);
    CellsChanged();
    m_view->LayoutFixedViews();
}

void GridCtrl::SetFixedColumnCount(int columns)
{
    m_model->SetFixedColumnCount(columns);
    CellsChanged();
    m_view->LayoutFixedViews();
}

void GridCtrl::SetRowHeight(int row, int height)
{
    if (row < GetRowCount())
        m_view->SetRowHeight(row, height);
}

void GridCtrl::SetColumnWidth(int column, int width)
{
    if (column < GetColumnCount())
        m_view->SetColumnWidth(column, width);
}

int GridCtrl::GetRowHeight(int row) const
{
    return row < GetRowCount() ? m_view->RowHeight(row) : 0;
}

int GridCtrl::GetColumnWidth(int column) const
{
    return column < GetColumnCount() ? m_view->ColumnWidth(column) : 0;
}

bool GridCtrl::SetItem(const GridItem &item)
{
    GridCell *cell = m_model->MutableCell(item.row, item.col);
    if (!cell)
        return false;
    if (item.mask & GVIF_TEXT)
        cell->text = item.strText;
    if (item.mask & GVIF_FORMAT)
        cell->format = item.nFormat;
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
    GridCell *cell = m_model->MutableCell(row, column);
    if (!cell)
        return false;
    cell->background = colour.isValid() ? colour.rgba() : kNoColour;
    CellsChanged();
    return true;
}

QString GridCtrl::GetItemText(int row, int column) const
{
    return GetTable().Text(row, column);
}

unsigned GridCtrl::GetItemFormat(int row, int column) const
{
    return GetTable().Contains(row, column) ? GetTable().At(row, column).format : 0;
}

QColor GridCtrl::GetItemBkColour(int row, int column) const
{
    if (!GetTable().Contains(row, column) || GetTable().At(row, column).background == kNoColour)
        return {};
    return QColor::fromRgba(GetTable().At(row, column).background);
}

void GridCtrl::AutoSize(bool ignoreFixedRows)
{
    const GridTable &table = GetTable();
    const std::vector<int> widths
        = MeasureGridColumns(table, m_view->RowHeights(), m_view->font(), ignoreFixedRows, -1);
    for (int c = 0; c < table.columns; ++c)
        SetColumnWidth(c, widths[static_cast<size_t>(c)]);
    for (int r = ignoreFixedRows ? table.fixedRows : 0; r < table.rows; ++r)
        SetRowHeight(r, MeasureGridRow(table, r, m_view->font()));
}

void GridCtrl::FitColumn(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    SetColumnWidth(column,
        MeasureGridColumns(
            GetTable(), m_view->RowHeights(), m_view->font(), true, column)[static_cast<size_t>(column)]);
}

void GridCtrl::Refresh()
{
    m_model->AllChanged();
    m_view->LayoutFixedViews();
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
    m_model->SetFixedRowToolTip(text);
}

QString GridCtrl::GetFixedRowToolTip() const
{
    return GetTable().fixedRowToolTip;
}

bool GridCtrl::IsCut(int row, int column) const
{
    if (!GetTable().Contains(row, column))
        return false;
    // The delegate keeps the focus frame's margin and one pixel clear on either side of the text.
    const int margin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
    return GridCellIsCut(GetTable().At(row, column), GetColumnWidth(column), GetRowHeight(row), margin, m_view->font());
}

QString GridCtrl::ToolTipOf(int row, int column) const
{
    const GridTable &table = GetTable();
    if (!table.Contains(row, column))
        return {};
    if (row < table.fixedRows && !table.fixedRowToolTip.isEmpty())
        return table.fixedRowToolTip;
    const bool cut = IsCut(row, column);
    const QString &text = table.At(row, column).text;
    if (!GridLinkOf(text).isEmpty()) {
        const QString hint = QString::fromUtf8(kLinkToolTip);
        return cut ? text + QLatin1Char('\n') + hint : hint;
    }
    return cut ? text : QString();
}

void GridCtrl::LayoutEmptyLabel()
{
    if (m_emptyLine)
        m_emptyLine->Layout(GetTable());
}

void GridCtrl::SetEmptyButton(const QString &text, std::function<void()> clicked)
{
    m_emptyLine->SetButton(text, std::move(clicked));
    LayoutEmptyLabel();
}

QLabel *GridCtrl::emptyLabel() const
{
    return m_emptyLine->label();
}

QPushButton *GridCtrl::emptyButton() const
{
    return m_emptyLine->button();
}

int GridCtrl::GetSelectedRow() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> GridCtrl::SelectedRows() const
{
    // From the selection's ranges: a whole table selected is one range, not a cell list.
    const GridTable &table = GetTable();
    std::vector<int> rows;
    for (const QItemSelectionRange &range : m_view->selectionModel()->selection()) {
        for (int r = std::max(range.top(), table.fixedRows); r <= range.bottom() && r < table.rows; ++r)
            rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void GridCtrl::SelectAllRows()
{
    const GridTable &table = GetTable();
    if (table.rows <= table.fixedRows || table.columns == 0)
        return;
    const QItemSelection all(m_model->index(table.fixedRows, 0), m_model->index(table.rows - 1, table.columns - 1));
    m_view->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

void GridCtrl::SelectRow(int row)
{
    const GridTable &table = GetTable();
    if (row < table.fixedRows || row >= table.rows || table.columns == 0)
        return;
    const QModelIndex index = m_model->index(row, std::min(table.fixedColumns, table.columns - 1));
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString GridCtrl::CopyText() const
{
    const GridTable &table = GetTable();
    QString text;
    const auto addRow = [&](int row) {
        for (int c = 0; c < table.columns; ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += CopyCell(table.At(row, c).text);
        }
        text += QLatin1Char('\n');
    };
    for (int r = 0; r < table.fixedRows; ++r)
        addRow(r);
    const std::vector<int> selected = SelectedRows();
    if (!selected.empty()) {
        for (int r : selected)
            addRow(r);
    } else {
        for (int r = table.fixedRows; r < table.rows; ++r)
            addRow(r);
    }
    return text;
}

void GridCtrl::CopyToClipboard() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(CopyText());
}

// Find: the bar does the work ------------------------------------------------------------------------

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
    m_findBar->SetElsewhere(std::move(elsewhere));
}

QLineEdit *GridCtrl::findEdit() const
{
    return m_findBar->edit();
}

bool GridCtrl::IsFindOpen() const
{
    return m_findBar->IsOpen();
}

void GridCtrl::OpenFind()
{
    m_findBar->Open();
}

void GridCtrl::CloseFind()
{
    m_findBar->Close();
}

void GridCtrl::Find(const QString &pattern)
{
    m_findBar->Find(pattern);
}

void GridCtrl::FindNext()
{
    m_findBar->Next();
}

void GridCtrl::FindPrevious()
{
    m_findBar->Previous();
}

const std::vector<int> &GridCtrl::FindMatches() const
{
    return m_model->Matches();
}

int GridCtrl::CurrentMatch() const
{
    return m_model->CurrentMatch();
}
