// davaro2000 - engineering calculator for process plant design.
// davaro-calc job: every page's report from a saved job, exactly as the page's own command prints it;
// davaro-calc job init: a job holding every command's defaults, for scripts to start from.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/jsonout.h"
#include "cli/progressline.h"
#include "cli/sheetmodule.h"
#include "cli/sheetout.h"
#include "job/jobfile.h"
#include "pages/inputpages.h"
#include "sheet/sheetwriter.h"

#include <QJsonObject>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

namespace {

const char kJobHelp[] = "usage: davaro-calc job FILE [page=COMMAND] [COMMAND.NAME=VALUE ...] [pdf=FILE]\n"
                        "       davaro-calc job init FILE\n\n"
                        "Prints the report of every page saved in the job FILE (.davaro), each preceded by a line\n"
                        "'== COMMAND ==' when there are several, exactly as 'davaro-calc COMMAND' prints it for the\n"
                        "job's inputs. page= prints one page only. COMMAND.NAME=VALUE replaces one saved input\n"
                        "(e.g. fill.D=3000). Inputs the job does not hold take the command's defaults.\n"
                        "Fields the job file gets wrong are named on stderr and left out; a file that is no job\n"
                        "exits with 1. pdf=FILE writes the calculation sheets of those pages into one PDF, with the\n"
                        "job's project and equipment tag in their headers; when it cannot be written, nothing is\n"
                        "printed and the exit status is 1. 'job init FILE' writes a job of every command's defaults.\n";

const CliCommand *Command(const std::string &name)
{
    for (const CliCommand &command : CliCommands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

int Init(const std::string &path, std::ostream &out, std::ostream &err)
{
    Job job;
    for (const JobPageSchema &page : JobSchema()) {
        const InputPage *inputs = FindInputPage(page.name);
        if (!page.hasCommand || !inputs || !Command(page.name))
            continue;
        FieldValues defaults;
        for (const FieldInfo &field : inputs->fields) {
            if (!field.pageOnly)
                defaults[field.name] = field.defaultText;
        }
        job.pages.insert(QLatin1String(page.name), JobPageFields(page, defaults));
    }
    QString error;
    if (!WriteJobFile(QString::fromStdString(path), job, &error)) {
        err << "davaro-calc: job: " << CliQuote(path, kQuotedPathCharacters) << ": " << error.toStdString() << '\n';
        return 1;
    }
    out << "wrote " << path << '\n';
    return out.good() ? 0 : 1;
}

int RunJob(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    if (CliAsksForHelp(args)) {
        out << kJobHelp;
        return 0;
    }
    if (args.empty()) {
        err << "davaro-calc: job: no job file given; see davaro-calc job --help\n";
        return 2;
    }
    if (args[0] == "init") {
        if (args.size() != 2) {
            err << "davaro-calc: job: usage: davaro-calc job init FILE\n";
            return 2;
        }
        return Init(args[1], out, err);
    }

    const std::string &path = args[0];
    std::string onlyPage;
    std::string pdfPath;
    std::map<std::string, FieldValues> overrides; // page -> NAME -> VALUE
    for (size_t a = 1; a < args.size(); ++a) {
        const std::string &arg = args[a];
        const size_t equals = arg.find('=');
        if (equals == std::string::npos || equals == 0) {
            err << "davaro-calc: job: expected NAME=VALUE, got '" << CliQuote(arg) << "'\n";
            return 2;
        }
        const std::string name = arg.substr(0, equals);
        if (name == "pdf") {
            if (!pdfPath.empty() || equals + 1 == arg.size()) {
                err << "davaro-calc: job: pdf must name one file\n";
                return 2;
            }
            pdfPath = arg.substr(equals + 1);
            continue;
        }
        if (name == "page") {
            if (!onlyPage.empty()) {
                err << "davaro-calc: job: page given twice\n";
                return 2;
            }
            onlyPage = arg.substr(equals + 1);
            const JobPageSchema *page = FindJobPage(QString::fromStdString(onlyPage));
            if (!page || !page->hasCommand) {
                err << "davaro-calc: job: page: no command '" << CliQuote(onlyPage) << "'\n";
                return 2;
            }
            continue;
        }
        const size_t dot = name.find('.');
        const JobPageSchema *page
            = dot == std::string::npos ? nullptr : FindJobPage(QString::fromStdString(name.substr(0, dot)));
        if (!page || !page->hasCommand) {
            err << "davaro-calc: job: unknown input '" << CliQuote(name)
                << "'; write COMMAND.NAME=VALUE, e.g. fill.D=3000\n";
            return 2;
        }
        if (!overrides[page->name].emplace(name.substr(dot + 1), arg.substr(equals + 1)).second) {
            err << "davaro-calc: job: input '" << name << "' given twice\n";
            return 2;
        }
    }

    const JobReadResult read = ReadJobFile(QString::fromStdString(path));
    if (!read.ok) {
        err << "davaro-calc: job: " << CliQuote(path, kQuotedPathCharacters) << ": " << read.error.toStdString()
            << '\n';
        return 1;
    }
    // One line however many: the first few named, the count of the rest.
    if (!read.problems.isEmpty()) {
        constexpr qsizetype kNamed = 3;
        QStringList named = read.problems.mid(0, kNamed);
        if (read.problems.size() > kNamed)
            named.append(QStringLiteral("另有 %1 处").arg(read.problems.size() - kNamed));
        err << "davaro-calc: job: " << CliQuote(path, kQuotedPathCharacters) << ": "
            << CliQuote(named.join(QStringLiteral("；")).toStdString(), 400) << "（已略去）\n";
    }

    std::vector<const JobPageSchema *> pages;
    for (const JobPageSchema &page : JobSchema()) {
        if (!page.hasCommand)
            continue;
        if (onlyPage.empty() ? read.job.pages.contains(QLatin1String(page.name)) : onlyPage == page.name)
            pages.push_back(&page);
    }
    // With pdf=, the reports wait until the sheets are written: a sheet that cannot be written leaves
    // stdout empty, as the page commands do.
    // format=json: the pages' objects go to the job's (cli/jsonout.h).
    CliJsonOutput *const json = CliJsonInProgress();
    std::ostringstream reports;
    std::ostream &printed = pdfPath.empty() ? out : reports;
    std::unique_ptr<CliSheetCollector> collector;
    if (!pdfPath.empty())
        collector = std::make_unique<CliSheetCollector>();
    int status = 0;
    for (const JobPageSchema *page : pages) {
        // The job's inputs, each override replacing the saved value: the command then gets every
        // input once.
        FieldValues inputs = JobPageValues(read.job.pages.value(QLatin1String(page->name)).toObject());
        for (const auto &[name, value] : overrides[page->name])
            inputs[name] = value;
        std::vector<std::string> commandArgs { page->name };
        for (const JobField &field : page->fields) {
            const auto value = inputs.find(field.name);
            if (value != inputs.end() && !field.pageOnly)
                commandArgs.push_back(field.name + '=' + value->second);
            if (value != inputs.end())
                inputs.erase(value);
        }
        // An override the page has no field for: the command names it.
        for (const auto &[name, value] : overrides[page->name]) {
            if (inputs.count(name))
                commandArgs.push_back(name + '=' + value);
        }
        if (collector)
            commandArgs.push_back("pdf=job");
        if (json) {
            // Each page's object among the job's pages; a page that refuses its inputs has none.
            commandArgs.push_back(std::string(kFormatInput) + '=' + kJsonFormat);
            std::ostringstream object;
            status = std::max(status, CliMain(commandArgs, object, err));
            std::string text = object.str();
            while (!text.empty() && text.back() == '\n')
                text.pop_back();
            if (!text.empty())
                json->pages.push_back(std::move(text));
            continue;
        }
        if (pages.size() > 1)
            printed << "== " << page->name << " ==\n";
        status = std::max(status, CliMain(commandArgs, printed, err));
        // An output that cannot be written is said once, by the first page: the rest would fail alike.
        if (!printed)
            break;
    }
    if (pages.empty()) {
        err << "davaro-calc: job: " << path << ": the job holds no page with a command\n";
        return std::max(status, 1);
    }
    if (collector) {
        const CliSheetModule *module = CliLoadSheetModule(err);
        if (!module)
            return 1;
        SheetHeader header;
        header.projectName = read.job.project;
        header.equipmentTag = read.job.tag;
        QString error;
        bool written = false;
        RunWithProgressLine(err, "davaro-calc: pdf:", "pages", [&](WorkProgress &progress) {
            written
                = module->writeSheetsPdf(collector->sheets, header, QString::fromStdString(pdfPath), &error, &progress);
        });
        if (!written) {
            err << "davaro-calc: pdf: " << CliQuotePath(error.toStdString()) << '\n';
            return 1;
        }
        out << reports.str();
    }
    return status;
}

} // namespace

std::vector<CliCommand> JobCommands()
{
    return {
        { "job", "the reports of a saved job (.davaro); job init FILE writes one of defaults", {}, nullptr, RunJob },
    };
}
