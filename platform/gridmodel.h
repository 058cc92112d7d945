// davaro2000 - engineering calculator for process plant design.
// The model of the grid: it owns the GridTable the grid shows and answers the views from it (text,
// alignment and wrapping from the cell's draw format, backgrounds, link style, tooltips, the marks of
// a find). Cell changes through MutableCell are not announced; AllChanged tells the views at once,
// so a table filled cell by cell repaints once.
#pragma once

#include "platform/gridtable.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

// The cell's draw format, for the delegate.
inline constexpr int kGridFormatRole = Qt::UserRole + 1;

Qt::Alignment GridAlignmentOf(unsigned format);

// Draws a cell as its draw format asks: wrapped or not, elided at the end or not.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

class GridModel : public QAbstractTableModel
{
public:
    // Links take the palette and font of style (the grid widget).
    GridModel(const QWidget *style, QObject *parent);

    const GridTable &Table() const { return m_table; }
    // Replaces the table (a reset of the views); the marks of a find go with the old one.
    void SetTable(GridTable table);
    // Rows and columns kept keep their cells; new ones are empty. Clears the marks.
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int columns);
    // The cell, or nullptr outside the table; a change to it is shown by AllChanged.
    GridCell *MutableCell(int row, int column);
    void SetFixedRowToolTip(const QString &text);
    void AllChanged();

    void SetEditable(bool editable) { m_editable = editable; }
    bool IsEditable() const { return m_editable; }
    void SetTextBackground(const QColor &colour) { m_textBk = colour; }
    QColor TextBackground() const { return m_textBk; }
    void SetFixedBackground(const QColor &colour) { m_fixedBk = colour; }
    QColor FixedBackground() const { return m_fixedBk; }
    // The tooltip text of a cell (plain; the model makes it rich text), empty: none.
    void SetToolTipSource(std::function<QString(int row, int column)> toolTip) { m_toolTip = std::move(toolTip); }
    bool IsFixed(int row, int column) const { return row < m_table.fixedRows || column < m_table.fixedColumns; }

    // The marks of a find: cells as row * columns + column, row by row, and the current one as an
    // index into them (-1: none).
    void SetMatches(std::vector<int> matches);
    void ClearMatches();
    const std::vector<int> &Matches() const { return m_matches; }
    void SetCurrentMatchIndex(int index) { m_currentMatch = index; }
    int CurrentMatchIndex() const { return m_currentMatch; }
    int CurrentMatch() const { return m_currentMatch < 0 ? -1 : m_matches[static_cast<size_t>(m_currentMatch)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool IsMarked(int row, int column) const;

    const QWidget *m_style;
    GridTable m_table;
    bool m_editable = true;
    QColor m_textBk;
    QColor m_fixedBk;
    QString m_fixedRowToolTipHtml;
    std::function<QString(int, int)> m_toolTip;
    std::vector<int> m_matches;
    std::vector<bool> m_marked; // one flag per cell, for painting
    int m_currentMatch = -1;
};
