// davaro2000 - engineering calculator for process plant design.
// The page "盘梯" through its controls: defaults, a calculation, refused boxes and the balloon hints.
#include "pages/stairway/stairwaycalc.h"
#include "pages/stairway/stairwaypage.h"
#include "platform/message.h"
#include "tests/common/testenv.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

QLineEdit *Box(QWidget *page, int id)
{
    for (QLineEdit *box : page->findChildren<QLineEdit *>()) {
        if (box->property("controlId").toInt() == id)
            return box;
    }
    return nullptr;
}

// As typed: the text goes in and the box says it changed.
void Type(QLineEdit *box, const QString &text)
{
    box->setText(text);
    emit box->textEdited(text);
}

QString Shown(const std::string &report)
{
    QString text = QString::fromStdString(report);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The defaults with another bracket spacing l3.
StairwayInput WithSpacing(double spacing)
{
    StairwayInput in;
    in.bracketSpacing = spacing;
    return in;
}

} // namespace

class TestStairwayPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }

    void init()
    {
        FailOnAnyWarning();
        m_page = std::make_unique<CPanTi>();
        m_page->show();
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        QVERIFY(m_page->initialized());
        m_result = m_page->findChild<QPlainTextEdit *>(QStringLiteral("editResult"));
        m_calculate = m_page->findChild<QPushButton *>(QStringLiteral("buttonCalculate"));
        QVERIFY(m_result && m_calculate);
    }

    void cleanup() { m_page.reset(); }

    void template182()
    {
        QCOMPARE(m_page->caption(), QStringLiteral("盘梯"));
        QCOMPARE(m_page->templateId(), 182);
        QCOMPARE(m_result->property("controlId").toInt(), 1010);
        QCOMPARE(m_calculate->property("controlId").toInt(), 1011);
        QCOMPARE(m_calculate->text(), QStringLiteral("计算"));
        QVERIFY(!m_calculate->isDefault() && !m_calculate->autoDefault());
        QVERIFY(!m_result->isReadOnly());
        QCOMPARE(m_result->lineWrapMode(), QPlainTextEdit::NoWrap);
        // Focus to the first control.
        QCOMPARE(QApplication::focusWidget(), Box(m_page.get(), 1092));
    }

    void defaultsShown_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("H1") << 1092 << "7016";
        QTest::newRow("Ro") << 1093 << "2600";
        QTest::newRow("B") << 1094 << "706";
        QTest::newRow("R") << 1095 << "6240";
        QTest::newRow("A") << 1096 << "45";
        QTest::newRow("R1") << 1097 << "2806";
        QTest::newRow("h") << 1098 << "566";
        QTest::newRow("l") << 1099 << "800";
        QTest::newRow("l3") << 1101 << "1500";
        QTest::newRow("b1") << 1103 << "150";
        QTest::newRow("R2") << 1104 << "2606";
    }

    void defaultsShown()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QLineEdit *box = Box(m_page.get(), id);
        QVERIFY(box);
        QCOMPARE(box->text(), text);
    }

    void calculate()
    {
        Type(Box(m_page.get(), 1092), QStringLiteral("8000"));
        Type(Box(m_page.get(), 1096), QStringLiteral("40"));
        Type(Box(m_page.get(), 1103), QStringLiteral(" 120 "));
        MessageCapture messages;
        QTest::mouseClick(m_calculate, Qt::LeftButton);
        QVERIFY(messages.messages().isEmpty());
        StairwayInput in;
        in.shellHeight = 8000;
        in.riseAngleDeg = 40;
        in.plateWidth = 120;
        QCOMPARE(m_result->toPlainText(), Shown(FormatStairwayReport(ComputeStairway(in))));
        QCOMPARE(m_page->m_dShellHeight, 8000.0);
        QCOMPARE(m_page->m_nPlateWidth, 120);
        // The fields are not written back.
        QCOMPARE(Box(m_page.get(), 1103)->text(), QStringLiteral(" 120 "));
    }

    // The exchange stops at the first refused box in binding order (A, B, R1, H1, R, Ro, h, l, l3,
    // b1, R2); the calculation runs on what the fields then hold.
    void refusedBox_data()
    {
        QTest::addColumn<int>("badId");
        QTest::addColumn<QString>("badText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shellHeightTaken"); // H1 is bound before the refused box
        QTest::newRow("B letters") << 1094 << "abc" << QStringLiteral("请键入一个数。") << false;
        QTest::newRow("R empty") << 1095 << "" << QStringLiteral("请键入一个数。") << true;
        QTest::newRow("b1 fraction") << 1103 << "1.5" << QStringLiteral("请键入一个整数。") << true;
        QTest::newRow("b1 letters") << 1103 << "15a" << QStringLiteral("请键入一个整数。") << true;
    }

    void refusedBox()
    {
        QFETCH(int, badId);
        QFETCH(QString, badText);
        QFETCH(QString, message);
        QFETCH(bool, shellHeightTaken);
        Type(Box(m_page.get(), 1096), QStringLiteral("30")); // A, first of all
        Type(Box(m_page.get(), 1092), QStringLiteral("9000")); // H1
        Type(Box(m_page.get(), 1104), QStringLiteral("2700")); // R2, last of all
        QLineEdit *bad = Box(m_page.get(), badId);
        Type(bad, badText);
        MessageCapture messages;
        QTest::mouseClick(m_calculate, Qt::LeftButton);
        QCOMPARE(messages.messages(), QStringList { message });
        QCOMPARE(QApplication::focusWidget(), bad);
        QCOMPARE(bad->selectedText(), badText);

        StairwayInput in;
        in.riseAngleDeg = 30;
        if (shellHeightTaken)
            in.shellHeight = 9000;
        QCOMPARE(m_page->m_dRiseAngle, 30.0);
        QCOMPARE(m_page->m_dShellHeight, in.shellHeight);
        QCOMPARE(m_page->m_dBottomShellRadius, in.bottomShellRadius);
        QCOMPARE(m_result->toPlainText(), Shown(FormatStairwayReport(ComputeStairway(in))));
    }

    void tooManyBrackets()
    {
        Type(Box(m_page.get(), 1101), QStringLiteral("0.01"));
        MessageCapture messages;
        QTest::mouseClick(m_calculate, Qt::LeftButton);
        QCOMPARE(messages.messages(),
            QStringList { QString::fromStdString(StairwayBracketLimitMessage(ComputeStairway(WithSpacing(0.01)))) });
        QVERIFY(
            m_result->toPlainText().endsWith(QStringLiteral("三角架个数: 621675\n踏步数量:28\n三角架水平位置：\n")));
    }

    void balloonHints()
    {
        CInfoTip &tip = m_page->infoTip();
        QVERIFY(tip.created());
        QVERIFY(tip.m_bFollowCursor);
        QString text;
        QColor color;
        QVERIFY(tip.hint(Box(m_page.get(), 1101), &text, &color));
        QCOMPARE(text, QStringLiteral("一般取1500~2000mm"));
        QCOMPARE(color, QColor(0, 0, 255));
        QVERIFY(tip.hint(Box(m_page.get(), 1099), &text, &color));
        QCOMPARE(text, QStringLiteral("一般取800~1000mm"));
        QCOMPARE(color, QColor(0, 0, 255));

        // The page hands its controls' events to the balloon and lets them through.
        QLineEdit *spacing = Box(m_page.get(), 1101);
        const QPoint at(10, 5);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(spacing->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(spacing, &move);
        QVERIFY(tip.isVisible());
        QCOMPARE(tip.currentText(), QStringLiteral("一般取1500~2000mm"));
        QCOMPARE(tip.pos(), spacing->mapToGlobal(at));
        QTest::keyClick(spacing, Qt::Key_9);
        QVERIFY(!tip.isVisible());
        QCOMPARE(spacing->text(), QStringLiteral("15009"));
    }

    // The cursor as the window system moves it: over the l box, then off onto its label.
    void balloonFollowsTheCursor()
    {
        CInfoTip &tip = m_page->infoTip();
        QLineEdit *distance = Box(m_page.get(), 1099);
        const QPoint onBox = distance->geometry().center();
        QTest::mouseMove(m_page.get(), onBox - QPoint(5, 0));
        QTest::mouseMove(m_page.get(), onBox);
        QTRY_VERIFY(tip.isVisible());
        QCOMPARE(tip.currentText(), QStringLiteral("一般取800~1000mm"));
        QTest::mouseMove(m_page.get(), onBox + QPoint(6, 2));
        QTRY_COMPARE(tip.pos(), m_page->mapToGlobal(onBox + QPoint(6, 2)));
        QTest::mouseMove(
            m_page.get(), m_page->findChild<QWidget *>(QStringLiteral("labelPlatformDistance"))->geometry().center());
        QTRY_VERIFY(!tip.isVisible());
        QVERIFY(!tip.showing());
    }

private:
    std::unique_ptr<CPanTi> m_page;
    QPlainTextEdit *m_result = nullptr;
    QPushButton *m_calculate = nullptr;
};

QTEST_MAIN(TestStairwayPage)
#include "test_stairwaypage.moc"
