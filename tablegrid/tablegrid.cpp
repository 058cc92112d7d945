// davaro2000 - engineering calculator for process plant design.
#include "tablegrid/tablegrid.h"

#include "platform/gridctrl.h"
#include "platform/message.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QPalette>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>

#include <utility>

namespace {

// Whether a page has painted since it was last shown, and what waits for that: a box shown before
// would stand over the window's previous contents.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *watched)
        : QObject(watched)
    {
        watched->installEventFilter(this);
    }

    bool painted() const { return m_painted; }
    // Runs done once the page has painted, from the event loop after that paint; replaces what was
    // waiting.
    void AfterPaint(std::function<void()> done) { m_pending = std::move(done); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            m_painted = false;
        } else if (event->type() == QEvent::Paint) {
            m_painted = true;
            if (m_pending)
                QTimer::singleShot(0, this, [done = std::exchange(m_pending, {})]() { done(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
    std::function<void()> m_pending;
};

struct TableGrid
{
    const TableLoader *loader = nullptr; // may be null: a grid that no page's loader fills
    TableReload reload;
    QPointer<PaintWatch> watch;
    // A reload after a removal: its load shows no box (quietNow while the reload runs, quietLoad the
    // loader's load still on its way from the server).
    bool quietNow = false;
    quint64 quietLoad = 0;
};

QHash<GridCtrl *, TableGrid> &TableGrids()
{
    static QHash<GridCtrl *, TableGrid> grids;
    return grids;
}

TableImporter &Importer()
{
    static TableImporter importer;
    return importer;
}

QString TableOfGrid(GridCtrl *grid)
{
    const auto found = TableGrids().constFind(grid);
    if (found == TableGrids().constEnd() || !found->loader)
        return {};
    return TableLoader::TableOfStatement(found->loader->GetSql());
}

// Whether the load being shown on grid is the reload after a removal that found the table missing:
// its box is left out (a server that did not answer still says so). A load that is not the busy
// line ends the quiet.
bool TakeQuiet(GridCtrl *grid, const TableLoad &loaded)
{
    const auto found = TableGrids().find(grid);
    if (found == TableGrids().end())
        return false;
    const bool quiet
        = found->quietNow || (found->quietLoad != 0 && found->loader && found->loader->Loads() == found->quietLoad);
    if (loaded.table.emptyNotice != GridNotice::Loading)
        found->quietLoad = 0;
    return quiet && loaded.table.emptyNotice == GridNotice::MissingTable;
}

} // namespace

void SetTableImporter(TableImporter importer)
{
    Importer() = std::move(importer);
}

const TableLoader *TableLoaderOf(const QWidget *page)
{
    if (!page)
        return nullptr;
    for (GridCtrl *grid : page->findChildren<GridCtrl *>()) {
        const auto found = TableGrids().constFind(grid);
        if (found != TableGrids().constEnd() && found->loader)
            return found->loader;
    }
    return nullptr;
}

QString CurrentTableOf(const QWidget *page)
{
    if (!page)
        return {};
    for (GridCtrl *grid : page->findChildren<GridCtrl *>()) {
        if (TableGrids().contains(grid))
            return TableOfGrid(grid);
    }
    return {};
}

void ReloadTablePages(const QString &table, TableChange change)
{
    // A reload may show a message box, during which a grid could go: run over a copy.
    const QList<GridCtrl *> grids = TableGrids().keys();
    for (GridCtrl *grid : grids) {
        auto found = TableGrids().find(grid);
        if (found == TableGrids().end() || !found->reload)
            continue;
        const bool changed = TableOfGrid(grid).compare(table, Qt::CaseInsensitive) == 0;
        const bool quiet = changed && change == TableChange::Removed;
        found->quietNow = quiet;
        const TableReload reload = found->reload;
        reload(changed);
        found = TableGrids().find(grid);
        if (found == TableGrids().end())
            continue;
        found->quietNow = false;
        // From the server the table comes later.
        found->quietLoad = quiet && found->loader && found->loader->Loading() ? found->loader->Loads() : 0;
    }
}

void SetUpTableGrid(GridCtrl *grid, const TableLoader *loader, TableReload reload)
{
    TableGrid entry;
    entry.loader = loader;
    entry.reload = std::move(reload);
    entry.watch = new PaintWatch(grid->parentWidget() ? grid->parentWidget() : grid);
    TableGrids().insert(grid, std::move(entry));
    QObject::connect(grid, &QObject::destroyed, [grid]() { TableGrids().remove(grid); });
    grid->SetEmptyButton(QString::fromUtf8(kImportTableButton), [grid]() {
        if (Importer())
            Importer()(grid->parentWidget(), TableOfGrid(grid));
    });
    grid->SetEditable(false);
    grid->SetListMode(true);
    grid->EnableDragAndDrop(false);
    grid->SetTextBkColor(QColor::fromRgba(kGridTextBk));
    grid->SetSingleRowSelection(true);
    grid->KeepMarginsInParent();
    grid->EnableFind(grid->parentWidget());
}

void ShowTableLoad(GridCtrl *grid, TableLoad loaded)
{
    if (loaded.message.isEmpty() || TakeQuiet(grid, loaded)) {
        grid->SetTable(std::move(loaded.table));
        return;
    }
    const TableGrid entry = TableGrids().value(grid);
    const TableLoader *loader = entry.loader;
    const quint64 loads = loader ? loader->Loads() : 0;
    const QString table = TableOfGrid(grid);
    const QPointer<GridCtrl> alive(grid);
    // The user picked another table of the grid meanwhile, or the page went.
    const auto superseded = [alive, loader, loads]() {
        if (!alive)
            return true;
        const TableLoader *now = TableGrids().value(alive).loader;
        return now != loader || (loader && loader->Loads() != loads);
    };
    if (entry.watch && grid->isVisible() && !entry.watch->painted()) {
        // The page is just being shown: it paints with the grid's line first.
        grid->SetTable(std::move(loaded.table));
        entry.watch->AfterPaint([superseded, message = loaded.message, table]() {
            if (!superseded())
                ShowMessage(message, table);
        });
        return;
    }
    // The message first, over the table shown before; the grid empties once it is read.
    ShowMessage(loaded.message, table);
    // The message box may have let the user pick another table meanwhile, or close the page.
    if (superseded())
        return;
    grid->SetTable(std::move(loaded.table));
}

void MarkMissingTables(QComboBox *list, const std::function<bool(int index)> &missing)
{
    auto *model = qobject_cast<QStandardItemModel *>(list->model());
    if (!model)
        return;
    const QColor grey = list->palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < list->count(); ++i) {
        QStandardItem *item = model->item(i);
        if (!item)
            continue;
        // Still enabled and selectable: picking the entry brings the loader's own message.
        if (missing(i)) {
            item->setForeground(grey);
            item->setToolTip(QString::fromUtf8(kMissingTableToolTip));
        } else {
            item->setData(QVariant(), Qt::ForegroundRole);
            item->setData(QVariant(), Qt::ToolTipRole);
        }
    }
}
