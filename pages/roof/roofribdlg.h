// davaro2000 - engineering calculator for process plant design.
// The modal dialog "罐顶加强筋计算": the rib-and-plate data of the stiffened roof. OK takes the boxes and
// works out the centroid offsets e1 and e2; Escape closes it without taking anything.
#pragma once

#include "pages/roof/roofcalc.h"

#include <QDialog>
#include <memory>

class DataExchange;

namespace Ui {
class CRoofRibDlg;
}

class CRoofRibDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CRoofRibDlg(QWidget *parent = nullptr);
    ~CRoofRibDlg() override;

    // The ten values while the dialog is open; all zero until the page fills them.
    RoofStiffenerInput m_values;

    // Shows the dialog modally: writes the values onto the boxes first.
    int exec() override;

    void OnOK();

private:
    void DoDataExchange(DataExchange &dx);
    bool UpdateData(bool saveAndValidate);

    std::unique_ptr<Ui::CRoofRibDlg> m_ui;
};
