// davaro2000 - engineering calculator for process plant design.
// Where every table and side file is read from. A desk keeps the tables it added from its licensed
// standards in a folder of its own ($XDG_DATA_HOME/davaro2000), so the shipped files stay as
// installed: a table is taken from the first place that has it, the user's own flange.dat, then the
// office server when one is set, else the shipped flange.dat; ring.lib and ft.lib from the user
// folder before the data folder (data/sidefile.h). Every reader goes through TableLookup::Find, never a connection of
// its own choosing.
#pragma once

#include "data/connectionsettings.h"
#include "data/sidefile.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

enum class TableOrigin { None, User, Office, Shipped };

// Creates the user folder when missing, and makes it readable by its owner only (0700). A folder of
// another account is refused. False with the reason.
bool MakeUserDataFolder(QString *error = nullptr);

// Why the user's own flange.dat cannot be read as a database of the user's (the folder or the file
// of another account, not a regular file, unreadable, not a database, cut short): one line naming
// the file. Empty when it can be, or when there is none.
QString UserDatabaseProblem();

// Whether path is the shipped flange.dat of the data folder (by the file it names, not its spelling).
bool IsShippedDatabase(const QString &path);
// Why a writer leaves that file alone.
QString ShippedDatabaseRefusal(const QString &path);

// "本机", "单位服务器", "随程序"; empty for None.
QString OriginName(TableOrigin origin);
// The line the header's tooltip ends with: where the shown table was read.
QString OriginLine(TableOrigin origin);

// One place a table may come from, in the form OpenConnection takes.
struct TableSource
{
    TableOrigin origin = TableOrigin::None;
    QString connectionString;
    // Why the place cannot be read (the user's own file damaged), or empty.
    QString problem;
};

// The places in the order they are asked: the user's flange.dat when it exists (with its problem
// when it cannot be read: no table is then taken from a later place in its stead), then the office
// server when one is set, else the shipped flange.dat (for the program through its data source
// "flange", for davaro-calc through its own connection string).
QList<TableSource> TableSources();

// The names of the tables the database holds, asked once (one catalogue query per place).
class TablePresence
{
public:
    // Whether a catalogue could be read; when not, no table counts as missing.
    bool known = false;
    QSet<QString> names; // case-folded: SQL table names are not case-sensitive
    // The user's own file when it cannot be read (UserDatabaseProblem), else empty.
    QString damaged;

    bool Has(const QString &table) const { return names.contains(table.toCaseFolded()); }
    bool Missing(const QString &table) const { return known && !Has(table); }
};

struct FoundTable
{
    // The place the table's statement goes to: the first that lists it, else the last place (whose
    // statement then fails with its own reason). None: no place could be named at all.
    TableOrigin origin = TableOrigin::None;
    QSqlDatabase db;
    // The place's problem (origin User, no connection), or empty.
    QString problem;
};

// The connections of one reader (a page's loader, the head lookups), one per place, named after the
// reader. A place whose file was replaced since (an import) is opened again at the next Find.
class TableLookup
{
public:
    explicit TableLookup(const QString &connectionName);
    ~TableLookup();
    TableLookup(const TableLookup &) = delete;
    TableLookup &operator=(const TableLookup &) = delete;

    // The first place that holds the table. The last place is not asked beforehand: its statement
    // says itself whether the table is there, with the driver's reason logged as ever.
    FoundTable Find(const QString &table);
    // The connection of the place that statements naming no table run on (the office server or the
    // shipped file, as the program had before the user folder).
    QSqlDatabase DefaultConnection();
    // The name of that connection, without opening it.
    QString DefaultConnectionName() const;
    // The tables of all places together.
    TablePresence Presence();
    void Close();

private:
    QSqlDatabase Open(const TableSource &source);
    QString ConnectionName(TableOrigin origin) const;

    QString m_connectionName;
    QStringList m_opened;
};
