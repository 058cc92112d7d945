// davaro2000 - engineering calculator for process plant design.
// Flows through the table pages, saved jobs and the gauging list on a real X server, as a user meets
// them: the find bar's keys, a grey entry of a drop-down picked, the question before ending with
// unsaved changes, Ctrl+A and Ctrl+C over the list, a long export cancelled, and a link without a
// browser to open it. One run of the built program per flow.
#include "app/mainapp.h"
#include "data/tableloader.h"
#include "pages/fill/fillcalc.h"
#include "pages/standards/standardscalc.h"
#include "platform/gridctrl.h"
#include "platform/propertypage.h"
#include "tests/common/testenv.h"
#include "tests/x11/sheetlayout.h"
#include "tests/x11/xsession.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>

namespace {

const int kFillTab = 3;
const int kFlangeTab = 4;
const int kStandardsTab = 7;
const int kStairwayTab = 9;
// Message boxes and questions are captioned with the program file's name (and so are Qt's menus and
// pop-ups, which the manager does not manage).
const QString kMessageCaption = QStringLiteral("davaro2000");

// The program's message box or question, waited for; 0 when none came.
WindowId WaitForMessage(const XSession &session, RunningSheet &sheet)
{
    WindowId found = 0;
    WaitUntil([&]() {
        for (const WindowId dialog : sheet.Dialogs()) {
            if (session.Title(dialog) == kMessageCaption)
                found = dialog;
        }
        return found != 0 || !sheet.run().Running();
    });
    return found;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestX11Flows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { FailOnAnyWarningButMissingTables(); }
    void cleanup();

    void escapeClosesOnlyTheFindBar();
    void greyEntryPickedGivesTheMessage();
    void unsavedJobAsksBeforeTheEnd();
    void endSignalsEndAsExit_data();
    void endSignalsEndAsExit();
    void selectAllCopiesEveryRow();
    void cancelledExportLeavesNoFile();
    void linkWithoutABrowserSaysSo();
    void f1InABoxThenEscClosesTheHelpOnly();

private:
    void OpenJobAndChangeIt(RunningSheet &sheet, const QString &path, const QByteArray &written);

    std::unique_ptr<XSession> m_session;
};

void TestX11Flows::initTestCase()
{
    InitTestEnvironment();
    m_session = std::make_unique<XSession>();
    QVERIFY2(m_session->Start(), qPrintable(m_session->error()));
}

void TestX11Flows::cleanup()
{
    const bool left = m_session->DataSourceListed();
    QFile::remove(m_session->odbcIni());
    QVERIFY2(!left, "the data source \"flange\" is left in the user's ODBC file");
}

void TestX11Flows::escapeClosesOnlyTheFindBar()
{
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Command(QStringLiteral("s"), kStandardsTab));
    const auto *grid = sheet.layout().sheet().page(kStandardsTab)->findChild<GridCtrl *>(QStringLiteral("gridTable"));
    QVERIFY(grid);
    QVERIFY(sheet.Click(sheet.layout().Centre(grid)));

    // Left to the sheet, Enter would hide it into the tray and Esc would end the program.
    QVERIFY(m_session->Key(QStringLiteral("ctrl+f")));
    bool typed = false;
    m_session->Tool(QStringLiteral("xdotool"), { QStringLiteral("type"), QStringLiteral("GB150") }, &typed);
    QVERIFY(typed);
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    QVERIFY(m_session->Key(QStringLiteral("Escape")));
    QVERIFY2(sheet.Sync() && sheet.run().Running(), "the sheet is gone after Esc in the find bar");
    QVERIFY(m_session->Mapped(sheet.window()));

    // The bar closed, the cells have the keys again: Esc there is the sheet's, which ends the run.
    QVERIFY(m_session->Key(QStringLiteral("Escape")));
    QVERIFY2(sheet.run().WaitForExit(), "Esc in the cells after the find bar did not end the program");
    QCOMPARE(sheet.run().exitCode(), 0);
    QVERIFY(!sheet.run().Crashed());
}

void TestX11Flows::greyEntryPickedGivesTheMessage()
{
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Command(QStringLiteral("f"), kFlangeTab));
    // The test's own sheet reads the same database: its grey entries are the real one's.
    const auto *pressure
        = sheet.layout().sheet().page(kFlangeTab)->findChild<QComboBox *>(QStringLiteral("comboPressure"));
    QVERIFY(pressure);
    const auto missing = [&](int i) { return !pressure->itemData(i, Qt::ToolTipRole).toString().isEmpty(); };
    int grey = -1;
    int present = -1;
    for (int i = pressure->count() - 1; i >= 0; --i) {
        if (missing(i))
            grey = i;
        else
            present = i;
    }
    QVERIFY2(grey >= 0 && present >= 0, "the flange page's pressure list lacks a grey or a plain entry");

    // Through the list as a user picks: a click opens it, the arrows go to the entry, Enter takes it.
    int current = pressure->currentIndex();
    const auto pick = [&](int entry) {
        const int steps = entry - current;
        QStringList keys(std::abs(steps), steps > 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
        keys.append(QStringLiteral("Return"));
        current = entry;
        return sheet.Click(sheet.layout().Centre(pressure)) && WaitUntil([&]() { return !sheet.Menus().isEmpty(); })
            && m_session->Key(keys.join(QLatin1Char(' ')));
    };
    // The page starts on a grey entry: a plain one first, whose table loads without a word.
    if (missing(current)) {
        QVERIFY(pick(present));
        const int answered = sheet.messagesAnswered();
        QVERIFY(sheet.Sync());
        QCOMPARE(sheet.messagesAnswered(), answered);
    }
    QVERIFY(pick(grey));
    const WindowId message = WaitForMessage(*m_session, sheet);
    QVERIFY2(message,
        qPrintable(QStringLiteral("no message for %1: %2").arg(pressure->itemText(grey), sheet.run().output())));
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    QVERIFY(WaitUntil([&]() { return !m_session->Exists(message) || !m_session->Mapped(message); }));
    QVERIFY(sheet.run().Running());
    QVERIFY(m_session->Mapped(sheet.window()));
    QVERIFY(sheet.Exit());
    QCOMPARE(sheet.run().exitCode(), 0);
}

// Writes the job, starts the program on it and changes the stairway's first box: the title says the
// job is changed.
void TestX11Flows::OpenJobAndChangeIt(RunningSheet &sheet, const QString &path, const QByteArray &written)
{
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(written), written.size());
    }
    QVERIFY2(sheet.Start({ path }), qPrintable(sheet.run().output()));
    const auto title = [&]() { return m_session->Title(sheet.window()); };
    QVERIFY2(WaitUntil([&]() { return title() == QStringLiteral("Davaro 2000 - vessel"); }), qPrintable(title()));
    // What the pages say as they start (a side file this data set lacks) comes in one message.
    QVERIFY(sheet.Sync());
    QVERIFY(sheet.Command(QStringLiteral("p"), kStairwayTab));
    QVERIFY(sheet.Click(sheet.layout().Box(kStairwayTab, QStringLiteral("editShellHeight"))));
    QVERIFY(m_session->Key(QStringLiteral("End 5")));
    QVERIFY2(WaitUntil([&]() { return title() == QStringLiteral("Davaro 2000 - vessel *"); }), qPrintable(title()));
}

void TestX11Flows::unsavedJobAsksBeforeTheEnd()
{
    const QString path = QDir(m_session->home()).filePath(QStringLiteral("vessel.davaro"));
    const QByteArray written = R"({"format": 1, "pages": {"stairway": {"H1": 9000}}})";
    RunningSheet sheet(*m_session);
    OpenJobAndChangeIt(sheet, path, written);
    if (QTest::currentTestFailed())
        return;
    const auto title = [&]() { return m_session->Title(sheet.window()); };

    // "退  出" asks; Cancel (Esc) keeps the run and its changes.
    QVERIFY(sheet.Click(sheet.layout().Exit()));
    WindowId question = WaitForMessage(*m_session, sheet);
    QVERIFY2(question, qPrintable(sheet.run().output()));
    QVERIFY(m_session->Key(QStringLiteral("Escape")));
    QVERIFY(WaitUntil([&]() { return !m_session->Exists(question) || !m_session->Mapped(question); }));
    QVERIFY(sheet.Sync());
    QVERIFY(sheet.run().Running());
    QVERIFY(m_session->Mapped(sheet.window()));
    QCOMPARE(title(), QStringLiteral("Davaro 2000 - vessel *"));

    // Asked again: "丢弃" (Save has the focus, the next button is Discard) ends it, the file untouched.
    QVERIFY(sheet.Click(sheet.layout().Exit()));
    question = WaitForMessage(*m_session, sheet);
    QVERIFY2(question, qPrintable(sheet.run().output()));
    QVERIFY(m_session->Key(QStringLiteral("Tab space")));
    QVERIFY2(sheet.run().WaitForExit(), qPrintable(sheet.run().output()));
    QCOMPARE(sheet.run().exitCode(), 0);
    QVERIFY(!sheet.run().Crashed());
    QCOMPARE(ReadAll(path), written);
}

// A desktop logging out (SIGHUP, SIGTERM) or Ctrl+C ends the program as "退  出" does: the data
// source goes; with unsaved job changes nothing asks (nobody would answer) and the file stays.
void TestX11Flows::endSignalsEndAsExit_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("asking");
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGTERM while asking") << int(SIGTERM) << true;
}

void TestX11Flows::endSignalsEndAsExit()
{
    QFETCH(int, signal);
    QFETCH(bool, asking);
    const QString path = QDir(m_session->home()).filePath(QStringLiteral("vessel.davaro"));
    const QByteArray written = R"({"format": 1, "pages": {"stairway": {"H1": 9000}}})";
    RunningSheet sheet(*m_session);
    OpenJobAndChangeIt(sheet, path, written);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_session->DataSourceListed());
    if (asking) {
        QVERIFY(sheet.Click(sheet.layout().Exit()));
        QVERIFY2(WaitForMessage(*m_session, sheet), qPrintable(sheet.run().output()));
    }

    QCOMPARE(::kill(static_cast<pid_t>(sheet.run().pid()), signal), 0);
    QVERIFY2(sheet.run().WaitForExit(), qPrintable(sheet.run().output()));
    QVERIFY(!sheet.run().Crashed());
    QCOMPARE(sheet.run().exitCode(), 0);
    QVERIFY(!m_session->DataSourceListed());
    QCOMPARE(ReadAll(path), written);
}

// Ctrl+A in the gauging list, then Ctrl+C: every row on the clipboard, as another program reads it.
void TestX11Flows::selectAllCopiesEveryRow()
{
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Command(QStringLiteral("c"), kFillTab));
    QWidget *page = sheet.layout().sheet().page(kFillTab);
    const auto *compute = page->findChild<QPushButton *>(QStringLiteral("buttonCompute"));
    const auto *list = page->findChild<QWidget *>(QStringLiteral("listTable"));
    QVERIFY(compute && list);
    QVERIFY(sheet.Click(sheet.layout().Centre(compute)));
    QVERIFY(sheet.Click(sheet.layout().Centre(list)));
    QVERIFY(m_session->Key(QStringLiteral("ctrl+a ctrl+c")));
    QVERIFY(sheet.Sync());
    const FillTable table = MakeFillTable(FillInput {});
    const auto line = [&](std::int64_t r) {
        const FillRow row = table.Row(r);
        return QString::fromStdString(row.level + '\t' + row.coefficient + '\t' + row.volume + '\t' + row.weight);
    };
    QStringList lines;
    QVERIFY(WaitUntil([&]() {
        bool read = false;
        lines = m_session
                    ->Tool(QStringLiteral("xclip"),
                        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o") }, &read)
                    .split(QLatin1Char('\n'));
        return read && lines.size() == table.rowCount() + 1;
    }));
    QCOMPARE(lines.first(), QStringLiteral("液面高度\t充满系数\t容积\t液体重量"));
    QCOMPARE(lines.at(1), line(0));
    QCOMPARE(lines.last(), line(table.rowCount() - 1));
    QVERIFY(sheet.Exit());
    QCOMPARE(sheet.run().exitCode(), 0);
}

// A million-row workbook from the list's menu through the real save dialog: the progress dialog
// comes, Esc there cancels, and no file is left.
void TestX11Flows::cancelledExportLeavesNoFile()
{
    const QDir folder(QDir(m_session->home()).filePath(QStringLiteral("exports")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Command(QStringLiteral("c"), kFillTab));
    QWidget *page = sheet.layout().sheet().page(kFillTab);
    const auto *compute = page->findChild<QPushButton *>(QStringLiteral("buttonCompute"));
    const auto *list = page->findChild<QWidget *>(QStringLiteral("listTable"));
    QVERIFY(compute && list);
    const auto type = [&](const QString &text) {
        bool typed = false;
        m_session->Tool(QStringLiteral("xdotool"), { QStringLiteral("type"), text }, &typed);
        return typed;
    };
    QVERIFY(sheet.Click(sheet.layout().Box(kFillTab, QStringLiteral("editDiameter"))));
    QVERIFY(m_session->Key(QStringLiteral("ctrl+a")) && type(QStringLiteral("1000000")));
    QVERIFY(sheet.Click(sheet.layout().Box(kFillTab, QStringLiteral("editStep"))));
    QVERIFY(m_session->Key(QStringLiteral("ctrl+a")) && type(QStringLiteral("1")));
    QVERIFY(sheet.Click(sheet.layout().Centre(compute)));
    QVERIFY(sheet.Sync());

    QVERIFY(m_session->Click(sheet.window(), sheet.layout().Centre(list), 3));
    QVERIFY(WaitUntil([&]() { return !sheet.Menus().isEmpty(); }));
    QVERIFY(m_session->Key(QStringLiteral("Down Down Return")));
    const auto dialogTitled = [&](const QString &title) {
        WindowId found = 0;
        WaitUntil([&]() {
            for (const WindowId dialog : sheet.Dialogs()) {
                if (m_session->Title(dialog) == title)
                    found = dialog;
            }
            return found != 0 || !sheet.run().Running();
        });
        return found;
    };
    const WindowId save = dialogTitled(QStringLiteral("导出 Excel"));
    QVERIFY2(save, qPrintable(sheet.run().output()));
    QVERIFY(m_session->Key(QStringLiteral("ctrl+a")) && type(folder.filePath(QStringLiteral("million.xlsx"))));
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    const WindowId progress = dialogTitled(QStringLiteral("正在导出 Excel"));
    QVERIFY2(progress, qPrintable(sheet.run().output()));
    QVERIFY(m_session->Key(QStringLiteral("Escape")));
    QVERIFY(WaitUntil([&]() { return !m_session->Exists(progress) || !m_session->Mapped(progress); }));
    QVERIFY(sheet.Sync());
    QVERIFY(sheet.run().Running());
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(sheet.Exit());
    QCOMPARE(sheet.run().exitCode(), 0);
}

// A link cell's Ctrl+click where no browser can be started: a message, the sheet running on.
void TestX11Flows::linkWithoutABrowserSaysSo()
{
    // A copy of the program beside a database whose first standards group holds an address in every
    // cell, as many columns as the group's table has, so that the test's own sheet (on the database
    // beside the built program) tells where a cell of it lies.
    QTemporaryDir copy;
    for (const char *file : { "davaro2000", "flange.dat", "ft.lib", "ring.lib" }) {
        const QString from = QDir(XSession::BinFolder()).filePath(QString::fromLatin1(file));
        if (QFile::exists(from))
            QVERIFY(QFile::copy(from, copy.filePath(QString::fromLatin1(file))));
    }
    RunningSheet sheet(*m_session);
    const QString table = QString::fromStdString(StandardTableName(StandardGroups().front()));
    const std::optional<GridTable> original = TableLoader().Read(table);
    QVERIFY(original && original->columns >= 3 && original->rows >= 3);
    const QString link = QStringLiteral("http://example.com/gb150");
    QStringList titles;
    QStringList cells;
    for (int c = 0; c < original->columns; ++c) {
        titles << QStringLiteral("列%1").arg(c);
        cells << link;
    }
    const QString csv = copy.filePath(QStringLiteral("links.csv"));
    {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((titles.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8());
        for (int r = 1; r < original->rows; ++r)
            file.write((cells.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8());
    }
    const int imported = QProcess::execute(QDir(XSession::BinFolder()).filePath(QStringLiteral("davaro-calc")),
        { QStringLiteral("import"), QStringLiteral("name=") + table, QStringLiteral("file=") + csv,
            QStringLiteral("db=") + copy.filePath(QStringLiteral("flange.dat")) });
    QCOMPARE(imported, 0);

    sheet.run().SetProgramFolder(copy.path());
    // No browser on the search path, none named.
    sheet.run().SetEnvironmentVariable(QStringLiteral("PATH"), copy.filePath(QStringLiteral("nothing")));
    sheet.run().SetEnvironmentVariable(QStringLiteral("BROWSER"), QString());
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Command(QStringLiteral("s"), kStandardsTab));
    auto *grid = sheet.layout().sheet().page(kStandardsTab)->findChild<GridCtrl *>(QStringLiteral("gridTable"));
    QVERIFY(grid);
    QTableView *view = grid->view();
    const QPoint cell
        = view->viewport()->mapTo(&sheet.layout().sheet(), view->visualRect(view->model()->index(1, 2)).center());
    const auto key = [&](const QString &upOrDown) {
        bool done = false;
        m_session->Tool(QStringLiteral("xdotool"), { upOrDown, QStringLiteral("ctrl") }, &done);
        return done;
    };
    QVERIFY(key(QStringLiteral("keydown")));
    QVERIFY(sheet.Click(cell));
    QVERIFY(key(QStringLiteral("keyup")));
    const WindowId message = WaitForMessage(*m_session, sheet);
    QVERIFY2(message, qPrintable(sheet.run().output()));
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    QVERIFY(WaitUntil([&]() { return !m_session->Exists(message) || !m_session->Mapped(message); }));
    QVERIFY(sheet.run().Running());
    QVERIFY(sheet.Exit());
    QCOMPARE(sheet.run().exitCode(), 0);
}

void TestX11Flows::f1InABoxThenEscClosesTheHelpOnly()
{
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Command(QStringLiteral("c"), kFillTab));
    QVERIFY(sheet.Click(sheet.layout().Box(kFillTab, QStringLiteral("editDiameter"))));
    QVERIFY(m_session->Key(QStringLiteral("F1")));
    // The input's own window, named by its label.
    const QString title = QStringLiteral("这是什么? - 直径");
    WindowId help = 0;
    QVERIFY2(WaitUntil([&]() {
        for (const WindowId dialog : sheet.Dialogs()) {
            if (m_session->Title(dialog) == title)
                help = dialog;
        }
        return help != 0;
    }),
        qPrintable(QStringLiteral("no window \"%1\" after F1").arg(title)));

    // Esc is the help window's: it goes, the program stays with its sheet.
    QVERIFY(m_session->Key(QStringLiteral("Escape")));
    QVERIFY(WaitUntil([&]() { return !m_session->Exists(help) || !m_session->Mapped(help); }));
    QVERIFY2(sheet.Sync() && sheet.run().Running(), "Esc in the help ended the program");
    QVERIFY(m_session->Mapped(sheet.window()));
    QVERIFY(sheet.Exit());
    QCOMPARE(sheet.run().exitCode(), 0);
}

int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    TestX11Flows test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_x11_flows.moc"
