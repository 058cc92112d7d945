// davaro2000 - engineering calculator for process plant design.
// The manhole page "人 孔": the dimension table of one of the manhole standards HG21515-95 to
// HG21524-95. The pressure list beside the kind shows the classes the kind exists in; it is for
// information only.
#pragma once

#include "data/tableloader.h"
#include "platform/propertypage.h"

#include <QStringList>
#include <memory>

class GridCtrl;

namespace Ui {
class CMan;
}

class CMan : public PropertyPage
{
    Q_OBJECT

public:
    explicit CMan(QWidget *parent = nullptr);
    ~CMan() override;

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
    void OnButtonAnd();
    void MarkTables();
    void LoadTable();

    std::unique_ptr<Ui::CMan> ui;
    TableLoader m_loader;
    TablePresence m_presence;
    QStringList m_pressures;
    GridCtrl *m_grid = nullptr; // 1004
};
