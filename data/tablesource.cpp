// davaro2000 - engineering calculator for process plant design.
#include "data/tablesource.h"

#include "data/connection.h"
#include "data/officesource.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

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
        // The tables of a licensed standard are the account's own.
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    return true;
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
    if (QFileInfo(own).isFile())
        sources.append({ TableOrigin::User, EmbeddedConnectionString(own) });
    // The program reads through its data source, which names the server when one is set. A server
    // that is set replaces the shipped file: when it cannot be reached the user is told so, rather
    // than shown the shipped tables in its place.
    const bool office = !DatabaseConnectionSetting().isEmpty();
    sources.append({ office ? TableOrigin::Office : TableOrigin::Shipped, DefaultConnectionString() });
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
        QSqlDatabase db = Open(sources.at(i));
        if (i + 1 == sources.size() || (db.isOpen() && Lists(db.tables(), table)))
            return { sources.at(i).origin, db };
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
