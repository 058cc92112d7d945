// davaro2000 - engineering calculator for process plant design.
// How jobs reach the sheet from outside: davaro2000's command line, a later start of the program
// while a copy runs, and a job file dropped onto the sheet.
#include "app/call.h"
#include "app/jobcontroller.h"
#include "app/mainapp.h"
#include "platform/message.h"
#include "platform/propertypage.h"
#include "tests/app/sheetrun.h"
#include "tests/common/testenv.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>

namespace {

// Walks the sheet's pages in index order and compares the exact name in each page's meta object,
// so a derived class does not match its base. The first match wins. With no match the result is
// null, which ShellHeightBox does not test for, so the class name given must be one the sheet
// holds.
PropertyPage *PageOf(CAll &sheet, const char *pageClass)
{
    for (int i = 0; i < sheet.pageCount(); ++i) {
        if (qstrcmp(sheet.page(i)->metaObject()->className(), pageClass) == 0)
            return sheet.page(i);
    }
    return nullptr;
}

// The box is found by object name below its page, at whatever depth it sits. Renaming the page
// class or the box in the form makes this lookup fail at run time, not at compile time.
QLineEdit *ShellHeightBox(CAll &sheet)
{
    return PageOf(sheet, "CPanTi")->findChild<QLineEdit *>(QStringLiteral("editShellHeight"));
}

// A job that sets the stairway's shell height.
QString WriteJob(const QTemporaryDir &folder, const QString &name, int shellHeight)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // An empty path stands for a job that could not be written; a test then fails where it
    // compares paths.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // With shellHeight 9100 the file reads {"format": 1, "pages": {"stairway": {"H1": 9100}}}. The
    // file is closed when the function returns, so the content is on disk before a caller hands
    // the path on.
    file.write(QStringLiteral(R"({"format": 1, "pages": {"stairway": {"H1": %1}}})").arg(shellHeight).toUtf8());
    return path;
}

} // namespace

// Jobs are followed from three entrances to the same end, the path held by the sheet's job
// controller and the shell height shown in its box. The command line is first checked as a pure
// parse, then on the built program in a process of its own. The sheet tests build a CAll, hand it
// a job and let RunSheet play a list of steps, the last of which clicks the exit button. Values
// are picked up inside the steps and compared after the sheet has closed.
class TestStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    // Qt Test calls init before each data row, so the rule on warnings is set again for every run
    // of a test.
    void init() { FailOnAnyWarningButMissingTables(); }

    void commandLine_data();
    void commandLine();
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void severalJobsOpenTheFirst();
    void laterStartAsksBeforeOpening_data();
    void laterStartAsksBeforeOpening();
    void laterStartWaitsForAnOpenDialog();
    void droppedJobOpens_data();
    void droppedJobOpens();
    void endSignalEndsAsExit_data();
    void endSignalEndsAsExit();

private:
    // Shared by the tests that write jobs, and removed with the test object. Rows may reuse a file
    // name, because opening with WriteOnly cuts the old content off.
    QTemporaryDir m_folder;
};

void TestStart::commandLine_data()
{
    // Relative names are expected back as absolute paths, and these depend on where the test is
    // started, so they are worked out here.
    const auto here = [](const char *name) { return QDir::current().absoluteFilePath(QString::fromUtf8(name)); };
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("error");
    // The actions travel as int, which QFETCH and QCOMPARE handle without the enum being
    // registered as a meta type.
    const int run = int(CommandLine::Action::Run);
    const int help = int(CommandLine::Action::Help);
    const int version = int(CommandLine::Action::Version);
    const int refuse = int(CommandLine::Action::Refuse);
    QTest::newRow("nothing") << QStringList() << run << QStringList() << "";
    QTest::newRow("a job, relative") << QStringList { "T-101.davaro" } << run << QStringList { here("T-101.davaro") }
                                     << "";
    // An absolute path stays as given while a relative one is resolved, and the order of the jobs
    // is kept.
    QTest::newRow("several jobs") << QStringList { "/srv/a.davaro", "罐区/b.davaro" } << run
                                  << QStringList { "/srv/a.davaro", here("罐区/b.davaro") } << "";
    // After "--" a leading dash no longer marks an option. The same start before it, as in "-v",
    // is refused.
    QTest::newRow("a job named like an option, after --")
        << QStringList { "--", "-v.davaro" } << run << QStringList { here("-v.davaro") } << "";
    QTest::newRow("--help") << QStringList { "--help" } << help << QStringList() << "";
    QTest::newRow("-h") << QStringList { "-h" } << help << QStringList() << "";
    // Help wins over a job named earlier, and the list of jobs comes back empty.
    QTest::newRow("--help after a job") << QStringList { "a.davaro", "--help" } << help << QStringList() << "";
    QTest::newRow("--version") << QStringList { "--version" } << version << QStringList() << "";
    // Only help has a short form here; "-v" is not taken for "--version".
    QTest::newRow("-v") << QStringList { "-v" } << refuse << QStringList()
                        << "davaro2000: unknown option '-v'; see davaro2000 --help";
    // The message names the option without its value: "--bogus=1" is reported as '--bogus'. The
    // job in front of it is dropped.
    QTest::newRow("unknown long option after a job") << QStringList { "a.davaro",
        "--bogus=1" } << refuse << QStringList() << "davaro2000: unknown option '--bogus'; see davaro2000 --help";
    QTest::newRow("--version with a value")
        << QStringList { "--version=2" } << refuse << QStringList() << "davaro2000: option '--version' takes no value";
}

void TestStart::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QStringList, files);
    QFETCH(QString, error);
    // The parser expects the program's name as the first argument, so it is put before the row's
    // own arguments.
    const CommandLine line = ParseCommandLine(QStringList { QStringLiteral("davaro2000") } + arguments);
    QCOMPARE(int(line.action), action);
    QCOMPARE(line.jobFiles, files);
    QCOMPARE(line.error, error);
}

// The built program, with no display at all: what it answers comes before any window system.
void TestStart::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outputStart");
    QTest::addColumn<QString>("errors");
    // Only the start of the output is fixed, so the help text can grow without touching this row.
    // Errors are compared whole.
    QTest::newRow("--help") << QStringList { "--help" } << 0 << "usage: davaro2000 [FILE...]\n"
                            << "";
    QTest::newRow("--version") << QStringList { "--version" } << 0 << "davaro2000 "
                               << "";
    // A refused command line ends with status 2 and leaves standard output empty. The message is
    // the parser's error with a line end added.
    QTest::newRow("unknown option") << QStringList { "-v" } << 2 << ""
                                    << "davaro2000: unknown option '-v'; see davaro2000 --help\n";
}

void TestStart::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, outputStart);
    QFETCH(QString, errors);
    QProcess program;
    // QT_QPA_PLATFORM goes too, because a value such as offscreen would let a window system start
    // without a display and hide the fault this test looks for.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QDir(BuildBinFolder()).filePath(QStringLiteral("davaro2000")), arguments);
    QVERIFY(program.waitForFinished(30000));
    // An exit code means something only after a normal exit, so the way the program ended is
    // compared first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    // Every string starts with an empty one, so a row that expects no output needs a full
    // comparison.
    if (outputStart.isEmpty()) {
        QCOMPARE(output, QString());
    } else {
        QVERIFY2(output.startsWith(outputStart), qPrintable(output));
        QVERIFY(output.endsWith(QLatin1Char('\n')));
    }
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), errors);
}

void TestStart::severalJobsOpenTheFirst()
{
    const QString first = WriteJob(m_folder, QStringLiteral("first.davaro"), 9100);
    const QString second = WriteJob(m_folder, QStringLiteral("second.davaro"), 9200);
    const QString third = WriteJob(m_folder, QStringLiteral("third.davaro"), 9300);
    // Declared before the sheet, so it is destroyed after it and still stands while the sheet is
    // taken down.
    MessageCapture messages;
    CAll sheet;
    sheet.OpenJobsAtStart({ first, second, third });
    QString opened;
    QString height;
    // The jobs open in the loop's first turn; the look comes after it.
    const SheetRun run = RunSheet(sheet,
        {
            []() {},
            [&]() {
                opened = sheet.jobs()->path();
                height = ShellHeightBox(sheet)->text();
            },
            [&]() { sheet.exitButton()->click(); },
        });
    QCOMPARE(run.stepsRun, 3);
    QCOMPARE(opened, first);
    QCOMPARE(height, QStringLiteral("9100"));
    // Just one message is expected for both jobs left unopened. The three paths are filled in
    // together, so a percent sign inside a path is not taken for a place marker.
    QCOMPARE(messages.messages(),
        QStringList {
            QStringLiteral("一次只打开一个作业：已打开 %1，以下文件没有打开：\n%2\n%3").arg(first, second, third) });
}

// A later start hands over a job as "打开作业…" would: unsaved changes are asked about first.
void TestStart::laterStartAsksBeforeOpening_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("discard") << int(JobController::Answer::Discard) << true;
    QTest::newRow("cancel") << int(JobController::Answer::Cancel) << false;
}

void TestStart::laterStartAsksBeforeOpening()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    const QString open = WriteJob(m_folder, QStringLiteral("open.davaro"), 9100);
    const QString handed = WriteJob(m_folder, QStringLiteral("handed.davaro"), 9200);
    MessageCapture messages;
    CAll sheet;
    sheet.OpenJobAtStart(open);
    QStringList asked;
    // Stands in for the question to the user: it notes the name it was asked about and gives the
    // row's answer. It refers to locals of this test.
    sheet.jobs()->askSaveChanges = [&](const QString &name) {
        asked << name;
        return JobController::Answer(answer);
    };
    QString path;
    QString height;
    const SheetRun run = RunSheet(sheet,
        {
            []() {},
            [&]() {
                // 9150 differs from both files, 9100 and 9200, so the height read later tells a
                // kept edit from either job.
                ShellHeightBox(sheet)->setText(QStringLiteral("9150"));
                // With no dialog open the question and the opening are over when this call
                // returns, so path and height are read straight after it.
                sheet.OnLaterStart({ handed });
                path = sheet.jobs()->path();
                height = ShellHeightBox(sheet)->text();
            },
            [&]() {
                // After a cancel the edit is still unsaved, and leaving may ask again. Discard
                // lets the sheet close, and this second hook keeps that question out of the list.
                sheet.jobs()->askSaveChanges = [](const QString &) { return JobController::Answer::Discard; };
                sheet.exitButton()->click();
            },
        });
    QCOMPARE(run.stepsRun, 3);
    // Asked once, with the job's name stripped of folder and suffix: "open.davaro" becomes "open".
    QCOMPARE(asked, QStringList { QStringLiteral("open") });
    QCOMPARE(path, opened ? handed : open);
    // A cancel keeps the edited 9150, not the 9100 of the file: the job on the sheet is left
    // untouched, not loaded again.
    QCOMPARE(height, opened ? QStringLiteral("9200") : QStringLiteral("9150"));
    QCOMPARE(messages.messages(), QStringList());
}

// A dialog of the sheet that is open when a job is handed over is finished first.
void TestStart::laterStartWaitsForAnOpenDialog()
{
    const QString handed = WriteJob(m_folder, QStringLiteral("waiting.davaro"), 9300);
    MessageCapture messages;
    CAll sheet;
    // A child of the sheet that lives on the stack. It is declared after the sheet so that it is
    // destroyed first and leaves the sheet's children; the other way round the sheet would delete
    // it.
    QDialog dialog(&sheet);
    dialog.setModal(true);
    QString whileOpen;
    QString opened;
    const SheetRun run = RunSheet(sheet,
        {
            [&]() {
                // show returns at once even for a modal dialog, so the job can be handed over
                // while it is open; exec would block this step.
                dialog.show();
                sheet.OnLaterStart({ handed });
                // No job was opened at the start, so an empty path here means that the handed one
                // is still waiting.
                whileOpen = sheet.jobs()->path();
                dialog.accept();
            },
            [&]() { QTRY_COMPARE(sheet.jobs()->path(), handed); },
            [&]() { sheet.exitButton()->click(); },
        });
    QCOMPARE(run.stepsRun, 3);
    QCOMPARE(whileOpen, QString());
    QCOMPARE(sheet.jobs()->path(), handed);
}

// Dropped on the sheet, also on a box that takes dropped text, a job opens; other files are left to
// the box as before.
void TestStart::droppedJobOpens_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("ontoBox");
    QTest::addColumn<bool>("taken");
    QTest::newRow("job onto the sheet") << "dropped.davaro" << false << true;
    QTest::newRow("job onto a box") << "dropped.davaro" << true << true;
    // The suffix counts in either case, so ".DAVARO" is a job as well.
    QTest::newRow("job, suffix in capitals") << "DROPPED.DAVARO" << true << true;
    // This file holds the same job text as the others, so its name alone decides that it is not
    // taken.
    QTest::newRow("another file") << "dropped.csv" << true << false;
}

void TestStart::droppedJobOpens()
{
    QFETCH(QString, fileName);
    QFETCH(bool, ontoBox);
    QFETCH(bool, taken);
    const QString path = WriteJob(m_folder, fileName, 9400);
    MessageCapture messages;
    CAll sheet;
    bool accepted = false;
    QString opened;
    const SheetRun run = RunSheet(sheet,
        {
            [&]() {
                // SetActivePage takes an index, so the page is searched for by pointer. The box
                // lies on this page, which has to be in front before something is dropped there.
                for (int i = 0; i < sheet.pageCount(); ++i) {
                    if (sheet.page(i) == PageOf(sheet, "CPanTi"))
                        sheet.SetActivePage(i);
                }
                // The cast gives both branches one pointer type, since a line edit and the sheet
                // do not convert to each other.
                QWidget *target = ontoBox ? static_cast<QWidget *>(ShellHeightBox(sheet)) : &sheet;
                // The events keep only a pointer to this data, so it must outlive both sendEvent
                // calls.
                QMimeData data;
                data.setUrls({ QUrl::fromLocalFile(path) });
                const QPoint at = target->rect().center();
                QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(target, &enter);
                accepted = enter.isAccepted();
                // As in a real drag, the drop follows only when the entering was accepted.
                if (accepted) {
                    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(target, &drop);
                }
            },
            [&]() { opened = sheet.jobs()->path(); },
            [&]() { sheet.exitButton()->click(); },
        });
    QCOMPARE(run.stepsRun, 3);
    // An accepted drag alone proves nothing, as the box may take the data for itself; a job must
    // also have opened.
    QCOMPARE(accepted && !opened.isEmpty(), taken);
    QCOMPARE(opened, taken ? path : QString());
    QCOMPARE(messages.messages(), QStringList());
}

// The built program, offscreen, ended by a session manager's signal: it goes as by "退  出", the data
// source it added taken out of the user's ODBC file again, status 0.
void TestStart::endSignalEndsAsExit_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestStart::endSignalEndsAsExit()
{
    QFETCH(int, signal);
    // A folder for each row, so no row finds an entry that an earlier one left.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString odbcIni = folder.filePath(QStringLiteral("odbc.ini"));
    QVERIFY(QFile(odbcIni).open(QIODevice::WriteOnly));
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("run")));
    // The XDG rules ask for a runtime folder that only its owner can use.
    QVERIFY(QFile::setPermissions(
        folder.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess program;
    // Settings, data and ODBC entries are all led into the temporary folder, so the run leaves the
    // user's own files alone.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("ODBCINI"), odbcIni);
    program.setProcessEnvironment(environment);
    // Merged, so that the text shown when startup fails includes what went to standard error.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QDir(BuildBinFolder()).filePath(QStringLiteral("davaro2000")), QStringList());
    QVERIFY(program.waitForStarted(30000));
    // The file is opened anew on each call, because another process changes it. One that cannot be
    // read counts as not listed.
    const auto listed = [&]() {
        QFile file(odbcIni);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("[flange]");
    };
    // Running once its data source is there.
    QVERIFY2(QTest::qWaitFor(listed, 30000), qPrintable(QString::fromLocal8Bit(program.readAll())));
    // QProcess::terminate sends SIGTERM only, so the row's signal goes out through kill.
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(30000));
    // A process that dies from the signal's default action is reported as CrashExit. NormalExit
    // therefore shows that the program dealt with the signal and left by itself.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!listed(), "the data source \"flange\" is left in the user's ODBC file");
}

// Written out in place of QTEST_MAIN because the sheet runs under the program's own application
// class. It is created before the test object and outlives it.
int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    TestStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_start.moc"
