// davaro2000 - engineering calculator for process plant design.
// davaro-calc tables: the checklist of the standards database. Every table name the four table pages
// can ask for, formed by the pages' own naming rules, with whether the database has it, its row
// count, where it comes from and the first line of its provenance, read through the same loader as the pages over
// davaro-calc's own connection.
#include "cli/command.h"
#include "data/connection.h"
#include "data/tableloader.h"
#include "pages/tablenames.h"
#include "platform/message.h"

#include <ostream>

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

int RunTables(const CliValues &, std::ostream &out, std::ostream &err)
{
    const MessageHandler previous
        = SetMessageHandler([&err](const QString &text) { err << text.toStdString() << '\n'; });
    int status = 1;
    UseCommandConnection();
    {
        TableLoader loader;
        const TablePresence presence = loader.PresentTables();
        if (!presence.known) {
            err << "davaro-calc: tables: 无法读取标准数据库\n";
        } else {
            out << "表名\t状态\t位置\t行数\t出处\n";
            for (const std::string &name : PageTableNames()) {
                const QString table = QString::fromStdString(name);
                GridTable grid;
                if (presence.Has(table)) {
                    // A table that cannot be read is listed as missing; the page's message for it
                    // is kept off stderr.
                    const MessageCapture quiet;
                    grid = loader.Load(table);
                }
                if (grid.rows == 0) {
                    out << name << "\t缺\t\t0\t\n";
                    continue;
                }
                out << name << "\t有\t" << OriginName(loader.origin()).toStdString() << '\t'
                    << grid.rows - grid.fixedRows << '\t' << ProvenanceFirstLine(loader.provenance()).toStdString()
                    << '\n';
            }
            status = 0;
        }
    }
    SetMessageHandler(previous);
    return status;
}

const CliRegistration registration({ "tables",
    "every table the flange, manhole, support and standards pages can ask for: name, 有 (present) or "
    "缺 (missing), where the table shown comes from (本机 the user's own, 单位服务器 the office server, "
    "随程序 shipped), row count and the first line of its provenance, fields separated by TAB",
    {}, RunTables });

} // namespace
