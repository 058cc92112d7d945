// davaro2000 - engineering calculator for process plant design.
#include "data/tablesource.h"

#include "core/filewrite.h"
#include "data/connection.h"
#include "data/officesource.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the catalogue of db lists the table; a server lists it as published (folded, cut).
bool Lists(const QStringList &catalogue, const QString &table)
{
    const QString folded = table.toCaseFolded();
    const QString published = PublishedName(table).toCaseFolded();
    for (const QString &name : catalogue) {
        const QString key = name.toCaseFolded();
        if (key == folded || key == published)
            return true;
    }
    return false;
}

QString ForeignFolderProblem(const QString &folder)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || st.st_uid == ::geteuid())
        return {};
    return QStringLiteral("本机的数据文件夹 %1 属于另一个账户（uid %2），其中的文件不读也不写")
        .arg(QDir::toNativeSeparators(folder))
        .arg(st.st_uid);
}

// The first bytes of an SQLite file: its magic text, then (big-endian) the page size at 16 and the
// page count at 28, valid when the change counter at 24 equals the one at 92.
constexpr int kSqliteHeaderBytes = 100;

quint32 BigEndian(const unsigned char *bytes, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

bool MakeUserDataFolder(QString *error)
{
    const QString folder = UserDataFolder();
    const QFileInfo info(folder);
    if (!info.isDir()) {
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder));
            return false;
        }
    } else if (const QString foreign = ForeignFolderProblem(folder); !foreign.isEmpty()) {
        if (error)
            *error = foreign;
        return false;
    }
    // The tables of a licensed standard are the account's own.
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return true;
}

QString UserDatabaseProblem()
{
    const QString path = UserDatabasePath();
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return {};
    const QString foreign = ForeignFolderProblem(UserDataFolder());
    if (!foreign.isEmpty())
        return foreign;
    const auto problem = [&](const QString &reason) {
        return QStringLiteral("本机的数据库 %1 无法读取：%2").arg(QDir::toNativeSeparators(path), reason);
    };
    if (::stat(name.constData(), &st) != 0)
        return problem(QString::fromLocal8Bit(std::strerror(errno)));
    if (st.st_uid != ::geteuid())
        return problem(QStringLiteral("属于另一个账户（uid %1），不读").arg(st.st_uid));
    std::string reason;
    const int fd = OpenRegularFile(name.toStdString(), &reason);
    if (fd < 0)
        return problem(QString::fromLocal8Bit(reason));
    unsigned char header[kSqliteHeaderBytes] = {};
    ssize_t got = 0;
    while (got < kSqliteHeaderBytes) {
        const ssize_t n = ::read(fd, header + got, sizeof header - static_cast<size_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    const off_t size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    ::close(fd);
    if (got < kSqliteHeaderBytes || std::memcmp(header, "SQLite format 3", 16) != 0)
        return problem(QStringLiteral("不是标准数据库文件（空文件、不完整或其他文件）"));
    const quint32 pageSize = BigEndian(header + 16, 2) == 1 ? 65536 : BigEndian(header + 16, 2);
    const quint64 pages = BigEndian(header + 28, 4);
    if (BigEndian(header + 24, 4) == BigEndian(header + 92, 4) && quint64(size) < pages * pageSize)
        return problem(QStringLiteral("文件不完整（%1 字节，应有 %2 字节）").arg(size).arg(pages * pageSize));
    return {};
}

bool IsShippedDatabase(const QString &path)
{
    const QString shipped = QFileInfo(DataFilePath(QString::fromLatin1(kDatabaseFileName))).canonicalFilePath();
    const QString named = QFileInfo(path).canonicalFilePath();
    return !named.isEmpty() && named == shipped;
}

QString ShippedDatabaseRefusal(const QString &path)
{
    return QStringLiteral("%1 是随程序的数据库，不作改动；本机的表在 %2（不写 db= 即是）")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(UserDatabasePath()));
}

QString OriginName(TableOrigin origin)
{
    switch (origin) {
    case TableOrigin::User:
        return QStringLiteral("本机");
    case TableOrigin::Office:
        return QStringLiteral("单位服务器");
    case TableOrigin::Shipped:
        return QStringLiteral("随程序");
    case TableOrigin::None:
        break;
    }
    return {};
}

QString OriginLine(TableOrigin origin)
{
    switch (origin) {
    case TableOrigin::User:
        return QStringLiteral("取自：本机（%1）").arg(QDir::toNativeSeparators(UserDatabasePath()));
    case TableOrigin::Office:
        return QStringLiteral("取自：单位服务器");
    case TableOrigin::Shipped:
        return QStringLiteral("取自：随程序（%1）")
            .arg(QDir::toNativeSeparators(DataFilePath(QString::fromLatin1(kDatabaseFileName))));
    case TableOrigin::None:
        break;
    }
    return {};
}

QList<TableSource> TableSources()
{
    QList<TableSource> sources;
    const QString own = UserDatabasePath();
    struct stat st;
    if (::lstat(QFile::encodeName(own).constData(), &st) == 0) {
        // A file there that cannot be read is said, never passed over for the places after it.
        const QString problem = UserDatabaseProblem();
        sources.append({ TableOrigin::User, problem.isEmpty() ? EmbeddedConnectionString(own) : QString(), problem });
    }
    // The program reads through its data source, which names the server when one is set. A server
    // that is set replaces the shipped file: when it cannot be reached the user is told so, rather
    // than shown the shipped tables in its place.
    const bool office = !DatabaseConnectionSetting().isEmpty();
    sources.append({ office ? TableOrigin::Office : TableOrigin::Shipped, DefaultConnectionString(), QString() });
    return sources;
}

TableLookup::TableLookup(const QString &connectionName)
    : m_connectionName(connectionName)
{
}

TableLookup::~TableLookup()
{
    Close();
}

void TableLookup::Close()
{
    for (const QString &name : std::as_const(m_opened))
        CloseConnection(name);
    m_opened.clear();
}

QString TableLookup::ConnectionName(TableOrigin origin) const
{
    // Named by origin, so a user file that appears later does not shift the others' connections.
    return QStringLiteral("%1-%2").arg(m_connectionName).arg(static_cast<int>(origin));
}

QString TableLookup::DefaultConnectionName() const
{
    return ConnectionName(TableSources().constLast().origin);
}

QSqlDatabase TableLookup::Open(const TableSource &source)
{
    const QString name = ConnectionName(source.origin);
    if (!m_opened.contains(name))
        m_opened.append(name);
    return OpenConnection(name, source.connectionString, DatabaseAccess::ReadOnly);
}

FoundTable TableLookup::Find(const QString &table)
{
    const QList<TableSource> sources = TableSources();
    for (int i = 0; i < sources.size(); ++i) {
        if (!sources.at(i).problem.isEmpty())
            return { sources.at(i).origin, QSqlDatabase(), sources.at(i).problem };
        QSqlDatabase db = Open(sources.at(i));
        if (i + 1 == sources.size() || (db.isOpen() && Lists(db.tables(), table)))
            return { sources.at(i).origin, db, QString() };
    }
    return {};
}

QSqlDatabase TableLookup::DefaultConnection()
{
    // The last place: the office server or the shipped file.
    return Open(TableSources().constLast());
}

TablePresence TableLookup::Presence()
{
    TablePresence presence;
    for (const TableSource &source : TableSources()) {
        if (!source.problem.isEmpty()) {
            presence.damaged = source.problem;
            continue;
        }
        QSqlDatabase db = Open(source);
        if (!db.isOpen())
            continue;
        // One catalogue call for every name the page's lists may ask about.
        const QStringList tables = db.tables();
        presence.known = presence.known || !tables.isEmpty();
        for (const QString &name : tables)
            presence.names.insert(name.toCaseFolded());
    }
    return presence;
}
