// davaro2000 - engineering calculator for process plant design.
// Every writer against a disk that takes the bytes and then fails to sync them (EIO from fsync and
// fdatasync, of the file or of its folder after the rename): the write is a failure, said once with
// the system's text, the old file whole and nothing left beside. A file whose folder failed to sync
// is in place but may not survive a power cut, so that too is a failure.
#include "pages/fill/fillcurve.h"
#include "platform/settings.h"
#include "tests/common/testenv.h"
#include "tests/writes/files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// The C library's text for EIO in an untranslated locale; the writers are expected to pass it on
// as it is.
const QString kIoError = QStringLiteral("Input/output error");

// Syncs of this process fail while the fault is set.
class SyncFault
{
public:
    // The fault travels in an environment variable: "file" fails the sync of the file, "folder"
    // the one of its folder.
    explicit SyncFault(const QString &fault) { qputenv("DAVARO_SYNC_FAULT", fault.toLatin1()); }
    // Cleared by scope, so a check that fails and returns early cannot leave the fault on for the
    // next data row.
    ~SyncFault() { qunsetenv("DAVARO_SYNC_FAULT"); }
    // A copy would clear the variable at its own end, while the first object still counts on it.
    SyncFault(const SyncFault &) = delete;
    SyncFault &operator=(const SyncFault &) = delete;
};

// A status of -1 means the program did not start or did not end in time, -2 that it crashed;
// neither can pass for an exit status the tests expect.
struct Run
{
    int status = -1;
    QString err;
};

} // namespace

class TestSyncFaults : public QObject
{
    Q_OBJECT

    QString m_calc;
    // The root folder of the settings as the test environment set it, needed to undo the settings
    // row's own path.
    QString m_settingsFolder;

    // davaro-calc with the fault preloaded ("" for none).
    Run Calc(const QStringList &args, const QString &fault) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The library's path is a macro that the build has to supply.
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(DAVARO_SYNCFAULT_LIB));
        // The sanitizer's runtime insists on being loaded first, and the preloaded library comes
        // before it; its order check is switched off. Options already in the variable are kept,
        // with the colon between them and the new one.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        if (!fault.isEmpty())
            environment.insert(QStringLiteral("DAVARO_SYNC_FAULT"), fault);
        process.setProcessEnvironment(environment);
        process.start(m_calc, args);
        Run run;
        if (!process.waitForFinished(60000)) {
            // Killed and then waited for, so that no child outlives its QProcess object.
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        // The file lies two levels below the root, in a folder of its own, while
        // QSettings::setPath takes the root; hence absolutePath() twice.
        m_settingsFolder = QFileInfo(QFileInfo(OpenSettings()->fileName()).absolutePath()).absolutePath();
        m_calc = QDir(BuildBinFolder()).filePath(QStringLiteral("davaro-calc"));
        QVERIFY(QFileInfo(m_calc).isExecutable());
    }

    // Ten writers and two faults make twenty rows. Only the reason differs between them, in the
    // two rows where a database write meets the file fault.
    void writers_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason"); // the text the failure is said with
        for (const char *writer :
            { "pdf", "job pdf", "job init", "csv", "xlsx", "import", "remove", "png", "svg", "settings" }) {
            for (const char *fault : { "file", "folder" }) {
                // The database library syncs its own commit first and says so in its words.
                const bool database = std::strcmp(fault, "file") == 0
                    && (std::strcmp(writer, "import") == 0 || std::strcmp(writer, "remove") == 0);
                QTest::addRow("%s, %s", writer, fault) << QString::fromLatin1(writer) << QString::fromLatin1(fault)
                                                       << (database ? QStringLiteral("disk I/O error") : kIoError);
            }
        }
    }

    void writers()
    {
        QFETCH(QString, writer);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QTemporaryDir scratch;
        // The target gets a folder to itself, so the CSV and the job file beside it in scratch do
        // not show up in the comparison of names.
        const QString folder = scratch.path() + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(folder));
        QString target = folder + QStringLiteral("/target");
        const QByteArray old("the old file, kept byte for byte\n");
        QStringList args;
        if (writer == QLatin1String("import") || writer == QLatin1String("remove")) {
            const QString csv = scratch.path() + QStringLiteral("/t.csv");
            QVERIFY(WriteBytes(csv, "DN,A\n100,1\n"));
            QVERIFY(QFile::copy(QDir(BuildBinFolder()).filePath(QStringLiteral("flange.dat")), target));
            // The copy takes over the permissions of the built file, which may be read-only.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            const QStringList import { QStringLiteral("import"), QStringLiteral("name=SYNCTEST"),
                QStringLiteral("file=") + csv, QStringLiteral("db=") + target };
            // There must be a table to remove, so it is imported first, with no fault set.
            if (writer == QLatin1String("remove")) {
                QCOMPARE(Calc(import, QString()).status, 0);
                args = QStringList { QStringLiteral("remove"), QStringLiteral("name=SYNCTEST"),
                    QStringLiteral("db=") + target };
            } else {
                args = import;
            }
        } else if (writer == QLatin1String("settings")) {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
            target = OpenSettings()->fileName();
            // Makes sure the redirection took hold before anything is written, so no other
            // settings file is touched.
            QVERIFY(target.startsWith(folder));
            // Writes true now, so that the write of false under the fault has an old file to leave
            // alone.
            QVERIFY(WriteSwitchSetting(QString::fromLatin1(kKeySound), true));
        } else {
            QVERIFY(WriteBytes(target, old));
            const QString job = scratch.path() + QStringLiteral("/job.davaro");
            if (writer == QLatin1String("pdf"))
                args = QStringList { QStringLiteral("pipe"), QStringLiteral("pdf=") + target };
            else if (writer == QLatin1String("job pdf"))
                args = QStringList { QStringLiteral("job"), job, QStringLiteral("page=pipe"),
                    QStringLiteral("pdf=") + target };
            else if (writer == QLatin1String("job init"))
                args = QStringList { QStringLiteral("job"), QStringLiteral("init"), target };
            else if (writer == QLatin1String("csv"))
                args = QStringList { QStringLiteral("fill"), QStringLiteral("out=") + target };
            else if (writer == QLatin1String("xlsx"))
                args = QStringList { QStringLiteral("fill"), QStringLiteral("out=") + target,
                    QStringLiteral("format=xlsx") };
            // The job is prepared without a fault; only the PDF made from it is to meet one.
            if (writer == QLatin1String("job pdf"))
                QCOMPARE(Calc({ QStringLiteral("job"), QStringLiteral("init"), job }, QString()).status, 0);
        }
        const QByteArray before = ReadBytes(target);
        // ReadBytes() gives empty bytes for a file it cannot open, so an empty start would make
        // the later comparison say nothing.
        QVERIFY(!before.isEmpty());
        const QStringList names = Names(folder);

        QString said;
        if (writer == QLatin1String("png") || writer == QLatin1String("svg")) {
            FillInput input;
            FillCurveWidget widget(input);
            widget.resize(400, 300);
            const SyncFault injected(fault);
            said = writer == QLatin1String("svg") ? widget.SaveSvg(target) : widget.SavePng(target);
        } else if (writer == QLatin1String("settings")) {
            bool written = true;
            {
                // The inner block ends the fault straight after the write, and the settings path
                // is put back before the check that may return from the test.
                const SyncFault injected(fault);
                written = WriteSwitchSetting(QString::fromLatin1(kKeySound), false);
            }
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder);
            QVERIFY(!written);
        } else {
            const Run run = Calc(args, fault);
            // A crash or a hang would show here as -2 or -1, so this also proves an orderly end.
            QCOMPARE(run.status, 1);
            QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
            said = run.err;
        }
        // WriteSwitchSetting() answers only with a bool, so there is no text to look at for the
        // settings.
        if (writer != QLatin1String("settings"))
            QVERIFY2(said.contains(reason), qPrintable(said));
        // A file synced and renamed whose folder then failed to sync is the new one; otherwise the old.
        if (fault == QLatin1String("file"))
            QCOMPARE(ReadBytes(target), before);
        // Holds for both faults: the target is there either way, and no scratch file may stay
        // beside it.
        QCOMPARE(Names(folder), names);
    }
};

// The curve is drawn by a widget, which needs the full application object.
QTEST_MAIN(TestSyncFaults)
#include "test_syncfaults.moc"
