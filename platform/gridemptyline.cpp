// davaro2000 - engineering calculator for process plant design.
#include "platform/gridemptyline.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

GridEmptyLine::GridEmptyLine(QWidget *area)
    : m_area(area)
    , m_label(new QLabel(area))
{
    m_label->setObjectName(QStringLiteral("emptyText"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->hide();
}

void GridEmptyLine::Layout(const GridTable &table)
{
    const bool empty = table.rows == 0 || table.columns == 0;
    const bool shown = empty && !table.emptyText.isEmpty();
    const QRect area = m_area->rect().adjusted(8, 8, -8, -8);
    m_label->setText(table.emptyText);
    m_label->setGeometry(area);
    m_label->setVisible(shown);
    if (!m_button)
        return;
    // Just under the text, which the label centres.
    const int textHeight = m_label->heightForWidth(area.width());
    const QSize size = m_button->sizeHint();
    const int top = area.center().y() + std::max(textHeight, 0) / 2 + 8;
    m_button->setGeometry(
        QRect(QPoint(area.center().x() - size.width() / 2, std::min(top, area.bottom() - size.height())), size));
    // Only a missing table can be mended by importing one; a server that did not answer cannot.
    m_button->setVisible(shown && table.emptyNotice == GridNotice::MissingTable);
}

void GridEmptyLine::SetButton(const QString &text, std::function<void()> clicked)
{
    if (text.isEmpty()) {
        delete m_button;
        m_button = nullptr;
        m_clicked = {};
        return;
    }
    if (!m_button) {
        m_button = new QPushButton(m_area);
        m_button->setObjectName(QStringLiteral("emptyButton"));
        m_button->setAutoDefault(false);
        QObject::connect(m_button, &QPushButton::clicked, m_button, [this]() {
            if (m_clicked)
                m_clicked();
        });
    }
    m_button->setText(text);
    m_clicked = std::move(clicked);
}
