// davaro2000 - engineering calculator for process plant design.
// The pipe flange page "管法兰  ": the dimension table of one flange type and nominal pressure class
// of HG20592-97. Choosing a type refills the pressure list with the classes the type comes in.
#pragma once

#include "data/tableloader.h"
#include "platform/propertypage.h"

#include <QStringList>
#include <memory>

class GridCtrl;
class QComboBox;

namespace Ui {
class CFlange;
}

class CFlange : public PropertyPage
{
    Q_OBJECT

public:
    explicit CFlange(QWidget *parent = nullptr);
    ~CFlange() override;

    const TableLoader &loader() const { return m_loader; }
    // The lists' greying read again, and the table shown when it is the one that changed (an
    // import or a removal).
    void ReloadTables(bool tableChanged = true);

    void SaveInputs(PageInputs &into) override;
    QStringList LoadInputs(const PageInputs &from) override;

protected:
    void BuildControls() override;
    void OnInitDialog() override;

private:
    void OnSelchangeType();
    void OnSelchangePressure();
    void LoadTable();
    void MarkTables();
    void MarkPressures();

    std::unique_ptr<Ui::CFlange> ui;
    QComboBox *m_comboPressure = nullptr; // 1027
    QComboBox *m_comboType = nullptr; // 1025
    TableLoader m_loader;
    TablePresence m_presence;
    GridCtrl *m_grid = nullptr; // 1004
    QStringList m_types;
    QStringList m_pressures;
};
