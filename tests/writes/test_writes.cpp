// davaro2000 - engineering calculator for process plant design.
// Every writer against what a disk and a user can put in its way: a full disk, a device, a FIFO, a
// symbolic link, a missing folder, another account's file. A failure leaves the old file byte for
// byte, nothing beside it and one line on stderr; a link stays a link, a device stays a device; a
// signal ends davaro-calc with nothing left beside. The readers against a FIFO, /dev/zero and a
// folder: refused at once.
#include "core/filewrite.h"
#include "core/filewritedevice.h"
#include "pages/fill/fillcurve.h"
#include "platform/settings.h"
#include "tests/common/testenv.h"
#include "tests/writes/files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

struct Run
{
    int status = -1; // -1: did not end within the bound
    QByteArray out;
    QString err;
};

bool IsKind(const QString &path, mode_t kind)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Fills the file system of folder up to its last byte.
void FillUp(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/.filler")).constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) { }
    while (::write(fd, block.constData(), 1) > 0) { }
    ::close(fd);
}

QByteArray Digest(const QString &path)
{
    return ReadBytes(path);
}

uid_t OwnerOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

} // namespace

class TestWrites : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program; // davaro-calc beside its data files, which the reader cases replace
    QString m_calc;
    QString m_job; // a job file to run with pdf=
    bool m_canMount = false;
    QString m_settingsFolder; // where the test environment keeps the settings

    Run Calc(const QStringList &args, rlim_t sizeLimit = RLIM_INFINITY, int boundMs = 60000) const
    {
        QProcess process;
        if (sizeLimit != RLIM_INFINITY) {
            process.setChildProcessModifier([sizeLimit]() {
                const struct rlimit limit
                {
                    sizeLimit, sizeLimit
                };
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        process.start(m_calc, args);
        Run run;
        if (!process.waitForFinished(boundMs)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.out = process.readAllStandardOutput();
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // The arguments that make writer put its file at target.
    QStringList WriterArgs(const QString &writer, const QString &target) const
    {
        if (writer == QLatin1String("pdf"))
            return { QStringLiteral("pipe"), QStringLiteral("pdf=") + target };
        if (writer == QLatin1String("job pdf"))
            return { QStringLiteral("job"), m_job, QStringLiteral("page=pipe"), QStringLiteral("pdf=") + target };
        if (writer == QLatin1String("job init"))
            return { QStringLiteral("job"), QStringLiteral("init"), target };
        if (writer == QLatin1String("csv"))
            return { QStringLiteral("fill"), QStringLiteral("out=") + target };
        return { QStringLiteral("fill"), QStringLiteral("out=") + target, QStringLiteral("format=xlsx") };
    }

    // Whether the bytes are a whole file of the writer's kind.
    static bool Whole(const QString &writer, const QByteArray &bytes)
    {
        if (writer.endsWith(QLatin1String("pdf")))
            return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
        if (writer == QLatin1String("job init"))
            return bytes.trimmed().startsWith('{') && bytes.trimmed().endsWith('}');
        if (writer == QLatin1String("csv"))
            return bytes.startsWith("\xEF\xBB\xBF") && bytes.endsWith("\r\n");
        return bytes.startsWith("PK");
    }

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        m_settingsFolder = QFileInfo(QFileInfo(OpenSettings()->fileName()).absolutePath()).absolutePath();
        // A size limit is then a write error in this process too.
        IgnoreFileSizeSignal();
        const QDir bin(BuildBinFolder());
        const QDir folder(m_program.path());
        m_calc = folder.filePath(QStringLiteral("davaro-calc"));
        for (const char *name : { "davaro-calc", "flange.dat", "ft.lib" })
            QVERIFY(QFile::copy(bin.filePath(QString::fromLatin1(name)), folder.filePath(QString::fromLatin1(name))));
        QVERIFY(QFile::copy(SourceFolder() + QStringLiteral("/tests/pad/fixtures/ring.lib"),
            folder.filePath(QStringLiteral("ring.lib"))));
        QFile::setPermissions(m_calc, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_job = folder.filePath(QStringLiteral("job.davaro"));
        QCOMPARE(Calc({ QStringLiteral("job"), QStringLiteral("init"), m_job }).status, 0);

        // A small file system of the test's own where it may mount one (root in CI), else a size limit.
        QTemporaryDir probe;
        m_canMount = ::mount("tmpfs", QFile::encodeName(probe.path()).constData(), "tmpfs", 0, "size=64k") == 0;
        if (m_canMount)
            ::umount(QFile::encodeName(probe.path()).constData());
    }

    void writers_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("obstacle");
        for (const char *writer : { "pdf", "job pdf", "job init", "csv", "xlsx" }) {
            for (const char *obstacle : { "size limit", "full device", "null device", "fifo", "link", "missing folder",
                     "folder", "new name", "old file" }) {
                QTest::addRow("%s, %s", writer, obstacle)
                    << QString::fromLatin1(writer) << QString::fromLatin1(obstacle);
            }
        }
    }

    void writers()
    {
        QFETCH(QString, writer);
        QFETCH(QString, obstacle);
        QTemporaryDir scratch;
        const QString folder = scratch.path();
        const QByteArray old("the old file, kept byte for byte\n");
        QString target = folder + QStringLiteral("/target");
        QString oldFile = target; // the file whose bytes must survive a failure
        rlim_t sizeLimit = RLIM_INFINITY;
        int expected = 1;
        QString reason;
        if (obstacle == QLatin1String("size limit")) {
            QVERIFY(WriteBytes(target, old));
            sizeLimit = 64;
            reason = QStringLiteral("File too large");
        } else if (obstacle.endsWith(QLatin1String("device"))) {
            if (::geteuid() != 0)
                QSKIP("making a device node needs root");
            const bool full = obstacle == QLatin1String("full device");
            QCOMPARE(::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, full ? 7 : 3)), 0);
            oldFile.clear();
            expected = full ? 1 : 0;
            reason = full ? QStringLiteral("No space left on device") : QString();
        } else if (obstacle == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
            oldFile.clear();
            reason = QStringLiteral("No such device or address");
        } else if (obstacle == QLatin1String("link")) {
            oldFile = folder + QStringLiteral("/real");
            QVERIFY(WriteBytes(oldFile, old));
            QVERIFY(QFile::link(QStringLiteral("real"), target));
            expected = 0;
        } else if (obstacle == QLatin1String("missing folder")) {
            target = folder + QStringLiteral("/missing/target");
            oldFile.clear();
            reason = QStringLiteral("No such file or directory");
        } else if (obstacle == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(target));
            oldFile.clear();
            reason = QStringLiteral("Is a directory");
        } else if (obstacle == QLatin1String("new name")) {
            oldFile.clear();
            expected = 0;
        } else {
            QVERIFY(WriteBytes(target, old));
            expected = 0;
        }
        const QStringList before = Names(folder);

        const Run run = Calc(WriterArgs(writer, target), sizeLimit, 30000);
        QCOMPARE(run.status, expected);
        if (expected != 0) {
            QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
            QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        } else {
            QCOMPARE(run.err, QString());
        }
        if (!oldFile.isEmpty() && expected != 0)
            QCOMPARE(ReadBytes(oldFile), old);
        if (obstacle == QLatin1String("link")) {
            QVERIFY(IsKind(target, S_IFLNK));
            QVERIFY(Whole(writer, ReadBytes(oldFile)));
        }
        if (obstacle.endsWith(QLatin1String("device")))
            QVERIFY(IsKind(target, S_IFCHR));
        if (obstacle == QLatin1String("fifo"))
            QVERIFY(IsKind(target, S_IFIFO));
        if (obstacle == QLatin1String("new name") || obstacle == QLatin1String("old file"))
            QVERIFY(Whole(writer, ReadBytes(target)));
        QStringList after = Names(folder);
        if (obstacle == QLatin1String("new name"))
            after.removeOne(QStringLiteral("target"));
        QCOMPARE(after, before);
    }

    // A full disk, on a file system of the test's own.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("writer");
        for (const char *writer : { "pdf", "job pdf", "job init", "csv", "xlsx" })
            QTest::newRow(writer) << QString::fromLatin1(writer);
    }

    void fullDisk()
    {
        QFETCH(QString, writer);
        if (!m_canMount)
            QSKIP("no file system of the test's own can be mounted (the size-limit rows of writers() stand in)");
        QTemporaryDir scratch;
        const QString folder = scratch.path();
        QCOMPARE(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k"), 0);
        const QString target = folder + QStringLiteral("/target");
        const QByteArray old("the old file, kept byte for byte\n");
        QVERIFY(WriteBytes(target, old));
        FillUp(folder);
        const QStringList before = Names(folder);
        const Run run = Calc(WriterArgs(writer, target), RLIM_INFINITY, 30000);
        const QByteArray kept = ReadBytes(target);
        const QStringList after = Names(folder);
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(run.err.contains(QStringLiteral("No space left on device")), qPrintable(run.err));
        QCOMPARE(kept, old);
        QCOMPARE(after, before);
    }

    // davaro-calc import: the user's database through a link, on a full disk, under a size limit.
    void importIntoDatabase_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("link") << QStringLiteral("link");
        QTest::newRow("full disk") << QStringLiteral("full disk");
        QTest::newRow("size limit") << QStringLiteral("size limit");
    }

    void importIntoDatabase()
    {
        QFETCH(QString, obstacle);
        if (obstacle == QLatin1String("full disk") && !m_canMount)
            QSKIP("no file system of the test's own can be mounted");
        QTemporaryDir scratch;
        const QString folder = scratch.path() + QStringLiteral("/db");
        QVERIFY(QDir().mkpath(folder));
        const QString csv = scratch.path() + QStringLiteral("/t.csv");
        QVERIFY(WriteBytes(csv, "DN,A\n100,1\n"));
        bool mounted = false;
        if (obstacle == QLatin1String("full disk")) {
            QCOMPARE(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=1m"), 0);
            mounted = true;
        }
        const QString real = folder + QStringLiteral("/real.dat");
        QVERIFY(QFile::copy(QDir(m_program.path()).filePath(QStringLiteral("flange.dat")), real));
        QString database = real;
        if (obstacle == QLatin1String("link")) {
            database = folder + QStringLiteral("/flange.dat");
            QVERIFY(QFile::link(QStringLiteral("real.dat"), database));
        }
        if (mounted)
            FillUp(folder);
        const QByteArray old = ReadBytes(real);
        const QStringList before = Names(folder);
        const Run run = Calc({ QStringLiteral("import"), QStringLiteral("name=WRITETEST"),
                                 QStringLiteral("file=") + csv, QStringLiteral("db=") + database },
            obstacle == QLatin1String("size limit") ? rlim_t(100000) : RLIM_INFINITY, 30000);
        const QByteArray now = ReadBytes(real);
        const QStringList after = Names(folder);
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        QCOMPARE(after, before);
        if (obstacle == QLatin1String("link")) {
            QCOMPARE(run.status, 0);
            QVERIFY(IsKind(database, S_IFLNK));
            QVERIFY(now != old);
            return;
        }
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        // A full disk refuses the import's lock file before anything else.
        if (!mounted)
            QVERIFY2(run.err.contains(QStringLiteral("File too large")), qPrintable(run.err));
        QCOMPARE(now, old);
    }

    // The settings store: a full disk, a size limit and a link, the file's bytes and mode kept.
    void settings_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("full disk") << QStringLiteral("full disk");
        QTest::newRow("size limit") << QStringLiteral("size limit");
        QTest::newRow("link") << QStringLiteral("link");
    }

    void settings()
    {
        QFETCH(QString, obstacle);
        if (obstacle == QLatin1String("full disk") && !m_canMount)
            QSKIP("no file system of the test's own can be mounted");
        QTemporaryDir scratch;
        const QString folder = scratch.path();
        bool mounted = false;
        if (obstacle == QLatin1String("full disk")) {
            QCOMPARE(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k"), 0);
            mounted = true;
        }
        const QString userFolder = folder + QStringLiteral("/config");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userFolder);
        const QString file = OpenSettings()->fileName();
        QVERIFY(file.startsWith(userFolder));
        const QString storeFolder = QFileInfo(file).absolutePath();
        QVERIFY(WriteSwitchSetting(QString::fromLatin1(kKeySound), true));
        QVERIFY(ChangeSettings(
            [](QSettings &store) { store.setValue(QStringLiteral("Database/Note"), QString(2000, u'x')); }));
        if (obstacle == QLatin1String("link")) {
            const QString real = folder + QStringLiteral("/real.conf");
            QVERIFY(QFile::rename(file, real));
            QVERIFY(QFile::link(real, file));
            QVERIFY(WriteSwitchSetting(QString::fromLatin1(kKeySound), false));
            QVERIFY(IsKind(file, S_IFLNK));
            QVERIFY(ReadBytes(real).contains("Sound=0"));
            QCOMPARE(ReadSwitchSetting(QString::fromLatin1(kKeySound)), false);
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0600));
        } else {
            const QByteArray old = ReadBytes(file);
            const QStringList before = Names(storeFolder);
            struct rlimit saved
            {
            };
            ::getrlimit(RLIMIT_FSIZE, &saved);
            if (mounted) {
                FillUp(folder);
            } else {
                const struct rlimit limit
                {
                    64, saved.rlim_max
                };
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            const bool written = WriteSwitchSetting(QString::fromLatin1(kKeySound), false);
            ::setrlimit(RLIMIT_FSIZE, &saved);
            QVERIFY(!written);
            QCOMPARE(ReadBytes(file), old);
            QCOMPARE(Names(storeFolder), before);
            QCOMPARE(ReadSwitchSetting(QString::fromLatin1(kKeySound)), true);
        }
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder);
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }

    // The program's own writers that davaro-calc does not have: the curve's PNG and SVG.
    void curve_data()
    {
        QTest::addColumn<bool>("svg");
        QTest::addColumn<QString>("obstacle");
        for (const bool svg : { false, true }) {
            for (const char *obstacle : { "size limit", "fifo", "link", "missing folder" })
                QTest::addRow("%s, %s", svg ? "svg" : "png", obstacle) << svg << QString::fromLatin1(obstacle);
        }
    }

    void curve()
    {
        QFETCH(bool, svg);
        QFETCH(QString, obstacle);
        QTemporaryDir scratch;
        const QString folder = scratch.path();
        QString target = folder + QStringLiteral("/curve");
        QString oldFile = target;
        const QByteArray old("old curve\n");
        bool fails = true;
        struct rlimit saved
        {
        };
        ::getrlimit(RLIMIT_FSIZE, &saved);
        if (obstacle == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
            oldFile.clear();
        } else if (obstacle == QLatin1String("link")) {
            oldFile = folder + QStringLiteral("/real");
            QVERIFY(WriteBytes(oldFile, old));
            QVERIFY(QFile::link(QStringLiteral("real"), target));
            fails = false;
        } else if (obstacle == QLatin1String("missing folder")) {
            target = folder + QStringLiteral("/missing/curve");
            oldFile.clear();
        } else {
            QVERIFY(WriteBytes(target, old));
        }
        const QStringList before = Names(folder);
        FillInput input;
        FillCurveWidget widget(input);
        widget.resize(400, 300);
        if (obstacle == QLatin1String("size limit")) {
            const struct rlimit limit
            {
                64, saved.rlim_max
            };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const QString reason = svg ? widget.SaveSvg(target) : widget.SavePng(target);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(reason.isEmpty(), !fails);
        if (!oldFile.isEmpty() && fails)
            QCOMPARE(ReadBytes(oldFile), old);
        if (obstacle == QLatin1String("link")) {
            QVERIFY(IsKind(target, S_IFLNK));
            const QByteArray bytes = ReadBytes(oldFile);
            QVERIFY(svg ? bytes.contains("<svg") : bytes.startsWith("\x89PNG"));
        }
        if (obstacle == QLatin1String("fifo"))
            QVERIFY(IsKind(target, S_IFIFO));
        QCOMPARE(Names(folder), before);
    }

    // A writer that opens its file by name (the workbook library) gets a scratch file for a device,
    // copied in on commit.
    void namedWriterIntoDevice()
    {
        QTemporaryDir scratch;
        const QString fifo = scratch.path() + QStringLiteral("/pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        {
            FileWrite file(QFile::encodeName(fifo).toStdString());
            QVERIFY(file.opened());
            QVERIFY(file.direct());
            const std::string name = file.NameToWrite();
            QVERIFY(!name.empty());
            QVERIFY(WriteBytes(QFile::decodeName(name.c_str()), "by name\n"));
            QVERIFY(file.Commit());
            QVERIFY(!QFileInfo::exists(QFile::decodeName(name.c_str())));
        }
        char text[16] = {};
        QCOMPARE(::read(reader, text, sizeof text), ssize_t(8));
        QCOMPARE(QByteArray(text), QByteArray("by name\n"));
        ::close(reader);
        QVERIFY(IsKind(fifo, S_IFIFO));
    }

    void keepsPermissions()
    {
        QTemporaryDir scratch;
        const QString target = scratch.path() + QStringLiteral("/own");
        QVERIFY(WriteBytes(target, "secret\n"));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        FileWriteDevice file(target);
        QVERIFY(file.opened());
        QCOMPARE(file.write("new\n"), qint64(4));
        QVERIFY(file.Commit());
        QCOMPARE(ReadBytes(target), QByteArray("new\n"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }

    // Readers: a FIFO, a device and a folder are refused at once, within the bound.
    void readers_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("obstacle");
        for (const char *reader : { "job", "import", "pad", "head", "register" }) {
            for (const char *obstacle : { "fifo", "zero", "folder" })
                QTest::addRow("%s, %s", reader, obstacle)
                    << QString::fromLatin1(reader) << QString::fromLatin1(obstacle);
        }
    }

    void readers()
    {
        QFETCH(QString, reader);
        QFETCH(QString, obstacle);
        QTemporaryDir scratch;
        const bool sideFile = reader == QLatin1String("pad") || reader == QLatin1String("head");
        const QString sideName = reader == QLatin1String("pad") ? QStringLiteral("ring.lib") : QStringLiteral("ft.lib");
        const QString path
            = sideFile ? QDir(m_program.path()).filePath(sideName) : scratch.path() + QStringLiteral("/in");
        const QString kept = path + QStringLiteral(".kept");
        if (sideFile)
            QVERIFY(QFile::rename(path, kept));
        if (obstacle == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (obstacle == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else
            QVERIFY(QDir().mkpath(path));
        const QString database = scratch.path() + QStringLiteral("/flange.dat");
        QVERIFY(QFile::copy(QDir(m_program.path()).filePath(QStringLiteral("flange.dat")), database));
        const QByteArray databaseBytes = ReadBytes(database);
        QStringList args;
        if (reader == QLatin1String("job"))
            args = { QStringLiteral("job"), path };
        else if (reader == QLatin1String("import"))
            args = { QStringLiteral("import"), QStringLiteral("name=t"), QStringLiteral("file=") + path,
                QStringLiteral("db=") + database };
        else if (reader == QLatin1String("pad"))
            args = { QStringLiteral("pad") };
        else if (reader == QLatin1String("register"))
            args = { QStringLiteral("verify"), QStringLiteral("register=") + path };
        else
            args = { QStringLiteral("head"), QStringLiteral("mode=file") };
        const Run run = Calc(args, RLIM_INFINITY, 10000);
        if (sideFile) {
            QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
            QVERIFY(QFile::rename(kept, path));
        }
        // verify's register that cannot be read is a usage error.
        QCOMPARE(run.status, reader == QLatin1String("register") ? 2 : 1);
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(run.err.contains(QFileInfo(path).fileName()), qPrintable(run.err));
        // The import's lock went with it.
        QCOMPARE(ReadBytes(database), databaseBytes);
        QVERIFY(!QFileInfo::exists(database + QStringLiteral(".lock")));
    }

    // Another account's file in a folder the caller may write: the system says no to a write in
    // place, and so does every writer that would replace it (the import, the removal, a database
    // reached through a link). Run as nobody over root's file.
    void anotherAccountsFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("import") << "import" << false;
        QTest::newRow("remove") << "remove" << false;
        QTest::newRow("import through a link") << "import" << true;
        QTest::newRow("pdf") << "pdf" << false;
    }

    void anotherAccountsFile()
    {
        QFETCH(QString, command);
        QFETCH(bool, throughLink);
        if (::geteuid() != 0)
            QSKIP("running as another account needs root");
        const struct passwd *nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        // Outside the test's own folder, which nobody may not enter.
        QTemporaryDir scratch(QStringLiteral("/tmp/davaro-writes-XXXXXX"));
        const QString folder = scratch.path();
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
        const QString real = folder + QStringLiteral("/root.dat");
        QVERIFY(QFile::copy(QDir(m_program.path()).filePath(QStringLiteral("flange.dat")), real));
        QVERIFY(
            QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QString target = real;
        if (throughLink) {
            target = folder + QStringLiteral("/flange.dat");
            QVERIFY(QFile::link(real, target));
        }
        const QString csv = folder + QStringLiteral("/t.csv");
        QVERIFY(WriteBytes(csv, "DN,A\n100,1\n"));
        QVERIFY(QFile::setPermissions(csv, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QStringList args;
        if (command == QLatin1String("import"))
            args = { QStringLiteral("import"), QStringLiteral("name=WRITETEST"), QStringLiteral("file=") + csv,
                QStringLiteral("db=") + target };
        else if (command == QLatin1String("remove"))
            args = { QStringLiteral("remove"), QStringLiteral("name=PLPN1_6"), QStringLiteral("db=") + target };
        else
            args = { QStringLiteral("pipe"), QStringLiteral("pdf=") + target };
        const QByteArray old = Digest(real);
        const QStringList before = Names(folder);
        // A home of nobody's own, and a copy of the program beside its data files and its sheet module
        // in a folder nobody can reach (the build tree may be root's alone).
        QTemporaryDir home(QStringLiteral("/tmp/davaro-home-XXXXXX"));
        QVERIFY(::chown(QFile::encodeName(home.path()).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        QTemporaryDir programs(QStringLiteral("/tmp/davaro-programs-XXXXXX"));
        QVERIFY(::chmod(QFile::encodeName(programs.path()).constData(), 0755) == 0);
        const QDir bin(BuildBinFolder());
        for (const char *name : { "davaro-calc", "flange.dat", "ft.lib", "libdavaro-calc-sheets.so" }) {
            const QString copy = QDir(programs.path()).filePath(QString::fromLatin1(name));
            QVERIFY(QFile::copy(bin.filePath(QString::fromLatin1(name)), copy));
            QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0755) == 0);
        }
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR" })
            env.insert(QString::fromLatin1(name), home.path());
        env.insert(QStringLiteral("ODBCINI"), home.path() + QStringLiteral("/odbc.ini"));
        env.insert(QStringLiteral("DAVARO_MODULE_DIR"), programs.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("setpriv"),
            QStringList { QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                QStringLiteral("--clear-groups"), QStringLiteral("--"),
                QDir(programs.path()).filePath(QStringLiteral("davaro-calc")) }
                + args);
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitCode() == 1 && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("Permission denied")), qPrintable(err));
        QCOMPARE(Digest(real), old);
        QCOMPARE(OwnerOf(real), uid_t(0));
        QCOMPARE(Names(folder), before);
        if (throughLink)
            QVERIFY(IsKind(target, S_IFLNK));
    }

    // davaro-calc ended by a signal mid-write: what was written beside goes, the target stays as it
    // was, the status is 128 + the signal.
    void endedBySignal_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("beside"); // how the file beside the target is named
        QTest::newRow("pdf, SIGTERM") << "pdf" << SIGTERM << ".part";
        QTest::newRow("xlsx, SIGTERM") << "xlsx" << SIGTERM << ".part";
        QTest::newRow("xlsx, SIGINT") << "xlsx" << SIGINT << ".part";
        QTest::newRow("xlsx, SIGHUP") << "xlsx" << SIGHUP << ".part";
        QTest::newRow("import, SIGTERM") << "import" << SIGTERM << ".import";
    }

    void endedBySignal()
    {
        QFETCH(QString, writer);
        QFETCH(int, signal);
        QFETCH(QString, beside);
        QTemporaryDir scratch;
        const QString folder = scratch.path() + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(folder));
        QString target = folder + QStringLiteral("/target");
        QStringList args;
        if (writer == QLatin1String("import")) {
            target = folder + QStringLiteral("/flange.dat");
            QVERIFY(QFile::copy(QDir(m_program.path()).filePath(QStringLiteral("flange.dat")), target));
            // Rows enough to be caught at work.
            QByteArray csv("DN,A,B\n");
            for (int i = 0; i < 400000; ++i)
                csv += QByteArray::number(i) + ",a value," + QByteArray::number(i * 7) + '\n';
            const QString csvPath = scratch.path() + QStringLiteral("/t.csv");
            QVERIFY(WriteBytes(csvPath, csv));
            args = { QStringLiteral("import"), QStringLiteral("name=SIGNALTEST"), QStringLiteral("file=") + csvPath,
                QStringLiteral("db=") + target };
        } else {
            QVERIFY(WriteBytes(target, "the old file\n"));
            // A gauging table of a million rows: its sheet or its workbook takes seconds.
            args = { QStringLiteral("fill"), QStringLiteral("D=1000000"), QStringLiteral("L=100000"),
                QStringLiteral("step=1") };
            args += writer == QLatin1String("pdf")
                ? QStringList { QStringLiteral("pdf=") + target, QStringLiteral("out=/dev/null") }
                : QStringList { QStringLiteral("out=") + target, QStringLiteral("format=xlsx") };
        }
        const QByteArray old = ReadBytes(target);
        const QStringList before = Names(folder);
        QProcess process;
        process.start(m_calc, args);
        QVERIFY(process.waitForStarted());
        // Until the file beside the target is there.
        const bool writing = QTest::qWaitFor(
            [&]() {
                const QStringList names = Names(folder);
                return std::any_of(
                    names.begin(), names.end(), [&](const QString &name) { return name.endsWith(beside); });
            },
            60000);
        QVERIFY2(writing, qPrintable(Names(folder).join(QLatin1Char(' '))));
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 128 + signal);
        QCOMPARE(Names(folder), before);
        QCOMPARE(ReadBytes(target), old);
    }

    // Qt is given davaro-calc's name alone: its own options are words davaro-calc does not know.
    void qtOptionsAreUnknownWords_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("-platform xcb, with a sheet") << QStringList { "-platform", "xcb" } << true;
        QTest::newRow("-reverse, with a sheet") << QStringList { "-reverse" } << true;
        QTest::newRow("-plugin foo, with a sheet") << QStringList { "-plugin", "foo" } << true;
        QTest::newRow("-qmljsdebugger") << QStringList { "-qmljsdebugger=port:1234" } << false;
    }

    void qtOptionsAreUnknownWords()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, sheet);
        QTemporaryDir scratch;
        const QString pdf = scratch.path() + QStringLiteral("/p.pdf");
        QStringList args { QStringLiteral("pipe") };
        if (sheet)
            args.append(QStringLiteral("pdf=") + pdf);
        const Run run = Calc(args + options);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(run.err.contains(options.first().section(QLatin1Char('='), 0, 0)), qPrintable(run.err));
        QCOMPARE(Names(scratch.path()), QStringList());
    }

    // A settings file that is no regular file: named in one line, left as it is, and the command
    // goes on with the defaults; the store reads as empty and takes nothing.
    void settingsNotARegularFile_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("/dev/full") << "/dev/full";
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("folder") << "folder";
    }

    void settingsNotARegularFile()
    {
        QFETCH(QString, obstacle);
        QTemporaryDir scratch;
        const QString userFolder = scratch.path() + QStringLiteral("/config");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userFolder);
        const QString file = userFolder + QStringLiteral("/devove2Z/davaro2000.conf");
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        mode_t kind = S_IFLNK;
        if (obstacle == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
            kind = S_IFIFO;
        } else if (obstacle == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(file));
            kind = S_IFDIR;
        } else {
            QVERIFY(QFile::link(obstacle, file));
        }
        const QStringList before = Names(QFileInfo(file).absolutePath());
        QVERIFY(SettingsFileProblem().startsWith(file));
        QCOMPARE(ReadSwitchSetting(QString::fromLatin1(kKeySound)), false);
        QVERIFY(!WriteSwitchSetting(QString::fromLatin1(kKeySound), true));
        QCOMPARE(
            ReadTextSetting(QStringLiteral("Database/Connection"), QStringLiteral("none")), QStringLiteral("none"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder);

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), userFolder);
        process.setProcessEnvironment(env);
        process.start(m_calc, { QStringLiteral("pipe") });
        const bool ended = process.waitForFinished(30000);
        if (!ended)
            process.kill();
        QVERIFY(ended);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(!process.readAllStandardOutput().isEmpty());
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY2(err.startsWith(QStringLiteral("davaro-calc: ") + file), qPrintable(err));
        QVERIFY(IsKind(file, kind));
        QCOMPARE(Names(QFileInfo(file).absolutePath()), before);
    }

    // Each message in one line, naming the real cause.
    void messagesNameTheCause_data()
    {
        QTest::addColumn<QStringList>("args"); // JOB: the test's job file; MANY: one of 20 000 unknown pages
        QTest::addColumn<QString>("output"); // a file for standard output, else a pipe
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("job into a full output")
            << QStringList { "job", "JOB" } << "/dev/full" << 1 << "the output could not be written";
        QTest::newRow("job of 20 000 unknown pages")
            << QStringList { "job", "MANY", "page=pipe" } << "" << 0 << "另有 19997 处";
        QTest::newRow("head, thickness with a line break")
            << QStringList { "head", "DN=159", "thickness=1\n2" } << "" << 1 << "1\\n2";
        QTest::newRow("import into a FIFO")
            << QStringList { "import", "name=T", "file=CSV", "db=FIFO" } << "" << 1 << "not a regular file";
        QTest::newRow("import into a folder")
            << QStringList { "import", "name=T", "file=CSV", "db=FOLDER" } << "" << 1 << "Is a directory";
        QTest::newRow("import of a name beyond U+FFFF")
            << QStringList { "import", "name=\U0001F600", "file=CSV", "db=DB" } << "" << 2 << "U+FFFF";
        QTest::newRow("table of a name beyond U+FFFF")
            << QStringList { "table", "name=\U0001F600" } << "" << 2 << "U+FFFF";
        QTest::newRow("pad, the user's ring.lib a FIFO") << QStringList { "pad" } << "" << 1 << "USERRING";
    }

    void messagesNameTheCause()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QString, says);
        QTemporaryDir scratch;
        const QString folder = scratch.path();
        const QString many = folder + QStringLiteral("/many.davaro");
        {
            QByteArray job = ReadBytes(m_job);
            QByteArray pages;
            for (int i = 0; i < 20000; ++i)
                pages += "\"unknown" + QByteArray::number(i) + "\": {},";
            job.replace("\"pages\": {", "\"pages\": {" + pages);
            QVERIFY(WriteBytes(many, job));
        }
        QVERIFY(WriteBytes(folder + QStringLiteral("/t.csv"), "DN,A\n1,2\n"));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo")).constData(), 0600), 0);
        QVERIFY(
            QFile::copy(QDir(m_program.path()).filePath(QStringLiteral("flange.dat")), folder + QStringLiteral("/db")));
        const QString userFolder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/davaro2000");
        const QString userRing = userFolder + QStringLiteral("/ring.lib");
        QVERIFY(QDir().mkpath(userFolder));
        QCOMPARE(::mkfifo(QFile::encodeName(userRing).constData(), 0600), 0);
        const auto removeRing = qScopeGuard([&] { QFile::remove(userRing); });
        args.replaceInStrings(QStringLiteral("JOB"), m_job);
        args.replaceInStrings(QStringLiteral("MANY"), many);
        args.replaceInStrings(QStringLiteral("=CSV"), QStringLiteral("=") + folder + QStringLiteral("/t.csv"));
        args.replaceInStrings(QStringLiteral("=FIFO"), QStringLiteral("=") + folder + QStringLiteral("/fifo"));
        args.replaceInStrings(QStringLiteral("=FOLDER"), QStringLiteral("=") + folder);
        args.replaceInStrings(QStringLiteral("=DB"), QStringLiteral("=") + folder + QStringLiteral("/db"));
        says.replace(QStringLiteral("USERRING"), userRing);
        QProcess process;
        if (!output.isEmpty())
            process.setStandardOutputFile(output);
        process.start(m_calc, args);
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), status);
        QVERIFY2(err.count(QLatin1Char('\n')) == 1 && err.contains(says), qPrintable(err));
    }

    // davaro-calc job init /dev/stdout into a pipe: the job on the pipe.
    void jobIntoStandardOutput()
    {
        QProcess process;
        process.start(m_calc, { QStringLiteral("job"), QStringLiteral("init"), QStringLiteral("/dev/stdout") });
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
        // The job, then the line that says where it went.
        const QByteArray out = process.readAllStandardOutput();
        QVERIFY2(out.startsWith('{') && out.contains("\n}\n") && out.contains("\"pages\""), out.constData());
    }
};

QTEST_MAIN(TestWrites)
#include "test_writes.moc"
