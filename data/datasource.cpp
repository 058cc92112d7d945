// davaro2000 - engineering calculator for process plant design.
#include "data/datasource.h"

#include "core/filewrite.h"
#include "data/connection.h"
#include "data/connectionstring.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

#include <algorithm>
#include <odbcinst.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A user's ODBC file holds a few data sources; a larger one is not read.
constexpr std::size_t kOdbcIniMaxBytes = std::size_t { 16 } << 20;

QByteArray Local8(const QString &text)
{
    return text.toLocal8Bit();
}

// The installer's lists are NUL-separated and end with an empty string.
QStringList SplitNulList(const char *buffer, size_t size)
{
    QStringList items;
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        if (buffer[i] != '\0')
            continue;
        if (i == start)
            break;
        items.append(QString::fromLocal8Bit(buffer + start, static_cast<qsizetype>(i - start)));
        start = i + 1;
    }
    return items;
}

const QString kServerDriverPackage = QStringLiteral("odbc-postgresql");

// The installer's calls below reach the user file only: with both modes it falls back to the system
// file when the user file cannot be written, and the data source would outlive the program there.
class UserFileOnly
{
public:
    UserFileOnly()
    {
        SQLGetConfigMode(&m_previous);
        SQLSetConfigMode(ODBC_USER_DSN);
    }
    ~UserFileOnly() { SQLSetConfigMode(m_previous); }
    UserFileOnly(const UserFileOnly &) = delete;
    UserFileOnly &operator=(const UserFileOnly &) = delete;

private:
    UWORD m_previous = ODBC_BOTH_DSN;
};

// Whether the user could write a file (or make one in a folder) by its permissions alone: root
// passes every access check, and is then held to the bits like anyone.
bool WritableUnprivileged(const struct stat &st, bool folder)
{
    const uid_t uid = ::getuid();
    bool inGroup = st.st_gid == ::getgid();
    if (!inGroup) {
        gid_t groups[256];
        const int count = ::getgroups(256, groups);
        for (int i = 0; i < count && !inGroup; ++i)
            inGroup = groups[i] == st.st_gid;
    }
    const mode_t write = st.st_uid == uid ? S_IWUSR : inGroup ? S_IWGRP : S_IWOTH;
    const mode_t search = st.st_uid == uid ? S_IXUSR : inGroup ? S_IXGRP : S_IXOTH;
    return (st.st_mode & write) && (!folder || (st.st_mode & search));
}

bool SameFile(const std::string &a, const std::string &b)
{
    struct stat sa;
    struct stat sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

// The installer writes through links: the file it would write must be the user's own, never the
// system's data source file (nor its driver list) and nothing the user could not write unprivileged.
bool UserFileIsOwn(const QString &path)
{
    std::string target;
    if (!FollowLinks(QFile::encodeName(path).toStdString(), target))
        return false;
    const QByteArray systemVariable = qgetenv("ODBCSYSINI");
    const std::string systemFolder = systemVariable.isEmpty() ? std::string("/etc") : systemVariable.toStdString();
    for (const char *name : { "/odbc.ini", "/odbcinst.ini" }) {
        if (SameFile(target, systemFolder + name))
            return false;
    }
    struct stat st;
    if (::stat(target.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) && WritableUnprivileged(st, false);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    // A name in the system folder (a link to a system file not made yet) is not the user's either.
    if (SameFile(folder, systemFolder))
        return false;
    return ::stat(folder.c_str(), &st) == 0 && WritableUnprivileged(st, true);
}

// Whether the user file can take the data source: it is created when missing, as the installer would.
bool UserFileWritable(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return false;
    if (!UserFileIsOwn(path))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool WriteKey(const char *key, const QString &value)
{
    return SQLWritePrivateProfileString(kDataSourceName, key, Local8(value).constData(), "odbc.ini");
}

// Bytes of a text in the GBK form the attribute list has always been measured in.
qsizetype GbkLength(const QString &text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toLocal8Bit().size();
    const QByteArray bytes = encoder.encode(text);
    return bytes.size();
}

// Whether the user's data source file holds the program's entry with exactly these keys and values
// (keys in any letter case, in any order, each once), so that a start finding it as it should be
// writes nothing.
bool UserEntryHolds(const std::vector<std::pair<QByteArray, QByteArray>> &wanted)
{
    QFile file(UserOdbcIniPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray section = QByteArray("[") + kDataSourceName + ']';
    std::vector<std::pair<QByteArray, QByteArray>> held;
    bool inEntry = false;
    int entries = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inEntry = line.compare(section, Qt::CaseInsensitive) == 0;
            entries += inEntry ? 1 : 0;
            continue;
        }
        if (!inEntry || line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            return false;
        held.emplace_back(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
    }
    if (entries != 1 || held.size() != wanted.size())
        return false;
    for (const auto &[key, value] : wanted) {
        const QByteArray lower = key.toLower();
        const auto found
            = std::find_if(held.begin(), held.end(), [&](const auto &pair) { return pair.first == lower; });
        if (found == held.end() || found->second != value)
            return false;
        found->first.clear();
    }
    return true;
}

} // namespace

bool DriverInstalled(const QString &driver)
{
    if (driver.isEmpty())
        return false;
    char buffer[16384] = {};
    WORD used = 0;
    if (!SQLGetInstalledDrivers(buffer, sizeof(buffer) - 1, &used)
        || !SplitNulList(buffer, sizeof(buffer)).contains(driver, Qt::CaseInsensitive))
        return false;
    char path[1024] = {};
    const QByteArray name = Local8(driver);
    return SQLGetPrivateProfileString(name.constData(), "Driver", "", path, sizeof(path), "odbcinst.ini") > 0
        && path[0] != '\0';
}

QByteArray DataSourceAttributes(const QString &dataFile)
{
    QByteArray list = Local8(
        QStringLiteral("DSN=%1*SERVER=DEC*dbq=%2*defaultdir=%2").arg(QString::fromLatin1(kDataSourceName), dataFile));
    list.replace('*', '\0');
    list.append('\0');
    list.append('\0');
    return list;
}

bool CreateDataSource(QStringList *messages)
{
    const auto show = [messages](const QString &text) {
        if (messages)
            messages->append(text);
    };
    // Before anything connects: the database's text is UTF-8 whatever the user's locale.
    EnsureUtf8CharacterType();
    // An office server in place of the file: the data source names the server instead.
    if (const QString server = DatabaseConnectionSetting(); !server.isEmpty())
        return CreateServerDataSource(server, messages);
    const QString dataFile = DataFilePath(QString::fromLatin1(kDatabaseFileName));
    const QString driver = OdbcDriverName();
    const QString text
        = QStringLiteral("DSN=%1*SERVER=DEC*dbq=%2*defaultdir=%2").arg(QString::fromLatin1(kDataSourceName), dataFile);
    if (GbkLength(text) >= 260)
        show(QString::fromUtf8(kPathTooLongMessage));

    const auto fail = [&]() {
        show(QString::fromUtf8(kDataSourceFailureMessage)
            + QStringLiteral("请确认已安装ODBC驱动程序“%1”(Debian 软件包 libsqliteodbc)，并且数据文件 %2 存在且可读。")
                  .arg(driver, dataFile));
        return false;
    };
    // A missing file would be created empty by the driver; refuse it here so the user learns why.
    const QFileInfo file(dataFile);
    if (!file.isFile() || !file.isReadable())
        return fail();

    const QString userFile = UserOdbcIniPath();
    const auto failUserFile = [&]() {
        show(QString::fromUtf8(kDataSourceFailureMessage)
            + QStringLiteral("用户 ODBC 数据源文件 %1 无法写入（请检查它是否为可写的普通文件，或用环境变量 ODBCINI "
                             "指定另一个文件）。")
                  .arg(userFile));
        return false;
    };
    if (!UserFileWritable(userFile))
        return failUserFile();
    // The entry as the lines below write it: a start that finds it so leaves the file alone.
    const QByteArray fileBytes = Local8(dataFile);
    if (UserEntryHolds({ { "Driver", Local8(driver) }, { "SERVER", "DEC" }, { "dbq", fileBytes },
            { "defaultdir", fileBytes }, { "Database", fileBytes }, { "NoCreat", "1" }, { "StepAPI", "1" } })
        && DriverInstalled(driver))
        return true;

    const UserFileOnly userMode;
    const QByteArray attributes = DataSourceAttributes(dataFile);
    const QByteArray driverName = Local8(driver);
    bool added = SQLConfigDataSource(nullptr, ODBC_ADD_DSN, driverName.constData(), attributes.constData());
    // The add request leaves the installer in both modes again.
    SQLSetConfigMode(ODBC_USER_DSN);
    if (!added) {
        // Drivers without a setup routine (the SQLite driver among them) cannot add their own
        // data source: write it the way the installer would.
        if (!DriverInstalled(driver))
            return fail();
        SQLRemoveDSNFromIni(kDataSourceName);
        added = SQLWriteDSNToIni(kDataSourceName, driverName.constData()) && WriteKey("SERVER", QStringLiteral("DEC"))
            && WriteKey("dbq", dataFile) && WriteKey("defaultdir", dataFile);
    }
    // The SQLite driver reads Database=; NoCreat=1 makes a missing file an error, never a new empty
    // database; StepAPI=1 steps through a result row by row instead of reading it whole first.
    added = added && WriteKey("Database", dataFile) && WriteKey("NoCreat", QStringLiteral("1"))
        && WriteKey("StepAPI", QStringLiteral("1"));
    if (!added)
        return DriverInstalled(driver) ? failUserFile() : fail();
    // A user file the installer cannot parse takes no entry though every call answers yes.
    if (!DataSourceExists())
        return failUserFile();
    return true;
}

bool CreateServerDataSource(const QString &connection, QStringList *messages)
{
    const QString driver = ConnectionDriver(connection);
    const auto fail = [&]() {
        if (messages) {
            messages->append(QString::fromUtf8(kDataSourceFailureMessage)
                + QStringLiteral("请确认已安装ODBC驱动程序“%1”(Debian 软件包 %2)，并且设置 Database/Connection 正确。")
                      .arg(driver, kServerDriverPackage));
        }
        return false;
    };
    if (!DriverInstalled(driver))
        return fail();
    SQLRemoveDSNFromIni(kDataSourceName);
    bool written = SQLWriteDSNToIni(kDataSourceName, Local8(driver).constData());
    for (const auto &[key, value] : DataSourceKeys(connection)) {
        written = written
            && SQLWritePrivateProfileString(
                kDataSourceName, Local8(key).constData(), Local8(value).constData(), "odbc.ini");
    }
    return written || fail();
}

bool RemoveDataSource()
{
    const QByteArray driverName = Local8(OdbcDriverName());
    const char attributes[] = "DSN=flange\0";
    const bool existed = DataSourceExists();
    const UserFileOnly userMode;
    SQLConfigDataSource(nullptr, ODBC_REMOVE_DSN, driverName.constData(), attributes);
    // The installer may answer yes for a driver without a setup routine and leave the entry: make
    // sure it is gone.
    SQLSetConfigMode(ODBC_USER_DSN);
    if (DataSourceExists())
        SQLRemoveDSNFromIni(kDataSourceName);
    return existed && !DataSourceExists();
}

QString UserOdbcIniPath()
{
    const QByteArray variable = qgetenv("ODBCINI");
    if (!variable.isEmpty())
        return QFile::decodeName(variable);
    const struct passwd *account = getpwuid(getuid());
    const QString home = account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QStringLiteral("/home");
    return home + QStringLiteral("/.odbc.ini");
}

bool DataSourceExists()
{
    // Read the user's data source file itself: the installer's own reader keeps answers in a cache
    // that does not see a change made within the same second.
    // A regular file of bounded size only: a FIFO or a device there is no data source file.
    std::string text;
    if (!ReadRegularFile(QFile::encodeName(UserOdbcIniPath()).toStdString(), kOdbcIniMaxBytes, text, nullptr))
        return false;
    const QString section = QStringLiteral("[%1]").arg(QString::fromLatin1(kDataSourceName));
    for (const QByteArray &raw : QByteArray::fromStdString(text).split('\n')) {
        const QString line = QString::fromLocal8Bit(raw).trimmed();
        if (line.compare(section, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
