// davaro2000 - engineering calculator for process plant design.
// The page "椭圆封头" offscreen against a fixture database (EHA1, EHA2, EHB) and a fixture ft.lib:
// opening state, both editions' lookups and labels, the radio buttons, and the failures.
#include "data/datasource.h"
#include "pages/head/headcalc.h"
#include "pages/head/headpage.h"
#include "platform/message.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kNoData = QStringLiteral("数据库中无此数据，请更新! ");

QStringList Entries(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

int Selected(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

QString Edit(QWidget *page, const char *name)
{
    return page->findChild<QLineEdit *>(QString::fromLatin1(name))->text();
}

QStringList Results(QWidget *page)
{
    return { Edit(page, "editDepth"), Edit(page, "editWeight"), Edit(page, "editVolume"), Edit(page, "editArea") };
}

void Click(QWidget *page, const char *radio)
{
    QTest::mouseClick(page->findChild<QRadioButton *>(QString::fromLatin1(radio)), Qt::LeftButton);
}

// Picks an entry as the user does; the page only hears the selection change.
void Pick(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.first());
}

} // namespace

class TestHeadPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnFirstDiameter();
    void listsShowTheInputDefaults();
    void ehbLookup();
    void ehaLookup();
    void fileMode();
    void secondClickLoadsAgain();
    void textsAreBoundNotPasted();
    void missingFtLib();
    void failingStatements();
    void fewerThanSixDiameters();
    void malformedSectionInFileMode();
    void resultsClearWhenTheirChoiceChanges_data();
    void resultsClearWhenTheirChoiceChanges();

private:
    void UseFolder(const QString &database, const QByteArray &ftLib);
    QTemporaryDir m_folder;
    QByteArray m_ftLib;
};

void TestHeadPage::initTestCase()
{
    InitTestEnvironment();
    QFile file(SourceFolder() + QStringLiteral("/tests/head/fixtures/ft.lib"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_ftLib = file.readAll();
}

void TestHeadPage::init()
{
    FailOnAnyWarning();
    UseFolder(QStringLiteral(HEAD_FIXTURE_DB), m_ftLib);
}

void TestHeadPage::cleanup()
{
    RemoveDataSource();
    SetDataFolderOverride(BuildBinFolder());
}

void TestHeadPage::UseFolder(const QString &database, const QByteArray &ftLib)
{
    const QDir dir(m_folder.path());
    QFile::remove(dir.filePath(QStringLiteral("flange.dat")));
    QFile::remove(dir.filePath(QStringLiteral("ft.lib")));
    QVERIFY(QFile::copy(database, dir.filePath(QStringLiteral("flange.dat"))));
    if (!ftLib.isNull()) {
        QFile file(dir.filePath(QStringLiteral("ft.lib")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ftLib);
    }
    SetDataFolderOverride(m_folder.path());
    QVERIFY(CreateDataSource());
}

void TestHeadPage::opensOnFirstDiameter()
{
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    QCOMPARE(capture.messages(), QStringList());
    QCOMPARE(page.caption(), QStringLiteral("椭圆封头"));
    QVERIFY(page.databaseMode());
    QCOMPARE(page.depthLabel(), QStringLiteral("总深度H:"));
    QCOMPARE(Entries(page.diameterList()), (QStringList { "159", "219", "273", "300", "400", "1000", "1 or 1=1" }));
    QCOMPARE(Selected(page.diameterList()), 0);
    // EHB holds text: the thicknesses are still ordered by value.
    QCOMPARE(Entries(page.thicknessList()), (QStringList { "4", "6", "8", "10" }));
    QCOMPARE(Selected(page.thicknessList()), -1);
    QCOMPARE(Results(&page), (QStringList { "", "", "", "" }));
}

// The edition and lists open on the calculation's own defaults, the ones davaro-calc takes too.
void TestHeadPage::listsShowTheInputDefaults()
{
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    const HeadInput in;
    QCOMPARE(page.databaseMode(), !in.fileMode);
    QCOMPARE(Selected(page.diameterList()), in.diameterRow);
    QCOMPARE(Selected(page.thicknessList()), in.thicknessRow);
}

void TestHeadPage::ehbLookup()
{
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    Pick(page.thicknessList(), QStringLiteral("8"));
    QCOMPARE(page.depthLabel(), QStringLiteral("总高度H:"));
    QCOMPARE(Results(&page), (QStringList { "64.75", "2.21", "0.0013", "0.0399" }));

    Pick(page.diameterList(), QStringLiteral("219"));
    QCOMPARE(Entries(page.thicknessList()), (QStringList { "6", "8" }));
    QCOMPARE(Selected(page.thicknessList()), -1);
    // The results of the diameter before are gone until a thickness is picked.
    QCOMPARE(Results(&page), (QStringList { "", "", "", "" }));
    Pick(page.thicknessList(), QStringLiteral("6"));
    QCOMPARE(Results(&page), (QStringList { "79.75", "3.00", "0.0030", "0.0692" }));
    QCOMPARE(capture.messages(), QStringList());
}

void TestHeadPage::ehaLookup()
{
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    Pick(page.diameterList(), QStringLiteral("300"));
    // The columns of EHA2 with a weight for DN 300.
    QCOMPARE(Entries(page.thicknessList()), (QStringList { "4", "6", "8" }));
    Pick(page.thicknessList(), QStringLiteral("6"));
    QCOMPARE(page.depthLabel(), QStringLiteral("总深度H:"));
    QCOMPARE(Results(&page), (QStringList { "100", "5.8", "0.0053", "0.1211" }));

    Pick(page.diameterList(), QStringLiteral("1000"));
    QCOMPARE(Entries(page.thicknessList()), (QStringList { "8", "10", "12" }));
    Pick(page.thicknessList(), QStringLiteral("12"));
    QCOMPARE(Results(&page), (QStringList { "275", "120.9", "0.1505", "1.1625" }));
    QCOMPARE(capture.messages(), QStringList());
}

void TestHeadPage::fileMode()
{
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    Pick(page.thicknessList(), QStringLiteral("4"));
    Click(&page, "radioOld");
    QVERIFY(!page.databaseMode());
    QCOMPARE(page.depthLabel(), QStringLiteral("直边(mm):"));
    // The sixth diameter, and the last of its four thicknesses in place of a sixth.
    QCOMPARE(Selected(page.diameterList()), 5);
    QCOMPARE(Entries(page.thicknessList()), (QStringList { "8 ", "10", "12", "14" }));
    QCOMPARE(Selected(page.thicknessList()), 3);
    // Nothing of the database's values stays under the new label.
    QCOMPARE(Results(&page), (QStringList { "", "", "", "" }));

    Pick(page.thicknessList(), QStringLiteral("8 "));
    QCOMPARE(Results(&page), (QStringList { "25", "47.5 (95)", "0.1505", "1.1625" }));
    Pick(page.thicknessList(), QStringLiteral("14"));
    QCOMPARE(Results(&page), (QStringList { "40", "83.6 (167.2)", "0.1623", "1.2100" }));
    QCOMPARE(page.depthLabel(), QStringLiteral("直边(mm):"));

    // A thickness line of one token.
    Pick(page.diameterList(), QStringLiteral("273"));
    QCOMPARE(Entries(page.thicknessList()), QStringList { "8" });
    Pick(page.thicknessList(), QStringLiteral("8"));
    QCOMPARE(Results(&page), (QStringList { "25", "8 (16)", "0.0054", "0.1022" }));

    // Back to the database: the diameter stays, the thicknesses come from EHB, none picked.
    Click(&page, "radioNew");
    QCOMPARE(page.depthLabel(), QStringLiteral("总深度H:"));
    QCOMPARE(page.diameterList()->selectedItems().first()->text(), QStringLiteral("273"));
    QCOMPARE(Entries(page.thicknessList()), QStringList());
    QCOMPARE(capture.messages(), QStringList());
}

void TestHeadPage::secondClickLoadsAgain()
{
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    Click(&page, "radioOld");
    Pick(page.diameterList(), QStringLiteral("159"));
    Click(&page, "radioOld");
    QCOMPARE(Selected(page.diameterList()), 5);

    Click(&page, "radioNew");
    Pick(page.thicknessList(), QStringLiteral("12"));
    QCOMPARE(Selected(page.thicknessList()), 2);
    Click(&page, "radioNew");
    QCOMPARE(Entries(page.thicknessList()), (QStringList { "8", "10", "12" }));
    QCOMPARE(Selected(page.thicknessList()), -1);
    QCOMPARE(capture.messages(), QStringList());
}

void TestHeadPage::textsAreBoundNotPasted()
{
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    // Pasted into "where DN=%s", this diameter would list every thickness of EHB.
    Pick(page.diameterList(), QStringLiteral("1 or 1=1"));
    QCOMPARE(Entries(page.thicknessList()), QStringList());
    QCOMPARE(capture.messages(), QStringList());
}

void TestHeadPage::missingFtLib()
{
    UseFolder(QStringLiteral(HEAD_FIXTURE_DB), QByteArray());
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    QCOMPARE(capture.messages().size(), 2);
    QVERIFY2(
        capture.messages().first().startsWith(QStringLiteral("库文件呢 ?\n")), qPrintable(capture.messages().first()));
    QCOMPARE(capture.last(), kNoData);
    QCOMPARE(page.diameterList()->count(), 0);
    QCOMPARE(page.thicknessList()->count(), 0);

    capture.clear();
    Click(&page, "radioOld");
    QCOMPARE(capture.messages().size(), 1);
    QVERIFY(capture.last().startsWith(QStringLiteral("库文件呢 ?")));
}

void TestHeadPage::failingStatements()
{
    UseFolder(QStringLiteral(HEAD_BROKEN_DB), m_ftLib);
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    // No EHB: the first diameter's thicknesses cannot be read.
    QVERIFY(capture.messages().contains(kNoData));
    capture.clear();
    Pick(page.diameterList(), QStringLiteral("1000"));
    QCOMPARE(capture.messages(), QStringList());
    QCOMPARE(Entries(page.thicknessList()), (QStringList { "8", "10", "12" }));
    // No EHA1: the lookup fails and leaves the fields and the label alone.
    Pick(page.thicknessList(), QStringLiteral("10"));
    QCOMPARE(capture.messages(), QStringList { kNoData });
    QCOMPARE(Results(&page), (QStringList { "", "", "", "" }));
    QCOMPARE(page.depthLabel(), QStringLiteral("总深度H:"));
}

void TestHeadPage::fewerThanSixDiameters()
{
    UseFolder(QStringLiteral(HEAD_FIXTURE_DB), m_ftLib.left(m_ftLib.indexOf("d300")));
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    QCOMPARE(Entries(page.diameterList()), (QStringList { "159", "219", "273" }));
    QCOMPARE(Selected(page.diameterList()), 0);
    Click(&page, "radioOld");
    QCOMPARE(Selected(page.diameterList()), 2);
    QCOMPARE(Entries(page.thicknessList()), QStringList { "8" });
    QCOMPARE(Selected(page.thicknessList()), 0);
    QCOMPARE(capture.messages(), QStringList());
}

void TestHeadPage::malformedSectionInFileMode()
{
    // The sixth section loses its end line: the file ends inside it.
    UseFolder(QStringLiteral(HEAD_FIXTURE_DB), m_ftLib.left(m_ftLib.indexOf("<-\r\nd1 or")));
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    Click(&page, "radioOld");
    QCOMPARE(capture.messages(), QStringList { QStringLiteral("ft.lib 中“d1000”一段（第 34 行起）没有结束行“<-”。") });
    QCOMPARE(page.thicknessList()->count(), 0);
}

// Results always belong to the diameter and thickness chosen: a new diameter or edition empties them.
void TestHeadPage::resultsClearWhenTheirChoiceChanges_data()
{
    QTest::addColumn<bool>("fileMode");
    QTest::addColumn<QString>("change");
    QTest::newRow("database, new diameter") << false << "diameter";
    QTest::newRow("database, to the old edition") << false << "radioOld";
    QTest::newRow("file, new diameter") << true << "diameter";
    QTest::newRow("file, to the new edition") << true << "radioNew";
}

void TestHeadPage::resultsClearWhenTheirChoiceChanges()
{
    QFETCH(bool, fileMode);
    QFETCH(QString, change);
    MessageCapture capture;
    CEllipse page;
    page.show();
    page.EnsureInitialized();
    if (fileMode)
        Click(&page, "radioOld");
    Pick(page.diameterList(), QStringLiteral("1000"));
    Pick(page.thicknessList(), page.thicknessList()->item(0)->text());
    QVERIFY(!Edit(&page, "editDepth").isEmpty());
    if (change == QLatin1String("diameter"))
        Pick(page.diameterList(), QStringLiteral("273"));
    else
        Click(&page, change.toLatin1().constData());
    QCOMPARE(Results(&page), (QStringList { "", "", "", "" }));
    QCOMPARE(capture.messages(), QStringList());
}

QTEST_MAIN(TestHeadPage)
#include "test_headpage.moc"
