// davaro2000 - engineering calculator for process plant design.
#include "pages/standards/standardspage.h"
#include "platform/message.h"
#include "tests/tablepages/pagetest.h"

class TestStandardsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTablePageTest(); }
    void init() { FailOnAnyWarningButMissingTables(); }

    void opensOnGb()
    {
        CStandardDlg page;
        QCOMPARE(page.caption(), QStringLiteral("标准大全"));
        MessageCapture messages;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(ListTexts(List(&page, "comboStandard")), (QStringList { "GB", "HG", "JB", "其他" }));
        QCOMPARE(List(&page, "comboStandard")->currentText(), QStringLiteral("GB"));
        QCOMPARE(page.loader().GetSql(), QStringLiteral("select all * from standard_GB"));
        QCOMPARE(TableShown(&page), QStringLiteral("standard_GB"));
        VerifyTextsFit(&page);
        QVERIFY(messages.messages().isEmpty());
    }

    void groups_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("present");
        QTest::newRow("HG") << "HG"
                            << "standard_HG" << false;
        QTest::newRow("JB") << "JB"
                            << "standard_JB" << false;
        QTest::newRow("others: the prefix alone") << "其他"
                                                  << "standard_" << true;
        QTest::newRow("back to GB") << "GB"
                                    << "standard_GB" << true;
    }

    void groups()
    {
        QFETCH(QString, group);
        QFETCH(QString, table);
        QFETCH(bool, present);
        MessageCapture messages;
        CStandardDlg page;
        page.EnsureInitialized();
        Choose(List(&page, "comboStandard"), QStringLiteral("JB"));
        Choose(List(&page, "comboStandard"), QStringLiteral("其他"));
        const MissingTableSeen seen = ChooseMissingTable(&page, [&]() { Choose(List(&page, "comboStandard"), group); });
        QCOMPARE(TableAsked(page.loader()), table);
        if (present) {
            QVERIFY(seen.messages.isEmpty());
            QCOMPARE(TableShown(&page), table);
        } else {
            // A table the database lacks: the message over the table before, then an empty grid.
            QCOMPARE(seen.messages, QStringList { QStringLiteral("数据库中无此数据，请更新! ") });
            QCOMPARE(seen.informative, QStringList { table });
            QCOMPARE(seen.shownAtMessage, QStringLiteral("standard_"));
            VerifyCleared(&page, table);
        }
    }

    // The fixture has the GB and the others' tables.
    void missingGroupsAreGrey()
    {
        MessageCapture messages;
        CStandardDlg page;
        page.EnsureInitialized();
        // From the office server the greys come with its answer.
        WaitForTables();
        QCOMPARE(GreyEntries(List(&page, "comboStandard")), (QList<int> { 1, 2 }));
    }

    // The find looks through the groups in their order, round to the start, past the missing ones.
    void findLooksThroughAllGroups()
    {
        MessageCapture messages;
        CStandardDlg page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.EnsureInitialized();
        GridCtrl *grid = Grid(&page);
        QTest::keySequence(List(&page, "comboStandard"), QKeySequence::Find);
        QVERIFY(grid->IsFindOpen());
        QTest::keyClicks(grid->findEdit(), QStringLiteral("GB151"));
        QVERIFY(grid->FindMatches().empty());
        QTest::keyClick(grid->findEdit(), Qt::Key_Return);
        QCOMPARE(List(&page, "comboStandard")->currentText(), QStringLiteral("其他"));
        QCOMPARE(grid->CurrentMatch(), 3 * 3 + 2);
        QCOMPARE(grid->GetSelectedRow(), 3);
        // The only match: F3 stays on it.
        QTest::keyClick(grid->findEdit(), Qt::Key_F3);
        QCOMPARE(List(&page, "comboStandard")->currentText(), QStringLiteral("其他"));
        QCOMPARE(grid->CurrentMatch(), 3 * 3 + 2);
        // Backwards to GB, which has "GB 150-1998" for GB150.
        grid->findEdit()->setText(QStringLiteral("GB150"));
        QTest::keyClick(grid->findEdit(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(List(&page, "comboStandard")->currentText(), QStringLiteral("GB"));
        QCOMPARE(grid->CurrentMatch(), 3 * 3 + 2);
        QVERIFY(messages.messages().isEmpty());
    }
};

QTEST_MAIN(TestStandardsPage)
#include "test_standardspage.moc"
