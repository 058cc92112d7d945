// davaro2000 - engineering calculator for process plant design.
#include "pages/standards/standardspage.h"
#include "platform/message.h"
#include "tests/tablepages/pagetest.h"

class TestStandardsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTablePageTest(); }
    void init() { FailOnAnyWarning(); }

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
            QCOMPARE(seen.shownAtMessage, QStringLiteral("standard_"));
            VerifyCleared(&page, table);
        }
    }
};

QTEST_MAIN(TestStandardsPage)
#include "test_standardspage.moc"
