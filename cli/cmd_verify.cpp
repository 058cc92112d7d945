// davaro2000 - engineering calculator for process plant design.
// davaro-calc verify: runs the cases of the verification register through the commands (and so the
// pages' own calculations and lookups) and says, case by case, whether the program agrees with the
// source exactly, within the case's tolerance, or by a known, explained difference.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/jsonout.h"
#include "cli/register.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Expected(const RegisterCase &c)
{
    return c.tolerance.empty() ? c.expected : c.expected + " ±" + c.tolerance;
}

// The tab captions of the pages, for the readable register.
const std::vector<std::pair<std::string, std::string>> kPages = {
    { "parts", "零件 (parts)" },
    { "pad", "补强圈 (reinforcing pad: insertion depth)" },
    { "head", "椭圆封头 (elliptical head)" },
    { "fill", "充满系数 (fill coefficient)" },
    { "flange", "管法兰 (pipe flange)" },
    { "manhole", "人孔 (manhole)" },
    { "support", "容器支座 (vessel support)" },
    { "standards", "标准大全 (standards index)" },
    { "roof", "罐顶设计 (tank roof)" },
    { "stairway", "盘梯 (spiral stairway)" },
    { "sphere", "球罐设计 (spherical tank)" },
};

// What a page's section says before its cases, where some of its work has none.
const std::map<std::string, std::string> kPageNotes = {
    { "pad",
        "The pad lookup reads ring.lib, which does not ship (no source for its figures was found); "
        "the cases are the insertion depths." },
    { "manhole", "No cases: its tables do not ship (no source for their figures was found)." },
    { "support", "No cases: its tables do not ship (no source for their figures was found)." },
};

std::string Cell(std::string text)
{
    for (size_t at = 0; (at = text.find('|', at)) != std::string::npos; at += 2)
        text.replace(at, 1, "\\|");
    return text;
}

std::string Inputs(const RegisterCase &c)
{
    std::string text = "`" + c.command;
    for (const std::string &input : c.inputs)
        text += " " + input;
    return text + "`";
}

const char kDeparturesHeading[] = "与原始资料不同";

void PrintDepartures(std::ostream &out, const std::vector<Departure> &departures)
{
    out << "\n## " << kDeparturesHeading << "\n\n"
        << "Where the program deliberately differs from the source it follows, and why "
           "(`departures.csv` beside this file). A case that meets one names it in its notes.\n\n"
           "| departure | page | the source | the program | why |\n|---|---|---|---|---|\n";
    for (const Departure &d : departures)
        out << "| " << Cell(d.id) << " | " << Cell(d.page) << " | " << Cell(d.source) << " | " << Cell(d.program)
            << " | " << Cell(d.reason) << " |\n";
}

void PrintMarkdown(std::ostream &out, const std::vector<RegisterCase> &cases, const std::vector<CaseOutcome> &outcomes,
    const RegisterTally &tally, const std::vector<Departure> &departures)
{
    out << "# Verification register\n\n"
           "Generated from `register.csv` by `davaro-calc verify format=md`; do not edit by hand.\n\n"
           "Every case runs one davaro-calc command, which calls the same calculation or lookup as its "
           "page, and compares one output with an expected value from a source written apart from the "
           "program. Nothing here was copied from the program's own output. Re-run it with "
           "`davaro-calc verify` (one case: `davaro-calc verify id=...`). Where the program departs from "
           "its sources on purpose is listed under ["
        << kDeparturesHeading << "](#" << kDeparturesHeading
        << ") at the end.\n\n"
           "Kinds of source:\n\n"
           "- **example**: the worked examples the pages are defined by: each value the page must show for "
           "the given inputs (\"about\" values carry the tolerance of the digits given).\n"
           "- **independent**: computed apart from the program's code by `generate.py` beside this file "
           "(numerical integration of volumes, areas and masses; points built on the sphere in 3D; "
           "geometry identities; the page's load formulas evaluated on their own).\n"
           "- **published**: handbook and standard figures (section weights and areas).\n"
           "- **table**: values of the shipped tables against the sources they cite.\n"
           "- **peer**: python3-fluids, a library no one here wrote (`fluids.geometry.TANK.V_from_h` and "
           "`h_from_V`), generated into the register by `generate.py`; its version is in each case's source.\n\n"
           "Agreement: **exact** (the same text), **within** (inside the stated tolerance), **known** (the "
           "program differs from the source by a known, explained amount: the expected value is the "
           "source's with that amount taken off, and the case's source says why).\n\n"
           "Tolerances: a tolerance may be no wider than half a unit of the last digit the program prints "
           "for the compared figure. `davaro-calc verify` refuses a register in which a case is wider without "
           "the reason in its notes: 2e-7 of the value where the figure is computed with the stored π = "
           "3.141593 (1.1e-7 above π; only there), the worked examples' \"about\" values, the lowest levels "
           "of the gauging lists (the stored π in asin(a) / π moves the cylinder's share by up to 1e-7 of the "
           "cylinder's volume), the levels a solver finds from a volume given to a finite number of digits. "
           "It also refuses a tolerance as wide as the expected value itself, which a result of zero would "
           "pass. Integrations are converged far below the printed digits.\n\n"
           "Regenerate the computed cases with `generate.py` (python3-fluids needed), this file with "
           "`davaro-calc verify format=md > verification/README.md`.\n\n"
           "**Result of this build: "
        << tally.summary() << ".**\n";
    for (const auto &[page, caption] : kPages) {
        bool any = false;
        const auto note = kPageNotes.find(page);
        const bool noCases
            = std::none_of(cases.begin(), cases.end(), [&](const RegisterCase &c) { return c.page == page; });
        if (note != kPageNotes.end())
            out << "\n## " << caption << "\n\n" << note->second << '\n';
        if (noCases)
            continue;
        for (size_t i = 0; i < cases.size(); ++i) {
            const RegisterCase &c = cases[i];
            if (c.page != page)
                continue;
            if (!any) {
                if (note == kPageNotes.end())
                    out << "\n## " << caption << '\n';
                out << "\n| case | command | output | expected | got | verdict | kind | source | notes |\n"
                    << "|---|---|---|---|---|---|---|---|---|\n";
                any = true;
            }
            out << "| " << Cell(c.id) << " | " << Cell(Inputs(c)) << " | `" << Cell(c.output) << "` | "
                << Cell(Expected(c)) << " | " << Cell(outcomes[i].got) << " | " << outcomes[i].verdict << " | "
                << c.kind << " | " << Cell(c.source) << " | " << Cell(c.notes) << " |\n";
        }
    }
    PrintDepartures(out, departures);
}

int RunVerify(const CliValues &in, std::ostream &out, std::ostream &err)
{
    const std::string &format = in.s("format");
    if (format != "text" && format != "md") {
        err << "davaro-calc: verify: format must be text or md, got '" << CliQuote(format) << "'\n";
        return 2;
    }
    std::vector<RegisterCase> cases;
    if (!LoadCases(in.s("register"), cases, err))
        return 2;
    if (!in.s("id").empty()) {
        std::vector<RegisterCase> chosen;
        std::string list = in.s("id");
        std::replace(list.begin(), list.end(), ',', ' ');
        std::istringstream ids(list);
        for (std::string id; ids >> id;) {
            size_t i = 0;
            while (i < cases.size() && cases[i].id != id)
                ++i;
            if (i == cases.size()) {
                err << "davaro-calc: verify: no case '" << CliQuote(id) << "' in the register\n";
                return 2;
            }
            chosen.push_back(cases[i]);
        }
        cases = chosen;
    }
    std::vector<CaseOutcome> outcomes;
    RegisterTally tally;
    for (const RegisterCase &c : cases) {
        outcomes.push_back(RunCase(c));
        tally.add(outcomes.back());
    }
    bool refused = false;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string breach = ToleranceBreach(cases[i], outcomes[i].got);
        if (!breach.empty()) {
            err << "davaro-calc: verify: " << RegisterName(in.s("register")) << ": " << breach << '\n';
            refused = true;
        }
    }
    if (refused)
        return 2;
    if (format == "md") {
        std::vector<Departure> departures;
        if (!LoadDepartures(departures, err))
            return 2;
        PrintMarkdown(out, cases, outcomes, tally, departures);
    } else {
        for (size_t i = 0; i < cases.size(); ++i)
            out << cases[i].id << '\t' << Expected(cases[i]) << '\t' << outcomes[i].got << '\t' << outcomes[i].verdict
                << '\n';
        out << "verify: " << tally.summary() << '\n';
    }
    out.flush();
    if (!out) {
        err << "davaro-calc: verify: the results could not be written\n";
        return 1;
    }
    return tally.failed > 0 ? 1 : 0;
}

} // namespace

std::vector<CliCommand> VerifyCommands()
{
    return {
        { "verify", "runs the verification register: each case against its source",
            { { "id", CliInput::Text, "", "case ids, separated by commas (default: every case)" },
                { "format", CliInput::Text, "text",
                    "text: one line per case and a summary; md: the readable register; " + CliFormatHelp(),
                    { "text", "md", kJsonFormat } },
                { "register", CliInput::Text, "", "a register file to run instead of the built-in one" } },
            RunVerify },
    };
}
