// davaro2000 - engineering calculator for process plant design.
// The sheet on a screen smaller than itself: 1024 x 768 pixels at a scale of 2, so 512 x 384 for
// the sheet. Every button of the sheet and of each page is within the screen once its page is
// scrolled to it. (The platform is set up in main(), before the application exists.)
#include "app/call.h"
#include "app/mainapp.h"
#include "platform/message.h"
#include "platform/propertypage.h"
#include "tests/app/sheetrun.h"
#include "tests/common/testenv.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

QRect GlobalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarningButMissingTables(); }

    void everyButtonWithinTheScreen();
};

void TestScreenFit::everyButtonWithinTheScreen()
{
    MessageCapture messages; // pages without their data say so
    CAll sheet;
    QRect available;
    QRect frame;
    QStringList outside;
    const SheetRun run = RunSheet(sheet,
        {
            [&]() {
                QVERIFY(QTest::qWaitForWindowExposed(&sheet));
                available = sheet.screen()->availableGeometry();
                frame = sheet.frameGeometry();
                for (QWidget *own : std::initializer_list<QWidget *> {
                         sheet.alwaysOnTopButton(), sheet.minimizeButton(), sheet.exitButton() }) {
                    if (!available.contains(GlobalRect(own)))
                        outside << own->objectName();
                }
                for (int tab = 0; tab < sheet.pageCount(); ++tab) {
                    sheet.SetActivePage(tab);
                    PropertyPage *page = sheet.page(tab);
                    QCoreApplication::processEvents();
                    auto *scroller = qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget());
                    QVERIFY(scroller);
                    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
                        if (!button->isVisibleTo(page))
                            continue;
                        scroller->ensureWidgetVisible(button, 0, 0);
                        QCoreApplication::processEvents();
                        const QRect at = GlobalRect(button);
                        if (!available.contains(at) || !GlobalRect(scroller->viewport()).contains(at))
                            outside << QStringLiteral("%1 %2").arg(tab).arg(button->objectName());
                    }
                }
            },
            [&]() { sheet.exitButton()->click(); },
        });
    QCOMPARE(run.stepsRun, 2);
    QCOMPARE(available.size(), QSize(512, 384));
    QVERIFY2(available.contains(frame),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QCOMPARE(outside, QStringList());
}

int main(int argc, char *argv[])
{
    // A screen of 1024 x 768 at a scale of 2, as the offscreen platform takes it from a file.
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"windowFrameMargins": true, "screens": [{"name": "small", "x": 0, "y": 0,)"
               R"( "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_SCALE_FACTOR", "2");
    CMainApp app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screenfit.moc"
