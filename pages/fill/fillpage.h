// davaro2000 - engineering calculator for process plant design.
// The fill coefficient page: the gauging table of a horizontal vessel or a spherical tank.
#pragma once

#include "platform/propertypage.h"
#include "sheet/calcsheetsource.h"

#include <QColor>
#include <functional>
#include <memory>

class FillTable;
class FillListView;

namespace Ui {
class CVolumn;
}

class CVolumn : public PropertyPage, public CalcSheetSource
{
    Q_OBJECT

public:
    explicit CVolumn(QWidget *parent = nullptr);
    ~CVolumn() override;

    // The colour chooser behind the two colour buttons: returns the chosen colour, or an invalid
    // one when the user cancels. The page uses QColorDialog; tests put their own choice here.
    using ColorChooser = std::function<QColor(QWidget *parent, const QColor &initial)>;
    void SetColorChooser(ColorChooser chooser) { m_chooseColor = std::move(chooser); }

    FillListView *list() const { return m_list; }
    bool tableShown() const { return m_bTableShown; }

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;

private:
    void OnCompute();
    void OnTextColor();
    void OnBackColor();
    void OnVesselTypeChange();

    void ComputeHorizontal();
    void ComputeSphere();
    // Shows the table unless it has more rows than the list can hold (then says so and returns false).
    bool ShowTable(const FillTable &table);

    std::unique_ptr<Ui::CVolumn> ui;
    FillListView *m_list = nullptr;
    int m_nDiameter = 2600;
    int m_nLength = 8630;
    double m_dDensity = 870.0;
    int m_nStep = 10;
    bool m_bTableShown = false;
    ColorChooser m_chooseColor;
};
