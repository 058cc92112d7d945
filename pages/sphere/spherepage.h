// davaro2000 - engineering calculator for process plant design.
// The page "球罐设计": the petal sizes of a spherical tank in the scheme chosen in its drop-down. It
// moves numbers between its boxes and ComputeOrangePeel / ComputeSoccerBall; the boxes and the
// picture follow the scheme.
#pragma once

#include "core/calcsheetsource.h"
#include "platform/propertypage.h"

#include <memory>

namespace Ui {
class CQTKDLG;
}

class CQTKDLG : public PropertyPage, public CalcSheetSource
{
    Q_OBJECT

public:
    explicit CQTKDLG(QWidget *parent = nullptr);
    ~CQTKDLG() override;

    double m_dDiameter; // D
    double m_dBelts; // belts; β in the mixed scheme
    int m_nPetals; // N
    int m_nLayout; // 0 symmetric, 1 asymmetric

    void OnCalculate();
    void OnSchemeChanged();

    void SaveInputs(PageInputs &into) override;
    QStringList LoadInputs(const PageInputs &from) override;
    void CalculateQuietly() override;

protected:
    void BuildControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;

private:
    void Calculate(bool quiet);

    std::unique_ptr<Ui::CQTKDLG> m_ui;
};
