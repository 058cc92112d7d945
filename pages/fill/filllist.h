// davaro2000 - engineering calculator for process plant design.
// The table list of the fill coefficient page: a report-style list over a FillTable whose rows are
// computed as they come into view.
//
// A table can hold millions of rows. Qt's item views keep one header section per row (8 bytes each)
// and the total height of all rows in a 32-bit pixel count, so a model with ten million rows would
// cost 80 MB and a model past about 97 million rows of 22 px would not scroll at all. The list's model
// therefore holds only the window of rows the viewport shows; the vertical scroll bar counts table
// rows, and moving it (or the keyboard cursor) moves the window. Memory stays the same whatever the
// row count, which is limited only by the scroll bar's 32-bit value: kMaxRows.
#pragma once

#include "pages/fill/fillcalc.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <climits>
#include <vector>

class FillListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FillListModel(QObject *parent = nullptr);

    // A new table; the window moves to its first row.
    void SetTable(const FillTable &table);
    const FillTable &table() const { return m_table; }
    std::int64_t totalRows() const { return m_table.rowCount(); }

    // The window: table rows first .. first + size - 1 (fewer at the end of the table).
    void SetWindow(std::int64_t first, int size);
    std::int64_t firstRow() const { return m_first; }

    void SetTitles(const QStringList &titles);
    void SetTextColor(const QColor &color);
    void SetTextBackColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    QColor textBackColor() const { return m_textBackColor; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int WindowRows(std::int64_t first, int size) const;
    void FillCache();

    FillTable m_table;
    std::int64_t m_first = 0;
    int m_size = 1;
    std::vector<FillRow> m_cache; // the window's rows
    QStringList m_titles;
    QColor m_textColor = Qt::black;
    QColor m_textBackColor = Qt::white;
};

class FillListView : public QTableView
{
    Q_OBJECT

public:
    // The scroll bar's value is a 32-bit row number.
    static constexpr std::int64_t kMaxRows = INT_MAX;

    explicit FillListView(QWidget *parent = nullptr);

    // Shows a table from its first row; rowCount must not pass kMaxRows.
    void SetTable(const FillTable &table);
    void DeleteAllItems();
    std::int64_t itemCount() const { return m_model->totalRows(); }

    // The list's own background (where there are no rows), the rows' background, the text.
    void SetBkColor(const QColor &color);
    void SetTextBkColor(const QColor &color);
    void SetTextColor(const QColor &color);
    QColor bkColor() const;
    QColor textBkColor() const { return m_model->textBackColor(); }
    QColor textColor() const { return m_model->textColor(); }

    // Columns of equal width with these titles, all left-aligned.
    void SetColumns(const QStringList &titles, int width);
    // The width that lets that many equal columns fit beside the vertical scroll bar.
    int EqualColumnWidth(int columns) const;

    const FillTable &table() const { return m_model->table(); }
    // The texts of any table row, computed on demand.
    FillRow ItemRow(std::int64_t row) const;

    // Scrolls so that the table row is in view (at the top where possible) and makes it current.
    void ScrollToRow(std::int64_t row);
    std::int64_t topRow() const { return m_model->firstRow(); }
    // The current table row (the selected one, as rows are selected whole), -1 for none.
    std::int64_t currentRow() const { return m_current; }
    // Rows fully in view.
    int pageRows() const { return m_pageRows; }

    // The selected table rows: from the anchor (where a press without Shift left it) to the current
    // row. False when no row is selected.
    bool SelectedRows(std::int64_t &first, std::int64_t &last) const;
    // Selects rows anchor .. row and makes row current (as Shift with a click or a key does).
    void SelectRange(std::int64_t anchor, std::int64_t row);
    // Ctrl+A: every row of the table, the view staying where it is.
    void SelectAllRows();

    // Copy takes at most this many rows to the clipboard.
    static constexpr std::int64_t kMaxCopyRows = 100000;
    // The selected rows (all rows when none is selected) with the title row, tab-separated, each line
    // ending in a line break: what Ctrl+C puts on the clipboard. Empty, with the reason in message,
    // beyond kMaxCopyRows.
    QString CopyText(QString *message = nullptr) const;
    // Ctrl+C: the text to the clipboard, or the reason as a message.
    void Copy();

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void SetWindow(std::int64_t first, int size);
    void SetTop(std::int64_t first);
    // Widens the columns whose texts would be cut (judged by the first and the last screen and the
    // middle row).
    void FitColumns();
    void BringRowIntoView(std::int64_t row);
    void SyncScrollBar();
    void ShowSelection();
    void OnCurrentChanged(const QModelIndex &current);

    FillListModel *m_model;
    int m_pageRows = 1;
    int m_equalWidth = 0;
    std::int64_t m_current = -1;
    std::int64_t m_anchor = -1; // the other end of the selected rows
    bool m_extending = false; // the key or click being handled has Shift held
    bool m_currentSelected = false;
    bool m_syncing = false; // the view moves its own scroll bar
    bool m_remapping = false; // the selection follows the window
};
