// davaro2000 - engineering calculator for process plant design.
#include "pages/flange/flangepage.h"
#include "platform/message.h"
#include "tests/tablepages/pagetest.h"

#include <QLabel>

class TestFlangePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTablePageTest(); }
    void init() { FailOnAnyWarningButMissingTables(); }

    void opensOnPlWithTheLowestClass()
    {
        MessageCapture messages;
        CFlange page;
        QCOMPARE(page.caption(), QStringLiteral("管法兰  "));
        QCOMPARE(
            page.findChild<QLabel *>(QStringLiteral("labelPressureUnit"))->text(), QStringLiteral("(MPa) HG20592-97"));
        page.EnsureInitialized();
        QCOMPARE(ListTexts(List(&page, "comboType")),
            (QStringList {
                "板式平焊钢制管法兰 PL", "带颈平焊钢制管法兰 SO", "带颈对焊钢制管法兰 WN", "钢制管法兰盖 BL" }));
        QCOMPARE(List(&page, "comboType")->currentIndex(), 0);
        QCOMPARE(ListTexts(List(&page, "comboPressure")), (QStringList { "0.25", "0.6", "1.0", "1.6", "2.5" }));
        QCOMPARE(List(&page, "comboPressure")->currentText(), QStringLiteral("0.25"));
        QCOMPARE(TableAsked(page.loader()), QStringLiteral("PLPN0_25"));
        QCOMPARE(TableShown(&page), QStringLiteral("PLPN0_25"));
        VerifyTextsFit(&page);
        QVERIFY(messages.messages().isEmpty());
    }

    void typeRefillsThePressureList_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("pressures");
        QTest::newRow("SO") << "带颈平焊钢制管法兰 SO" << QStringList { "0.6", "1.0", "1.6", "2.5", "4.0" };
        QTest::newRow("WN") << "带颈对焊钢制管法兰 WN"
                            << QStringList { "1.0", "1.6", "2.5", "4.0", "6.3", "10.0", "16.0", "25.0" };
        QTest::newRow("BL") << "钢制管法兰盖 BL"
                            << QStringList { "0.25", "0.6", "1.0", "1.6", "2.5", "4.0", "6.3", "10.0", "16.0", "25.0" };
    }

    void typeRefillsThePressureList()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, pressures);
        MessageCapture messages;
        CFlange page;
        page.EnsureInitialized();
        Choose(List(&page, "comboType"), type);
        QCOMPARE(ListTexts(List(&page, "comboPressure")), pressures);
    }

    // The class chosen so far is kept as far as the new type's range allows.
    void pressureCarriesOver_data()
    {
        QTest::addColumn<QString>("fromType");
        QTest::addColumn<QString>("fromPressure");
        QTest::addColumn<QString>("toType");
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("table");
        QTest::newRow("WN 16.0 then BL: kept") << "带颈对焊钢制管法兰 WN"
                                               << "16.0"
                                               << "钢制管法兰盖 BL"
                                               << "16.0"
                                               << "BLPN16_0";
        QTest::newRow("BL 25.0 then PL: PL's last") << "钢制管法兰盖 BL"
                                                    << "25.0"
                                                    << "板式平焊钢制管法兰 PL"
                                                    << "2.5"
                                                    << "PLPN2_5";
        QTest::newRow("BL 6.3 then SO: SO's last") << "钢制管法兰盖 BL"
                                                   << "6.3"
                                                   << "带颈平焊钢制管法兰 SO"
                                                   << "4.0"
                                                   << "SOPN4_0";
        QTest::newRow("BL 0.25 then WN: WN's first") << "钢制管法兰盖 BL"
                                                     << "0.25"
                                                     << "带颈对焊钢制管法兰 WN"
                                                     << "1.0"
                                                     << "WNPN1_0";
        QTest::newRow("SO 1.6 then BL: kept") << "带颈平焊钢制管法兰 SO"
                                              << "1.6"
                                              << "钢制管法兰盖 BL"
                                              << "1.6"
                                              << "BLPN1_6";
    }

    void pressureCarriesOver()
    {
        QFETCH(QString, fromType);
        QFETCH(QString, fromPressure);
        QFETCH(QString, toType);
        QFETCH(QString, pressure);
        QFETCH(QString, table);
        MessageCapture messages;
        CFlange page;
        page.EnsureInitialized();
        Choose(List(&page, "comboType"), fromType);
        Choose(List(&page, "comboPressure"), fromPressure);
        Choose(List(&page, "comboType"), toType);
        QCOMPARE(List(&page, "comboPressure")->currentText(), pressure);
        QCOMPARE(TableAsked(page.loader()), table);
    }

    void pressureLoadsForTheSameType()
    {
        MessageCapture messages;
        CFlange page;
        page.EnsureInitialized();
        Choose(List(&page, "comboType"), QStringLiteral("带颈平焊钢制管法兰 SO"));
        Choose(List(&page, "comboPressure"), QStringLiteral("1.6"));
        QCOMPARE(List(&page, "comboType")->currentIndex(), 1);
        QCOMPARE(TableAsked(page.loader()), QStringLiteral("SOPN1_6"));
        QCOMPARE(TableShown(&page), QStringLiteral("SOPN1_6"));
    }

    // While the message of a missing table is up, the user picks one that is there: the emptied grid
    // of the missing one must not come over it once the box is closed.
    void tablePickedDuringTheMessageStays()
    {
        CFlange page;
        page.EnsureInitialized();
        WaitForTables();
        ExpectMissingTable(QStringLiteral("PLPN1_6"));
        QStringList messages;
        const MessageHandler previous = SetMessageHandler([&](const QString &text) {
            messages.append(text);
            if (messages.size() == 1)
                Choose(List(&page, "comboPressure"), QStringLiteral("0.25"));
        });
        Choose(List(&page, "comboPressure"), QStringLiteral("1.6"));
        WaitForTables();
        SetMessageHandler(previous);
        QCOMPARE(messages, QStringList { QStringLiteral("数据库中无此数据，请更新! ") });
        QCOMPARE(TableAsked(page.loader()), QStringLiteral("PLPN0_25"));
        QCOMPARE(TableShown(&page), QStringLiteral("PLPN0_25"));
    }

    void missingTableClearsTheGridAfterItsMessage()
    {
        MessageCapture messages;
        CFlange page;
        page.EnsureInitialized();
        ExpectMissingTable(QStringLiteral("PLPN1_6"));
        const MissingTableSeen seen
            = ChooseMissingTable(&page, [&]() { Choose(List(&page, "comboPressure"), QStringLiteral("1.6")); });
        QCOMPARE(TableAsked(page.loader()), QStringLiteral("PLPN1_6"));
        QCOMPARE(seen.messages, QStringList { QStringLiteral("数据库中无此数据，请更新! ") });
        QCOMPARE(seen.informative, QStringList { QStringLiteral("PLPN1_6") });
        QCOMPARE(seen.shownAtMessage, QStringLiteral("PLPN0_25"));
        VerifyCleared(&page, QStringLiteral("PLPN1_6"));
        // The next table that is there shows as before.
        Choose(List(&page, "comboType"), QStringLiteral("钢制管法兰盖 BL"));
        Choose(List(&page, "comboPressure"), QStringLiteral("16.0"));
        QCOMPARE(TableShown(&page), QStringLiteral("BLPN16_0"));
        QVERIFY(!Grid(&page)->emptyLabel()->isVisibleTo(Grid(&page)));
    }

    // The fixture has PLPN0_25, SOPN1_6 and BLPN16_0: no WN table at all.
    void missingTablesAreGrey()
    {
        MessageCapture messages;
        CFlange page;
        page.EnsureInitialized();
        // From the office server the greys come with its answer.
        WaitForTables();
        QCOMPARE(GreyEntries(List(&page, "comboType")), QList<int> { 2 });
        QCOMPARE(GreyEntries(List(&page, "comboPressure")), (QList<int> { 1, 2, 3, 4 }));
        Choose(List(&page, "comboType"), QStringLiteral("钢制管法兰盖 BL"));
        QCOMPARE(GreyEntries(List(&page, "comboPressure")), (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 9 }));
        // Texts and order stay, and a grey entry can still be picked.
        QCOMPARE(ListTexts(List(&page, "comboType")),
            (QStringList {
                "板式平焊钢制管法兰 PL", "带颈平焊钢制管法兰 SO", "带颈对焊钢制管法兰 WN", "钢制管法兰盖 BL" }));
        messages.clear();
        Choose(List(&page, "comboType"), QStringLiteral("带颈对焊钢制管法兰 WN"));
        QCOMPARE(messages.messages(), QStringList { QStringLiteral("数据库中无此数据，请更新! ") });
    }
};

QTEST_MAIN(TestFlangePage)
#include "test_flangepage.moc"
