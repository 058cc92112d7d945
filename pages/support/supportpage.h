// davaro2000 - engineering calculator for process plant design.
// The vessel support page "容器支座": the dimension tables of the saddle supports of JB/T4712-92 and
// the leg supports of JB/T4713-92, chosen by kind and model.
#pragma once

#include "data/tableloader.h"
#include "platform/propertypage.h"

#include <memory>

class GridCtrl;

namespace Ui {
class CBrase;
}

class CBrase : public PropertyPage
{
    Q_OBJECT

public:
    explicit CBrase(QWidget *parent = nullptr);
    ~CBrase() override;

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
    void OnSelchangeModel();
    void MarkTables();
    void MarkModels();

    std::unique_ptr<Ui::CBrase> ui;
    TableLoader m_loader;
    TablePresence m_presence;
    GridCtrl *m_grid = nullptr; // 1004
};
