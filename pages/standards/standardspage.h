// davaro2000 - engineering calculator for process plant design.
// The standards page "标准大全": the index table of one group of standards (GB, HG, JB or the others).
#pragma once

#include "data/tableloader.h"
#include "platform/propertypage.h"

#include <memory>

class GridCtrl;

namespace Ui {
class CStandardDlg;
}

class CStandardDlg : public PropertyPage
{
    Q_OBJECT

public:
    explicit CStandardDlg(QWidget *parent = nullptr);
    ~CStandardDlg() override;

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
    void OnSelchangeStandard();
    QString TableOfGroup(int index) const;
    bool FindInOtherGroups(const QString &pattern, bool forward);

    std::unique_ptr<Ui::CStandardDlg> ui;
    TableLoader m_loader;
    TablePresence m_presence;
    GridCtrl *m_grid = nullptr; // 1004
};
