// davaro2000 - engineering calculator for process plant design.
// davaro-calc import name=T file=F.csv [db=D] [encoding=gbk] [source=...]: adds table T from a CSV,
// or replaces it whole, with its provenance row, so a desk can fill the tables it holds under
// licence. By default into the user's own database ($XDG_DATA_HOME/davaro2000/flange.dat, made on
// first use), which every table lookup reads before the office server or the shipped file; the
// shipped file is never written. The database file is never changed in place: the new one is built
// beside it and renamed over it when complete, so a CSV that cannot be read or is ragged, a full disk
// or a database that cannot be written leave it byte for byte as it was.
#include "cli/command.h"
#include "cli/commands.h"
#include "data/datasource.h"
#include "data/tablesource.h"
#include "data/tablewriter.h"
#include "pages/tablenames.h"

#include <QFileInfo>

#include <ostream>

namespace {

int Refuse(std::ostream &err, const QString &reason, int status = 1)
{
    // One line, whatever the driver's text holds.
    err << "davaro-calc: import: " << reason.simplified().toStdString() << '\n';
    return status;
}

int RunImport(const CliValues &in, std::ostream &out, std::ostream &err)
{
    // A page's table under the page's spelling, so its provenance row stays the one row of it.
    const QString table = QString::fromStdString(PageTableSpelling(in.s("name")));
    const QString file = QString::fromStdString(in.s("file"));
    QString database = QString::fromStdString(in.s("db"));
    const std::string &encodingName = in.s("encoding");
    if (table.trimmed().isEmpty() || file.isEmpty()) {
        err << "davaro-calc: import: name= and file= are required\n";
        return 2;
    }
    const QString nameProblem = TableNameProblem(table);
    if (!nameProblem.isEmpty())
        return Refuse(err, nameProblem, 2);
    CsvEncoding encoding = CsvEncoding::Utf8;
    if (encodingName == "gbk" || encodingName == "GBK") {
        encoding = CsvEncoding::Gbk;
    } else if (encodingName != "utf-8" && encodingName != "UTF-8" && encodingName != "utf8") {
        return Refuse(err,
            QStringLiteral("encoding must be utf-8 or gbk, got '%1'").arg(QString::fromStdString(encodingName)), 2);
    }
    if (database.isEmpty()) {
        database = UserDatabasePath();
        QString error;
        if (!MakeUserDataFolder(&error) || !CreateTablesFile(database, error))
            return Refuse(err, QStringLiteral("无法建立本机的数据库 %1：%2").arg(database, error));
        // Another account's file, or one that is no database, is not built upon.
        if (const QString problem = UserDatabaseProblem(); !problem.isEmpty())
            return Refuse(err, problem);
    } else if (IsShippedDatabase(database)) {
        return Refuse(err, ShippedDatabaseRefusal(database), 2);
    }
    // Opening a missing file would make a new, empty database: a mistyped path must not pass.
    const QFileInfo info(database);
    if (!info.exists())
        return Refuse(err, QStringLiteral("数据库文件不存在：%1").arg(database));
    if (const QString unreadable = DatabaseFileProblem(database); !unreadable.isEmpty())
        return Refuse(err, unreadable);
    if (!IsSqliteFile(database))
        return Refuse(err, QStringLiteral("%1 不是标准数据库文件（空文件或其他文件）").arg(database), 2);

    CsvImport import;
    import.databaseFile = database;
    import.table = table;
    import.csvPath = file;
    import.encoding = encoding;
    import.source = QString::fromStdString(in.s("source")).trimmed();
    qsizetype rows = 0;
    TableWriteFailure failure;
    if (!ImportCsvIntoFile(import, rows, failure)) {
        if (failure.inCsv) {
            QString reason = failure.reason;
            if (!reason.startsWith(file))
                reason = QStringLiteral("%1: %2").arg(file, reason);
            return Refuse(err, QStringLiteral("CSV 文件无法导入，数据库未改动：%1").arg(reason));
        }
        return Refuse(err, QStringLiteral("无法写入数据库 %1，未作改动：%2").arg(database, failure.reason));
    }
    // Committed: an output that cannot be written now is a warning, not a failure.
    CliPrintCommitted(out, err, "import", "the table is in the database",
        "table=" + table.toStdString() + "\nrows=" + std::to_string(rows) + "\n");
    return 0;
}

} // namespace

std::vector<CliCommand> ImportCommands()
{
    return {
        { "import",
            "adds a table to the user's own standards tables from a CSV, or replaces it whole, with its provenance "
            "row; any failure leaves the database file as it was; the result is printed once the table is in the file, "
            "and an output that cannot be written then is a warning (exit 0)",
            { { "name", CliInput::Text, "",
                  "the table name (one of the pages' names in another letter case is that table)" },
                { "file", CliInput::Text, "",
                    "a CSV file with a header row; not valid in its encoding: refused with the line number" },
                { "db", CliInput::Text, "",
                    "the database file (default: the user's own, $XDG_DATA_HOME/davaro2000/flange.dat; never the "
                    "shipped one)" },
                { "encoding", CliInput::Text, "utf-8", "utf-8 (a byte order mark is skipped) or gbk" },
                { "source", CliInput::Text, "",
                    "the provenance text of the table (default: who imported which file, and when)" } },
            RunImport },
    };
}
