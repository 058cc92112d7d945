// davaro2000 - engineering calculator for process plant design.
// The page "零件" through its controls: the opening state, each calculator's button or list path,
// the shared result boxes and the data exchange's failure rule.
#include "core/textformat.h"
#include "pages/parts/partscalc.h"
#include "pages/parts/partspage.h"
#include "platform/message.h"
#include "tests/common/controls.h"
#include "tests/common/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <functional>
#include <memory>

namespace {

QStringList Entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class TestPartsPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CTube> m_page;

    QLineEdit *Box(int id) { return ControlById<QLineEdit>(m_page.get(), id); }
    QListWidget *List(int id) { return ControlById<QListWidget>(m_page.get(), id); }
    QComboBox *Combo(int id) { return ControlById<QComboBox>(m_page.get(), id); }
    void Click(int id) { QTest::mouseClick(ControlById<QPushButton>(m_page.get(), id), Qt::LeftButton); }

    // As typed: the text goes in and the box says it changed.
    void Type(int id, const QString &text)
    {
        QLineEdit *box = Box(id);
        box->setText(text);
        emit box->textEdited(text);
    }
    QString Weight() { return Box(1004)->text(); }
    QString Volume() { return Box(1007)->text(); }

private slots:
    void initTestCase() { InitTestEnvironment(); }

    void init()
    {
        FailOnAnyWarning();
        m_page = std::make_unique<CTube>();
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QVERIFY(m_page->initialized());
    }

    void cleanup() { m_page.reset(); }

    void openingState_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("D from Φ45x4") << 1001 << "45";
        QTest::newRow("t from Φ45x4") << 1002 << "4";
        QTest::newRow("L") << 1005 << "1000";
        QTest::newRow("D1") << 1006 << "300";
        QTest::newRow("D2") << 1010 << "200";
        QTest::newRow("Lr") << 1009 << "300";
        QTest::newRow("tr") << 1008 << "4";
        QTest::newRow("Ls") << 1013 << "1000";
        QTest::newRow("p") << 1103 << "0";
        QTest::newRow("phi") << 1105 << "1";
        QTest::newRow("sigma") << 1106 << "113";
        QTest::newRow("weight") << 1004 << "";
        QTest::newRow("volume") << 1007 << "";
        QTest::newRow("shell") << 1015 << "";
        QTest::newRow("head") << 1016 << "";
    }

    void openingState()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QVERIFY(Box(id));
        QCOMPARE(Box(id)->text(), text);
    }

    // The boxes open on the calculation's own defaults, the ones davaro-calc takes too.
    void boxesShowTheInputDefaults_data()
    {
        const PartsInput in;
        const SizePair pipe = ParseSizeText(PipeNames().at(size_t(in.openingPipe)));
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("value");
        QTest::newRow("D") << 1001 << pipe.first;
        QTest::newRow("t") << 1002 << pipe.second;
        QTest::newRow("L") << 1005 << in.length;
        QTest::newRow("D1") << 1006 << in.bigEnd;
        QTest::newRow("D2") << 1010 << in.smallEnd;
        QTest::newRow("Lr") << 1009 << in.reducerLength;
        QTest::newRow("tr") << 1008 << in.reducerThickness;
        QTest::newRow("Ls") << 1013 << double(in.sectionLength);
        QTest::newRow("p") << 1103 << in.pressureMpa;
        QTest::newRow("phi") << 1105 << in.jointFactor;
        QTest::newRow("sigma") << 1106 << in.allowableStressMpa;
    }

    void boxesShowTheInputDefaults()
    {
        QFETCH(int, id);
        QFETCH(double, value);
        QCOMPARE(Box(id)->text(), QString::fromStdString(FormatShortest(value)));
        const PartsInput in;
        QCOMPARE(List(1012)->currentRow(), in.openingPipe);
        QCOMPARE(Combo(1066)->currentIndex(), in.sectionKind);
        QCOMPARE(Combo(1104)->currentIndex(), in.material);
    }

    void template104()
    {
        QCOMPARE(m_page->caption(), QStringLiteral("零件"));
        QCOMPARE(m_page->templateId(), 104);
        for (int id : { 1004, 1007, 1015, 1016 })
            QVERIFY2(Box(id)->isReadOnly(), qPrintable(QString::number(id)));
        for (int id : { 1003, 1011, 1014 }) {
            const QPushButton *button = ControlById<QPushButton>(m_page.get(), id);
            QCOMPARE(button->text(), QStringLiteral("计算(&C)"));
            // All three in the default-button style; Enter in a box presses its own calculator's.
            QVERIFY(button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        QCOMPARE(QApplication::focusWidget(), Box(1010));

        QComboBox *kinds = Combo(1066);
        QCOMPARE(kinds->count(), 5);
        const QStringList kindTexts { QStringLiteral("等边角钢"), QStringLiteral("槽    钢"),
            QStringLiteral("90弯头 R=DN Pg40"), QStringLiteral("扁    钢"), QStringLiteral("圆　钢") };
        for (int i = 0; i < 5; ++i)
            QCOMPARE(kinds->itemText(i), kindTexts.at(i));
        QCOMPARE(kinds->currentIndex(), 0);
        QCOMPARE(Combo(1104)->count(), 9);
        QCOMPARE(Combo(1104)->currentText(), QStringLiteral("Q235-A"));

        QListWidget *pipes = List(1012);
        QCOMPARE(pipes->count(), 18);
        QCOMPARE(pipes->currentItem()->text(), QStringLiteral("Φ45x4"));
        QVERIFY(pipes->currentItem()->isSelected());
        QListWidget *sections = List(1000);
        QCOMPARE(Entries(sections), m_page->m_angleNames);
        QCOMPARE(sections->count(), 38);
        QVERIFY(sections->selectedItems().isEmpty());

        // Tab order as the template gives it.
        QList<int> order;
        QWidget *w = Box(1010);
        do {
            if (w->property("controlId").isValid() && (w->focusPolicy() & Qt::TabFocus) && w != m_page.get())
                order << w->property("controlId").toInt();
            w = w->nextInFocusChain();
        } while (w != Box(1010) && order.size() < 100);
        const QList<int> templateOrder { 1010, 1006, 1009, 1008, 1011, 1000, 1001, 1002, 1005, 1003, 1004, 1007, 1012,
            1013, 1066, 1103, 1104, 1105, 1014, 1106, 1015, 1016 };
        QCOMPARE(order, templateOrder);

        // Digits only where the template says so.
        MessageCapture emptied; // an emptied bound box is refused on the way
        for (int id : { 1005, 1009, 1013 }) {
            QLineEdit *box = Box(id);
            box->clear();
            QTest::keyClicks(box, QStringLiteral("1.5-a2"));
            QCOMPARE(box->text(), QStringLiteral("152"));
        }
    }

    void pipeButton_data()
    {
        QTest::addColumn<int>("row"); // pipe list entry picked, -1 none
        QTest::addColumn<QString>("D"); // typed, empty: left as it is
        QTest::addColumn<QString>("t");
        QTest::addColumn<QString>("L");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("volume");
        QTest::newRow("as opened") << -1 << ""
                                   << ""
                                   << ""
                                   << "4.04"
                                   << "0.001";
        QTest::newRow("Φ480x11, 6 m") << 17 << ""
                                      << ""
                                      << "6000"
                                      << "763.37"
                                      << "0.988";
        QTest::newRow("typed 1000x10") << -1 << "1000"
                                       << "10"
                                       << ""
                                       << "244.15"
                                       << "0.754";
        QTest::newRow("picked then typed t") << 3 << ""
                                             << "3"
                                             << ""
                                             << "2.15"
                                             << "0.001";
    }

    void pipeButton()
    {
        QFETCH(int, row);
        QFETCH(QString, D);
        QFETCH(QString, t);
        QFETCH(QString, L);
        QFETCH(QString, weight);
        QFETCH(QString, volume);
        MessageCapture messages;
        if (row >= 0) {
            List(1012)->setCurrentRow(row);
            // Picking fills D and t but computes nothing.
            QCOMPARE(Weight(), QString());
        }
        if (!D.isEmpty())
            Type(1001, D);
        if (!t.isEmpty())
            Type(1002, t);
        if (!L.isEmpty())
            Type(1005, L);
        Click(1003);
        QCOMPARE(Weight(), weight);
        QCOMPARE(Volume(), volume);
        QCOMPARE(messages.messages(), QStringList());
    }

    void pipeListFillsSizes()
    {
        List(1012)->setCurrentRow(3);
        QCOMPARE(Box(1001)->text(), QStringLiteral("32"));
        QCOMPARE(Box(1002)->text(), QStringLiteral("3.5"));
        QCOMPARE(m_page->m_dOuterDiameter, 32.0);
        QCOMPARE(m_page->m_dWallThickness, 3.5);
    }

    // A pipe box that is not a number is refused at the keystroke; the button then works on the
    // values the fields hold.
    void pipeBoxRefused()
    {
        MessageCapture messages;
        Type(1001, QStringLiteral("57"));
        Type(1002, QStringLiteral("-"));
        QCOMPARE(messages.messages(), QStringList { QStringLiteral("请键入一个数。") });
        QCOMPARE(QApplication::focusWidget(), Box(1002));
        QCOMPARE(Box(1002)->selectedText(), QStringLiteral("-"));
        QCOMPARE(m_page->m_dOuterDiameter, 57.0);
        QCOMPARE(m_page->m_dWallThickness, 4.0);
        messages.clear();
        Click(1003);
        QCOMPARE(Weight(), QStringLiteral("5.23")); // 57 x 4
        QCOMPARE(Box(1002)->text(), QStringLiteral("4"));
        QCOMPARE(messages.messages(), QStringList());
    }

    void reducerButton_data()
    {
        QTest::addColumn<QStringList>("typed"); // D1, D2, Lr, tr; empty: left as it is
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("volume");
        QTest::newRow("defaults") << QStringList { "", "", "", "" } << "7.50"
                                  << "0.01";
        QTest::newRow("1000 to 500") << QStringList { "1000", "500", "800", "8" } << "124.02"
                                     << "0.37";
    }

    void reducerButton()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, weight);
        QFETCH(QString, volume);
        const int ids[] = { 1006, 1010, 1009, 1008 };
        for (int i = 0; i < 4; ++i) {
            if (!typed.at(i).isEmpty())
                Type(ids[i], typed.at(i));
        }
        Click(1011);
        QCOMPARE(Weight(), weight);
        QCOMPARE(Volume(), volume);
    }

    // Binding order D, L, weight, t, volume, D1, D2, Lr, tr, Ls: a bad D1 keeps D1 and everything
    // after it, the reducer runs on the held values and the boxes show them again.
    void reducerBoxRefused()
    {
        MessageCapture messages;
        Type(1001, QStringLiteral("89"));
        Box(1006)->setText(QStringLiteral("abc"));
        Box(1010)->setText(QStringLiteral("100"));
        Click(1011);
        QCOMPARE(messages.messages(), QStringList { QStringLiteral("请键入一个数。") });
        QCOMPARE(m_page->m_dOuterDiameter, 89.0);
        QCOMPARE(m_page->m_dBigEnd, 300.0);
        QCOMPARE(m_page->m_dSmallEnd, 200.0);
        QCOMPARE(Weight(), QStringLiteral("7.50"));
        QCOMPARE(Volume(), QStringLiteral("0.01"));
        QCOMPARE(Box(1006)->text(), QStringLiteral("300"));
        QCOMPARE(Box(1010)->text(), QStringLiteral("200"));
    }

    // Every bound box in turn holds no number: the fields bound before it take the new texts, it
    // and the later ones keep theirs.
    void bindingOrder_data()
    {
        QTest::addColumn<int>("badBox");
        QTest::addColumn<QString>("message");
        const QString number = QStringLiteral("请键入一个数。");
        QTest::newRow("D") << 1001 << number;
        QTest::newRow("L") << 1005 << number;
        QTest::newRow("t") << 1002 << number;
        QTest::newRow("D1") << 1006 << number;
        QTest::newRow("D2") << 1010 << number;
        QTest::newRow("Lr") << 1009 << number;
        QTest::newRow("tr") << 1008 << number;
        QTest::newRow("Ls") << 1013 << QStringLiteral("请键入一个整数。");
        QTest::newRow("none") << 0 << QString();
    }

    void bindingOrder()
    {
        QFETCH(int, badBox);
        QFETCH(QString, message);
        struct Binding
        {
            int id;
            QString typed;
            double before;
            std::function<double()> field;
        };
        CTube *page = m_page.get();
        const QList<Binding> bindings {
            { 1001, "50", 45, [page] { return page->m_dOuterDiameter; } },
            { 1005, "2000", 1000, [page] { return page->m_dLength; } },
            { 1002, "5", 4, [page] { return page->m_dWallThickness; } },
            { 1006, "400", 300, [page] { return page->m_dBigEnd; } },
            { 1010, "250", 200, [page] { return page->m_dSmallEnd; } },
            { 1009, "350", 300, [page] { return page->m_dReducerLength; } },
            { 1008, "6", 4, [page] { return page->m_dReducerThickness; } },
            { 1013, "1500", 1000, [page] { return double(page->m_nSectionLength); } },
        };
        for (const Binding &b : bindings) {
            const QSignalBlocker blocker(Box(b.id));
            Box(b.id)->setText(b.id == badBox ? QStringLiteral("x") : b.typed);
        }
        MessageCapture messages;
        Click(1011);
        QCOMPARE(messages.messages(), message.isEmpty() ? QStringList() : QStringList { message });
        bool reached = false;
        for (const Binding &b : bindings) {
            reached = reached || b.id == badBox;
            QCOMPARE(b.field(), reached ? b.before : b.typed.toDouble());
        }
        if (badBox)
            QCOMPARE(QApplication::focusWidget(), Box(badBox));
    }

    void sectionList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("Ls");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("weight");
        QTest::newRow("angle 50x5") << 0 << 6 << "1000"
                                    << "∠50x5"
                                    << "3.77";
        QTest::newRow("angle 25x3, 1 mm") << 0 << 0 << "1"
                                          << "∠25x3"
                                          << "0.00";
        QTest::newRow("channel row 12, 6 m") << 1 << 11 << "6000"
                                             << "[ 200x73x7"
                                             << "135.78";
        QTest::newRow("channel row 19") << 1 << 18 << "1000"
                                        << "[ 280x82x7.5"
                                        << "31.42";
        QTest::newRow("channel row 23") << 1 << 22 << "2000"
                                        << "[ 320x90x10"
                                        << "86.50";
        QTest::newRow("elbow DN100") << 2 << 6 << "5"
                                     << "Φ100x4"
                                     << "1.71";
        QTest::newRow("flat 40x4, 2.5 m") << 3 << 7 << "2500"
                                          << "□40x4"
                                          << "3.14";
        QTest::newRow("round 20") << 4 << 7 << "1000"
                                  << "φ20"
                                  << "2.47";
    }

    void sectionList()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(QString, Ls);
        QFETCH(QString, entry);
        QFETCH(QString, weight);
        Click(1003); // the pipe fills the volume box, which a section weight clears
        QCOMPARE(Volume(), QStringLiteral("0.001"));
        Combo(1066)->setCurrentIndex(kind);
        Type(1013, Ls);
        List(1000)->setCurrentRow(row);
        QCOMPARE(List(1000)->currentItem()->text(), entry);
        QCOMPARE(Weight(), weight);
        QCOMPARE(Volume(), QString());
    }

    void sectionLengthFollowsKeystrokes()
    {
        List(1000)->setCurrentRow(6); // ∠50x5
        QCOMPARE(Weight(), QStringLiteral("3.77"));
        Type(1013, QStringLiteral("2"));
        QCOMPARE(Weight(), QStringLiteral("0.01"));
        Type(1013, QStringLiteral("20"));
        QCOMPARE(Weight(), QStringLiteral("0.08"));
        Type(1013, QStringLiteral("2000"));
        QCOMPARE(Weight(), QStringLiteral("7.54"));

        // Clearing the box is refused at once; the weight stays on the length held.
        MessageCapture messages;
        Type(1013, QString());
        QCOMPARE(messages.messages(), QStringList { QStringLiteral("请键入一个整数。") });
        QCOMPARE(QApplication::focusWidget(), Box(1013));
        QCOMPARE(m_page->m_nSectionLength, 2000);
        QCOMPARE(Weight(), QStringLiteral("7.54"));
        QCOMPARE(Box(1013)->text(), QStringLiteral("2000"));
    }

    void familyChangeKeepsWeight()
    {
        List(1000)->setCurrentRow(6);
        QCOMPARE(Weight(), QStringLiteral("3.77"));
        Combo(1066)->setCurrentIndex(1);
        QCOMPARE(Entries(List(1000)), m_page->m_channelNames);
        QCOMPARE(List(1000)->count(), 24);
        QVERIFY(List(1000)->selectedItems().isEmpty());
        QCOMPARE(Weight(), QStringLiteral("3.77"));
        Combo(1066)->setCurrentIndex(4);
        QCOMPARE(Entries(List(1000)), m_page->m_roundNames);
        Combo(1066)->setCurrentIndex(2);
        QCOMPARE(List(1000)->count(), 12);
        QCOMPARE(List(1000)->item(0)->text(), QStringLiteral("Φ25x3"));
        Combo(1066)->setCurrentIndex(3);
        QCOMPARE(List(1000)->count(), 11);
        QCOMPARE(Weight(), QStringLiteral("3.77"));
    }

    void materialSetsStress()
    {
        Combo(1104)->setCurrentIndex(4);
        QCOMPARE(Box(1106)->text(), QStringLiteral("170"));
        Combo(1104)->setCurrentIndex(2);
        QCOMPARE(Box(1106)->text(), QStringLiteral("125"));
        // Choosing a material computes nothing.
        QCOMPARE(Box(1015)->text(), QString());
        QCOMPARE(Weight(), QString());
    }

    void wallButton_data()
    {
        QTest::addColumn<QString>("D");
        QTest::addColumn<QString>("t");
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("phi");
        QTest::addColumn<int>("material"); // -1: the stress is typed
        QTest::addColumn<QString>("sigma");
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("volume");
        QTest::newRow("opening values") << ""
                                        << ""
                                        << ""
                                        << "" << -1 << ""
                                        << "0.000"
                                        << "0.000"
                                        << "4.04"
                                        << "0.001";
        QTest::newRow("1.6 MPa, 16MnR") << "1000"
                                        << "10"
                                        << "1.6"
                                        << "0.85" << 4 << ""
                                        << "5.456"
                                        << "5.441"
                                        << "244.15"
                                        << "0.754";
        QTest::newRow("16MnR then typed stress") << "1000"
                                                 << "10"
                                                 << "1.6"
                                                 << "0.85" << 4 << "170MPa"
                                                 << "5.456"
                                                 << "5.441"
                                                 << "244.15"
                                                 << "0.754";
        QTest::newRow("not a number counts as 0") << ""
                                                  << ""
                                                  << "abc"
                                                  << "1" << -1 << "113"
                                                  << "0.000"
                                                  << "0.000"
                                                  << "4.04"
                                                  << "0.001";
        QTest::newRow("zero over zero") << ""
                                        << ""
                                        << "0"
                                        << "0" << -1 << "0"
                                        << "-nan"
                                        << "-nan"
                                        << "4.04"
                                        << "0.001";
    }

    void wallButton()
    {
        QFETCH(QString, D);
        QFETCH(QString, t);
        QFETCH(QString, p);
        QFETCH(QString, phi);
        QFETCH(int, material);
        QFETCH(QString, sigma);
        QFETCH(QString, shell);
        QFETCH(QString, head);
        QFETCH(QString, weight);
        QFETCH(QString, volume);
        MessageCapture messages;
        if (!D.isEmpty())
            Type(1001, D);
        if (!t.isEmpty())
            Type(1002, t);
        if (!p.isEmpty())
            Type(1103, p);
        if (!phi.isEmpty())
            Type(1105, phi);
        if (material >= 0)
            Combo(1104)->setCurrentIndex(material);
        if (!sigma.isEmpty())
            Type(1106, sigma);
        Click(1014);
        QCOMPARE(Box(1015)->text(), shell);
        QCOMPARE(Box(1016)->text(), head);
        // The pipe calculation runs after it: the shared boxes show the pipe.
        QCOMPARE(Weight(), weight);
        QCOMPARE(Volume(), volume);
        QCOMPARE(messages.messages(), QStringList());
    }

    void typedStressIsUsed()
    {
        Type(1001, QStringLiteral("1000"));
        Type(1002, QStringLiteral("10"));
        Type(1103, QStringLiteral("1.6"));
        Type(1105, QStringLiteral("0.85"));
        Combo(1104)->setCurrentIndex(4);
        Type(1106, QStringLiteral("150"));
        Click(1014);
        QCOMPARE(Box(1015)->text(), QStringLiteral("6.188")); // 1568 / (255 - 1.6)
    }
};

QTEST_MAIN(TestPartsPage)
#include "test_partspage.moc"
