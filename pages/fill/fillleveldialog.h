// davaro2000 - engineering calculator for process plant design.
// The dialog "由容积求液位": the level that holds a volume or a weight of liquid in the vessel of the
// page's table, and the table by volume step (listed, and exported like the page's table).
#pragma once

#include "pages/fill/fillcurve.h"
#include "pages/fill/fillexport.h"
#include "pages/fill/filllevel.h"

#include <QAbstractTableModel>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

// Asks for a file name and writes the rows there in the background (parent disabled meanwhile, a
// progress dialog with a cancel button after a moment), saying what went wrong if anything did. An
// XLSX of more rows than a worksheet holds is refused before the question.
void ExportFillTable(QWidget *parent, const FillFileChooser &choose, FillFileFormat format, const FillRowSource &rows,
    const std::vector<FillInputCell> &inputs);

class FillVolumeModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetTable(const FillVolumeTable &table);
    const FillVolumeTable &table() const { return m_table; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    FillVolumeTable m_table;
};

class FillLevelDialog : public QDialog
{
    Q_OBJECT

public:
    // The dialog lists at most this many rows; a longer table can still be exported.
    static constexpr std::int64_t kMaxListedRows = 100000;

    FillLevelDialog(const FillInput &input, FillFileChooser chooser, QWidget *parent = nullptr);

    // The level text of the last solve ("1300.00"), empty before one.
    QString levelText() const { return m_levelText; }
    const FillVolumeTable &volumeTable() const { return m_table; }

private:
    void OnSolve();
    void OnList();
    void OnExport(FillFileFormat format);
    // The table of the step in its box; false (having said why) when there is none.
    bool TakeTable();

    FillInput m_input;
    FillVessel m_vessel;
    FillFileChooser m_choose;
    FillVolumeTable m_table;
    QString m_levelText;
    QComboBox *m_quantity;
    QLineEdit *m_value;
    QLabel *m_level;
    QLineEdit *m_step;
    QTableView *m_view;
    FillVolumeModel *m_model;
};
