// davaro2000 - engineering calculator for process plant design.
// The import dialog offscreen over the shipped flange.dat and a user folder of the test's own, and
// what the table pages show and say around an import or a removal.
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
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const char *const kManholeCsv = "公称直径DN,人孔筒节外径D,筒节厚度b,盖板厚度\n450,480,8,16\n500,530,8,18\n";
const char *const kOtherManholeCsv = "公称直径DN,人孔筒节外径D\n600,630\n";

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the paint events of a widget.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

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

    // A long UTF-8 file whose first character beyond ASCII is cut by a read boundary is UTF-8 all the
    // same, and the preview counts all of its rows, not the ones it shows.
    void previewOfALongFile_data()
    {
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("before"); // bytes of the character before the boundary
        for (const int boundary : { 256, 4096, 16384, 65536 }) {
            for (const int before : { 1, 2 })
                QTest::addRow("%d, %d before", boundary, before) << boundary << before;
        }
    }
    void previewOfALongFile()
    {
        QFETCH(int, boundary);
        QFETCH(int, before);
        QByteArray bytes("DN,A,note\n");
        int rows = 0;
        const auto row = [&](const QByteArray &note) {
            bytes += QByteArray::number(100 + rows) + ",1," + note + '\n';
            ++rows;
        };
        while (bytes.size() < boundary - 40)
            row("x");
        // The note's length puts the character's first byte where it must be.
        const qsizetype prefix = bytes.size() + QByteArray::number(100 + rows).size() + 3;
        row(QByteArray(boundary - before - prefix, 'x') + "中");
        QCOMPARE(bytes.indexOf("中"), qsizetype(boundary - before));
        while (bytes.size() < boundary + 4096)
            row("y");
        const CsvPreview preview = ReadCsvPreview(Write(QStringLiteral("long.csv"), bytes));
        QVERIFY2(preview.ok, qPrintable(preview.error));
        QCOMPARE(preview.encodingText, QStringLiteral("UTF-8"));
        QCOMPARE(preview.rowCount, qsizetype(rows));
        QCOMPARE(preview.rows.size(), qsizetype(kPreviewRows));
        QCOMPARE(preview.rows.last().at(0), QString::number(100 + kPreviewRows - 1));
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

    // The table a file's name names, else none (the dialog keeps the page's).
    void tableNameOfFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::newRow("exact") << "HG21516_95.csv"
                               << "HG21516_95";
        QTest::newRow("a suffix after a separator") << "HG21516_95_bom.csv"
                                                    << "HG21516_95";
        QTest::newRow("letter case") << "/data/desk/hg21516_95.CSV"
                                     << "HG21516_95";
        QTest::newRow("the standard's own spelling") << "HG21516-95.csv"
                                                     << "HG21516_95";
        QTest::newRow("a decimal point of the class") << "plpn1.6.csv"
                                                      << "PLPN1_6";
        QTest::newRow("Chinese after the name") << "HG21516_95人孔.csv"
                                                << "HG21516_95";
        QTest::newRow("dots after the name") << "PLPN1_6.2024.csv"
                                             << "PLPN1_6";
        QTest::newRow("no extension") << "JB_T4713_92_A"
                                      << "JB_T4713_92_A";
        QTest::newRow("the longest name wins") << "standard_GB_2020.csv"
                                               << "standard_GB";
        QTest::newRow("the prefix table") << "standard_其他.csv"
                                          << "standard_";
        QTest::newRow("two-digit table number") << "JB_T4712_92_表10.csv"
                                                << "JB_T4712_92_表10";
        QTest::newRow("not a longer number") << "JB_T4712_92_表20.csv"
                                             << "";
        QTest::newRow("no table 1") << "JB_T4712_92_表1.csv"
                                    << "";
        QTest::newRow("not a longer class") << "PLPN1_60.csv"
                                            << "";
        QTest::newRow("not a longer letter") << "JB_T4713_92_AN.csv"
                                             << "";
        QTest::newRow("not in the middle") << "bom_HG21516_95.csv"
                                           << "";
        QTest::newRow("half a name") << "HG21516.csv"
                                     << "";
    }
    void tableNameOfFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QCOMPARE(TableNameOfFile(file), table);
    }

    // The dialog names the table after the file while the user has written no name of his own.
    void dialogTakesTheFilesTable()
    {
        TableImportDialog dialog(QStringLiteral("HG21515_95"));
        dialog.SetFile(Write(QStringLiteral("HG21516_95_bom.csv"), kManholeCsv));
        QCOMPARE(dialog.tableName(), QStringLiteral("HG21516_95"));
        dialog.SetFile(Write(QStringLiteral("manhole.csv"), kManholeCsv));
        QCOMPARE(dialog.tableName(), QStringLiteral("HG21515_95"));
        dialog.findChild<QComboBox *>(QStringLiteral("comboTable"))->setEditText(QStringLiteral("HG21517_95"));
        dialog.SetFile(Write(QStringLiteral("HG21516_95_bom.csv"), kManholeCsv));
        QCOMPARE(dialog.tableName(), QStringLiteral("HG21517_95"));
    }

    // Importing over a table of the user's own asks first: No leaves the database byte for byte,
    // Yes replaces the table and its provenance. The first import asks nothing.
    void importOverUserTableAsks_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void importOverUserTableAsks()
    {
        QFETCH(bool, replace);
        const QString table = QStringLiteral("HG21515_95");
        QuestionCapture questions(replace);
        QVERIFY(Import(table, Write(QStringLiteral("first.csv"), kManholeCsv), QStringLiteral("第一次")));
        QVERIFY(questions.questions().isEmpty());
        const QByteArray before = FileBytes(UserDatabasePath());

        MessageCapture messages;
        TableImportDialog dialog(table);
        dialog.SetFile(Write(QStringLiteral("second.csv"), kOtherManholeCsv));
        dialog.findChild<QLineEdit *>(QStringLiteral("editSource"))->setText(QStringLiteral("第二次"));
        QCOMPARE(dialog.Import(), replace);
        QCOMPARE(questions.questions(), QStringList { QStringLiteral("本机已有表 HG21515_95，替换吗？") });
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(dialog.result(), replace ? QDialog::Accepted : QDialog::Rejected);

        TableLoader loader;
        const TableLoad loaded = loader.Load(table);
        QCOMPARE(loaded.table.rows, replace ? 2 : 3);
        QCOMPARE(loaded.table.At(1, 0).text, replace ? QStringLiteral("600") : QStringLiteral("450"));
        QCOMPARE(loader.provenance().join(QLatin1Char('\n')).contains(QStringLiteral("第二次")), replace);
        if (!replace)
            QVERIFY(FileBytes(UserDatabasePath()) == before);
    }

    // "移除本机导入的表…" on the table the shown page reads: the pick, the question, the word on what
    // was done, and the page's grid with its line and button but no missing table's box. No leaves
    // the table.
    void removalAsksAndSaysWhatItDid()
    {
        const QString table = QStringLiteral("HG21515_95");
        QVERIFY(Import(table, Write(QStringLiteral("manhole.csv"), kManholeCsv), QString()));
        CMan page;
        page.resize(page.sizeHint());
        MessageCapture messages;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *grid = page.findChild<GridCtrl *>();
        QCOMPARE(grid->GetRowCount(), 3);

        QuestionCapture questions(false);
        QVERIFY(!RemoveUserTable(table));
        QCOMPARE(questions.questions(),
            QStringList { QStringLiteral("从本机移除表 HG21515_95？随程序或单位服务器的表（如有）将重新显示。") });
        QCOMPARE(UserTables(), QStringList { table });
        QCOMPARE(grid->GetRowCount(), 3);
        QVERIFY(messages.messages().isEmpty());

        questions.SetAnswer(true);
        // The user picks the table in the list of his own.
        QTimer pick;
        QObject::connect(&pick, &QTimer::timeout, [&]() {
            if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                pick.stop();
                QCOMPARE(dialog->comboBoxItems(), QStringList { table });
                dialog->setTextValue(table);
                dialog->accept();
            }
        });
        pick.start(10);
        ExpectMissingTable(table);
        QVERIFY(RunTableRemoval(&page));
        QVERIFY(QTest::qWaitFor([&]() { return !pick.isActive(); }));
        QCOMPARE(questions.questions().size(), 2);
        QVERIFY(UserTables().isEmpty());
        // The page has painted its line: no box follows it.
        QCoreApplication::processEvents();
        QCOMPARE(messages.messages(), QStringList { QStringLiteral("已从本机移除表 HG21515_95。") });
        QCOMPARE(grid->GetRowCount(), 0);
        QCOMPARE(grid->GetEmptyText(), TableLoader::MissingTableText(table));
        QVERIFY(grid->emptyButton()->isVisible());
    }

    // A page first shown on a table the database lacks paints first, its grid empty but for the line
    // that names the table; the box comes after, naming the table too. On a page that has painted it
    // comes at once, over the table shown before.
    void missingTableBoxAfterThePagePainted()
    {
        QStackedWidget sheet;
        auto *first = new QLabel(QStringLiteral("另一页"), &sheet);
        auto *page = new CMan(&sheet);
        sheet.addWidget(first);
        sheet.addWidget(page);
        sheet.resize(page->sizeHint());
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        const PaintCount painted(page);
        auto *grid = page->findChild<GridCtrl *>();

        struct Box
        {
            QString text;
            QString informative;
            int paintsBefore;
            QString lineBehind;
        };
        QList<Box> boxes;
        const MessageHandler previous = SetMessageHandler([&](const QString &text, const QString &informative) {
            boxes.append({ text, informative, painted.paints, grid->GetEmptyText() });
        });
        ExpectMissingTable(QStringLiteral("HG21515_95"));
        sheet.setCurrentWidget(page);
        QVERIFY(page->initialized());
        QVERIFY(boxes.isEmpty());
        QVERIFY(QTest::qWaitFor([&]() { return !boxes.isEmpty(); }));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("数据库中无此数据，请更新! "));
        QCOMPARE(boxes[0].informative, QStringLiteral("HG21515_95"));
        QVERIFY(boxes[0].paintsBefore > 0);
        QCOMPARE(boxes[0].lineBehind, TableLoader::MissingTableText(QStringLiteral("HG21515_95")));

        ExpectMissingTable(QStringLiteral("HG21516_95"));
        page->findChild<QComboBox *>(QStringLiteral("comboManhole"))->setCurrentIndex(1);
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].informative, QStringLiteral("HG21516_95"));
        QCOMPARE(boxes[1].lineBehind, TableLoader::MissingTableText(QStringLiteral("HG21515_95")));
        SetMessageHandler(previous);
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
    // An import as the dialog makes it, no question asked.
    bool Import(const QString &table, const QString &csv, const QString &source)
    {
        TableImportDialog dialog(table);
        dialog.SetFile(csv);
        if (!source.isEmpty())
            dialog.findChild<QLineEdit *>(QStringLiteral("editSource"))->setText(source);
        return dialog.Import();
    }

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
