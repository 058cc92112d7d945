// davaro2000 - engineering calculator for process plant design.
#include "app/startsound.h"
#include "cli/sheetmodule.h"
#include "core/textformat.h"
#include "platform/backgroundwork.h"
#include "platform/dataexchange.h"
#include "platform/filedialogs.h"
#include "platform/message.h"
#include "platform/programmodule.h"
#include "platform/propertypage.h"
#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "tests/common/testenv.h"
#include "tests/platform/runningcopy.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A page with the bindings of a typical calculation page: three doubles, a ranged integer, an integer.
class ExchangePage : public PropertyPage
{
public:
    ExchangePage()
        : PropertyPage(999, QStringLiteral("测试 "))
    {
        for (QLineEdit *&box : boxes) {
            box = new QLineEdit(this);
            connect(box, &QLineEdit::textChanged, this, [this]() { ++changes; });
        }
    }
    QLineEdit *boxes[5];
    double a = 1, b = 2, c = 3;
    int n = 4, m = 5;
    int changes = 0;

protected:
    void DoDataExchange(DataExchange &dx) override
    {
        dx.Double(boxes[0], a);
        dx.Double(boxes[1], b);
        dx.Double(boxes[2], c);
        dx.IntRange(boxes[3], n, 1, 8);
        dx.Int(boxes[4], m);
    }
};

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void parseNumbers_data();
    void parseNumbers();
    void shortestForm_data();
    void shortestForm();
    void exchangeStopsAtFirstBadBox_data();
    void exchangeStopsAtFirstBadBox();
    void exchangeWritesShortestFormWithoutSignals();
    void pageInitialisesOnce();
    void switchSettings_data();
    void switchSettings();
    void changedSettingsAreKept_data();
    void changedSettingsAreKept();
    void secondMarkIsRefused();
    void markOfDeadProcessDoesNotBlock();
    void markIsPerUser_data();
    void markIsPerUser();
    void laterStartReachesTheRunningCopy_data();
    void laterStartReachesTheRunningCopy();
    void socketOfAKilledCopyIsTakenOver();
    void copyThatDoesNotAnswer();
    void fileDialogsShareTheLastFolder();
    void programModules_data();
    void programModules();
    // Last: it ends the application's loops, as the program's end does.
    void endOfTheProgramCancelsLongWork();
};

void TestPlatform::parseNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isDouble");
    QTest::addColumn<double>("doubleValue");
    QTest::addColumn<bool>("isInt");
    QTest::addColumn<int>("intValue");
    QTest::newRow("integer") << "42" << true << 42.0 << true << 42;
    QTest::newRow("blanks around") << "  7 " << true << 7.0 << true << 7;
    QTest::newRow("negative") << "-3" << true << -3.0 << true << -3;
    QTest::newRow("decimal") << "3.5" << true << 3.5 << false << 0;
    QTest::newRow("exponent") << "1e3" << true << 1000.0 << false << 0;
    QTest::newRow("empty") << "" << false << 0.0 << false << 0;
    QTest::newRow("blank only") << "   " << false << 0.0 << false << 0;
    QTest::newRow("trailing letters") << "12mm" << false << 0.0 << false << 0;
    QTest::newRow("comma decimal") << "3,5" << false << 0.0 << false << 0;
    QTest::newRow("inf") << "inf" << false << 0.0 << false << 0;
    QTest::newRow("hex") << "0x10" << false << 0.0 << false << 0;
    QTest::newRow("zero") << "0" << true << 0.0 << true << 0;
    QTest::newRow("zero decimal") << " 0.0" << true << 0.0 << false << 0;
    QTest::newRow("minus zero") << "-0" << false << 0.0 << true << 0;
    QTest::newRow("point zero") << ".0" << false << 0.0 << false << 0;
    QTest::newRow("point five") << ".5" << true << 0.5 << false << 0;
    QTest::newRow("beyond 32 bits") << "2147483648" << true << 2147483648.0 << false << 0;
    QTest::newRow("lowest int") << "-2147483648" << true << -2147483648.0 << true << int(-2147483647 - 1);
}

void TestPlatform::parseNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, isDouble);
    QFETCH(double, doubleValue);
    QFETCH(bool, isInt);
    QFETCH(int, intValue);
    double d = -1;
    int i = -1;
    QCOMPARE(ParseDouble(text.toStdString(), d), isDouble);
    if (isDouble)
        QCOMPARE(d, doubleValue);
    QCOMPARE(ParseInt(text.toStdString(), i), isInt);
    if (isInt)
        QCOMPARE(i, intValue);
}

void TestPlatform::shortestForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 1000.0 << "1000";
    QTest::newRow("half") << 3.5 << "3.5";
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("15 digits") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("large") << 1e20 << "1e+20";
    QTest::newRow("negative zero") << -0.0 << "-0";
}

void TestPlatform::shortestForm()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatShortest(value)), text);
}

void TestPlatform::exchangeStopsAtFirstBadBox_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("failingBox");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<double>>("after"); // a, b, c, n, m
    QTest::newRow("all good") << QStringList { "10", "20", "30", "6", "7" } << -1 << QString()
                              << QList<double> { 10, 20, 30, 6, 7 };
    QTest::newRow("second not a number") << QStringList { "10", "x", "30", "6", "7" } << 1 << "请键入一个数。"
                                         << QList<double> { 10, 2, 3, 4, 5 };
    QTest::newRow("empty box") << QStringList { "", "20", "30", "6", "7" } << 0 << "请键入一个数。"
                               << QList<double> { 1, 2, 3, 4, 5 };
    QTest::newRow("integer box with decimal") << QStringList { "10", "20", "30", "2.5", "7" } << 3 << "请键入一个整数。"
                                              << QList<double> { 10, 20, 30, 4, 5 };
    // A range failure has stored the value already; the fields after it keep theirs.
    QTest::newRow("out of range") << QStringList { "10", "20", "30", "9", "7" } << 3 << "“请填入一个在1和8之间的整数。”"
                                  << QList<double> { 10, 20, 30, 9, 5 };
}

void TestPlatform::exchangeStopsAtFirstBadBox()
{
    QFETCH(QStringList, texts);
    QFETCH(int, failingBox);
    QFETCH(QString, message);
    QFETCH(QList<double>, after);
    ExchangePage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    for (int i = 0; i < 5; ++i)
        page.boxes[i]->setText(texts.at(i));
    page.changes = 0;
    MessageCapture capture;
    QCOMPARE(page.UpdateData(true), failingBox < 0);
    QCOMPARE(capture.last(), message);
    QCOMPARE(capture.messages().size(), failingBox < 0 ? 0 : 1);
    const QList<double> values { page.a, page.b, page.c, double(page.n), double(page.m) };
    QCOMPARE(values, after);
    if (failingBox >= 0) {
        QLineEdit *bad = page.boxes[failingBox];
        QCOMPARE(QApplication::focusWidget(), bad);
        QCOMPARE(bad->selectedText(), bad->text());
    }
    QCOMPARE(page.changes, 0);
}

void TestPlatform::exchangeWritesShortestFormWithoutSignals()
{
    ExchangePage page;
    page.a = 1000;
    page.b = 3.5;
    page.c = 0.1 + 0.2;
    QVERIFY(page.UpdateData(false));
    QCOMPARE(page.boxes[0]->text(), QStringLiteral("1000"));
    QCOMPARE(page.boxes[1]->text(), QStringLiteral("3.5"));
    QCOMPARE(page.boxes[2]->text(), QStringLiteral("0.3"));
    QCOMPARE(page.boxes[3]->text(), QStringLiteral("4"));
    QCOMPARE(page.changes, 0);
}

void TestPlatform::pageInitialisesOnce()
{
    ExchangePage page;
    QVERIFY(!page.initialized());
    QCOMPARE(page.caption(), QStringLiteral("测试 "));
    page.show();
    QVERIFY(page.initialized());
    QCOMPARE(page.boxes[0]->text(), QStringLiteral("1"));
    page.boxes[0]->setText(QStringLiteral("77"));
    page.hide();
    page.show();
    // Shown again: the page keeps what the user typed.
    QCOMPARE(page.boxes[0]->text(), QStringLiteral("77"));
}

void TestPlatform::switchSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored"); // invalid: no key at all
    QTest::addColumn<bool>("on");
    for (const char *key : { kKeyAutoCellSize, kKeyFillColor, kKeySound }) {
        QTest::addRow("%s 1", key) << key << QVariant(QStringLiteral("1")) << true;
        QTest::addRow("%s 0", key) << key << QVariant(QStringLiteral("0")) << false;
        QTest::addRow("%s empty", key) << key << QVariant(QString()) << false;
        QTest::addRow("%s x", key) << key << QVariant(QStringLiteral("x")) << false;
        QTest::addRow("%s 10", key) << key << QVariant(QStringLiteral("10")) << false; // one character is read
        QTest::addRow("%s missing", key) << key << QVariant() << false;
    }
}

void TestPlatform::switchSettings()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(bool, on);
    {
        const auto settings = OpenSettings();
        settings->remove(key);
        if (stored.isValid())
            settings->setValue(key, stored);
    }
    QCOMPARE(ReadSwitchSetting(key), on);
    // A missing key is created, without a value.
    const auto settings = OpenSettings();
    QVERIFY(settings->contains(key));
    if (!stored.isValid())
        QCOMPARE(settings->value(key).toString(), QString());
}

// The store's read-back check takes each value in the form the file keeps it: a write of any of
// these is kept (the file replaced) and reads back as written.
void TestPlatform::changedSettingsAreKept_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("readBack");
    const QStringList one { QStringLiteral("/home/王工/罐区, 1#.davaro") };
    const QStringList two { QStringLiteral("a.davaro"), QStringLiteral("b, c.davaro") };
    QTest::newRow("list of one") << QVariant(one) << QVariant(one);
    QTest::newRow("list of two") << QVariant(two) << QVariant(two);
    QTest::newRow("empty list") << QVariant(QStringList()) << QVariant(QStringList());
    QTest::newRow("text") << QVariant(QStringLiteral("x=1; y")) << QVariant(QStringLiteral("x=1; y"));
    QTest::newRow("number") << QVariant(5000) << QVariant(QStringLiteral("5000"));
}

void TestPlatform::changedSettingsAreKept()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, readBack);
    const QString key = QStringLiteral("Test/Value");
    OpenSettings()->remove(key);
    QVERIFY(ChangeSettings([&](QSettings &store) { store.setValue(key, value); }));
    const QVariant stored = OpenSettings()->value(key);
    if (readBack.metaType().id() == QMetaType::QStringList)
        QCOMPARE(stored.toStringList(), readBack.toStringList());
    else
        QCOMPARE(stored, readBack);
    OpenSettings()->remove(key);
}

void TestPlatform::secondMarkIsRefused()
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QVERIFY(first.TryAcquire());
    SingleInstance second(folder.path());
    QVERIFY(!second.TryAcquire());
}

void TestPlatform::markOfDeadProcessDoesNotBlock()
{
    QTemporaryDir folder;
    const pid_t child = fork();
    if (child == 0) {
        // The child takes the mark and dies without giving it back.
        SingleInstance mark(folder.path());
        _exit(mark.TryAcquire() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QCOMPARE(WEXITSTATUS(status), 0);
    SingleInstance next(folder.path());
    QVERIFY(QFile::exists(next.lockFilePath()));
    QVERIFY(next.TryAcquire());
}

// A second user of the machine has a mark of their own: in their runtime folder, else under a name
// with their user id in the temporary folder that all users share.
void TestPlatform::markIsPerUser_data()
{
    QTest::addColumn<QString>("runtimeFolder"); // "<temp>": a folder made for the row
    QTest::addColumn<bool>("inRuntimeFolder");
    QTest::newRow("runtime folder") << "<temp>" << true;
    QTest::newRow("no runtime folder") << "" << false;
    QTest::newRow("runtime folder gone") << "/nonexistent/run" << false;
}

void TestPlatform::markIsPerUser()
{
    QFETCH(QString, runtimeFolder);
    QFETCH(bool, inRuntimeFolder);
    QTemporaryDir made;
    if (runtimeFolder == QLatin1String("<temp>"))
        runtimeFolder = made.path();
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    if (runtimeFolder.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtimeFolder.toLocal8Bit());
    const SingleInstance mark;
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    const QString user = QStringLiteral("-%1").arg(::getuid());
    const QDir folder(inRuntimeFolder ? runtimeFolder : QDir::tempPath());
    const QString name = inRuntimeFolder ? QStringLiteral("vivedo2000.zez") : QStringLiteral("vivedo2000.zez") + user;
    QCOMPARE(mark.lockFilePath(), folder.filePath(name + QStringLiteral(".lock")));
    QCOMPARE(mark.socketPath(), folder.filePath(name + QStringLiteral(".socket")));
}

void TestPlatform::laterStartReachesTheRunningCopy_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("show only") << QStringList();
    QTest::newRow("job files") << QStringList { "/home/张工/罐区 2/T-101.davaro", "/tmp/b.davaro" };
}

void TestPlatform::laterStartReachesTheRunningCopy()
{
    QFETCH(QStringList, files);
    QTemporaryDir folder;
    RunningCopy running(folder.path());
    QVERIFY(running.listening());
    SingleInstance later(folder.path());
    QVERIFY(!later.TryAcquire());
    QVERIFY(SingleInstance::TellRunningCopy(files, folder.path()));
    QTRY_COMPARE(running.requests(), QList<QStringList> { files });
}

// kill -9 leaves the socket file: the next copy takes it over and is reached there.
void TestPlatform::socketOfAKilledCopyIsTakenOver()
{
    QTemporaryDir folder;
    const QString path = SingleInstance(folder.path()).socketPath();
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(left >= 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(size_t(name.size()) < sizeof address.sun_path);
    qstrcpy(address.sun_path, name.constData());
    QCOMPARE(::bind(left, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(left, 1), 0);
    ::close(left);
    QVERIFY(QFile::exists(path));

    RunningCopy running(folder.path());
    QVERIFY(running.listening());
    QVERIFY(SingleInstance::TellRunningCopy({ QStringLiteral("/tmp/a.davaro") }, folder.path()));
    QTRY_COMPARE(running.requests().size(), 1);
}

// A copy that holds the mark and never answers does not hold up the later start past its bound.
void TestPlatform::copyThatDoesNotAnswer()
{
    QTemporaryDir folder;
    SingleInstance silent(folder.path());
    QVERIFY(silent.TryAcquire());
    QVERIFY(!SingleInstance::TellRunningCopy({}, folder.path(), 100));
}

// Every dialog starts where a file was last chosen; at first in the documents folder (or home
// without one); a folder that has gone is left for the default again.
void TestPlatform::fileDialogsShareTheLastFolder()
{
    OpenSettings()->remove(QString::fromLatin1(kKeyLastFolder));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    QCOMPARE(FileDialogFolder(), documents);
    QCOMPARE(InFileDialogFolder(QStringLiteral("容积表.csv")), documents + QStringLiteral("/容积表.csv"));
    QTemporaryDir other;
    RememberFileDialogFolder(other.filePath(QStringLiteral("sheet.pdf")));
    QCOMPARE(FileDialogFolder(), other.path());
    QCOMPARE(InFileDialogFolder(QStringLiteral("作业.davaro")), other.filePath(QStringLiteral("作业.davaro")));
    QCOMPARE(InFileDialogFolder(QStringLiteral("/else/where.davaro")), QStringLiteral("/else/where.davaro"));
    other.remove();
    QCOMPARE(FileDialogFolder(), documents);
    OpenSettings()->remove(QString::fromLatin1(kKeyLastFolder));
    QVERIFY(QDir(documents).removeRecursively());
    QCOMPARE(FileDialogFolder(), QDir::homePath());
}

// The modules the build makes are found (DAVARO_MODULE_DIR, as for an installed program its library
// folder) with the entry their loaders call; a missing one is named.
void TestPlatform::programModules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("entry");
    QTest::newRow("sheet and XLSX writers") << kCliSheetModuleFile << kCliSheetModuleEntry;
    QTest::newRow("start-up sound") << kStartSoundModule << kStartSoundEntry;
    QTest::newRow("missing") << "libdavaro-none.so" << QString();
}

void TestPlatform::programModules()
{
    QFETCH(QString, file);
    QFETCH(QString, entry);
    std::string reason;
    void *module = OpenProgramModule(file.toStdString(), reason);
    if (entry.isEmpty()) {
        QVERIFY(!module);
        QCOMPARE(
            QString::fromStdString(reason), qEnvironmentVariable("DAVARO_MODULE_DIR") + '/' + file + " is missing");
        return;
    }
    QVERIFY2(module, reason.c_str());
    QVERIFY(ProgramModuleEntry(module, entry.toLatin1().constData()));
    QCOMPARE(OpenProgramModule(file.toStdString(), reason), module);
}

// The program's end (a signal turned into QCoreApplication::exit) during long work: the work is
// cancelled as the cancel button does, and RunInBackground returns at once instead of when the work
// would have ended.
void TestPlatform::endOfTheProgramCancelsLongWork()
{
    QWidget owner;
    std::atomic<bool> sawCancel { false };
    QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
    const bool completed
        = RunInBackground(&owner, QStringLiteral("long work"), QStringLiteral("blocks"), [&](WorkProgress &progress) {
              // A block at a time, looking for a cancel between blocks; without one, ten minutes.
              for (int block = 0; block < 6000 && !progress.cancelled(); ++block)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              sawCancel = progress.cancelled();
          });
    QVERIFY(!completed);
    QVERIFY(sawCancel);
    QVERIFY(owner.isEnabled());
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
