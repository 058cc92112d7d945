// davaro2000 - engineering calculator for process plant design.
// The page "罐顶设计": the plates of a dome roof and, when its check box is ticked, the check of the
// stiffened roof. The rib data are entered in the modal dialog CRoofRibDlg.
#pragma once

#include "core/calcsheetsource.h"
#include "pages/roof/roofcalc.h"
#include "pages/roof/rooffields.h"
#include "platform/propertypage.h"

#include <memory>

namespace Ui {
class CTankTopDlg;
}

class CTankTopDlg : public PropertyPage, public CalcSheetSource
{
    Q_OBJECT

public:
    explicit CTankTopDlg(QWidget *parent = nullptr);
    ~CTankTopDlg() override;

    double m_dDomeRadius; // Rn
    double m_dTankDiameter; // D
    double m_dHoleDiameter; // D2
    double m_dEdgeGap; // a
    int m_nPlates; // n
    double m_dThickness; // t
    double m_dOverlap; // s
    // Reset each time the page's window is initialised; changed only through the rib dialog.
    RoofStiffenerInput m_stiffener;

    void OnCalculate();
    void OnStiffenerInput();
    void OnStiffenerCheck();

    void SaveInputs(PageInputs &into) override;
    QStringList LoadInputs(const PageInputs &from) override;
    void CalculateQuietly() override;

protected:
    void BuildControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;

private:
    RoofInputs Inputs() const; // the fields as they stand
    void Calculate(bool quiet);

    std::unique_ptr<Ui::CTankTopDlg> m_ui;
};
