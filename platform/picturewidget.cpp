// davaro2000 - engineering calculator for process plant design.
#include "platform/picturewidget.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace {

// The drawing's title (the <title> of its root), which names it to a screen reader.
QString TitleOf(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            --depth;
        if (!xml.isStartElement())
            continue;
        if (++depth == 2 && xml.name() == QLatin1String("title"))
            return xml.readElementText(QXmlStreamReader::SkipChildElements).simplified();
    }
    return {};
}

// A screen reader is told a drawing is a picture, not an empty area.
QAccessibleInterface *PictureAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureWidget") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

PictureWidget::PictureWidget(QWidget *parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(this))
{
    static const bool installed = (QAccessible::installFactory(PictureAccessible), true);
    Q_UNUSED(installed);
}

PictureWidget::~PictureWidget() = default;

void PictureWidget::SetPicture(const QString &resourcePath)
{
    m_path = resourcePath;
    if (resourcePath.isEmpty())
        m_renderer->load(QByteArray());
    else
        m_renderer->load(resourcePath);
    setAccessibleName(TitleOf(resourcePath));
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
