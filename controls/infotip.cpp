// davaro2000 - engineering calculator for process plant design.
#include "controls/infotip.h"

#include "platform/message.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

CInfoTip::CInfoTip()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("infoTip"));
}

CInfoTip::~CInfoTip() = default;

bool CInfoTip::Create(QWidget *parent)
{
    // A tool tip window: no caption or border, above the page, never takes the focus.
    setParent(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(0, 0, m_nWidth, m_nHeight);
    m_parent = parent;

    const QRect client = rect();
    const int left = client.left();
    const int top = client.top();
    const int right = client.left() + client.width();
    const int bottom = client.top() + client.height();

    // The body leaves 10 pixels on the left for the pointer; the text goes into the rectangle
    // inscribed in the ellipse.
    const int bodyWidth = right - (left + 10);
    const int bodyHeight = bottom - top;
    const int dx = static_cast<int>((bodyWidth / 2.0) / 1.41421);
    const int dy = static_cast<int>((bodyHeight / 2.0) / 1.41421);
    m_rectText = QRect(QPoint(bodyWidth / 2 - dx + 10, bodyHeight / 2 - dy),
        QPoint(bodyWidth / 2 + dx + 10 - 1, bodyHeight / 2 + dy - 1));

    m_rgnEllipse = QRegion(QRect(left + 10, top, right - (left + 10), bottom - top), QRegion::Ellipse);
    const int middle = bottom / 2;
    m_rgnPointer
        = QRegion(QPolygon({ QPoint(left, middle - 10), QPoint(left + 15, middle - 5), QPoint(left + 15, middle + 5) }),
            Qt::OddEvenFill);
    m_rgnWindow = m_rgnPointer.united(m_rgnEllipse);
    if (m_rgnWindow.isEmpty()) {
        ShowMessage(QStringLiteral("ERROR in Combining Region"));
        m_created = false;
        return false;
    }
    // Outside the mask the balloon is not there: the cursor at its top-left pixel stays on the control.
    setMask(m_rgnWindow);

    m_font = QFont(m_strFontFace);
    m_font.setPixelSize(m_nFontHeight);
    m_created = true;
    return true;
}

void CInfoTip::AddTool(QWidget *control, const QString &text, const QColor &color)
{
    if (!control || FindHint(control))
        return;
    m_hints.append(Hint { control, text, color.isValid() ? color : m_crText });
    // Qt sends mouse moves without a button held only to tracking widgets; the balloon needs them.
    control->setMouseTracking(true);
}

bool CInfoTip::hint(QWidget *control, QString *text, QColor *color) const
{
    const Hint *found = FindHint(control);
    if (!found)
        return false;
    if (text)
        *text = found->text;
    if (color)
        *color = found->color;
    return true;
}

const CInfoTip::Hint *CInfoTip::FindHint(const QWidget *control) const
{
    for (const Hint &hint : m_hints) {
        if (hint.control && hint.control == control)
            return &hint;
    }
    return nullptr;
}

void CInfoTip::RelayEvent(QObject *receiver, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isVisible())
            Hide();
        break;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The hint stays away until the cursor leaves the control and comes back.
        if ((mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) && isVisible())
            Hide();
        break;
    }
    case QEvent::MouseMove:
        OnMouseMove(qobject_cast<QWidget *>(receiver), static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::Leave:
        // A control without mouse tracking around it sends no move when the cursor goes there; its
        // leave event is the move off the current control.
        if (m_bShowing && receiver == m_currentControl) {
            m_bShowing = false;
            Hide();
        }
        break;
    default:
        break;
    }
}

void CInfoTip::OnMouseMove(QWidget *receiver, const QPoint &globalPos)
{
    if (!QApplication::activeWindow() || m_hints.isEmpty())
        return;
    if (!m_bShowing) {
        const Hint *found = receiver ? FindHint(receiver) : nullptr;
        if (!found)
            return;
        m_bShowing = true;
        m_crText = found->color;
        m_strText = found->text;
        PlaceAt(globalPos);
        show();
        update();
        m_currentControl = receiver;
        return;
    }
    if (m_bFollowCursor && isVisible())
        PlaceAt(globalPos);
    if (!IsOverCurrentControl(globalPos)) {
        m_bShowing = false;
        Hide();
    }
}

bool CInfoTip::IsOverCurrentControl(const QPoint &globalPos) const
{
    QWidget *control = m_currentControl;
    if (!control || !control->isVisible())
        return false;
    // The balloon's body lies above the control.
    if (isVisible() && m_rgnWindow.contains(globalPos - geometry().topLeft()))
        return false;
    QWidget *top = control->window();
    QWidget *under = top->childAt(top->mapFromGlobal(globalPos));
    if (!under && top->rect().contains(top->mapFromGlobal(globalPos)))
        under = top;
    return under && (under == control || control->isAncestorOf(under));
}

void CInfoTip::PlaceAt(const QPoint &globalPos)
{
    setGeometry(QRect(globalPos, QSize(m_nWidth, m_nHeight)));
    raise();
}

void CInfoTip::Hide()
{
    hide();
}

void CInfoTip::paintEvent(QPaintEvent *)
{
    const QRegion region = m_rgnPointer.united(m_rgnEllipse);
    if (region.isEmpty()) {
        ShowMessage(QStringLiteral("ERROR in Combining Region"));
        return;
    }
    QPainter painter(this);
    painter.setClipRegion(region);
    painter.fillRect(region.boundingRect(), m_crFill);

    // The frame: every pixel of the shape within 2 pixels across or 1 pixel up or down of its edge.
    QRegion inner = region;
    for (const QPoint shift : { QPoint(1, 0), QPoint(2, 0), QPoint(-1, 0), QPoint(-2, 0), QPoint(0, 1), QPoint(0, -1) })
        inner &= region.translated(shift);
    painter.setClipRegion(region.subtracted(inner));
    painter.fillRect(region.boundingRect(), m_crFrame);
    painter.setClipping(false);

    painter.setPen(m_crText);
    if (QFontMetrics(m_font).horizontalAdvance(m_strText) < m_rectText.width()) {
        painter.setFont(m_font);
        painter.drawText(m_rectText, Qt::AlignCenter | Qt::TextSingleLine, m_strText);
        return;
    }
    // Wrapped, the lines must stay inside the ellipse: the font that stands in for 宋体 here is
    // wider, so it gets smaller until the lines fit the rectangle's width.
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    QFont font = m_font;
    for (int size = m_nFontHeight; size > 8; --size) {
        font.setPixelSize(size);
        const QRect needed = QFontMetrics(font).boundingRect(m_rectText, flags, m_strText);
        if (needed.width() <= m_rectText.width() && needed.height() <= m_rectText.height() + 8)
            break;
    }
    painter.setFont(font);
    painter.drawText(m_rectText, flags | Qt::TextDontClip, m_strText);
}
