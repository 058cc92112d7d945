// davaro2000 - engineering calculator for process plant design.
#include "pages/fill/fillcurve.h"

#include "core/filewritedevice.h"
#include "platform/message.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr double kLeft = 64;
constexpr double kRight = 56;
constexpr double kTop = 30;
constexpr double kBottom = 44;

const QColor kVolumeColor(0, 70, 200);
const QColor kCoefficientColor(200, 40, 40);
const QColor kGridColor(225, 225, 225);
const QColor kCrossColor(90, 90, 90);

// A tick step of 1, 2 or 5 times a power of ten that splits span into at most about maxTicks parts.
double NiceStep(double span, int maxTicks)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double raw = span / maxTicks;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    for (const double factor : { 1.0, 2.0, 5.0 }) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10 * power;
}

// A tick label with the step's decimals: 0, 500, 2.5, 0.25; on an axis reaching 10^7 or more every
// label in exponent form (2e+06, 1e+07), so that they stay short and alike.
QString TickText(double value, double step, double top)
{
    if (std::fabs(value) < step * 1e-9)
        return QStringLiteral("0");
    if (top >= 1e7)
        return QString::number(value, 'g', 6);
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    return QString::number(value, 'f', decimals);
}

} // namespace

FillCurveWidget::FillCurveWidget(const FillInput &input, QWidget *parent)
    : QWidget(parent)
    , m_vessel(input)
    , m_sphere(input.vessel == FillInput::Sphere)
    , m_crossLevel(std::nan(""))
{
    setMouseTracking(true);
    setMinimumSize(420, 280);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_volumes.resize(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i)
        m_volumes[static_cast<std::size_t>(i)] = m_vessel.VolumeAt(m_vessel.diameterMm() * i / kSamples);
    const double full = m_vessel.fullVolumeM3();
    m_volumeTick = NiceStep(full, 6);
    m_volumeTop = full > 0 ? std::ceil(full / m_volumeTick - 1e-9) * m_volumeTick : 1;
    m_levelTick = NiceStep(m_vessel.diameterMm(), 6);
}

QRectF FillCurveWidget::PlotArea(const QSizeF &size) const
{
    return QRectF(
        kLeft, kTop, std::max(1.0, size.width() - kLeft - kRight), std::max(1.0, size.height() - kTop - kBottom));
}

double FillCurveWidget::LevelAtX(double x, const QSizeF &size) const
{
    const QRectF plot = PlotArea(size);
    return std::clamp((x - plot.left()) / plot.width(), 0.0, 1.0) * m_vessel.diameterMm();
}

void FillCurveWidget::SetCrossLevel(double levelMm)
{
    m_crossLevel = levelMm;
    update();
}

QString FillCurveWidget::crossText() const
{
    if (std::isnan(m_crossLevel))
        return QString();
    const double volume = m_vessel.VolumeAt(m_crossLevel);
    return QStringLiteral("h = %1 mm   V = %2 m³   φ = %3")
        .arg(m_crossLevel, 0, 'f', 2)
        .arg(QString::number(volume, 'g', 6))
        .arg(m_vessel.CoefficientAt(m_crossLevel), 0, 'f', m_sphere ? 4 : 3);
}

void FillCurveWidget::Draw(QPainter &painter, const QSizeF &size) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    const QRectF plot = PlotArea(size);
    const double diameter = m_vessel.diameterMm();
    auto xOf = [&](double level) { return plot.left() + level / diameter * plot.width(); };
    auto yOfVolume = [&](double volume) { return plot.bottom() - volume / m_volumeTop * plot.height(); };
    auto yOfShare = [&](double share) { return plot.bottom() - share * plot.height(); };
    const QFontMetricsF metrics(painter.font());

    // Grid and ticks: levels below, volumes on the left, coefficients on the right.
    painter.setPen(QPen(kGridColor, 1));
    for (double level = 0; level <= diameter * (1 + 1e-9); level += m_levelTick)
        painter.drawLine(QPointF(xOf(level), plot.top()), QPointF(xOf(level), plot.bottom()));
    for (double volume = 0; volume <= m_volumeTop * (1 + 1e-9); volume += m_volumeTick)
        painter.drawLine(QPointF(plot.left(), yOfVolume(volume)), QPointF(plot.right(), yOfVolume(volume)));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(plot);
    for (double level = 0; level <= diameter * (1 + 1e-9); level += m_levelTick) {
        const QString text = TickText(level, m_levelTick, diameter);
        const double x = xOf(level);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        painter.drawText(
            QRectF(x - 40, plot.bottom() + 5, 80, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    painter.setPen(QPen(kVolumeColor, 1));
    for (double volume = 0; volume <= m_volumeTop * (1 + 1e-9); volume += m_volumeTick) {
        const double y = yOfVolume(volume);
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
        painter.drawText(QRectF(0, y - metrics.height() / 2, plot.left() - 6, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, TickText(volume, m_volumeTick, m_volumeTop));
    }
    painter.setPen(QPen(kCoefficientColor, 1));
    for (int i = 0; i <= 5; ++i) {
        const double y = yOfShare(i / 5.0);
        painter.drawLine(QPointF(plot.right(), y), QPointF(plot.right() + 4, y));
        painter.drawText(QRectF(plot.right() + 6, y - metrics.height() / 2, kRight - 6, metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, QString::number(i / 5.0, 'f', 1));
    }
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot.left(), size.height() - metrics.height() - 4, plot.width(), metrics.height()),
        Qt::AlignHCenter, QStringLiteral("液面高度(mm)"));
    painter.setPen(kVolumeColor);
    painter.drawText(QRectF(4, 4, plot.width(), metrics.height()), Qt::AlignLeft, QStringLiteral("容积(m³)"));
    painter.setPen(kCoefficientColor);
    painter.drawText(QRectF(0, 4, size.width() - 4, metrics.height()), Qt::AlignRight, QStringLiteral("充满系数"));

    // The two curves, from the sample.
    if (diameter > 0) {
        QPainterPath volumePath, sharePath;
        const double full = m_vessel.fullVolumeM3();
        for (int i = 0; i <= kSamples; ++i) {
            const double level = diameter * i / kSamples;
            const double volume = m_volumes[static_cast<std::size_t>(i)];
            const QPointF v(xOf(level), yOfVolume(volume));
            const QPointF s(xOf(level), yOfShare(full > 0 ? volume / full : 0));
            if (i == 0) {
                volumePath.moveTo(v);
                sharePath.moveTo(s);
            } else {
                volumePath.lineTo(v);
                sharePath.lineTo(s);
            }
        }
        painter.setClipRect(plot.adjusted(-2, -2, 2, 2));
        painter.setPen(QPen(kCoefficientColor, 1.5, Qt::DashLine));
        painter.drawPath(sharePath);
        painter.setPen(QPen(kVolumeColor, 2));
        painter.drawPath(volumePath);
        painter.setClipping(false);
    }

    // The crosshair through the curve at the level under the mouse, with its reading.
    if (!std::isnan(m_crossLevel) && diameter > 0) {
        const double x = xOf(m_crossLevel);
        const double y = yOfVolume(m_vessel.VolumeAt(m_crossLevel));
        painter.setPen(QPen(kCrossColor, 1, Qt::DotLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QPen(kVolumeColor, 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(x, y), 3.5, 3.5);
        const QString text = crossText();
        const double width = metrics.horizontalAdvance(text) + 12;
        const double height = metrics.height() + 6;
        // Inside the plot, on the side away from the curve's point.
        double left = x + 8;
        if (left + width > plot.right() - 2)
            left = x - 8 - width;
        left = std::max(plot.left() + 2, left);
        const double top = y - height - 8 < plot.top() + 2 ? y + 8 : y - height - 8;
        const QRectF box(left, std::min(top, plot.bottom() - height - 2), width, height);
        painter.setPen(QPen(kCrossColor, 1));
        painter.setBrush(QColor(255, 255, 240));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

void FillCurveWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Draw(painter, size());
}

void FillCurveWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (PlotArea(size()).contains(at))
        SetCrossLevel(LevelAtX(at.x(), size()));
    else if (!std::isnan(m_crossLevel))
        SetCrossLevel(std::nan(""));
}

void FillCurveWidget::leaveEvent(QEvent *)
{
    SetCrossLevel(std::nan(""));
}

QString FillCurveWidget::SavePng(const QString &path) const
{
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font());
    Draw(painter, size());
    painter.end();
    // Encoded in memory first, so a failing disk is our writer's error: libpng's own error path on a
    // failed write prints to stderr and leaks the encoder's rows.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return QStringLiteral("PNG");
    FileWriteDevice file(path);
    if (file.opened() && file.write(png) == png.size() && file.Commit())
        return QString();
    return file.reason().isEmpty() ? QStringLiteral("PNG") : file.reason();
}

QString FillCurveWidget::SaveSvg(const QString &path) const
{
    FileWriteDevice file(path);
    if (!file.opened())
        return file.reason();
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size());
    svg.setViewBox(QRect(QPoint(0, 0), size()));
    svg.setTitle(QStringLiteral("容积曲线"));
    QPainter painter;
    if (!painter.begin(&svg))
        return file.reason().isEmpty() ? QStringLiteral("SVG") : file.reason();
    painter.setFont(font());
    Draw(painter, size());
    if (painter.end() && file.Commit())
        return QString();
    return file.reason().isEmpty() ? QStringLiteral("SVG") : file.reason();
}

FillCurveDialog::FillCurveDialog(const FillInput &input, FillFileChooser chooser, QWidget *parent)
    : QDialog(parent)
    , m_curve(new FillCurveWidget(input, this))
    , m_choose(std::move(chooser))
{
    setWindowTitle(QStringLiteral("曲线图"));
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *png = buttons->addButton(QStringLiteral("导出 PNG…"), QDialogButtonBox::ActionRole);
    QPushButton *svg = buttons->addButton(QStringLiteral("导出 SVG…"), QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    png->setObjectName(QStringLiteral("buttonExportPng"));
    svg->setObjectName(QStringLiteral("buttonExportSvg"));
    close->setObjectName(QStringLiteral("buttonClose"));
    m_curve->setObjectName(QStringLiteral("curve"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_curve, 1);
    layout->addWidget(buttons);

    connect(png, &QPushButton::clicked, this, [this]() { Export(false); });
    connect(svg, &QPushButton::clicked, this, [this]() { Export(true); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FillCurveDialog::Export(bool svg)
{
    QString path = m_choose(this, svg ? QStringLiteral("导出 SVG") : QStringLiteral("导出 PNG"),
        svg ? QStringLiteral("SVG 图形 (*.svg)") : QStringLiteral("PNG 图像 (*.png)"),
        svg ? QStringLiteral("容积曲线.svg") : QStringLiteral("容积曲线.png"));
    if (path.isEmpty())
        return;
    const QString suffix = svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    const QString reason = svg ? m_curve->SaveSvg(path) : m_curve->SavePng(path);
    if (!reason.isEmpty())
        ShowMessage(QStringLiteral("文件 %1 未能写出：%2").arg(path, reason));
}
