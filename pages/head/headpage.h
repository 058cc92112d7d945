// davaro2000 - engineering calculator for process plant design.
// The page "椭圆封头": looks up standard elliptical heads. The diameters come from the side file ft.lib
// in both editions; the newer edition's thicknesses and data from the standards database (EHB, EHA1,
// EHA2), the older edition's from ft.lib.
#pragma once

#include "core/calcsheetsource.h"
#include "pages/head/headcalc.h"
#include "platform/propertypage.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class CEllipse;
}

class QListWidget;

class CEllipse : public PropertyPage, public CalcSheetSource
{
    Q_OBJECT

public:
    explicit CEllipse(QWidget *parent = nullptr);
    ~CEllipse() override;

    QString m_strDepth;
    QString m_strWeight;
    QString m_strVolume;
    QString m_strArea;
    QStringList m_astrWeight; // database mode, EHA series: the weight of each thickness entry
    FtSection m_section; // file mode: the selected diameter's section
    std::string m_ftSource; // which ft.lib it came from, for the sheet
    std::vector<std::string> m_astrDiameterLine; // the diameter lines, same index as the list

    QListWidget *diameterList() const;
    QListWidget *thicknessList() const;
    QString depthLabel() const;
    // Database mode (radio "JB/T4746-2002 (新)") or file mode.
    bool databaseMode() const;

    void OnSelchangeDiameter();
    void OnSelchangeThickness();
    void OnStandardNew();
    void OnStandardOld();
    // 1 on success, 0 when ft.lib cannot be read.
    int LoadDiameterList();
    void LoadThicknessListDb();
    // Empties the four result boxes: they always belong to the diameter and thickness chosen.
    void ClearResults();

    void SaveInputs(PageInputs &into) override;
    QStringList LoadInputs(const PageInputs &from) override;

protected:
    void BuildControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;

private:
    // The lookup just shown, for its calculation sheet.
    void RecordSheet(bool database);

    std::unique_ptr<Ui::CEllipse> m_ui;
};
