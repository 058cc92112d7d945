// davaro2000 - engineering calculator for process plant design.
// One tab of the main sheet. Its controls come from its dialog template (a .ui file); its
// initialisation runs once, the first time the tab is shown, and from then on the page keeps its
// inputs, lists and results while other tabs are shown.
#pragma once

#include "core/fields.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class DataExchange;
class QComboBox;

// A job's inputs by job page ("pipe", "wall", ...), each as its field table's values.
using PageInputs = std::map<std::string, FieldValues>;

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
    bool built() const { return m_built; }

    // Builds the page's controls unless they are there. A page in the sheet builds them just before
    // it is first shown (the sheet calls it); tests may call it directly. EnsureInitialized builds
    // first.
    void EnsureBuilt();

    // While one lives, the pages made on this thread build their controls when first shown instead
    // of in their constructors: the sheet opens without building the tabs the user has not opened.
    class BuildWhenShownScope
    {
    public:
        BuildWhenShownScope();
        ~BuildWhenShownScope();
        BuildWhenShownScope(const BuildWhenShownScope &) = delete;
        BuildWhenShownScope &operator=(const BuildWhenShownScope &) = delete;

    private:
        bool m_outer;
    };

    // Runs OnInitDialog unless it has run. The sheet calls it when the tab is first shown; tests may
    // call it directly.
    void EnsureInitialized();

    // true: controls into fields (stops at the first bad box); false: fields onto the controls.
    // Returns false when a box was refused.
    bool UpdateData(bool saveAndValidate = true);

    // The page's inputs as a job keeps them, one entry per job page it holds: read from its controls
    // without a message; a page not yet shown gives what it shows when it opens, loading nothing.
    // Only values that are set (a list with nothing chosen is left out). The base holds none.
    virtual void SaveInputs(PageInputs &into);
    // Sets the inputs of its job pages found in from onto its controls, the page opened first when
    // there are any, as if the user had typed them. Each value refused is named "page.NAME：reason".
    virtual QStringList LoadInputs(const PageInputs &from);
    // Shows the results of the inputs as they stand, as the page's calculate buttons give them, but
    // quietly: the boxes are read without a message, and inputs the calculation refuses leave the
    // page without a result (the result box empty, no calculation sheet) instead of a box. Opening a
    // job calls it on each page the job holds. The base has nothing to do: a page whose results
    // follow its choices shows them as they are made.
    virtual void CalculateQuietly();

signals:
    // The page's controls have just been built (before its initialisation).
    void Built();
    // The page has just run its initialisation (its lists filled, its opening choices made).
    void Initialized();

public:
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
    // A page whose controls come from its template builds them here (setupUi and what goes with
    // it), once; the base has none to build.
    virtual void BuildControls();
    // Called at the end of a page's constructor: builds the controls now, or, in the sheet, when the
    // page is first shown. Until then the page's sizeHint is extent and its minimum size minimum:
    // what they are once the controls are there, so the sheet has its size without them.
    void BuildWhenShown(const QSize &extent, const QSize &minimum = QSize(0, 0));

    // The base writes the fields onto the controls; pages call it first, then fill their lists.
    virtual void OnInitDialog();
    // The page's bindings, in its binding order. The base binds nothing.
    virtual void DoDataExchange(DataExchange &dx);
    // Takes the boxes into the fields; one that is refused keeps its field and shows nothing.
    void ReadControlsQuietly();
    // The boxes into the fields as a calculate button takes them (UpdateData), or quietly.
    void TakeControls(bool quiet);
    // Whether from holds any of the job pages; the page is opened then.
    bool OpenFor(const PageInputs &from, std::initializer_list<const char *> jobPages);
    // A drop-down's choice as a job keeps it: its text, "" for none.
    static std::string ChoiceText(const QComboBox *combo);
    // Chooses the entry of that text as the user would (activated is sent); "" leaves it. Returns
    // the problem, named where, when the list has no such entry.
    static QString ChooseText(QComboBox *combo, const std::string &text, const char *where);
    // "page.NAME：reason" for each of the field table's refusals.
    static QStringList Named(const char *jobPage, const std::vector<std::string> &problems);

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
    QSize m_extent; // the sizeHint while the controls are not built
    bool m_built = false;
    bool m_initialized = false;
};
