// davaro2000 - engineering calculator for process plant design.
// davaro-calc tables: the checklist of the standards database. Every table name the four table pages
// can ask for, formed by the pages' own naming rules, with whether the database has it, its row
// count and the first line of its provenance, read through the same loader as the pages over
// davaro-calc's own connection.
#include "cli/command.h"
#include "data/connection.h"
#include "data/officesource.h"
#include "data/tableloader.h"
#include "pages/flange/flangecalc.h"
#include "pages/manhole/manholecalc.h"
#include "pages/standards/standardscalc.h"
#include "pages/support/supportcalc.h"
#include "platform/message.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <algorithm>
#include <ostream>
#include <sstream>

namespace {

// In the order the pages list them: flange types and their classes, manhole kinds, support models
// (several saddle models share a table: it is named once), standards groups.
std::vector<std::string> PageTableNames()
{
    std::vector<std::string> names;
    const auto add = [&names](const std::string &name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const std::string &type : FlangeTypes()) {
        const std::string code = FlangeCode(type);
        const FlangePressureRange range = FlangeRangeOf(code);
        for (int k = range.first; k <= range.last; ++k)
            add(FlangeTableName(code, FlangePressures().at(k)));
    }
    for (const std::string &kind : ManholeKinds())
        add(ManholeTableName(kind));
    for (const std::string &kind : SupportKinds()) {
        for (const std::string &model : SupportModelsOf(kind))
            add(SupportTableName(kind, model));
    }
    for (const std::string &group : StandardGroups())
        add(StandardTableName(group));
    return names;
}

// The first line of the first provenance entry after the table's name, without its column title.
QString ProvenanceFirstLine(const QStringList &provenance)
{
    const QString key = QString::fromUtf8(kProvenanceKey) + QStringLiteral("：");
    for (const QString &entry : provenance) {
        if (entry.startsWith(key))
            continue;
        const qsizetype colon = entry.indexOf(QStringLiteral("："));
        return entry.mid(colon < 0 ? 0 : colon + 1).section(QLatin1Char('\n'), 0, 0).trimmed();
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
    const MessageHandler previous
        = SetMessageHandler([&err](const QString &text) { err << text.toStdString() << '\n'; });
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
        if (!presence.known) {
            if (!serverLost())
                err << "davaro-calc: tables: 无法读取标准数据库" << ReasonOf(loader.database()).toStdString() << '\n';
        } else {
            std::ostringstream list;
            list << "表名\t状态\t行数\t出处\n";
            bool lost = false;
            for (const std::string &name : PageTableNames()) {
                const QString table = QString::fromStdString(name);
                GridTable grid;
                if (presence.Has(table)) {
                    // A table that cannot be read is listed as missing; the page's message for it
                    // is kept off stderr.
                    const MessageCapture quiet;
                    grid = loader.Load(table);
                    if (grid.rows == 0 && serverLost()) {
                        lost = true;
                        break;
                    }
                }
                if (grid.rows == 0) {
                    list << name << "\t缺\t0\t\n";
                    continue;
                }
                list << name << "\t有\t" << grid.rows - grid.fixedRows << '\t'
                     << ProvenanceFirstLine(loader.provenance()).toStdString() << '\n';
            }
            if (!lost) {
                out << list.str();
                status = 0;
            }
        }
    }
    SetMessageHandler(previous);
    return status;
}

const CliRegistration registration({ "tables",
    "every table the flange, manhole, support and standards pages can ask for: name, 有 (present) or "
    "缺 (missing), row count and the first line of its provenance, fields separated by TAB",
    {}, RunTables });

} // namespace
