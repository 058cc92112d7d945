// davaro2000 - engineering calculator for process plant design.
// Shared steps of the table page tests: the fixture database behind the data source, choosing a list
// entry as a user does, and what the page's grid shows.
#pragma once

#include "data/datasource.h"
#include "data/tableloader.h"
#include "platform/gridctrl.h"
#include "tests/common/testenv.h"

#include <QComboBox>
#include <QStringList>
#include <QTest>
#include <QWidget>

inline void InitTablePageTest()
{
    InitTestEnvironment();
    SetDataFolderOverride(QStringLiteral(TABLEPAGES_FIXTURE_DIR));
    QVERIFY(CreateDataSource());
}

inline QStringList ListTexts(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

// As a user picks the entry: the selection changes and the page hears of it.
inline void Choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
}

inline QComboBox *List(const QWidget *page, const char *name)
{
    auto *list = page->findChild<QComboBox *>(QString::fromLatin1(name));
    Q_ASSERT(list);
    return list;
}

inline GridCtrl *Grid(const QWidget *page)
{
    auto *grid = page->findChild<GridCtrl *>(QStringLiteral("gridTable"));
    Q_ASSERT(grid);
    return grid;
}

// The fixture's tables name themselves in row 1, column 1.
inline QString TableShown(const QWidget *page)
{
    return Grid(page)->GetItemText(1, 1);
}

inline QString TableAsked(const TableLoader &loader)
{
    const QString prefix = QString::fromLatin1(kSelectAllPrefix);
    return loader.GetSql().startsWith(prefix) ? loader.GetSql().mid(prefix.size())
                                              : QStringLiteral("<%1>").arg(loader.GetSql());
}
