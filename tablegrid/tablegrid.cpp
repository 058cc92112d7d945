// davaro2000 - engineering calculator for process plant design.
#include "tablegrid/tablegrid.h"

#include "platform/gridctrl.h"
#include "platform/message.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QPalette>
#include <QPointer>
#include <QStandardItemModel>

namespace {

struct TableGrid
{
    const TableLoader *loader = nullptr; // may be null: a grid that no page's loader fills
    TableReload reload;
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

void ReloadTablePages(const QString &table)
{
    // A reload may show a message box, during which a grid could go: run over a copy.
    const QList<GridCtrl *> grids = TableGrids().keys();
    for (GridCtrl *grid : grids) {
        const auto found = TableGrids().constFind(grid);
        if (found == TableGrids().constEnd() || !found->reload)
            continue;
        const bool changed = TableOfGrid(grid).compare(table, Qt::CaseInsensitive) == 0;
        found->reload(changed);
    }
}

void SetUpTableGrid(GridCtrl *grid, const TableLoader *loader, TableReload reload)
{
    TableGrids().insert(grid, { loader, std::move(reload) });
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
    // The message first, over the table shown before; the grid empties once it is read.
    if (!loaded.message.isEmpty()) {
        const QPointer<GridCtrl> alive(grid);
        const TableLoader *loader = TableGrids().value(grid).loader;
        const quint64 loads = loader ? loader->Loads() : 0;
        ShowMessage(loaded.message);
        // The message box may have let the user pick another table meanwhile, or close the page.
        if (!alive)
            return;
        const TableLoader *after = TableGrids().value(grid).loader;
        if (after != loader || (loader && loader->Loads() != loads))
            return;
    }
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
