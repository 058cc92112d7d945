// davaro2000 - engineering calculator for process plant design.
// The fill coefficient page: the gauging table of a horizontal vessel or a spherical tank.
#pragma once

#include "core/calcsheetsource.h"
#include "pages/fill/fillcalc.h"
#include "pages/fill/fillcurve.h"
#include "platform/propertypage.h"

#include <QColor>
#include <functional>
#include <memory>

class FillListView;
class QMenu;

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

    // The save dialog behind the exports; tests put their own answer here.
    void SetFileChooser(FillFileChooser chooser) { m_chooseFile = std::move(chooser); }

    FillListView *list() const { return m_list; }
    bool tableShown() const { return m_bTableShown; }
    // The inputs of the table in the list (valid while the list has rows).
    const FillInput &listedInput() const { return m_listed; }

    // The list's context menu, as a right click opens it.
    QMenu *CreateListMenu(QWidget *parent);

    void SaveInputs(PageInputs &into) override;
    QStringList LoadInputs(const PageInputs &from) override;
    void CalculateQuietly() override;

protected:
    void BuildControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;

private:
    void OnCompute();
    void Compute(bool quiet);
    void OnTextColor();
    void OnBackColor();
    void OnVesselTypeChange();

    void ComputeHorizontal(bool quiet);
    void ComputeSphere(bool quiet);
    // Shows the table of those inputs unless it has more rows than the list can hold (then says so,
    // unless quiet).
    void ShowTable(const FillInput &input, bool quiet);
    void OnListMenu(const QPoint &position);
    void OnExport(bool xlsx);
    void OnLevelFromVolume();
    void OnCurve();

    std::unique_ptr<Ui::CVolumn> ui;
    FillListView *m_list = nullptr;
    // The defaults are FillInput's, as davaro-calc's are.
    int m_nDiameter = FillInput {}.diameterMm;
    int m_nLength = FillInput {}.lengthMm;
    double m_dDensity = FillInput {}.densityKgPerM3;
    int m_nStep = FillInput {}.stepMm;
    bool m_bTableShown = false;
    ColorChooser m_chooseColor;
    FillFileChooser m_chooseFile;
    FillInput m_listed;
};
