// davaro2000 - engineering calculator for process plant design.
// A speech balloon for hints on a page's controls: a light-yellow ellipse with a blue border and a
// short pointer on its left. The owner adds controls with a hint each and relays the events of its
// controls (RelayEvent); the balloon comes up at the cursor over such a control, optionally follows
// it, and goes away when the cursor leaves the control or the user clicks or presses a key.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

class QEvent;

class CInfoTip : public QWidget
{
    Q_OBJECT

public:
    CInfoTip();
    ~CInfoTip() override;

    // Makes the balloon a hidden pop-up of parent (no caption, no border) at 0, 0 with its fixed
    // size, and builds its shape. Returns false when the shape cannot be formed.
    bool Create(QWidget *parent);
    bool created() const { return m_created; }

    // Adds a hint for control. An invalid colour stands for the current text colour at the time of
    // the call. A control that already has a hint keeps its first one.
    void AddTool(QWidget *control, const QString &text, const QColor &color = QColor());

    // The owner passes every event of its controls here before handling it; nothing is consumed.
    void RelayEvent(QObject *receiver, QEvent *event);

    // When true the balloon moves with the cursor while it is shown. Set by the owner.
    bool m_bFollowCursor = false;

    QRect textRect() const { return m_rectText; }
    QRegion ellipseRegion() const { return m_rgnEllipse; }
    QRegion pointerRegion() const { return m_rgnPointer; }
    QRegion windowRegion() const { return m_rgnWindow; }
    QString currentText() const { return m_strText; }
    QColor currentTextColor() const { return m_crText; }
    QWidget *currentControl() const { return m_currentControl; }
    bool showing() const { return m_bShowing; }
    // The hint held for control: its text and colour; false when it has none.
    bool hint(QWidget *control, QString *text = nullptr, QColor *color = nullptr) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Hint
    {
        QPointer<QWidget> control;
        QString text;
        QColor color;
    };

    const Hint *FindHint(const QWidget *control) const;
    void OnMouseMove(QWidget *receiver, const QPoint &globalPos);
    bool IsOverCurrentControl(const QPoint &globalPos) const;
    void PlaceAt(const QPoint &globalPos);
    void Hide();

    QPointer<QWidget> m_currentControl;
    QRegion m_rgnEllipse;
    QRegion m_rgnWindow;
    QRegion m_rgnPointer;
    QRect m_rectText;
    QFont m_font;
    QString m_strText;
    bool m_bShowing = false;
    QColor m_crText = QColor(0, 0, 0);
    QColor m_crFill = QColor(249, 254, 188);
    QColor m_crFrame = QColor(0, 0, 255);
    QList<Hint> m_hints;
    int m_nWidth = 140;
    int m_nHeight = 45;
    int m_nFontHeight = 16;
    QString m_strFontFace = QStringLiteral("宋体");
    QPointer<QWidget> m_parent;
    bool m_created = false;
};
