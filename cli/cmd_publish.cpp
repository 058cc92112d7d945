// davaro2000 - engineering calculator for process plant design.
// davaro-calc publish to=CONNECTION [db=FILE]: copies every table of the standards database (or of
// db=) to the office server in one transaction. The password comes from DAVARO_DATABASE_PASSWORD or
// the Database/Password setting, never from the command line, and is never printed.
#include "cli/command.h"
#include "cli/commands.h"
#include "data/datasource.h"
#include "data/officesource.h"
#include "data/publish.h"

#include <ostream>

namespace {

int RunPublish(const CliValues &in, std::ostream &out, std::ostream &err)
{
    const QString connection = QString::fromStdString(in.s("to"));
    QString database = QString::fromStdString(in.s("db"));
    if (connection.trimmed().isEmpty()) {
        err << "davaro-calc: publish: to= is required (an ODBC connection string without the password)\n";
        return 2;
    }
    if (!ConnectionValue(ParseConnectionString(connection), QStringLiteral("PWD")).isEmpty()
        || !ConnectionValue(ParseConnectionString(connection), QStringLiteral("Password")).isEmpty()) {
        err << "davaro-calc: publish: to= must not hold the password; set " << kDatabasePasswordVariable
            << " or the setting " << kKeyDatabasePassword << '\n';
        return 2;
    }
    if (database.isEmpty())
        database = DataFilePath(QString::fromLatin1(kDatabaseFileName));
    const PublishOutcome outcome
        = PublishDatabase(database, connection, PublisherPassword(), [&out](const QString &table, qint64 rows) {
              out << "table=" << table.toStdString() << " rows=" << rows << '\n';
              out.flush();
          });
    if (!outcome.ok) {
        err << "davaro-calc: publish: " << outcome.reason.simplified().toStdString() << '\n';
        return 1;
    }
    out << "tables=" << outcome.tables << '\n' << "rows=" << outcome.rows << '\n';
    return 0;
}

} // namespace

std::vector<CliCommand> PublishCommands()
{
    return {
        { "publish", "copies every table of the standards database to an office server in one transaction",
            { { "to", CliInput::Text, "", "the server's ODBC connection string, without the password" },
                { "db", CliInput::Text, "", "the database file (default: the program's own flange.dat)" } },
            RunPublish },
    };
}
