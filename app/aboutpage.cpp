// davaro2000 - engineering calculator for process plant design.
#include "app/aboutpage.h"

#include <QFont>
#include <QLabel>

#include "platform/picturewidget.h"

CAboutPage::CAboutPage(QWidget *parent)
    : PropertyPage(100, QStringLiteral("ABOUT"), parent)
{
    setObjectName(QStringLiteral("aboutPage"));
    BuildWhenShown(QSize(428, 139));
}

void CAboutPage::BuildControls()
{
    // Control 1049 at 81, 14, 158 x 29 dialog units; bold, 28 pixels from the top of the tallest
    // letter to the bottom of the lowest (the font's cell height), which is the em size below.
    m_title = new QLabel(QStringLiteral("Davaro2000 V2.0"), this);
    m_title->setObjectName(QStringLiteral("labelTitle"));
    m_title->setProperty("controlId", 1049);
    m_title->setGeometry(81 * 3 / 2, 14 * 13 / 8, 158 * 3 / 2, 29 * 13 / 8);
    QFont font = m_title->font();
    font.setWeight(QFont::Bold);
    int size = 28;
    font.setPixelSize(size);
    while (size > 8 && QFontMetrics(font).height() > 28)
        font.setPixelSize(--size);
    m_title->setFont(font);

    auto *icon = new PictureWidget(this);
    icon->setObjectName(QStringLiteral("pictureIcon"));
    icon->SetPicture(QStringLiteral(":/app/davaro2000.svg"));
    icon->setGeometry(20 * 3 / 2, 12 * 13 / 8, 32 * 3 / 2, 20 * 13 / 8);

    auto *text = new QLabel(QStringLiteral("化工设备设计计算器：压力容器及其零部件、立式储罐、球罐。"), this);
    text->setObjectName(QStringLiteral("labelPurpose"));
    text->setWordWrap(true);
    text->setGeometry(81 * 3 / 2, 52 * 13 / 8, 200 * 3 / 2, 30 * 13 / 8);
}
