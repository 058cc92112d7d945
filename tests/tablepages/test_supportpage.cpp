// davaro2000 - engineering calculator for process plant design.
#include "pages/support/supportpage.h"
#include "platform/message.h"
#include "tests/tablepages/pagetest.h"

class TestSupportPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTablePageTest(); }
    void init() { FailOnAnyWarningButMissingTables(); }

    void opensOnTheFirstSaddle()
    {
        MessageCapture messages;
        CBrase page;
        QCOMPARE(page.caption(), QStringLiteral("容器支座"));
        page.EnsureInitialized();
        QCOMPARE(ListTexts(List(&page, "comboKind")), (QStringList { "鞍式支座", "腿式支座" }));
        QCOMPARE(List(&page, "comboKind")->currentIndex(), 0);
        QCOMPARE(List(&page, "comboModel")->count(), 18);
        QCOMPARE(List(&page, "comboModel")->currentText(), QStringLiteral("轻型A    1000～2000 120°带垫板 表2"));
        QCOMPARE(TableAsked(page.loader()), QStringLiteral("JB_T4712_92_表2"));
        QCOMPARE(TableShown(&page), QStringLiteral("JB_T4712_92_表2"));
        VerifyTextsFit(&page);
        QVERIFY(messages.messages().isEmpty());
    }

    void saddleModelNamesItsTable_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("table");
        const QStringList texts { "轻型A    1000～2000 120°带垫板 表2", "轻型A    2100～4000 120°带垫板 表3",
            "重型BI   159～426   120°带垫板 表4", "重型BI   300～450   120°带垫板 表5",
            "重型BI   500～900   120°带垫板 表6", "重型BI   1000～2000 120°带垫板 表7",
            "重型BI   2100～4000 120°带垫板 表8", "重型BII  1500～2000 150°带垫板 表9",
            "重型BII  2100～4000 150°带垫板 表10", "重型BIII 159～426   120°不带垫板 表4",
            "重型BIII 300～450   120°不带垫板 表5", "重型BIII 500～900   120°不带垫板 表6",
            "重型BIV  159～426   120°带垫板 表4", "重型BIV  300～450   120°带垫板 表5",
            "重型BIV  500～900   120°带垫板 表6", "重型BV   159～426   120°不带垫板 表4",
            "重型BV   300～450   120°不带垫板 表5", "重型BV   500～900   120°不带垫板 表6" };
        const QStringList tables { "表2", "表3", "表4", "表5", "表6", "表7", "表8", "表9", "表10", "表4", "表5", "表6",
            "表4", "表5", "表6", "表4", "表5", "表6" };
        for (int i = 0; i < texts.size(); ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(i).arg(tables.at(i))))
                << i << texts.at(i) << "JB_T4712_92_" + tables.at(i);
    }

    void saddleModelNamesItsTable()
    {
        QFETCH(int, model);
        QFETCH(QString, text);
        QFETCH(QString, table);
        MessageCapture messages;
        CBrase page;
        page.EnsureInitialized();
        List(&page, "comboModel")->setCurrentIndex(model == 17 ? 0 : 17);
        List(&page, "comboModel")->setCurrentIndex(model);
        QCOMPARE(List(&page, "comboModel")->currentText(), text);
        QCOMPARE(TableAsked(page.loader()), table);
    }

    void sharedTableShowsForEveryModel()
    {
        MessageCapture messages;
        CBrase page;
        page.EnsureInitialized();
        Choose(List(&page, "comboModel"), QStringLiteral("重型BI   159～426   120°带垫板 表4"));
        QCOMPARE(TableShown(&page), QStringLiteral("JB_T4712_92_表4"));
        Choose(List(&page, "comboModel"), QStringLiteral("轻型A    1000～2000 120°带垫板 表2"));
        Choose(List(&page, "comboModel"), QStringLiteral("重型BV   159～426   120°不带垫板 表4"));
        QCOMPARE(TableShown(&page), QStringLiteral("JB_T4712_92_表4"));
        QVERIFY(messages.messages().isEmpty());
    }

    void legSupportsRefillTheModels()
    {
        MessageCapture messages;
        CBrase page;
        page.EnsureInitialized();
        Choose(List(&page, "comboKind"), QStringLiteral("腿式支座"));
        QCOMPARE(ListTexts(List(&page, "comboModel")), (QStringList { "A、AN", "B、BN" }));
        QCOMPARE(List(&page, "comboModel")->currentText(), QStringLiteral("A、AN"));
        QCOMPARE(TableAsked(page.loader()), QStringLiteral("JB_T4713_92_A"));
        QCOMPARE(TableShown(&page), QStringLiteral("JB_T4713_92_A"));
        QVERIFY(messages.messages().isEmpty());
        // JB_T4713_92_B is not in the fixture: the message over table A, then an empty grid.
        const MissingTableSeen seen
            = ChooseMissingTable(&page, [&]() { Choose(List(&page, "comboModel"), QStringLiteral("B、BN")); });
        QCOMPARE(TableAsked(page.loader()), QStringLiteral("JB_T4713_92_B"));
        QCOMPARE(seen.messages, QStringList { QStringLiteral("数据库中无此数据，请更新! ") });
        QCOMPARE(seen.informative, QStringList { QStringLiteral("JB_T4713_92_B") });
        QCOMPARE(seen.shownAtMessage, QStringLiteral("JB_T4713_92_A"));
        VerifyCleared(&page, QStringLiteral("JB_T4713_92_B"));
        Choose(List(&page, "comboKind"), QStringLiteral("鞍式支座"));
        QCOMPARE(List(&page, "comboModel")->count(), 18);
        QCOMPARE(TableAsked(page.loader()), QStringLiteral("JB_T4712_92_表2"));
    }

    // The fixture has 表2 and 表4 of the saddles and model A of the legs.
    void missingTablesAreGrey()
    {
        MessageCapture messages;
        CBrase page;
        page.EnsureInitialized();
        // From the office server the greys come with its answer.
        WaitForTables();
        QCOMPARE(GreyEntries(List(&page, "comboKind")), QList<int>());
        QCOMPARE(GreyEntries(List(&page, "comboModel")), (QList<int> { 1, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 16, 17 }));
        Choose(List(&page, "comboKind"), QStringLiteral("腿式支座"));
        QCOMPARE(GreyEntries(List(&page, "comboModel")), QList<int> { 1 });
    }
};

QTEST_MAIN(TestSupportPage)
#include "test_supportpage.moc"
