// davaro2000 - engineering calculator for process plant design.
// The table loader on the page's GridCtrl: the part of the loader that needs Qt Widgets.
#include "data/tableloader.h"

#include "platform/gridctrl.h"

namespace {

class GridCtrlTable final : public TableGrid
{
public:
    explicit GridCtrlTable(GridCtrl *grid)
        : m_grid(grid)
    {
    }

    void SetEditable(bool editable) override { m_grid->SetEditable(editable); }
    void SetListMode(bool listMode) override { m_grid->SetListMode(listMode); }
    void EnableDragAndDrop(bool enable) override { m_grid->EnableDragAndDrop(enable); }
    void SetTextBkColor(GridColour colour) override { m_grid->SetTextBkColor(QColor::fromRgba(colour)); }
    void SetRowCount(int rows) override { m_grid->SetRowCount(rows); }
    void SetColumnCount(int columns) override { m_grid->SetColumnCount(columns); }
    void SetFixedRowCount(int rows) override { m_grid->SetFixedRowCount(rows); }
    void SetFixedColumnCount(int columns) override { m_grid->SetFixedColumnCount(columns); }
    void SetSingleRowSelection(bool single) override { m_grid->SetSingleRowSelection(single); }
    void SetRowHeight(int row, int height) override { m_grid->SetRowHeight(row, height); }
    void SetColumnWidth(int column, int width) override { m_grid->SetColumnWidth(column, width); }
    void SetItem(int row, int column, const QString &text, unsigned format) override
    {
        m_grid->SetItem({ GVIF_TEXT | GVIF_FORMAT, row, column, format, text });
    }
    void SetItemBkColour(int row, int column, GridColour colour) override
    {
        m_grid->SetItemBkColour(row, column, colour == kNoColour ? QColor() : QColor::fromRgba(colour));
    }
    QString GetItemText(int row, int column) const override { return m_grid->GetItemText(row, column); }
    int GetRowCount() const override { return m_grid->GetRowCount(); }
    int GetColumnCount() const override { return m_grid->GetColumnCount(); }
    int GetFixedRowCount() const override { return m_grid->GetFixedRowCount(); }
    int GetFixedColumnCount() const override { return m_grid->GetFixedColumnCount(); }
    void AutoSize(bool ignoreFixedRows) override { m_grid->AutoSize(ignoreFixedRows); }
    void Refresh() override { m_grid->Refresh(); }
    void SetFixedRowToolTip(const QString &text) override { m_grid->SetFixedRowToolTip(text); }

private:
    GridCtrl *m_grid;
};

} // namespace

void TableLoader::SetGrid(GridCtrl *grid)
{
    auto adapter = std::make_unique<GridCtrlTable>(grid);
    m_pGrid = adapter.get();
    m_ownedGrid = std::move(adapter);
}
