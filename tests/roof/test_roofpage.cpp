// davaro2000 - engineering calculator for process plant design.
// The page "罐顶设计" and its dialog "罐顶加强筋计算" through their controls: a calculation, refused boxes,
// the check box enabling "参数输入", and the stiffener values across OK, Escape and refused boxes.
#include "pages/roof/roofcalc.h"
#include "pages/roof/roofpage.h"
#include "pages/roof/roofribdlg.h"
#include "platform/message.h"
#include "platform/picturewidget.h"
#include "tests/common/controls.h"
#include "tests/common/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

QString Shown(const std::string &report)
{
    QString text = QString::fromStdString(report);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Runs `act` on the rib dialog once it is up, then makes sure it is gone, so that a failing test
// never leaves a modal loop waiting.
void WhenDialogShows(std::function<void(CRoofRibDlg *)> act)
{
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act] {
        auto *dialog = qobject_cast<CRoofRibDlg *>(QApplication::activeModalWidget());
        if (!dialog && clock->elapsed() < 5000)
            return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (!dialog)
            return;
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start(10);
}

struct Stiffener
{
    int E;
    double te, h1, b1;
    int S1;
    double h2, b2;
    int S2;
    double e1, e2;
};

Stiffener Of(const RoofStiffenerInput &v)
{
    return { v.elasticModulusMPa, v.effectiveThickness, v.latitudinalHeight, v.latitudinalThickness,
        v.latitudinalSpacing, v.meridionalHeight, v.meridionalThickness, v.meridionalSpacing, v.latitudinalCentroid,
        v.meridionalCentroid };
}

bool operator==(const Stiffener &a, const Stiffener &b)
{
    return a.E == b.E && a.te == b.te && a.h1 == b.h1 && a.b1 == b.b1 && a.S1 == b.S1 && a.h2 == b.h2 && a.b2 == b.b2
        && a.S2 == b.S2 && a.e1 == b.e1 && a.e2 == b.e2;
}

char *toString(const Stiffener &s)
{
    return qstrdup(qPrintable(QStringLiteral("E=%1 te=%2 h1=%3 b1=%4 S1=%5 h2=%6 b2=%7 S2=%8 e1=%9 e2=%10")
                                  .arg(s.E)
                                  .arg(s.te)
                                  .arg(s.h1)
                                  .arg(s.b1)
                                  .arg(s.S1)
                                  .arg(s.h2)
                                  .arg(s.b2)
                                  .arg(s.S2)
                                  .arg(s.e1, 0, 'g', 15)
                                  .arg(s.e2, 0, 'g', 15)));
}

// The dialog's boxes by id, in its binding order, and the texts the default values show as.
const int kRibBoxes[] = { 1108, 1003, 1004, 1109, 1111, 1009, 1012, 1110 };
const char *const kRibDefaults[] = { "192000", "8", "8", "40", "40", "1400", "1620", "4.5" };

} // namespace

class TestRoofPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }

    void init()
    {
        FailOnAnyWarning();
        m_page = std::make_unique<CTankTopDlg>();
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QVERIFY(m_page->initialized());
        m_result = ControlById<QPlainTextEdit>(m_page.get(), 1010);
        m_calculate = ControlById<QPushButton>(m_page.get(), 1003);
        m_check = ControlById<QCheckBox>(m_page.get(), 1106);
        m_input = ControlById<QPushButton>(m_page.get(), 1107);
        QVERIFY(m_result && m_calculate && m_check && m_input);
    }

    void cleanup() { m_page.reset(); }

    void template156()
    {
        QCOMPARE(m_page->caption(), QStringLiteral("罐顶设计"));
        QCOMPARE(m_page->templateId(), 156);
        QCOMPARE(m_calculate->text(), QStringLiteral("计算"));
        QCOMPARE(m_check->text(), QStringLiteral("罐顶加强筋计算"));
        QCOMPARE(m_input->text(), QStringLiteral("参数输入"));
        QVERIFY(!m_check->isChecked());
        QVERIFY(!m_input->isEnabled());
        QVERIFY(!m_result->isReadOnly());
        QVERIFY(ControlById<PictureWidget>(m_page.get(), 1041)->hasPicture());
        const QStringList defaults { "9000", "8000", "1400", "20", "16", "5.5", "40" };
        const int ids[] = { 1038, 1002, 1004, 1005, 1006, 1008, 1007 };
        for (int k = 0; k < 7; ++k)
            QCOMPARE(ControlById<QLineEdit>(m_page.get(), ids[k])->text(), defaults[k]);
        QCOMPARE(QApplication::focusWidget(), ControlById(m_page.get(), 1038));
    }

    void calculate()
    {
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1038), QStringLiteral("10000"));
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1006), QStringLiteral("20"));
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1007), QStringLiteral(" 30 "));
        MessageCapture messages;
        QTest::mouseClick(m_calculate, Qt::LeftButton);
        QVERIFY(messages.messages().isEmpty());
        TankRoofInput in;
        in.domeRadius = 10000;
        in.plates = 20;
        in.overlap = 30;
        QCOMPARE(m_result->toPlainText(), Shown(FormatTankRoofReport(ComputeTankRoof(in, {}, false))));
        QCOMPARE(ControlById<QLineEdit>(m_page.get(), 1007)->text(), QStringLiteral(" 30 "));
    }

    // Binding order Rn, D, D2, a, n, t, s: the exchange stops at the refused box and the report is
    // of the values then held.
    void refusedBox_data()
    {
        QTest::addColumn<int>("badId");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("gapTaken"); // a (1005) is bound before the refused box
        QTest::newRow("D empty") << 1002 << QStringLiteral("请键入一个数。") << false;
        QTest::newRow("n fraction") << 1006 << QStringLiteral("请键入一个整数。") << true;
        QTest::newRow("s letters") << 1007 << QStringLiteral("请键入一个数。") << true;
    }

    void refusedBox()
    {
        QFETCH(int, badId);
        QFETCH(QString, message);
        QFETCH(bool, gapTaken);
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1038), QStringLiteral("9500"));
        TypeInto(ControlById<QLineEdit>(m_page.get(), 1005), QStringLiteral("30"));
        TypeInto(ControlById<QLineEdit>(m_page.get(), badId), badId == 1002 ? QString() : QStringLiteral("1.5x"));
        if (badId == 1006)
            TypeInto(ControlById<QLineEdit>(m_page.get(), badId), QStringLiteral("1.5"));
        MessageCapture messages;
        QTest::mouseClick(m_calculate, Qt::LeftButton);
        QCOMPARE(messages.messages(), QStringList { message });
        QCOMPARE(QApplication::focusWidget(), ControlById(m_page.get(), badId));
        TankRoofInput in;
        in.domeRadius = 9500;
        if (gapTaken)
            in.edgeGap = 30;
        QCOMPARE(m_result->toPlainText(), Shown(FormatTankRoofReport(ComputeTankRoof(in, {}, false))));
    }

    void checkBoxEnablesInput()
    {
        QTest::mouseClick(m_check, Qt::LeftButton);
        QVERIFY(m_check->isChecked());
        QVERIFY(m_input->isEnabled());
        m_page->m_stiffener.latitudinalHeight = 55;
        QTest::mouseClick(m_check, Qt::LeftButton);
        QVERIFY(!m_input->isEnabled());
        QTest::keyClick(m_check, Qt::Key_Space);
        QVERIFY(m_input->isEnabled());
        // Unticking keeps the stiffener values.
        QCOMPARE(m_page->m_stiffener.latitudinalHeight, 55.0);
    }

    // What the dialog shows, and what the page holds after it closed.
    void dialog_data()
    {
        QTest::addColumn<int>("box"); // 0: none
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("taken");
        QTest::newRow("OK with the defaults") << 0 << QString() << true << QStringList() << true;
        QTest::newRow("OK with h1 changed") << 1109 << "50" << true << QStringList() << true;
        QTest::newRow("Escape after typing") << 1109 << "50" << false << QStringList() << false;
        // The refused box says so once and keeps the dialog open; Escape then takes nothing.
        QTest::newRow("refused S1, then Escape")
            << 1009 << "14.5" << true << QStringList { QStringLiteral("请键入一个整数。") } << false;
        QTest::newRow("refused te, then Escape")
            << 1110 << "" << true << QStringList { QStringLiteral("请键入一个数。") } << false;
    }

    void dialog()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QStringList, messages);
        QFETCH(bool, taken);
        QTest::mouseClick(m_check, Qt::LeftButton);
        QStringList shown;
        QString title;
        bool openAfterOk = false;
        MessageCapture capture;
        WhenDialogShows([&](CRoofRibDlg *dialog) {
            title = dialog->windowTitle();
            for (int id : kRibBoxes)
                shown << ControlById<QLineEdit>(dialog, id)->text();
            // The other binding of h1 changes too: b2 (1004) is bound before h1 and is left alone.
            if (box)
                TypeInto(ControlById<QLineEdit>(dialog, box), text);
            TypeInto(ControlById<QLineEdit>(dialog, 1108), QStringLiteral("200000"));
            if (ok)
                QTest::mouseClick(ControlById<QPushButton>(dialog, 1), Qt::LeftButton);
            openAfterOk = dialog->isVisible();
            if (openAfterOk)
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(m_input, Qt::LeftButton);

        QCOMPARE(title, QStringLiteral("罐顶加强筋计算"));
        QCOMPARE(shown, QStringList(std::begin(kRibDefaults), std::end(kRibDefaults)));
        QCOMPARE(capture.messages(), messages);
        QCOMPARE(openAfterOk, !taken);
        RoofStiffenerInput expected;
        if (taken) {
            expected.elasticModulusMPa = 200000;
            if (box == 1109)
                expected.latitudinalHeight = text.toDouble();
            const RibCentroids e = ComputeRibCentroids(expected);
            expected.latitudinalCentroid = e.latitudinal;
            expected.meridionalCentroid = e.meridional;
        }
        QCOMPARE(Of(m_page->m_stiffener), Of(expected));
    }

    // After OK the page's reports use the new centroids, the dialog offers the kept values, and
    // the report follows the check box at the time of the press.
    void centroidsKeptAndUsed()
    {
        QTest::mouseClick(m_check, Qt::LeftButton);
        WhenDialogShows([](CRoofRibDlg *dialog) {
            TypeInto(ControlById<QLineEdit>(dialog, 1111), QStringLiteral("45"));
            QTest::mouseClick(ControlById<QPushButton>(dialog, 1), Qt::LeftButton);
        });
        QTest::mouseClick(m_input, Qt::LeftButton);
        RoofStiffenerInput expected;
        expected.meridionalHeight = 45;
        const RibCentroids e = ComputeRibCentroids(expected);
        expected.latitudinalCentroid = e.latitudinal;
        expected.meridionalCentroid = e.meridional;

        QTest::mouseClick(m_calculate, Qt::LeftButton);
        QCOMPARE(m_result->toPlainText(), Shown(FormatTankRoofReport(ComputeTankRoof({}, expected, true))));
        QVERIFY(m_result->toPlainText().contains(QStringLiteral("纬向：e1=1.1  经向：e2=1.2 设计载荷")));

        QTest::mouseClick(m_check, Qt::LeftButton);
        QTest::mouseClick(m_calculate, Qt::LeftButton);
        QCOMPARE(m_result->toPlainText(), Shown(FormatTankRoofReport(ComputeTankRoof({}, expected, false))));

        QTest::mouseClick(m_check, Qt::LeftButton);
        QString h2;
        WhenDialogShows([&](CRoofRibDlg *dialog) {
            h2 = ControlById<QLineEdit>(dialog, 1111)->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(m_input, Qt::LeftButton);
        QCOMPARE(h2, QStringLiteral("45"));
        QCOMPARE(Of(m_page->m_stiffener), Of(expected));
    }

    void stiffenerResetOnInit()
    {
        CTankTopDlg page;
        page.m_stiffener.latitudinalCentroid = 7;
        page.m_stiffener.elasticModulusMPa = 1;
        page.EnsureInitialized();
        QCOMPARE(Of(page.m_stiffener), Of(RoofStiffenerInput()));
    }

    void dialogStartsAtZero()
    {
        CRoofRibDlg dialog;
        QCOMPARE(Of(dialog.m_values), (Stiffener { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    }

    // Every text fits its control in the 12 px font, on the page and in the dialog.
    void textsFit()
    {
        CRoofRibDlg dialog;
        for (QWidget *window : std::initializer_list<QWidget *> { m_page.get(), &dialog }) {
            for (QLabel *label : window->findChildren<QLabel *>())
                QVERIFY2(label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height(),
                    qPrintable(QStringLiteral("%1 needs %2x%3")
                                   .arg(label->text())
                                   .arg(label->sizeHint().width())
                                   .arg(label->sizeHint().height())));
            for (QCheckBox *box : window->findChildren<QCheckBox *>())
                QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
            for (QPushButton *button : window->findChildren<QPushButton *>())
                QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 12 <= button->width(),
                    qPrintable(button->text()));
            for (QWidget *w : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QVERIFY2(QRect(QPoint(), window->minimumSize()).contains(w->geometry()), qPrintable(w->objectName()));
        }
    }

private:
    std::unique_ptr<CTankTopDlg> m_page;
    QPlainTextEdit *m_result = nullptr;
    QPushButton *m_calculate = nullptr;
    QCheckBox *m_check = nullptr;
    QPushButton *m_input = nullptr;
};

QTEST_MAIN(TestRoofPage)
#include "test_roofpage.moc"
