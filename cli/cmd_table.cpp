// davaro2000 - engineering calculator for process plant design.
// davaro-calc table name=T: one table of the standards database as the grid shows it, through the
// same loader as the table pages, over a connection of its own. The table's provenance, where the database has
// one, and where the table was read go to stderr so the table itself can be piped on.
#include "cli/command.h"
#include "cli/commands.h"
#include "data/connection.h"
#include "data/tableloader.h"
#include "data/tablewriter.h"

#include <ostream>
#include <string>
#include <string_view>

namespace {

int RunTable(const CliValues &in, std::ostream &out, std::ostream &err)
{
    // A name no table can be read under is said as such, not as a missing table.
    const QString name = QString::fromStdString(in.s("name"));
    if (const QString problem = name.trimmed().isEmpty() ? QString() : TableNameProblem(name); !problem.isEmpty()) {
        err << "davaro-calc: table: " << problem.toStdString() << '\n';
        return 2;
    }
    int status = 1;
    UseCommandConnection();
    {
        TableLoader loader;
        // Line by line as the rows are read, the bytes as the database holds them: the table is never
        // held whole, and no text is made of a value.
        QString failure;
        std::string block;
        constexpr std::size_t kBlock = 1 << 16;
        const bool shown = loader.Stream(
            name,
            [&](const std::string_view *cells, int count) {
                for (int c = 0; c < count; ++c) {
                    if (c > 0)
                        block += '\t';
                    block += cells[c];
                }
                block += '\n';
                if (block.size() >= kBlock) {
                    out.write(block.data(), std::streamsize(block.size()));
                    block.clear();
                }
            },
            &failure);
        out.write(block.data(), std::streamsize(block.size()));
        if (!shown) {
            // One line: the server's message and the driver's reason side by side.
            err << failure.replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() << '\n';
        } else {
            for (const QString &line : loader.provenance())
                err << line.toStdString() << '\n';
            err << OriginLine(loader.origin()).toStdString() << '\n';
            status = 0;
        }
    }
    return status;
}

} // namespace

std::vector<CliCommand> TableCommands()
{
    return {
        { "table",
            "one table of the standards database: column names, then one line per record, "
            "fields separated by TAB",
            { { "name", CliInput::Text, "",
                "a table name of the standards database (reached by driver and file, no data source needed)" } },
            RunTable, {}, true },
    };
}
