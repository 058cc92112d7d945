// davaro2000 - engineering calculator for process plant design.
#include "data/sidefile.h"

#include "core/filewritedevice.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// The files the program's build makes and installs beside it; ring.lib is never among them.
bool Shipped(const QString &name)
{
    return name == QLatin1String(kDatabaseFileName) || name == QLatin1String("ft.lib");
}

QString Origin(const QFileInfo &file)
{
    const QString programFolder = QFileInfo(DataFolder()).canonicalFilePath();
    if (file.canonicalPath() != programFolder)
        return QStringLiteral("用户自己的文件");
    return Shipped(file.fileName()) ? QStringLiteral("随程序提供") : QStringLiteral("用户放在程序数据文件夹中");
}

} // namespace

QString SideFilePath(const QString &fileName)
{
    const QString own = QDir(UserDataFolder()).absoluteFilePath(fileName);
    // Anything there is the user's file: one that cannot be read (a FIFO, a folder) is refused by
    // its reader under its own name, not passed over for the shipped one.
    if (QFileInfo(own).exists() || QFileInfo(own).isSymLink())
        return own;
    return DataFilePath(fileName);
}

bool ReadSideFile(const QString &path, QByteArray &bytes, QString &problem)
{
    problem.clear();
    QString reason;
    if (ReadRegularFile(path, kSideFileMaxBytes, bytes, &reason))
        return true;
    const QFileInfo file(path);
    if (file.exists() || file.isSymLink())
        problem = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    return false;
}

std::string DescribeDataFile(const QString &path)
{
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    if (!file.isFile())
        return QStringLiteral("%1：%2（文件已不在）").arg(file.fileName(), shown).toStdString();
    return QStringLiteral("%1：%2（%3，修改于 %4）")
        .arg(file.fileName(), shown, Origin(file), file.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm")))
        .toStdString();
}

std::string DescribeDatabase()
{
    // The connection string of an office database may hold a password: it is not shown.
    std::string text = !DatabaseConnectionSetting().isEmpty()
        ? "标准数据库：办公室服务器（" + std::string(kKeyDatabaseConnection) + " 所设的数据库）"
        : "标准数据库：" + DescribeDataFile(DataFilePath(QString::fromLatin1(kDatabaseFileName)));
    // A desk's own tables are read before it (data/tablesource.h).
    if (QFileInfo(UserDatabasePath()).isFile())
        text += "；本机导入的表先取自 " + DescribeDataFile(UserDatabasePath());
    return text;
}
