// davaro2000 - engineering calculator for process plant design.
// The table pages' side of the loader, in Qt Widgets: a page's grid readied once, the tables a load
// brings shown with the message of a failed one, the list entries whose table is missing greyed, and
// the reload after an import.
#pragma once

#include "data/tableloader.h"

#include <QString>

#include <functional>

class GridCtrl;
class QComboBox;
class QWidget;

// A table page's grid, once: read-only list of rows, one row selected at a time, the loader's
// background, following its page's size, Ctrl+F for the page; the button on the line of a missing
// table, which hands the table the loader last asked for to the importer; reload runs after every
// import or removal (ReloadTablePages), told whether the page's table is the one that changed.
// loader may be null, reload empty.
using TableReload = std::function<void(bool tableChanged)>;
void SetUpTableGrid(GridCtrl *grid, const TableLoader *loader, TableReload reload);
inline constexpr const char *kImportTableButton = "导入本单位的表…";
// Shows the load's message, if any, to the user, then what the load brought in grid; not when the
// user picked another table of the grid's loader while the message was up. The box names the table
// in its informative text. On a page being shown whose grid has not painted yet, the grid takes the
// load at once and the box follows once the page is on the screen (none when the grid has loaded
// again by then), so no stale window shows behind it.
void ShowTableLoad(GridCtrl *grid, TableLoad loaded);
// What adding a table means in the program (the shell sets it): page is the grid's page, table the
// one it lacks (empty when none is known).
using TableImporter = std::function<void(QWidget *page, const QString &table)>;
void SetTableImporter(TableImporter importer);
// The table that the page's grid shows or last asked for; empty for a page without a table grid.
QString CurrentTableOf(const QWidget *page);
// The loader that fills the page's table grid; none for a page without one.
const TableLoader *TableLoaderOf(const QWidget *page);
// After an import or a removal of that table: every table page greys its entries anew, and the
// pages showing that table (letter case aside) read it again. Others keep theirs, without a word.
// After a removal the pages that no longer find the table show the grid's line without the box: the
// user has just been told.
enum class TableChange { Imported, Removed };
void ReloadTablePages(const QString &table, TableChange change = TableChange::Imported);
// Greys the entries of list whose table is missing (with a tooltip saying so) and ungreys the others;
// texts, order and current entry stay.
void MarkMissingTables(QComboBox *list, const std::function<bool(int index)> &missing);
inline constexpr const char *kMissingTableToolTip = "本数据库未收录此表";
