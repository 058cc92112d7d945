// davaro2000 - engineering calculator for process plant design.
// The table pages' side of the loader: the part that needs Qt Widgets.
#include "data/tableloader.h"

#include "platform/gridctrl.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QStandardItemModel>

void SetUpTableGrid(GridCtrl *grid)
{
    grid->SetEditable(false);
    grid->SetListMode(true);
    grid->EnableDragAndDrop(false);
    grid->SetTextBkColor(QColor::fromRgba(kGridTextBk));
    grid->SetSingleRowSelection(true);
    grid->KeepMarginsInParent();
    grid->EnableFind(grid->parentWidget());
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
