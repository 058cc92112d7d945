// davaro2000 - engineering calculator for process plant design.
// A desk adding its own tables on a real X server, as a user without a terminal does: the manhole
// page's missing table through the button on its empty grid and the import dialog, and a ring.lib
// of its own for the pad page through the menu. What the program shows is read off the screen.
#include "app/mainapp.h"
#include "data/tableloader.h"
#include "platform/gridctrl.h"
#include "platform/propertypage.h"
#include "tableimport/importdialog.h"
#include "tests/common/testenv.h"
#include "tests/x11/sheetlayout.h"
#include "tests/x11/xsession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const int kPadTab = 1;
const int kManholeTab = 5;

// The screen as the user sees it, cut to the window's client area.
QImage Shot(const XSession &session, WindowId window)
{
    const QString path = QDir(session.home()).filePath(QStringLiteral("screen.png"));
    QFile::remove(path);
    bool ok = false;
    session.Tool(QStringLiteral("scrot"), { QStringLiteral("-o"), path }, &ok);
    return ok ? QImage(path).copy(session.Geometry(window)) : QImage();
}

// How many pixels of the area have that colour exactly.
int PixelsOf(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    }
    return count;
}

// How many pixels of the area are dark (text).
int DarkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    }
    return count;
}

QRect AreaOf(const QWidget *control, const QWidget *top)
{
    return QRect(control->mapTo(top, QPoint(0, 0)), control->size());
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class TestX11UserData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void manholeTableThroughTheGridButton();
    void padPageAfterRingImport();

private:
    // The program's dialog of that title, waited for; 0 when none came.
    WindowId WaitForDialog(RunningSheet &sheet, const QString &title);
    QString UserFolder() const { return QDir(m_session->home()).filePath(QStringLiteral(".local/share/davaro2000")); }

    std::unique_ptr<XSession> m_session;
};

void TestX11UserData::initTestCase()
{
    InitTestEnvironment();
    m_session = std::make_unique<XSession>();
    QVERIFY2(m_session->Start(), qPrintable(m_session->error()));
}

void TestX11UserData::init()
{
    FailOnAnyWarningButMissingTables();
    QDir(UserFolder()).removeRecursively();
}

void TestX11UserData::cleanup()
{
    const bool left = m_session->DataSourceListed();
    QFile::remove(m_session->odbcIni());
    QVERIFY2(!left, "the data source \"flange\" is left in the user's ODBC file");
}

WindowId TestX11UserData::WaitForDialog(RunningSheet &sheet, const QString &title)
{
    WindowId found = 0;
    WaitUntil([&]() {
        for (const WindowId dialog : sheet.Dialogs()) {
            if (m_session->Title(dialog) == title)
                found = dialog;
        }
        return found != 0 || !sheet.run().Running();
    });
    return found;
}

void TestX11UserData::manholeTableThroughTheGridButton()
{
    const QString csv = QDir(m_session->home()).filePath(QStringLiteral("HG21515.csv"));
    QVERIFY(Write(csv, "公称直径DN,人孔筒节外径D,筒节厚度b\n450,480,8\n500,530,8\n"));
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Command(QStringLiteral("m"), kManholeTab)); // the missing table's message answered
    auto *grid = sheet.layout().sheet().page(kManholeTab)->findChild<GridCtrl *>(QStringLiteral("gridTable"));
    QVERIFY(grid && grid->emptyButton());
    const QRect gridArea = AreaOf(grid, &sheet.layout().sheet());
    QCOMPARE(PixelsOf(Shot(*m_session, sheet.window()), gridArea, kHeaderBk), 0);

    QVERIFY(sheet.Click(sheet.layout().Centre(grid->emptyButton())));
    const WindowId dialog = WaitForDialog(sheet, QStringLiteral("导入标准表"));
    QVERIFY2(dialog, qPrintable(sheet.run().output()));
    // The path typed where the focus is (the file box), Enter for the preview.
    bool typed = false;
    m_session->Tool(QStringLiteral("xdotool"), { QStringLiteral("type"), csv }, &typed);
    QVERIFY(typed);
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    // Where "导入" is: the same dialog in the same state, at the real one's size.
    TableImportDialog mirror(QStringLiteral("HG21515_95"));
    mirror.SetFile(csv);
    mirror.resize(m_session->Geometry(dialog).size());
    mirror.layout()->activate();
    const auto *import = mirror.findChild<QPushButton *>(QStringLiteral("buttonImport"));
    QVERIFY(import);
    QVERIFY(WaitUntil(
        [&]() { return PixelsOf(Shot(*m_session, dialog), AreaOf(mirror.previewGrid(), &mirror), kHeaderBk) > 0; }));
    QVERIFY(m_session->Click(dialog, import->mapTo(&mirror, import->rect().center())));
    QVERIFY(WaitUntil([&]() { return !m_session->Exists(dialog) || !m_session->Mapped(dialog); }));

    // The page shows the table at once: the header's colour where the notice was.
    QVERIFY(WaitUntil([&]() { return PixelsOf(Shot(*m_session, sheet.window()), gridArea, kHeaderBk) > 0; }));
    QVERIFY(QFile::exists(UserFolder() + QStringLiteral("/flange.dat")));
    QVERIFY(sheet.Exit());
    QCOMPARE(sheet.run().exitCode(), 0);
}

void TestX11UserData::padPageAfterRingImport()
{
    const QString ring = QDir(m_session->home()).filePath(QStringLiteral("desk-ring.lib"));
    QFile::remove(ring);
    QVERIFY(QFile::copy(SourceFolder() + QStringLiteral("/tests/pad/fixtures/ring.lib"), ring));
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Sync()); // the pad page's word on the missing ring.lib
    QVERIFY(sheet.Command(QStringLiteral("r"), kPadTab));
    auto *diameters = sheet.layout().sheet().page(kPadTab)->findChild<QListWidget *>(QStringLiteral("listDiameter"));
    QVERIFY(diameters);
    const QRect listArea = AreaOf(diameters->viewport(), &sheet.layout().sheet());
    QCOMPARE(DarkPixels(Shot(*m_session, sheet.window()), listArea), 0);

    // "导入补强圈数据…" in the menu, where the same menu of the test's own sheet has it.
    auto *menu = sheet.layout().sheet().findChild<QMenu *>(QStringLiteral("menuFunctions"));
    QVERIFY(menu);
    QAction *entry = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("actionImportRing"))
            entry = action;
    }
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("导入补强圈数据…"));
    menu->adjustSize();
    QVERIFY(m_session->Key(QStringLiteral("alt+d")));
    QVERIFY(WaitUntil([&]() { return !sheet.Menus().isEmpty(); }));
    QVERIFY(m_session->Click(sheet.Menus().first(), menu->actionGeometry(entry).center()));
    const WindowId chooser = WaitForDialog(sheet, QStringLiteral("导入补强圈数据"));
    QVERIFY2(chooser, qPrintable(sheet.run().output()));
    bool typed = false;
    m_session->Tool(QStringLiteral("xdotool"), { QStringLiteral("type"), ring }, &typed);
    QVERIFY(typed);
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    QVERIFY(WaitUntil([&]() { return !m_session->Exists(chooser) || !m_session->Mapped(chooser); }));

    // The lists are filled without a restart.
    QVERIFY(WaitUntil([&]() { return DarkPixels(Shot(*m_session, sheet.window()), listArea) > 0; }));
    QVERIFY(QFile::exists(UserFolder() + QStringLiteral("/ring.lib")));
    QVERIFY(sheet.Exit());
    QCOMPARE(sheet.run().exitCode(), 0);
}

int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    TestX11UserData test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_x11_userdata.moc"
