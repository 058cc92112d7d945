// davaro2000 - engineering calculator for process plant design.
#include "platform/propertypage.h"

#include "platform/dataexchange.h"

PropertyPage::PropertyPage(int templateId, const QString &caption, QWidget *parent)
    : QWidget(parent), m_templateId(templateId), m_caption(caption)
{
    setProperty("controlId", templateId);
}

PropertyPage::~PropertyPage() = default;

void PropertyPage::EnsureInitialized()
{
    if (m_initialized)
        return;
    m_initialized = true;
    OnInitDialog();
}

bool PropertyPage::UpdateData(bool saveAndValidate)
{
    DataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    return dx.ok();
}

QSize PropertyPage::sizeHint() const
{
    const QRect used = childrenRect();
    if (used.isEmpty())
        return QWidget::sizeHint();
    return QSize(used.right() + 8, used.bottom() + 8);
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
