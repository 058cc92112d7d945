// davaro2000 - engineering calculator for process plant design.
// The page "盘梯": lays out a spiral stairway around a dome-roof tank. It only moves numbers between
// its edit boxes and ComputeStairway; two of its inputs carry balloon hints.
#pragma once

#include "controls/infotip.h"
#include "core/calcsheetsource.h"
#include "pages/stairway/stairwaycalc.h"
#include "platform/propertypage.h"

#include <memory>

namespace Ui {
class CPanTi;
}

class CPanTi : public PropertyPage, public CalcSheetSource
{
    Q_OBJECT

public:
    explicit CPanTi(QWidget *parent = nullptr);
    ~CPanTi() override;

    // The balloon showing the hints of the l and l3 boxes.
    CInfoTip &infoTip() { return m_tip; }

    double m_dShellHeight; // H1
    double m_dTankRadius; // Ro
    double m_dStairWidth; // B
    double m_dRoofRadius; // R
    double m_dRoofHeight; // h
    double m_dRiseAngle; // A, degrees
    double m_dInnerRadius; // R1
    double m_dPlatformDistance; // l
    double m_dBracketSpacing; // l3
    int m_nPlateWidth; // b1
    double m_dBottomShellRadius; // R2

    void OnCalculate();

    void SaveInputs(PageInputs &into) override;
    QStringList LoadInputs(const PageInputs &from) override;
    void CalculateQuietly() override;

protected:
    void BuildControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Sees every event of the page's controls and its balloon before they do; consumes none.
    bool PreTranslateMessage(QObject *receiver, QEvent *event);

private:
    StairwayInput Inputs() const; // the fields as they stand
    void Calculate(bool quiet);

    std::unique_ptr<Ui::CPanTi> m_ui;
    CInfoTip m_tip;
};
