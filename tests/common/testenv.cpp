// davaro2000 - engineering calculator for process plant design.
#include "tests/common/testenv.h"

#include "data/datasource.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

QString BuildBinFolder()
{
    return qEnvironmentVariable("DAVARO_BIN_DIR");
}

QString SourceFolder()
{
    return qEnvironmentVariable("DAVARO_SOURCE_DIR");
}

QString InitTestEnvironment()
{
    static QTemporaryDir folder;
    static bool done = false;
    if (done)
        return folder.path();
    done = true;
    const QDir dir(folder.path());
    dir.mkpath(QStringLiteral("config"));
    dir.mkpath(QStringLiteral("odbc"));
    dir.mkpath(QStringLiteral("tmp"));
    qputenv("HOME", folder.path().toLocal8Bit());
    // The user's own tables folder too: a test never reads or adds to the account's.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    // The ODBC drivers as installed, the data sources in a file of the test's own.
    QFile::copy(QStringLiteral("/etc/odbcinst.ini"), dir.filePath(QStringLiteral("odbc/odbcinst.ini")));
    QFile(dir.filePath(QStringLiteral("odbc/odbc.ini"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("odbc.ini"))).open(QIODevice::WriteOnly);
    qputenv("ODBCSYSINI", dir.filePath(QStringLiteral("odbc")).toLocal8Bit());
    qputenv("ODBCINI", dir.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    qputenv("TMPDIR", dir.filePath(QStringLiteral("tmp")).toLocal8Bit());
    if (!BuildBinFolder().isEmpty())
        SetDataFolderOverride(BuildBinFolder());
    QLocale::setDefault(QLocale::c());
    FailOnAnyWarning();
    return folder.path();
}

namespace {

// What the offscreen platform and a machine without a sound server say is not the program's.
const char *const kPlatformWarnings = "This plugin does not support|PulseAudioService|QStandardPaths: XDG_RUNTIME_DIR";
const char *const kMissingTableWarning = "exec failed: (.*no such table: |ERROR: relation \".*\" does not exist)";

} // namespace

void FailOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!%1).*").arg(QLatin1String(kPlatformWarnings))));
}

void FailOnAnyWarningButMissingTables()
{
    QTest::failOnWarning(QRegularExpression(
        QStringLiteral("^(?!%1|%2).*").arg(QLatin1String(kPlatformWarnings), QLatin1String(kMissingTableWarning))));
}

void ExpectMissingTable(const QString &table)
{
    const QString name = QRegularExpression::escape(table);
    const QString folded = QRegularExpression::escape(table.toLower());
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(
            QStringLiteral("^exec failed: (.*no such table: %1 ?\\(|ERROR: relation \"(%1|%2)\" does not exist)")
                .arg(name, folded)));
}

namespace {

// Sets or clears the immutable flag; errno on failure.
bool SetImmutable(const QString &path, bool immutable)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    const int saved = errno;
    close(fd);
    errno = saved;
    return ok;
}

bool Writable(const QString &path)
{
    return access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

QString MakeUnwritable(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!Writable(path))
        return {};
    if (!SetImmutable(path, true)) {
        return QStringLiteral("file permissions do not bind this user (root) and the immutable flag cannot be set "
                              "on %1: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (Writable(path))
        return QStringLiteral("%1 stays writable with the immutable flag").arg(path);
    return {};
}

void AllowWriting(const QString &path)
{
    SetImmutable(path, false);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QString ReportAsPrinted(const std::string &report)
{
    QString text = QString::fromStdString(report);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}
