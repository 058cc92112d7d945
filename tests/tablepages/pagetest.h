// davaro2000 - engineering calculator for process plant design.
// Shared steps of the table page tests: the fixture database behind the data source, choosing a list
// entry as a user does, and what the page's grid shows.
#pragma once

#include "data/datasource.h"
#include "data/tableloader.h"
#include "platform/gridctrl.h"
#include "platform/message.h"
#include "tablegrid/tablegrid.h"
#include "tests/common/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWidget>

inline void InitTablePageTest()
{
    InitTestEnvironment();
    // The program's font, for which the templates are laid out.
    QFont font = QApplication::font();
    font.setPixelSize(12);
    QApplication::setFont(font);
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

// Until every table asked for has come (from the office server they load on a thread of their own).
inline void WaitForTables()
{
    QVERIFY(QTest::qWaitFor([]() { return TableLoader::LoadsUnderway() == 0; }, 60000));
}

// As a user picks the entry: the selection changes and the page hears of it.
inline void Choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
    WaitForTables();
}

// Every label's text and every list entry fit their boxes on the page as it is shown.
inline void VerifyTextsFit(const QWidget *page)
{
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(width <= label->contentsRect().width(),
            qPrintable(QStringLiteral("%1: %2 > %3").arg(label->text()).arg(width).arg(label->contentsRect().width())));
    }
    for (const QComboBox *list : page->findChildren<QComboBox *>()) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        option.frame = true;
        const QRect field
            = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i) {
            const int width = list->fontMetrics().horizontalAdvance(list->itemText(i));
            QVERIFY2(width <= field.width(),
                qPrintable(QStringLiteral("%1: %2 > %3").arg(list->itemText(i)).arg(width).arg(field.width())));
        }
    }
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
    WaitForTables();
    return grid;
}

// The fixture's tables name themselves in row 1, column 1.
inline QString TableShown(const QWidget *page)
{
    return Grid(page)->GetItemText(1, 1);
}

// What a missing table leaves: its message (the table named in its informative text) comes while the
// grid still shows the table before, then the grid is empty (header and rows) but for the line that
// names the missing table.
struct MissingTableSeen
{
    QStringList messages;
    QStringList informative;
    QString shownAtMessage;
};

template <typename Action> MissingTableSeen ChooseMissingTable(QWidget *page, Action choose)
{
    MissingTableSeen seen;
    // The table before is shown first.
    WaitForTables();
    const MessageHandler previous = SetMessageHandler([&](const QString &text, const QString &informative) {
        seen.messages.append(text);
        seen.informative.append(informative);
        seen.shownAtMessage = TableShown(page);
    });
    choose();
    WaitForTables();
    SetMessageHandler(previous);
    return seen;
}

inline void VerifyCleared(const QWidget *page, const QString &missing)
{
    QCOMPARE(Grid(page)->GetRowCount(), 0);
    QCOMPARE(Grid(page)->GetColumnCount(), 0);
    QCOMPARE(Grid(page)->GetEmptyText(), TableLoader::MissingTableText(missing));
    QVERIFY(Grid(page)->emptyLabel()->isVisibleTo(Grid(page)));
}

// The entries drawn as naming a table the database lacks.
inline QList<int> GreyEntries(const QComboBox *list)
{
    QList<int> grey;
    for (int i = 0; i < list->count(); ++i) {
        const bool tip = list->itemData(i, Qt::ToolTipRole).toString() == QString::fromUtf8(kMissingTableToolTip);
        if (tip && list->itemData(i, Qt::ForegroundRole).isValid())
            grey.append(i);
    }
    return grey;
}

inline QString TableAsked(const TableLoader &loader)
{
    const QString prefix = QString::fromLatin1(kSelectAllPrefix);
    return loader.GetSql().startsWith(prefix) ? loader.GetSql().mid(prefix.size())
                                              : QStringLiteral("<%1>").arg(loader.GetSql());
}
