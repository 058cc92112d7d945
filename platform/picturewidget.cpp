// davaro2000 - engineering calculator for process plant design.
#include "platform/picturewidget.h"

#include <QPainter>
#include <QSvgRenderer>

PictureWidget::PictureWidget(QWidget *parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(this))
{
}

PictureWidget::~PictureWidget() = default;

void PictureWidget::SetPicture(const QString &resourcePath)
{
    m_path = resourcePath;
    if (resourcePath.isEmpty())
        m_renderer->load(QByteArray());
    else
        m_renderer->load(resourcePath);
    update();
}

bool PictureWidget::hasPicture() const
{
    return !m_path.isEmpty() && m_renderer->isValid();
}

void PictureWidget::paintEvent(QPaintEvent *)
{
    if (!hasPicture())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QSizeF size = m_renderer->defaultSize();
    size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    m_renderer->render(&painter, target);
}
