// davaro2000 - engineering calculator for process plant design.
#include "data/connectionsettings.h"

#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

QString &DataFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString DataFolder()
{
    if (!DataFolderOverride().isEmpty())
        return DataFolderOverride();
    const QDir programDir(QCoreApplication::applicationDirPath());
    if (programDir.exists(QString::fromLatin1(kDatabaseFileName)))
        return programDir.absolutePath();
    const QDir shared(programDir.absoluteFilePath(QStringLiteral("../share/davaro2000")));
    if (shared.exists(QString::fromLatin1(kDatabaseFileName)))
        return shared.absolutePath();
    return programDir.absolutePath();
}

QString DataFilePath(const QString &fileName)
{
    return QDir(DataFolder()).absoluteFilePath(fileName);
}

void SetDataFolderOverride(const QString &folder)
{
    DataFolderOverride() = folder;
}

QString UserDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // XDG_DATA_HOME must be absolute; a relative one is ignored, as desktops ignore it.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().absoluteFilePath(QStringLiteral(".local/share"));
    return QDir(base).absoluteFilePath(QString::fromLatin1(kUserDataFolderName));
}

QString UserDatabasePath()
{
    return QDir(UserDataFolder()).absoluteFilePath(QString::fromLatin1(kDatabaseFileName));
}

QString DatabasePassword()
{
    return ReadTextSetting(QString::fromLatin1(kKeyDatabasePassword), QString::fromLatin1(kDefaultDatabasePassword));
}

QString OdbcDriverName()
{
    return ReadTextSetting(QString::fromLatin1(kKeyOdbcDriver), QString::fromLatin1(kDefaultOdbcDriver));
}

QString DatabaseConnectionSetting()
{
    const QString environment = qEnvironmentVariable(kDatabaseEnvironment).trimmed();
    if (!environment.isEmpty())
        return environment;
    return ReadTextSetting(QString::fromLatin1(kKeyDatabaseConnection), QString()).trimmed();
}

int BusyTimeoutMs()
{
    bool ok = false;
    const int value = ReadTextSetting(QString::fromLatin1(kKeyBusyTimeout), QString()).toInt(&ok);
    return ok && value >= 0 ? value : kDefaultBusyTimeoutMs;
}

int QueryTimeoutMs()
{
    bool ok = false;
    const int value = ReadTextSetting(QString::fromLatin1(kKeyQueryTimeout), QString()).toInt(&ok);
    // 0 would switch the server's bound off.
    return ok && value > 0 ? value : kDefaultQueryTimeoutMs;
}

int LockTimeoutMs()
{
    return std::max(1, QueryTimeoutMs() / 2);
}

ServerTimeouts ServerTimeoutSettings()
{
    return { QueryTimeoutMs(), LockTimeoutMs() };
}
