// davaro2000 - engineering calculator for process plant design.
// The sheet's entries "打印计算书…" and "导出计算书 PDF…": placed after the page entries, acting on the
// page in front with its last calculation, giving the text davaro-calc's pdf= gives for the same
// inputs; a page without a calculation says so.
#include "app/call.h"
#include "app/jobcontroller.h"
#include "app/mainapp.h"
#include "platform/message.h"
#include "platform/propertypage.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"
#include "tests/sheet/pdftext.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The sheet's text without its date and time, blanks taken out.
QString Comparable(const QString &path)
{
    static const QRegularExpression when(QStringLiteral("\\d{4}-\\d\\d-\\d\\d\\s*\\d\\d:\\d\\d"));
    QString text = PdfText(path);
    text.replace(when, QString());
    return NoBlanks(text);
}

int PageIndex(const CAll &sheet, const char *className)
{
    for (int i = 0; i < sheet.pageCount(); ++i) {
        if (qstrcmp(sheet.page(i)->metaObject()->className(), className) == 0)
            return i;
    }
    return -1;
}

} // namespace

class TestSheetMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    // A job reaches the table pages too, which read tables the build's database lacks.
    void init() { FailOnAnyWarningButMissingTables(); }

    void entriesAfterThePageEntries();
    void exportGivesTheCommandsSheet_data();
    void exportGivesTheCommandsSheet();
    void printPaintsTheSameSheet();
    void longSheetCancelledLeavesNoFile();
    void headerNamesTheJobsProject();
    void pageWithoutACalculation_data();
    void pageWithoutACalculation();

private:
    QTemporaryDir m_dir;
};

void TestSheetMenu::entriesAfterThePageEntries()
{
    CAll sheet;
    const QList<QAction *> actions = sheet.functionMenu()->actions();
    QVERIFY(actions.size() >= 16);
    QCOMPARE(actions.at(12)->text(), QStringLiteral("▲选 项...[&O]"));
    QVERIFY(actions.at(13)->isSeparator());
    QCOMPARE(actions.at(14), sheet.printSheetAction());
    QCOMPARE(actions.at(14)->text(), QStringLiteral("打印计算书…"));
    QCOMPARE(actions.at(14)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QCOMPARE(actions.at(15), sheet.exportSheetAction());
    QCOMPARE(actions.at(15)->text(), QStringLiteral("导出计算书 PDF…"));
    QCOMPARE(actions.at(15)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+E")));
}

void TestSheetMenu::exportGivesTheCommandsSheet_data()
{
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fileName");
    // Inputs put into the page from a job before it calculates, given to the command as well.
    QTest::addColumn<QStringList>("job");
    QTest::newRow("stairway") << "CPanTi"
                              << "buttonCalculate"
                              << "stairway"
                              << "盘梯" << QStringList();
    QTest::newRow("gauging table") << "CVolumn"
                                   << "buttonCompute"
                                   << "fill"
                                   << "充满系数" << QStringList();
    QTest::newRow("roof") << "CTankTopDlg"
                          << "buttonCalculate"
                          << "roof"
                          << "罐顶设计" << QStringList();
    QTest::newRow("pipe") << "CTube"
                          << "buttonCalcPipe"
                          << "pipe"
                          << "零件" << QStringList();
    QTest::newRow("reducer") << "CTube"
                             << "buttonCalcReducer"
                             << "reducer"
                             << "零件" << QStringList();
    QTest::newRow("wall thickness") << "CTube"
                                    << "buttonCalcWallThickness"
                                    << "wall"
                                    << "零件" << QStringList();
    QTest::newRow("gauging table from a job") << "CVolumn"
                                              << "buttonCompute"
                                              << "fill"
                                              << "充满系数" << QStringList { "density=998.2", "D=3200", "step=200" };
    QTest::newRow("stairway from a job") << "CPanTi"
                                         << "buttonCalculate"
                                         << "stairway"
                                         << "盘梯" << QStringList { "H1=9000", "A=40" };
}

void TestSheetMenu::exportGivesTheCommandsSheet()
{
    QFETCH(QString, pageClass);
    QFETCH(QString, button);
    QFETCH(QString, command);
    QFETCH(QString, fileName);
    QFETCH(QStringList, job);
    CAll sheet;
    // A job reaches every page, the table pages too: they read the data source.
    if (!job.isEmpty())
        QVERIFY(sheet.OnCreate());
    sheet.show();
    const int index = PageIndex(sheet, qPrintable(pageClass));
    QVERIFY(index >= 0);
    sheet.SetActivePage(index);
    if (!job.isEmpty()) {
        QJsonObject fields;
        for (const QString &input : job)
            fields.insert(input.section(QLatin1Char('='), 0, 0), input.section(QLatin1Char('='), 1).toDouble());
        MessageCapture missingTables;
        const QStringList problems = sheet.jobs()->ApplyPages(QJsonObject { { command, fields } });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
    auto *calculate = sheet.page(index)->findChild<QPushButton *>(button);
    QVERIFY(calculate);
    QTest::mouseClick(calculate, Qt::LeftButton);

    const QString path = m_dir.filePath(command + QStringLiteral("-menu.pdf"));
    QString proposed;
    sheet.SetSheetPathChooser([&](QWidget *, const QString &offered) {
        proposed = offered;
        return path;
    });
    MessageCapture messages;
    sheet.exportSheetAction()->trigger();
    QCOMPARE(messages.messages(), QStringList());
    QCOMPARE(proposed.section(QLatin1Char('/'), -1),
        fileName + QLatin1Char('-') + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + ".pdf");
    QVERIFY(QFile::exists(path));

    // The page's opening values are davaro-calc's defaults; a job's inputs reach the page as they reach
    // the command.
    const QString cliPath = m_dir.filePath(command + QStringLiteral("-cli.pdf"));
    QCOMPARE(RunCli(command, job + QStringList { "pdf=" + cliPath }).status, 0);
    const QString fromMenu = Comparable(path);
    QVERIFY(!fromMenu.isEmpty());
    QCOMPARE(fromMenu, Comparable(cliPath));
}

void TestSheetMenu::printPaintsTheSameSheet()
{
    CAll sheet;
    sheet.show();
    const int index = PageIndex(sheet, "CPanTi");
    sheet.SetActivePage(index);
    QTest::mouseClick(sheet.page(index)->findChild<QPushButton *>(QStringLiteral("buttonCalculate")), Qt::LeftButton);
    // A printer that prints into a file stands for the one the user would pick.
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    // The preview shows the pages the printer then gets.
    int previewPages = 0;
    sheet.SetSheetPrintChooser([&](QPrintPreviewDialog &dialog) {
        auto *preview = dialog.findChild<QPrintPreviewWidget *>();
        preview->updatePreview();
        previewPages = preview->pageCount();
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(printed);
        preview->print();
        return true;
    });
    const QString exported = m_dir.filePath(QStringLiteral("exported.pdf"));
    sheet.SetSheetPathChooser([&](QWidget *, const QString &) { return exported; });
    sheet.printSheetAction()->trigger();
    sheet.exportSheetAction()->trigger();
    QVERIFY(QFile::exists(printed));
    QCOMPARE(Comparable(printed), Comparable(exported));
    QVERIFY(previewPages > 0);
    QCOMPARE(previewPages,
        Poppler(QStringLiteral("pdfinfo"), { printed })
            .section(QStringLiteral("Pages:"), 1)
            .section(QLatin1Char('\n'), 0, 0)
            .trimmed()
            .toInt());

    // Cancelled: nothing printed.
    QFile::remove(printed);
    sheet.SetSheetPrintChooser([](QPrintPreviewDialog &) { return false; });
    sheet.printSheetAction()->trigger();
    QVERIFY(!QFile::exists(printed));
}

// A gauging sheet of a thousand pages is written in the background: its progress in pages comes
// after a moment, and cancelling it leaves no file.
void TestSheetMenu::longSheetCancelledLeavesNoFile()
{
    CAll sheet;
    sheet.show();
    const int index = PageIndex(sheet, "CVolumn");
    sheet.SetActivePage(index);
    PropertyPage *page = sheet.page(index);
    page->findChild<QLineEdit *>(QStringLiteral("editDiameter"))->setText(QStringLiteral("1000000"));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("buttonCompute")), Qt::LeftButton);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    sheet.SetSheetPathChooser([&](QWidget *, const QString &) { return path; });
    QString shown;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &sheet, [&] {
        auto *progress = sheet.findChild<QProgressDialog *>(QStringLiteral("backgroundProgress"));
        if (!progress || !progress->isVisible() || !shown.isEmpty())
            return;
        shown = progress->labelText();
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    });
    watch.start(20);
    MessageCapture messages;
    sheet.exportSheetAction()->trigger();
    QVERIFY2(shown.startsWith(QStringLiteral("正在导出计算书\n")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral(" 页")), qPrintable(shown));
    QCOMPARE(messages.messages(), QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(page->isEnabled());
}

void TestSheetMenu::headerNamesTheJobsProject()
{
    CAll sheet;
    const int index = PageIndex(sheet, "CTube");
    sheet.SetActivePage(index);
    QTest::mouseClick(sheet.page(index)->findChild<QPushButton *>(QStringLiteral("buttonCalcPipe")), Qt::LeftButton);
    sheet.jobs()->job().project = QStringLiteral("某化工厂甲醇装置");
    sheet.jobs()->job().tag = QStringLiteral("R-101");
    const QString path = m_dir.filePath(QStringLiteral("project.pdf"));
    sheet.SetSheetPathChooser([&](QWidget *, const QString &) { return path; });
    sheet.exportSheetAction()->trigger();
    QVERIFY(NoBlanks(PdfText(path)).contains(QStringLiteral("工程名称：某化工厂甲醇装置设备位号：R-101")));
}

void TestSheetMenu::pageWithoutACalculation_data()
{
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<QString>("message");
    QTest::newRow("not yet calculated") << "CPanTi"
                                        << "本页还没有计算：请先计算，再打印或导出计算书。";
    QTest::newRow("a page without calculations") << "CAboutPage"
                                                 << "本页没有计算，没有计算书可打印或导出。";
}

void TestSheetMenu::pageWithoutACalculation()
{
    QFETCH(QString, pageClass);
    QFETCH(QString, message);
    CAll sheet;
    const int index = PageIndex(sheet, qPrintable(pageClass));
    QVERIFY(index >= 0);
    sheet.SetActivePage(index);
    bool asked = false;
    sheet.SetSheetPathChooser([&](QWidget *, const QString &) {
        asked = true;
        return QString();
    });
    sheet.SetSheetPrintChooser([&](QPrintPreviewDialog &) {
        asked = true;
        return false;
    });
    MessageCapture messages;
    sheet.exportSheetAction()->trigger();
    sheet.printSheetAction()->trigger();
    QCOMPARE(messages.messages(), QStringList({ message, message }));
    QVERIFY(!asked);
}

int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    TestSheetMenu test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_sheetmenu.moc"
