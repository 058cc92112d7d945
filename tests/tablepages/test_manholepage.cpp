// davaro2000 - engineering calculator for process plant design.
#include "pages/manhole/manholepage.h"
#include "platform/message.h"
#include "tests/tablepages/pagetest.h"

#include <QPushButton>

class TestManholePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTablePageTest(); }
    void init() { FailOnAnyWarningButMissingTables(); }

    void opensOnTheAtmosphericManhole()
    {
        MessageCapture messages;
        CMan page;
        QCOMPARE(page.caption(), QStringLiteral("人 孔"));
        page.EnsureInitialized();
        QCOMPARE(ListTexts(List(&page, "comboManhole")),
            (QStringList { "常压人孔 HG21515-95", "回转盖板式平焊法兰人孔 HG21516-95",
                "回转盖带颈平焊法兰人孔 HG21517-95", "回转盖带颈对焊法兰人孔 HG21518-95",
                "垂直吊盖板式平焊法兰人孔 HG21519-95", "垂直吊盖带颈平焊法兰人孔 HG21520-95",
                "垂直吊盖带颈对焊法兰人孔 HG21521-95", "水平吊盖板式平焊法兰人孔 HG21522-95",
                "水平吊盖带颈平焊法兰人孔 HG21523-95", "水平吊盖带颈对焊法兰人孔 HG21524-95" }));
        QCOMPARE(List(&page, "comboManhole")->currentIndex(), 0);
        QCOMPARE(ListTexts(List(&page, "comboPressure")), QStringList { "常压" });
        QCOMPARE(TableAsked(page.loader()), QStringLiteral("HG21515_95"));
        QCOMPARE(TableShown(&page), QStringLiteral("HG21515_95"));
        VerifyTextsFit(&page);
        QVERIFY(messages.messages().isEmpty());
    }

    void kindGivesTableAndPressures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("pressures");
        const QStringList plate { "0.6" };
        const QStringList neck { "1.0", "1.6" };
        const QStringList weldingNeck { "2.5", "4.0", "6.3" };
        QTest::newRow("0 atmospheric") << 0 << "HG21515_95" << QStringList { "常压" };
        QTest::newRow("1 swing, plate") << 1 << "HG21516_95" << plate;
        QTest::newRow("2 swing, neck") << 2 << "HG21517_95" << neck;
        QTest::newRow("3 swing, welding neck") << 3 << "HG21518_95" << weldingNeck;
        QTest::newRow("4 vertical, plate") << 4 << "HG21519_95" << plate;
        QTest::newRow("5 vertical, neck") << 5 << "HG21520_95" << neck;
        QTest::newRow("6 vertical, welding neck") << 6 << "HG21521_95" << weldingNeck;
        QTest::newRow("7 horizontal, plate") << 7 << "HG21522_95" << plate;
        QTest::newRow("8 horizontal, neck") << 8 << "HG21523_95" << neck;
        QTest::newRow("9 horizontal, welding neck") << 9 << "HG21524_95" << weldingNeck;
    }

    void kindGivesTableAndPressures()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QStringList, pressures);
        MessageCapture messages;
        CMan page;
        page.EnsureInitialized();
        List(&page, "comboManhole")->setCurrentIndex(kind == 0 ? 9 : 0);
        List(&page, "comboManhole")->setCurrentIndex(kind);
        QCOMPARE(TableAsked(page.loader()), table);
        QCOMPARE(ListTexts(List(&page, "comboPressure")), pressures);
        QCOMPARE(List(&page, "comboPressure")->currentIndex(), 0);
    }

    void pressureListAndButtonChangeNothing()
    {
        MessageCapture messages;
        CMan page;
        page.EnsureInitialized();
        Choose(List(&page, "comboManhole"), QStringLiteral("垂直吊盖带颈对焊法兰人孔 HG21521-95"));
        QCOMPARE(TableShown(&page), QStringLiteral("HG21521_95"));
        messages.clear();
        List(&page, "comboPressure")->setCurrentIndex(2);
        auto *button = page.findChild<QPushButton *>(QStringLiteral("buttonAnd"));
        QCOMPARE(button->text(), QStringLiteral("&&"));
        button->click();
        QCOMPARE(TableAsked(page.loader()), QStringLiteral("HG21521_95"));
        QCOMPARE(List(&page, "comboPressure")->currentText(), QStringLiteral("6.3"));
        QCOMPARE(List(&page, "comboManhole")->currentIndex(), 6);
        QVERIFY(messages.messages().isEmpty());
    }

    void missingTableClearsTheGridAfterItsMessage()
    {
        MessageCapture messages;
        CMan page;
        page.EnsureInitialized();
        ExpectMissingTable(QStringLiteral("HG21516_95"));
        const MissingTableSeen seen
            = ChooseMissingTable(&page, [&]() { List(&page, "comboManhole")->setCurrentIndex(1); });
        QCOMPARE(seen.messages, QStringList { QStringLiteral("数据库中无此数据，请更新! ") });
        QCOMPARE(seen.informative, QStringList { QStringLiteral("HG21516_95") });
        QCOMPARE(seen.shownAtMessage, QStringLiteral("HG21515_95"));
        VerifyCleared(&page, QStringLiteral("HG21516_95"));
    }

    // The fixture has HG21515_95 and HG21521_95.
    void missingTablesAreGrey()
    {
        MessageCapture messages;
        CMan page;
        page.EnsureInitialized();
        // From the office server the greys come with its answer.
        WaitForTables();
        QCOMPARE(GreyEntries(List(&page, "comboManhole")), (QList<int> { 1, 2, 3, 4, 5, 7, 8, 9 }));
        QCOMPARE(
            List(&page, "comboManhole")->itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("本数据库未收录此表"));
    }
};

QTEST_MAIN(TestManholePage)
#include "test_manholepage.moc"
