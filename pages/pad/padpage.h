// davaro2000 - engineering calculator for process plant design.
// The page "补强圈 ": looks up reinforcing pads after JB/T4736-95 in the side file ring.lib, and
// computes the minimum insertion depth of a nozzle or skirt for five cases picked from a list of
// sketches.
#pragma once

#include "core/calcsheetsource.h"
#include "platform/propertypage.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class CRing;
}

class QListWidget;

class CRing : public PropertyPage, public CalcSheetSource
{
    Q_OBJECT

public:
    explicit CRing(QWidget *parent = nullptr);
    ~CRing() override;

    QString m_strPadDiameter;
    QString m_strPadWeight;
    double m_dShellDiameter; // Di
    double m_dNozzleDiameter; // d; the head thickness in case 4
    int m_nEccentricity; // e, cases 1 and 3

    int m_nCase = -1; // the InsertionCase picked; none before the list exists
    std::vector<std::string> m_rows; // the nozzle rows of ring.lib
    std::string m_ringSource; // which ring.lib they came from, for the sheet
    int m_nDiameterIndex = -1;
    int m_nThicknessIndex = -1;
    std::string m_strDN;
    int m_nPadThickness = 0;

    QListWidget *caseList() const;
    // ring.lib read again (one was added to the user folder): the lists filled, the defaults picked.
    void ReloadRingTable();

    void OnSelchangeDiameterList();
    void OnSelchangeThicknessList();
    void OnClickCaseList();
    void OnCalcInsertionDepth();

    void SaveInputs(PageInputs &into) override;
    QStringList LoadInputs(const PageInputs &from) override;
    void CalculateQuietly() override;

protected:
    void BuildControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool LoadRingTable();
    void ShowRingTable();
    void FillCaseList();
    void ShowDesignation();
    void CalcInsertionDepth(bool quiet);

    std::unique_ptr<Ui::CRing> m_ui;
};
