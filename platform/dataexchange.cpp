// davaro2000 - engineering calculator for process plant design.
#include "platform/dataexchange.h"

#include "core/textformat.h"
#include "platform/message.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

DataExchange::DataExchange(QWidget *page, bool saveAndValidate, bool quiet)
    : m_page(page)
    , m_save(saveAndValidate)
    , m_quiet(quiet)
{
    // The page must not react to its own controls while they are filled or read.
    const QList<QWidget *> children = page->findChildren<QWidget *>();
    m_blockers.reserve(children.size());
    for (QWidget *child : children)
        m_blockers.append(new QSignalBlocker(child));
}

DataExchange::~DataExchange()
{
    qDeleteAll(m_blockers);
}

void DataExchange::Fail(QWidget *control, const QString &message)
{
    // Read for a job: the field keeps its value and the next box is read.
    if (m_quiet)
        return;
    m_failed = true;
    ShowMessage(message);
    control->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
}

void DataExchange::Double(QLineEdit *box, double &value)
{
    if (m_failed)
        return;
    if (!m_save) {
        box->setText(QString::fromStdString(FormatShortest(value)));
        return;
    }
    double parsed = 0;
    if (!ParseDouble(box->text().toStdString(), parsed)) {
        Fail(box, QString::fromUtf8(kNotANumberMessage));
        return;
    }
    value = parsed;
}

void DataExchange::Int(QLineEdit *box, int &value)
{
    if (m_failed)
        return;
    if (!m_save) {
        box->setText(QString::number(value));
        return;
    }
    int parsed = 0;
    if (!ParseInt(box->text().toStdString(), parsed)) {
        Fail(box, QString::fromUtf8(kNotAnIntegerMessage));
        return;
    }
    value = parsed;
}

void DataExchange::IntRange(QLineEdit *box, int &value, int minimum, int maximum)
{
    if (m_failed)
        return;
    Int(box, value);
    if (!m_save || m_failed)
        return;
    // The value is stored before the range is checked, as it always was.
    if (value < minimum || value > maximum)
        Fail(box, QString::fromUtf8(kIntRangeMessage).arg(minimum).arg(maximum));
}

void DataExchange::Text(QLineEdit *box, QString &value)
{
    if (m_failed)
        return;
    if (m_save)
        value = box->text();
    else
        box->setText(value);
}

void DataExchange::Check(QCheckBox *box, bool &value)
{
    if (m_failed)
        return;
    if (m_save)
        value = box->isChecked();
    else
        box->setChecked(value);
}

void DataExchange::ComboIndex(QComboBox *box, int &value)
{
    if (m_failed)
        return;
    if (m_save)
        value = box->currentIndex();
    else
        box->setCurrentIndex(value);
}
