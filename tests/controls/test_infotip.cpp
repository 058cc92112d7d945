// davaro2000 - engineering calculator for process plant design.
// The balloon hint window: its shape, its drawing, and when it shows and hides.
#include "controls/infotip.h"
#include "tests/common/testenv.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <memory>

namespace {

void SendMove(QWidget *control, const QPoint &local)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(control->mapToGlobal(local)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
}

// The height of the text drawn in a reddish ink, from its top row to its bottom row; -1 when some of
// it lies outside body.
int InkHeight(const QImage &image, const QRegion &body)
{
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (!(c.red() > 200 && c.green() < 150 && c.blue() < 150))
                continue;
            if (!body.contains(QPoint(x, y)))
                return -1;
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

} // namespace

class TestInfoTip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }

    void init()
    {
        FailOnAnyWarning();
        m_owner = std::make_unique<QWidget>();
        m_owner->setGeometry(100, 100, 400, 300);
        m_first = new QLineEdit(m_owner.get());
        m_first->setGeometry(10, 10, 300, 120);
        m_second = new QLineEdit(m_owner.get());
        m_second->setGeometry(10, 150, 300, 30);
        m_plain = new QLineEdit(m_owner.get());
        m_plain->setGeometry(10, 200, 300, 30);
        m_tip = std::make_unique<CInfoTip>();
        QVERIFY(m_tip->Create(m_owner.get()));
        m_owner->show();
        m_owner->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_owner.get()));
    }

    void cleanup()
    {
        m_tip.reset();
        m_owner.reset();
    }

    void shape()
    {
        QVERIFY(m_tip->isWindow());
        QVERIFY(!m_tip->isVisible());
        QCOMPARE(m_tip->size(), QSize(140, 45));
        // (30, 7, 120, 37): the rectangle inscribed in the ellipse.
        QCOMPARE(m_tip->textRect(), QRect(30, 7, 90, 30));
        QCOMPARE(m_tip->ellipseRegion().boundingRect(), QRect(10, 0, 130, 45));
        // The triangle (0, 12), (15, 17), (15, 27).
        QVERIFY(QRect(0, 12, 16, 16).contains(m_tip->pointerRegion().boundingRect()));
        QCOMPARE(m_tip->windowRegion(), m_tip->ellipseRegion().united(m_tip->pointerRegion()));
        QCOMPARE(m_tip->mask(), m_tip->windowRegion());
        // The pointer sticks out of the ellipse on the left, above the middle.
        QVERIFY(m_tip->pointerRegion().contains(QPoint(5, 15)));
        QVERIFY(!m_tip->ellipseRegion().contains(QPoint(5, 15)));
        QVERIFY(!m_tip->windowRegion().contains(QPoint(5, 30)));
        QVERIFY(m_tip->windowRegion().contains(QPoint(75, 22)));
        // The cursor sits at the top-left pixel, which is not the balloon's.
        QVERIFY(!m_tip->windowRegion().contains(QPoint(0, 0)));
    }

    void addTool()
    {
        m_tip->AddTool(m_first, QStringLiteral("一般取1500~2000mm"), QColor(0, 0, 255));
        m_tip->AddTool(m_first, QStringLiteral("second"), QColor(255, 0, 0));
        m_tip->AddTool(m_second, QStringLiteral("no colour"));
        QString text;
        QColor color;
        QVERIFY(m_tip->hint(m_first, &text, &color));
        QCOMPARE(text, QStringLiteral("一般取1500~2000mm"));
        QCOMPARE(color, QColor(0, 0, 255));
        // No colour: the current text colour, black at first.
        QVERIFY(m_tip->hint(m_second, &text, &color));
        QCOMPARE(color, QColor(0, 0, 0));
        QVERIFY(!m_tip->hint(m_plain));
    }

    void showAndHide()
    {
        m_tip->AddTool(m_first, QStringLiteral("first hint"), QColor(0, 0, 255));
        m_tip->AddTool(m_second, QStringLiteral("second hint"), QColor(255, 0, 0));
        m_owner->installEventFilter(this);
        m_first->installEventFilter(this);
        m_second->installEventFilter(this);
        m_plain->installEventFilter(this);

        SendMove(m_plain, QPoint(20, 10));
        QVERIFY(!m_tip->isVisible());

        SendMove(m_first, QPoint(20, 10));
        QVERIFY(m_tip->isVisible());
        QVERIFY(m_tip->showing());
        QCOMPARE(m_tip->geometry(), QRect(m_first->mapToGlobal(QPoint(20, 10)), QSize(140, 45)));
        QCOMPARE(m_tip->currentText(), QStringLiteral("first hint"));
        QCOMPARE(m_tip->currentTextColor(), QColor(0, 0, 255));
        QCOMPARE(m_tip->currentControl(), m_first.data());

        // Follow-cursor off: the balloon stays where it came up.
        SendMove(m_first, QPoint(40, 20));
        QCOMPARE(m_tip->pos(), m_first->mapToGlobal(QPoint(20, 10)));
        m_tip->m_bFollowCursor = true;
        SendMove(m_first, QPoint(40, 20));
        QCOMPARE(m_tip->pos(), m_first->mapToGlobal(QPoint(40, 20)));

        // A click hides it; it stays away while the cursor stays on the control.
        QTest::mousePress(m_first, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
        QTest::mouseRelease(m_first, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
        QVERIFY(!m_tip->isVisible());
        QVERIFY(m_tip->showing());
        SendMove(m_first, QPoint(50, 20));
        QVERIFY(!m_tip->isVisible());

        // Straight onto another control: the first goes, the second comes on the next move.
        SendMove(m_second, QPoint(20, 10));
        QVERIFY(!m_tip->isVisible());
        QVERIFY(!m_tip->showing());
        SendMove(m_second, QPoint(21, 10));
        QVERIFY(m_tip->isVisible());
        QCOMPARE(m_tip->currentText(), QStringLiteral("second hint"));
        QCOMPARE(m_tip->currentTextColor(), QColor(255, 0, 0));

        // A key hides it too.
        QTest::keyClick(m_second, Qt::Key_A);
        QVERIFY(!m_tip->isVisible());

        // Leaving the control ends the hint.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_second, &leave);
        QVERIFY(!m_tip->showing());
        SendMove(m_first, QPoint(20, 10));
        QVERIFY(m_tip->isVisible());
        QCOMPARE(m_tip->currentText(), QStringLiteral("first hint"));
        QApplication::sendEvent(m_first, &leave);
        QVERIFY(!m_tip->isVisible());
        QVERIFY(!m_tip->showing());
    }

    void cursorOntoBody()
    {
        m_tip->AddTool(m_first, QStringLiteral("hint"));
        m_first->installEventFilter(this);
        SendMove(m_first, QPoint(20, 10));
        QVERIFY(m_tip->isVisible());
        // Follow-cursor off, the cursor moves onto the balloon's body, still within the control.
        SendMove(m_first, QPoint(20 + 75, 10 + 22));
        QVERIFY(!m_tip->isVisible());
        QVERIFY(!m_tip->showing());
    }

    void nothingInTheBackground()
    {
        m_tip->AddTool(m_first, QStringLiteral("hint"));
        m_first->installEventFilter(this);
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!QApplication::activeWindow());
        SendMove(m_first, QPoint(20, 10));
        QVERIFY(!m_tip->isVisible());
        QVERIFY(!m_tip->showing());
    }

    void painting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("fits") << QStringLiteral("短提示") << false;
        QTest::newRow("wraps") << QStringLiteral("一般取1500~2000mm") << true;
    }

    void painting()
    {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        const QColor ink(255, 0, 0);
        m_tip->AddTool(m_first, text, ink);
        m_first->installEventFilter(this);
        SendMove(m_first, QPoint(20, 10));
        const QImage image = m_tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(QColor(image.pixel(20, 22)), QColor(249, 254, 188));
        QCOMPARE(QColor(image.pixel(10, 22)), QColor(0, 0, 255));
        QCOMPARE(QColor(image.pixel(75, 0)), QColor(0, 0, 255));
        // Inside the ellipse, clear of its frame.
        const QRegion body = m_tip->ellipseRegion().intersected(QRegion(12, 2, 116, 41));
        const int height = InkHeight(image, body);
        QVERIFY2(height != -1, "text drawn outside the balloon's body");
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(16);
        const int lineHeight = QFontMetrics(font).height();
        QVERIFY2(height > 0, "no text drawn");
        QVERIFY2(wraps ? height > lineHeight : height <= lineHeight,
            qPrintable(QStringLiteral("ink %1 px high, line %2 px").arg(height).arg(lineHeight)));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The controls outlive the balloon in cleanup and still send their last events.
        if (m_tip)
            m_tip->RelayEvent(watched, event);
        return false;
    }

private:
    std::unique_ptr<QWidget> m_owner;
    QPointer<QLineEdit> m_first;
    QPointer<QLineEdit> m_second;
    QPointer<QLineEdit> m_plain;
    std::unique_ptr<CInfoTip> m_tip;
};

QTEST_MAIN(TestInfoTip)
#include "test_infotip.moc"
