// davaro2000 - engineering calculator for process plant design.
#include "platform/propertypage.h"

#include "platform/dataexchange.h"

#include <QComboBox>

#include <algorithm>

PropertyPage::PropertyPage(int templateId, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_templateId(templateId)
    , m_caption(caption)
{
    setProperty("controlId", templateId);
}

PropertyPage::~PropertyPage() = default;

namespace {

thread_local bool t_buildWhenShown = false;

} // namespace

PropertyPage::BuildWhenShownScope::BuildWhenShownScope()
    : m_outer(t_buildWhenShown)
{
    t_buildWhenShown = true;
}

PropertyPage::BuildWhenShownScope::~BuildWhenShownScope()
{
    t_buildWhenShown = m_outer;
}

void PropertyPage::BuildWhenShown(const QSize &extent, const QSize &minimum)
{
    if (!t_buildWhenShown) {
        EnsureBuilt();
        return;
    }
    m_extent = extent;
    setMinimumSize(minimum);
}

void PropertyPage::EnsureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    // The controls are made as in a page of their own, then put into the sheet with it: a template's
    // default buttons stay the page's, and do not take the sheet's default from its own button.
    QWidget *holder = parentWidget();
    const bool shown = !isHidden();
    if (holder)
        setParent(nullptr);
    BuildControls();
    if (holder) {
        setParent(holder);
        if (shown)
            show();
    }
    emit Built();
}

void PropertyPage::BuildControls()
{
}

void PropertyPage::EnsureInitialized()
{
    if (m_initialized)
        return;
    EnsureBuilt();
    m_initialized = true;
    OnInitDialog();
    emit Initialized();
}

bool PropertyPage::UpdateData(bool saveAndValidate)
{
    DataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    return dx.ok();
}

void PropertyPage::SaveInputs(PageInputs &)
{
}

QStringList PropertyPage::LoadInputs(const PageInputs &)
{
    return {};
}

void PropertyPage::CalculateQuietly()
{
}

void PropertyPage::ReadControlsQuietly()
{
    DataExchange dx(this, true, true);
    DoDataExchange(dx);
}

void PropertyPage::TakeControls(bool quiet)
{
    if (quiet)
        ReadControlsQuietly();
    else
        UpdateData(true);
}

bool PropertyPage::OpenFor(const PageInputs &from, std::initializer_list<const char *> jobPages)
{
    for (const char *name : jobPages) {
        if (from.count(name)) {
            EnsureInitialized();
            return true;
        }
    }
    return false;
}

QStringList PropertyPage::Named(const char *jobPage, const std::vector<std::string> &problems)
{
    QStringList named;
    for (const std::string &problem : problems)
        named << QStringLiteral("%1.%2").arg(QLatin1String(jobPage), QString::fromStdString(problem));
    return named;
}

std::string PropertyPage::ChoiceText(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentText().toStdString() : std::string();
}

QString PropertyPage::ChooseText(QComboBox *combo, const std::string &text, const char *where)
{
    if (text.empty())
        return {};
    const int index = combo->findText(QString::fromStdString(text));
    if (index < 0)
        return QStringLiteral("%1：没有“%2”这一项").arg(QLatin1String(where), QString::fromStdString(text));
    if (combo->currentIndex() != index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    return {};
}

QSize PropertyPage::sizeHint() const
{
    if (!m_built && m_extent.isValid())
        return m_extent;
    const QRect used = childrenRect();
    if (used.isEmpty())
        return QWidget::sizeHint();
    return QSize(used.right() + 8, used.bottom() + 8);
}

void PropertyPage::GrowWithSheet(QWidget *control, Qt::Orientations directions)
{
    if (m_placed.isEmpty() && m_growing.isEmpty()) {
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            m_placed.append({ child, child->geometry() });
    }
    for (qsizetype i = 0; i < m_placed.size(); ++i) {
        if (m_placed.at(i).control == control) {
            m_growing.append({ control, m_placed.at(i).templateGeometry, directions });
            m_placed.removeAt(i);
            break;
        }
    }
    SetSheetGrowth(m_growth);
}

void PropertyPage::SetSheetGrowth(const QSize &growth)
{
    m_growth = growth.expandedTo(QSize(0, 0));
    for (const Growing &grower : m_growing) {
        QRect rect = grower.templateGeometry;
        if (grower.directions & Qt::Horizontal)
            rect.setWidth(rect.width() + m_growth.width());
        if (grower.directions & Qt::Vertical)
            rect.setHeight(rect.height() + m_growth.height());
        grower.control->setGeometry(rect);
    }
    for (const Placed &placed : m_placed) {
        QPoint shift;
        for (const Growing &grower : m_growing) {
            const QRect &from = grower.templateGeometry;
            if ((grower.directions & Qt::Horizontal) && placed.templateGeometry.left() > from.right())
                shift.setX(std::max(shift.x(), m_growth.width()));
            if ((grower.directions & Qt::Vertical) && placed.templateGeometry.top() > from.bottom())
                shift.setY(std::max(shift.y(), m_growth.height()));
        }
        placed.control->move(placed.templateGeometry.topLeft() + shift);
    }
}

void PropertyPage::OnInitDialog()
{
    UpdateData(false);
}

void PropertyPage::DoDataExchange(DataExchange &)
{
}

void PropertyPage::showEvent(QShowEvent *event)
{
    EnsureInitialized();
    QWidget::showEvent(event);
}
