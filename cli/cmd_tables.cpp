// davaro2000 - engineering calculator for process plant design.
// davaro-calc tables: the checklist of the standards database. Every table name the four table pages
// can ask for, formed by the pages' own naming rules, with whether the database has it, its row
// count, where it comes from and the first line of its provenance, read through the same loader as the pages over
// davaro-calc's own connection.
#include "cli/command.h"
#include "cli/commands.h"
#include "data/connection.h"
#include "data/officesource.h"
#include "data/tableloader.h"
#include "pages/tablenames.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <algorithm>
#include <ostream>
#include <sstream>

namespace {

// The first line of the first provenance entry after the table's name that holds a text, without its
// column title.
QString ProvenanceFirstLine(const QStringList &provenance)
{
    const QString key = QString::fromUtf8(kProvenanceKey) + QStringLiteral("：");
    for (const QString &entry : provenance) {
        if (entry.startsWith(key))
            continue;
        const qsizetype colon = entry.indexOf(QStringLiteral("："));
        const QString line = entry.mid(colon < 0 ? 0 : colon + 1).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!line.isEmpty())
            return line;
    }
    return {};
}

QString OneLine(const QString &message)
{
    return QString(message).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The driver's reason a connection could not be made, as "：reason", or empty.
QString ReasonOf(const QSqlDatabase &db)
{
    QString reason = db.lastError().databaseText().simplified();
    if (reason.isEmpty())
        reason = db.lastError().text().simplified();
    return reason.isEmpty() ? QString() : QStringLiteral("：") + reason;
}

int RunTables(const CliValues &, std::ostream &out, std::ostream &err)
{
    int status = 1;
    UseCommandConnection();
    {
        TableLoader loader;
        const TablePresence presence = loader.PresentTables();
        // A server that cannot be reached, or is lost on the way, fails the command: its tables are
        // not missing. The list is printed only once it is whole.
        const auto serverLost = [&]() {
            const QString message = LoadFailureMessage(loader.database(), QString());
            if (message.isEmpty())
                return false;
            err << "davaro-calc: tables: " << OneLine(message).toStdString() << '\n';
            return true;
        };
        // A desk's own tables answering does not hide a server that does not.
        if (serverLost()) {
        } else if (!presence.damaged.isEmpty()) {
            // The user's own tables cannot be told apart from missing ones: no list rather than a wrong one.
            err << "davaro-calc: tables: " << OneLine(presence.damaged).toStdString() << '\n';
        } else if (!presence.known) {
            err << "davaro-calc: tables: 无法读取标准数据库" << ReasonOf(loader.database()).toStdString() << '\n';
        } else {
            std::ostringstream list;
            list << "表名\t状态\t位置\t行数\t出处\n";
            bool lost = false;
            for (const std::string &name : PageTableNames()) {
                const QString table = QString::fromStdString(name);
                GridTable grid;
                if (presence.Has(table)) {
                    // A table that cannot be read is listed as missing; the page's message for it
                    // is not printed.
                    TableLoad load = loader.Load(table);
                    grid = std::move(load.table);
                    if (grid.rows == 0 && serverLost()) {
                        lost = true;
                        break;
                    }
                    // A server that gave the statement up (a lock held elsewhere, its timeout): the
                    // table is there, its rows are not to be had now.
                    if (grid.rows == 0 && grid.emptyNotice == GridNotice::ServerUnreachable) {
                        err << "davaro-calc: tables: " << OneLine(load.message).toStdString() << '\n';
                        lost = true;
                        break;
                    }
                }
                if (grid.rows == 0) {
                    list << name << "\t缺\t\t0\t\n";
                    continue;
                }
                list << name << "\t有\t" << OriginName(loader.origin()).toStdString() << '\t'
                     << grid.rows - grid.fixedRows << '\t' << ProvenanceFirstLine(loader.provenance()).toStdString()
                     << '\n';
            }
            if (!lost) {
                out << list.str();
                status = 0;
            }
        }
    }
    return status;
}

} // namespace

std::vector<CliCommand> TablesCommands()
{
    return {
        { "tables",
            "every table the flange, manhole, support and standards pages can ask for: name, 有 (present) or "
            "缺 (missing), where the table shown comes from (本机 the user's own, 单位服务器 the office server, "
            "随程序 shipped), row count and the first line of its provenance, fields separated by TAB",
            {}, RunTables, {}, true },
    };
}
