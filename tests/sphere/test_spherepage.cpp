// davaro2000 - engineering calculator for process plant design.
// The page "球罐设计" through its controls: the scheme drop-down switching boxes, texts and picture,
// a calculation in each scheme, refused boxes and a refused angle list.
#include "core/textformat.h"
#include "pages/sphere/spherecalc.h"
#include "pages/sphere/spherepage.h"
#include "platform/message.h"
#include "platform/picturewidget.h"
#include "tests/common/controls.h"
#include "tests/common/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

// Drives the sphere page through real key presses and mouse clicks, finding its controls by
// numeric id. Each test function or data row gets a freshly shown page from init, which cleanup
// destroys again, so typed values and the chosen scheme do not carry over. Expected reports come
// from the same calculation and formatter that the tests include, passed through Shown to match
// the line ends of the result box. The tests therefore check which boxes feed which input, and
// what the page shows, rather than the figures.
QString Shown(const std::string &report)
{
    QString text = QString::fromStdString(report);
    // toPlainText gives line ends as a bare \n, so a report with \r\n would not compare equal to
    // the text in the result box.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The controls that follow the scheme.
const int kSwitched[] = { 1052, 1053, 1006, 1064, 1058, 1061, 1059, 1062, 1063 };

} // namespace

// The slots run in declaration order, but none relies on an earlier one. A slot with a matching
// _data function runs once per row, with init and cleanup around each row.
class TestSpherePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }

    void init()
    {
        FailOnAnyWarning();
        m_page = std::make_unique<CQTKDLG>();
        m_page->show();
        // The visibility and focus checks need a window that is really on screen: isVisible is
        // false for a child as long as its window is hidden.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QVERIFY(m_page->initialized());
        m_combo = ControlById<QComboBox>(m_page.get(), 1057);
        m_result = ControlById<QPlainTextEdit>(m_page.get(), 1010);
        m_calculate = ControlById<QPushButton>(m_page.get(), 1003);
        m_picture = ControlById<PictureWidget>(m_page.get(), 1075);
        // A control that is absent or of another type stops the test here, before the test body
        // uses the pointers.
        QVERIFY(m_combo && m_result && m_calculate && m_picture);
    }

    // The control pointers dangle from here until the next init looks them up again.
    void cleanup() { m_page.reset(); }

    // The boxes open on the calculation's own defaults, the ones davaro-calc takes too.
    void boxesShowTheInputDefaults()
    {
        const OrangePeelInput in;
        // The cast works only while the enum values follow the order of the drop-down entries: 0
        // orange-peel, 1 soccer-ball, 2 mixed.
        QCOMPARE(m_combo->currentIndex(), static_cast<int>(kOpeningPetalScheme));
        // The box text must match the shortest form of the number, so a default of 0.0 reads "0".
        QCOMPARE(
            ControlById<QLineEdit>(m_page.get(), 1002)->text(), QString::fromStdString(FormatShortest(in.diameter)));
        QCOMPARE(ControlById<QLineEdit>(m_page.get(), 1006)->text(), QString::fromStdString(FormatShortest(in.belts)));
        QCOMPARE(ControlById<QLineEdit>(m_page.get(), 1058)->text(), QString::number(in.petalsPerBelt));
        QCOMPARE(ControlById<QRadioButton>(m_page.get(), 1052)->isChecked(), in.layout == 0);
        QCOMPARE(ControlById<QLineEdit>(m_page.get(), 1059)->text(), QString::fromStdString(in.angles));
    }

    // Checks the page as it opens, before a scheme change has touched it. The label texts matter
    // here, because returning to orange-peel later sets them without the colons.
    void template157()
    {
        QCOMPARE(m_page->caption(), QStringLiteral("球罐设计"));
        QCOMPARE(m_page->templateId(), 157);
        QCOMPARE(m_combo->count(), 3);
        QCOMPARE(m_combo->itemText(0), QStringLiteral("纯桔瓣"));
        QCOMPARE(m_combo->itemText(1), QStringLiteral("足球瓣"));
        QCOMPARE(m_combo->itemText(2), QStringLiteral("混合瓣"));
        QCOMPARE(m_combo->currentIndex(), 0);
        QVERIFY(!m_result->isReadOnly());
        // The template's state is the orange-peel scheme's, texts with their colons.
        for (int id : kSwitched)
            QVERIFY2(ControlById(m_page.get(), id)->isVisible(), qPrintable(QString::number(id)));
        QCOMPARE(ControlById<QLabel>(m_page.get(), 1064)->text(), QStringLiteral("带数："));
        QCOMPARE(ControlById<QLabel>(m_page.get(), 1061)->text(), QStringLiteral("每带瓣数："));
        QCOMPARE(m_picture->picture(), QStringLiteral(":/sphere/orangepeel.svg"));
        QVERIFY(m_picture->hasPicture());
        for (int id : { 1002, 1006, 1058 })
            QCOMPARE(ControlById<QLineEdit>(m_page.get(), id)->text(), QStringLiteral("0"));
        QVERIFY(ControlById<QRadioButton>(m_page.get(), 1052)->isChecked());
    }

    void schemeSwitching_data()
    {
        QTest::addColumn<int>("downs"); // Down keys on the drop-down, from the first entry
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QString>("beltsLabel");
        QTest::addColumn<QString>("petalsLabel");
        QTest::addColumn<QString>("picture");
        const QList<int> all(std::begin(kSwitched), std::end(kSwitched));
        // The empty list means that all nine switched controls are hidden. The two labels are
        // still compared: hidden, they keep their opening texts with colons.
        QTest::newRow("soccer-ball") << 1 << QList<int>() << "带数："
                                     << "每带瓣数："
                                     << ":/sphere/soccerball.svg";
        // The belts box and the petals box stay in view under new labels: the first now takes an
        // angle, the second the petal count of the equator belt. The layout buttons and the angle
        // list are hidden.
        QTest::newRow("mixed") << 2 << QList<int> { 1006, 1064, 1058, 1061 } << "夹角"
                               << "赤道带瓣数"
                               << ":/sphere/soccerball.svg";
    }

    void schemeSwitching()
    {
        QFETCH(int, downs);
        QFETCH(QList<int>, shown);
        QFETCH(QString, beltsLabel);
        QFETCH(QString, petalsLabel);
        QFETCH(QString, picture);
        // Typed before the switch, so that the end of the test can tell whether hiding and
        // relabelling the boxes leaves their contents alone.
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1006), QStringLiteral("5"));
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1059), QStringLiteral("0,22,38,60"));
        // Each key press moves one entry, so the mixed row passes through soccer-ball on its way
        // and also covers the switch between those two schemes.
        for (int k = 0; k < downs; ++k)
            QTest::keyClick(m_combo, Qt::Key_Down);
        QCOMPARE(m_combo->currentIndex(), downs);
        // Goes through every switched control, so one wrongly left visible fails just as one
        // wrongly hidden does.
        for (int id : kSwitched)
            QCOMPARE(ControlById(m_page.get(), id)->isVisible(), shown.contains(id));
        QCOMPARE(ControlById<QLabel>(m_page.get(), 1064)->text(), beltsLabel);
        QCOMPARE(ControlById<QLabel>(m_page.get(), 1061)->text(), petalsLabel);
        QCOMPARE(m_picture->picture(), picture);
        QVERIFY(m_picture->hasPicture());

        // Back to orange-peel: everything shown again, texts without colons, values kept.
        for (int k = 0; k < downs; ++k)
            QTest::keyClick(m_combo, Qt::Key_Up);
        QCOMPARE(m_combo->currentIndex(), 0);
        for (int id : kSwitched)
            QVERIFY(ControlById(m_page.get(), id)->isVisible());
        // Holds for the soccer-ball row as well, where the labels still had their colons before
        // the return: choosing orange-peel sets the texts anew.
        QCOMPARE(ControlById<QLabel>(m_page.get(), 1064)->text(), QStringLiteral("带数"));
        QCOMPARE(ControlById<QLabel>(m_page.get(), 1061)->text(), QStringLiteral("每带瓣数"));
        QCOMPARE(m_picture->picture(), QStringLiteral(":/sphere/orangepeel.svg"));
        QCOMPARE(ControlById<QLineEdit>(m_page.get(), 1006)->text(), QStringLiteral("5"));
        QCOMPARE(ControlById<QLineEdit>(m_page.get(), 1059)->text(), QStringLiteral("0,22,38,60"));
    }

    void calculate_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<bool>("asymmetric");
        QTest::addColumn<QString>("report");
        // Five belts need four angles, B0 to B3, in the symmetric layout, so the fifth value, 30,
        // is surplus and must not be refused. Sharing one list leaves the layout button as the
        // only difference from the next row.
        QTest::newRow("orange-peel symmetric")
            << 0 << false << Shown(FormatOrangePeelReport(ComputeOrangePeel({ 12300, 5, 20, 0, "16,22,38,60,30" })));
        QTest::newRow("orange-peel asymmetric")
            << 0 << true << Shown(FormatOrangePeelReport(ComputeOrangePeel({ 12300, 5, 20, 1, "16,22,38,60,30" })));
        // The expected input gives only the diameter and the scheme, although the boxes hold 5
        // belts and 20 petals by then: those values must not alter this report.
        QTest::newRow("soccer-ball") << 1 << false
                                     << Shown(FormatSoccerBallReport(
                                            ComputeSoccerBall({ 12300, PetalScheme::SoccerBall })));
        // The third member is the angle in this scheme, so the 5 typed as a belt count before the
        // switch is calculated as 5 degrees.
        QTest::newRow("mixed: beta from the belts box")
            << 2 << false << Shown(FormatSoccerBallReport(ComputeSoccerBall({ 12300, PetalScheme::Mixed, 5, 20 })));
    }

    void calculate()
    {
        QFETCH(int, downs);
        QFETCH(bool, asymmetric);
        QFETCH(QString, report);
        // All boxes are filled while orange-peel is still selected, because the other schemes hide
        // the angle list and the layout buttons, and soccer-ball hides the belts and petals boxes
        // too.
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1002), QStringLiteral("12300"));
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1006), QStringLiteral("5"));
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1058), QStringLiteral("20"));
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1059), QStringLiteral("16,22,38,60,30"));
        if (asymmetric)
            QTest::mouseClick(ControlById<QRadioButton>(m_page.get(), 1053), Qt::LeftButton);
        for (int k = 0; k < downs; ++k)
            QTest::keyClick(m_combo, Qt::Key_Down);
        // Has to exist before the click in order to collect the messages that the click raises.
        MessageCapture messages;
        QTest::mouseClick(m_calculate, Qt::LeftButton);
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(m_result->toPlainText(), report);
        // The layout field follows the radio buttons: 0 for the one checked at opening, 1 for the
        // other.
        QCOMPARE(m_page->m_nLayout, asymmetric ? 1 : 0);
    }

    // The exchange stops at the first refused box (D, belts, N, then the layout); the calculation
    // runs on what the fields then hold.
    void refusedBox_data()
    {
        QTest::addColumn<int>("badId");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("D");
        // With D refused first, nothing has been read yet: the diameter field keeps 0, and the
        // expected report is the one for a zero diameter.
        QTest::newRow("D") << 1002 << QStringLiteral("请键入一个数。") << 0.0;
        // D is read before N, so 12300 is already in its field when N is refused. The belts box
        // still holds its opening 0, which equals the default in the expected input.
        QTest::newRow("N") << 1058 << QStringLiteral("请键入一个整数。") << 12300.0;
    }

    void refusedBox()
    {
        QFETCH(int, badId);
        QFETCH(QString, message);
        QFETCH(double, D);
        // Mixed: every bound box is in view, and there is no angle list to refuse.
        QTest::keyClick(m_combo, Qt::Key_Down);
        QTest::keyClick(m_combo, Qt::Key_Down);
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1002), QStringLiteral("12300"));
        // In the D row this replaces the 12300 typed just above. The comma makes "2,5" invalid
        // both as a number and as an integer, so one text serves both rows.
        TypeInto(ControlById<QLineEdit>(m_page.get(), badId), QStringLiteral("2,5"));
        MessageCapture messages;
        QTest::mouseClick(m_calculate, Qt::LeftButton);
        QCOMPARE(messages.messages(), QStringList { message });
        // The refused box gets the focus, although the click had been on the button.
        QCOMPARE(QApplication::focusWidget(), ControlById(m_page.get(), badId));
        QCOMPARE(m_page->m_dDiameter, D);
        // Belts and petals are left at their defaults in the expected input, since neither row
        // gets a value other than 0 into those fields.
        QCOMPARE(m_result->toPlainText(), Shown(FormatSoccerBallReport(ComputeSoccerBall({ D, PetalScheme::Mixed }))));
    }

    // Unlike a refused box, a refused angle list stops the calculation, and the previous report
    // has to stay in the result box. That is why a valid calculation comes first.
    void angleListRefused()
    {
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1002), QStringLiteral("12300"));
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1006), QStringLiteral("5"));
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1058), QStringLiteral("20"));
        auto *angles = ControlById<QLineEdit>(m_page.get(), 1059);
        TypeInto(angles, QStringLiteral("0,22,38,60"));
        QTest::mouseClick(m_calculate, Qt::LeftButton);
        const QString good = m_result->toPlainText();
        // Makes sure there is a real report to preserve; otherwise the last comparison could pass
        // with two empty texts.
        QVERIFY(good.startsWith(QStringLiteral("计算结果:")));

        // One angle short: five symmetric belts need B0 to B3, and this list ends at B2.
        TypeInto(angles, QStringLiteral("0,22,38"));
        MessageCapture messages;
        QTest::mouseClick(m_calculate, Qt::LeftButton);
        QCOMPARE(messages.messages(), QStringList { QStringLiteral("夹角B不够：需要4个(B0~B3)，现在有3个。") });
        QCOMPARE(QApplication::focusWidget(), angles);
        QCOMPARE(m_result->toPlainText(), good);
    }

    // Every text fits its control in the 12 px font, in every scheme.
    void textsFit_data()
    {
        QTest::addColumn<int>("downs");
        QTest::newRow("orange-peel") << 0;
        QTest::newRow("mixed") << 2;
    }

    // findChildren also returns hidden controls, so labels out of view in the current scheme are
    // measured too. The last loop takes direct children only, because geometry is relative to the
    // parent and can be compared with the page's own rectangle just for those.
    void textsFit()
    {
        QFETCH(int, downs);
        for (int k = 0; k < downs; ++k)
            QTest::keyClick(m_combo, Qt::Key_Down);
        QTest::keyClick(m_combo, Qt::Key_Up); // the texts without colons
        // In the mixed row the index goes 0, 1, 2, then 1 after the Up key, then 2 again; the last
        // Down finds no further entry and leaves it there.
        for (int k = 0; k < downs; ++k)
            QTest::keyClick(m_combo, Qt::Key_Down);
        for (QLabel *label : m_page->findChildren<QLabel *>())
            QVERIFY2(label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height(),
                qPrintable(QStringLiteral("%1 needs %2x%3")
                               .arg(label->text())
                               .arg(label->sizeHint().width())
                               .arg(label->sizeHint().height())));
        for (QRadioButton *button : m_page->findChildren<QRadioButton *>())
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
        // A push button's size hint has the style's minimum width; its text needs less.
        for (QPushButton *button : m_page->findChildren<QPushButton *>())
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 12 <= button->width(),
                qPrintable(button->text()));
        QVERIFY(m_combo->sizeHint().width() <= m_combo->width());
        // Inside the page.
        for (QWidget *w : m_page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(m_page->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

private:
    // Owns the page and, through it, the controls that the plain pointers below refer to; those
    // must not be deleted separately.
    std::unique_ptr<CQTKDLG> m_page;
    QComboBox *m_combo = nullptr;
    QPlainTextEdit *m_result = nullptr;
    QPushButton *m_calculate = nullptr;
    PictureWidget *m_picture = nullptr;
};

// Widgets need a QApplication, which this macro creates; the guiless variant would supply only a
// QCoreApplication.
QTEST_MAIN(TestSpherePage)
#include "test_spherepage.moc"
