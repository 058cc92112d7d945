// davaro-calc remove name=T [db=D]: takes a table the user imported out of the user's own database
// again, with its provenance row, so the office server's or the shipped table of that name shows
// again. A table the user never added is refused; the shipped database is never changed. The file is
// rewritten beside itself and renamed into place, as import does.
#include "cli/command.h"
#include "cli/commands.h"
#include "data/tablesource.h"
#include "data/tablewriter.h"
#include "pages/tablenames.h"

#include <QFileInfo>

#include <ostream>

namespace {

int Refuse(std::ostream &err, const QString &reason, int status)
{
    err << "davaro-calc: remove: " << reason.simplified().toStdString() << '\n';
    return status;
}

int RunRemove(const CliValues &in, std::ostream &out, std::ostream &err)
{
    const QString table = QString::fromStdString(PageTableSpelling(in.s("name")));
    QString database = QString::fromStdString(in.s("db"));
    if (table.trimmed().isEmpty())
        return Refuse(err, QStringLiteral("name= is required"), 2);
    const QString nameProblem = TableNameProblem(table);
    if (!nameProblem.isEmpty())
        return Refuse(err, nameProblem, 2);
    if (database.isEmpty()) {
        database = UserDatabasePath();
        if (const QString problem = UserDatabaseProblem(); !problem.isEmpty())
            return Refuse(err, problem, 1);
    } else if (IsShippedDatabase(database))
        return Refuse(err, ShippedDatabaseRefusal(database), 2);
    const QString notAdded = QStringLiteral("表 %1 不是本机导入的表（%2 中没有），未作改动").arg(table, database);
    if (!QFileInfo(database).exists())
        return Refuse(err, notAdded, 2);
    if (const QString unreadable = DatabaseFileProblem(database); !unreadable.isEmpty())
        return Refuse(err, unreadable, 1);
    if (!IsSqliteFile(database))
        return Refuse(err, QStringLiteral("%1 不是标准数据库文件（空文件或其他文件）").arg(database), 2);
    bool absent = false;
    TableWriteFailure failure;
    if (!RemoveTableFromFile(database, table, absent, failure)) {
        if (absent)
            return Refuse(err, notAdded, 2);
        return Refuse(err, QStringLiteral("无法写入数据库 %1，未作改动：%2").arg(database, failure.reason), 1);
    }
    // Committed: an output that cannot be written now is a warning, not a failure.
    CliPrintCommitted(out, err, "remove", "the table is removed", "removed=" + table.toStdString() + "\n");
    return 0;
}

} // namespace

std::vector<CliCommand> RemoveCommands()
{
    return {
        { "remove",
            "takes a table the user imported out of the user's own database (the office or shipped table of that "
            "name shows again); a table the user never added: exit 2; the result is printed once the file is changed, "
            "and "
            "an output that cannot be written then is a warning (exit 0)",
            { { "name", CliInput::Text, "", "the table name (the pages' names in any letter case)" },
                { "db", CliInput::Text, "",
                    "the database file (default: the user's own, $XDG_DATA_HOME/davaro2000/flange.dat; never the "
                    "shipped one)" } },
            RunRemove },
    };
}
