// davaro2000 - engineering calculator for process plant design.
// One tab of the main sheet. Its controls come from its dialog template (a .ui file); its
// initialisation runs once, the first time the tab is shown, and from then on the page keeps its
// inputs, lists and results while other tabs are shown.
#pragma once

#include <QList>
#include <QRect>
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

    // At the sheet's default size every control stands where its template puts it. When the user
    // enlarges the window, the controls given here grow by what the sheet has grown (in the
    // directions given), and the controls wholly to their right or below them move along, so the
    // template's layout is kept, stretched at those controls.
    void GrowWithSheet(QWidget *control, Qt::Orientations directions = Qt::Horizontal | Qt::Vertical);
    // The sheet's size beyond its default size (the sheet calls it as it is resized).
    void SetSheetGrowth(const QSize &growth);

protected:
    // The base writes the fields onto the controls; pages call it first, then fill their lists.
    virtual void OnInitDialog();
    // The page's bindings, in its binding order. The base binds nothing.
    virtual void DoDataExchange(DataExchange &dx);

    void showEvent(QShowEvent *event) override;

private:
    struct Placed
    {
        QWidget *control;
        QRect templateGeometry;
    };
    struct Growing
    {
        QWidget *control;
        QRect templateGeometry;
        Qt::Orientations directions;
    };
    QList<Growing> m_growing;
    QList<Placed> m_placed; // the other controls, at their template places
    QSize m_growth;

    int m_templateId;
    QString m_caption;
    bool m_initialized = false;
};
