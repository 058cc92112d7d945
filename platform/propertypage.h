// davaro2000 - engineering calculator for process plant design.
// One tab of the main sheet. Its controls come from its dialog template (a .ui file); its
// initialisation runs once, the first time the tab is shown, and from then on the page keeps its
// inputs, lists and results while other tabs are shown.
#pragma once

#include <QString>
#include <QWidget>

class DataExchange;

class PropertyPage : public QWidget
{
    Q_OBJECT

public:
    // caption: the template's title, exactly as the tab shows it (trailing blanks kept).
    PropertyPage(int templateId, const QString &caption, QWidget *parent = nullptr);
    ~PropertyPage() override;

    int templateId() const { return m_templateId; }
    QString caption() const { return m_caption; }
    bool initialized() const { return m_initialized; }

    // Runs OnInitDialog unless it has run. The sheet calls it when the tab is first shown; tests may
    // call it directly.
    void EnsureInitialized();

    // true: controls into fields (stops at the first bad box); false: fields onto the controls.
    // Returns false when a box was refused.
    bool UpdateData(bool saveAndValidate = true);

    // The template's extent: the controls laid out at their absolute places, with a margin.
    QSize sizeHint() const override;

protected:
    // The base writes the fields onto the controls; pages call it first, then fill their lists.
    virtual void OnInitDialog();
    // The page's bindings, in its binding order. The base binds nothing.
    virtual void DoDataExchange(DataExchange &dx);

    void showEvent(QShowEvent *event) override;

private:
    int m_templateId;
    QString m_caption;
    bool m_initialized = false;
};
