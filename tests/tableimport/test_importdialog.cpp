// davaro2000 - engineering calculator for process plant design.
// The import dialog offscreen over the shipped flange.dat and a user folder of the test's own.
#include "data/datasource.h"
#include "data/tableloader.h"
#include "data/tablesource.h"
#include "pages/flange/flangepage.h"
#include "pages/manhole/manholepage.h"
#include "pages/pad/padpage.h"
#include "platform/gridctrl.h"
#include "platform/message.h"
#include "tablegrid/tablegrid.h"
#include "tableimport/importdialog.h"
#include "tests/common/testenv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *const kManholeCsv = "公称直径DN,人孔筒节外径D,筒节厚度b,盖板厚度\n450,480,8,16\n500,530,8,18\n";

} // namespace

class TestImportDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(CreateDataSource());
    }
    void cleanupTestCase() { RemoveDataSource(); }
    void init()
    {
        FailOnAnyWarningButMissingTables();
        QDir(UserDataFolder()).removeRecursively();
    }

    // One text in UTF-8, UTF-8 with a byte order mark and GBK previews as the same grid, saying
    // which encoding was used.
    void previewOfEveryEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        const QString text = QString::fromUtf8(kManholeCsv);
        QTest::newRow("UTF-8") << text.toUtf8() << "UTF-8";
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + text.toUtf8()) << "UTF-8（带 BOM）";
        QStringEncoder gbk("GBK");
        QTest::newRow("GBK") << QByteArray(gbk.encode(text)) << "GBK";
    }
    void previewOfEveryEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        TableImportDialog dialog(QStringLiteral("HG21515_95"));
        dialog.SetFile(Write(QStringLiteral("manhole.csv"), bytes));
        QVERIFY(dialog.preview().ok);
        QCOMPARE(dialog.preview().encodingText, encoding);
        QCOMPARE(
            dialog.findChild<QLabel *>(QStringLiteral("labelEncoding"))->text(), encoding + QStringLiteral("，2 行"));
        const GridTable &shown = dialog.previewGrid()->GetTable();
        QCOMPARE(shown.rows, 3);
        QCOMPARE(shown.columns, 4);
        QCOMPARE(shown.At(0, 3).text, QStringLiteral("盖板厚度"));
        QCOMPARE(shown.At(2, 3).text, QStringLiteral("18"));
        QVERIFY(dialog.warningLabel()->isHidden());
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("buttonImport"))->isEnabled());
        // The source names the file and the day.
        QVERIFY(dialog.findChild<QLineEdit *>(QStringLiteral("editSource"))
                    ->text()
                    .startsWith(QStringLiteral("manhole.csv，")));
    }

    // A flange table whose columns are not the shipped ones of its type is named before the import;
    // the user may still go on. The name's letter case is the page's.
    void flangeColumnsCompared()
    {
        TableImportDialog dialog(QStringLiteral("plpn1_6"));
        dialog.SetFile(Write(QStringLiteral("pl.csv"), "公称通径DN,外径,法兰外径D\n10,17.2,90\n"));
        QCOMPARE(dialog.tableName(), QStringLiteral("PLPN1_6"));
        QVERIFY(!dialog.warningLabel()->isHidden());
        const QString warning = dialog.warningLabel()->text();
        QVERIFY2(warning.contains(QStringLiteral("PL 型法兰表 PLPN1_6")), qPrintable(warning));
        QVERIFY2(warning.contains(QStringLiteral("螺栓孔直径L")), qPrintable(warning)); // a shipped column missing
        QVERIFY2(warning.contains(QStringLiteral("多出 外径")), qPrintable(warning));
        QVERIFY(!warning.contains(QStringLiteral("法兰外径D、")));
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("buttonImport"))->isEnabled());
        // A class the program does not ship is compared with the shipped classes of its type.
        dialog.findChild<QComboBox *>(QStringLiteral("comboTable"))->setEditText(QStringLiteral("PLPN0_25"));
        QVERIFY(dialog.warningLabel()->text().contains(QStringLiteral("PL 型法兰表 PLPN0_6")));
        // Not a flange table: nothing to compare.
        dialog.findChild<QComboBox *>(QStringLiteral("comboTable"))->setEditText(QStringLiteral("HG21515_95"));
        QVERIFY(dialog.warningLabel()->isHidden());
    }

    // A CSV that cannot be read: one message naming the line, no import, nothing written.
    void brokenCsvNamesItsLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("ragged row") << QByteArray("DN,D\n450,480\n500\n") << "CSV 文件第 3 行无法读取";
        QTest::newRow("open quote") << QByteArray("DN,D\n450,\"480\n") << "CSV 文件第 2 行无法读取";
        QTest::newRow("not GBK either") << QByteArray("DN,D\n450,\x81\n") << "CSV 文件第 2 行无法读取";
        QTest::newRow("repeated column") << QByteArray("DN,dn\n1,2\n") << "第1行：列名“dn”重复";
    }
    void brokenCsvNamesItsLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TableImportDialog dialog(QStringLiteral("HG21515_95"));
        dialog.SetFile(Write(QStringLiteral("broken.csv"), bytes));
        QVERIFY(!dialog.preview().ok);
        QVERIFY2(dialog.warningLabel()->text().contains(message), qPrintable(dialog.warningLabel()->text()));
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("buttonImport"))->isEnabled());
        MessageCapture messages;
        QVERIFY(!dialog.Import());
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY(!QFile::exists(UserDatabasePath()));
    }

    // The manhole page's missing table: the grid's button, the dialog, and the page showing the new
    // table at once, its entry no longer grey, its tooltip saying where it came from. Another page
    // on a missing table of its own keeps it without a word.
    void pageReloadsAfterImport()
    {
        CMan page;
        page.resize(page.sizeHint());
        page.show();
        MessageCapture messages; // the missing tables' messages
        page.EnsureInitialized();
        CFlange other; // opens on PLPN0_25, which does not ship
        other.EnsureInitialized();
        const qsizetype said = messages.messages().size();
        auto *grid = page.findChild<GridCtrl *>();
        QVERIFY(grid);
        QCOMPARE(grid->GetRowCount(), 0);
        QVERIFY(grid->emptyButton() && grid->emptyButton()->isVisible());
        QCOMPARE(grid->emptyButton()->text(), QStringLiteral("导入本单位的表…"));
        auto *list = page.findChild<QComboBox *>(QStringLiteral("comboManhole"));
        auto *model = qobject_cast<QStandardItemModel *>(list->model());
        QVERIFY(model->item(0)->data(Qt::ForegroundRole).isValid());

        QString asked;
        const QString csv = Write(QStringLiteral("manhole.csv"), kManholeCsv);
        SetTableImporter([&](QWidget *, const QString &table) {
            asked = table;
            TableImportDialog dialog(table);
            dialog.SetFile(csv);
            if (dialog.Import())
                ReloadTablePages(dialog.tableName());
        });
        QTest::mouseClick(grid->emptyButton(), Qt::LeftButton);
        SetTableImporter({});
        QCOMPARE(asked, QStringLiteral("HG21515_95"));
        QCOMPARE(grid->GetRowCount(), 3);
        QCOMPARE(grid->GetItemText(1, 0), QStringLiteral("450"));
        QVERIFY(!grid->emptyButton()->isVisible());
        QVERIFY(!model->item(0)->data(Qt::ForegroundRole).isValid());
        QVERIFY(grid->GetFixedRowToolTip().endsWith(OriginLine(TableOrigin::User)));
        QVERIFY(grid->GetFixedRowToolTip().contains(QStringLiteral("manhole.csv，")));
        QCOMPARE(UserTables(), (QStringList { QStringLiteral("HG21515_95") }));
        QCOMPARE(messages.messages().size(), said);
    }

    // A ring.lib of the desk's own is checked with the page's reader and copied into the user folder;
    // the pad page then has its lists without a restart. A file the reader refuses changes nothing.
    void ringFileForThePadPage()
    {
        CRing page;
        {
            MessageCapture messages;
            page.EnsureInitialized();
            QCOMPARE(messages.messages().size(), 1); // no ring.lib anywhere
        }
        auto *diameters = page.findChild<QListWidget *>(QStringLiteral("listDiameter"));
        QVERIFY(diameters);
        QCOMPARE(diameters->count(), 0);
        QString error;
        QVERIFY(!ImportRingFile(Write(QStringLiteral("header-only.lib"), "公称直径\n"), error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(UserDataFolder() + QStringLiteral("/ring.lib")));
        QVERIFY2(
            ImportRingFile(SourceFolder() + QStringLiteral("/tests/pad/fixtures/ring.lib"), error), qPrintable(error));
        QCOMPARE(SideFilePath(QStringLiteral("ring.lib")), UserDataFolder() + QStringLiteral("/ring.lib"));
        page.ReloadRingTable();
        QVERIFY(diameters->count() > 0);
        QVERIFY(diameters->currentRow() >= 0);
    }

private:
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

QTEST_MAIN(TestImportDialog)
#include "test_importdialog.moc"
