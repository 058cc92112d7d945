// davaro2000 - engineering calculator for process plant design.
// The verification register (verification/register.csv, built into davaro-calc): every case runs a
// davaro-calc command, which calls the page's own calculation or lookup, and compares one output
// with a value from a source written apart from the program. Loading, selecting and running are
// plain functions here; the verify command only chooses and prints.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class QByteArray;

struct RegisterCase
{
    std::string id;
    std::string page;
    std::string command;
    std::vector<std::string> inputs; // NAME=VALUE
    std::string output; // the selector: which part of the command's output is compared
    std::string expected;
    std::string tolerance; // empty: the texts must be equal
    std::string agreement; // exact, tolerance or known
    std::string kind;
    std::string source;
    std::string notes; // why a tolerance is wider than the printed digits allow, or a departure's id
};

struct CaseOutcome
{
    std::string got;
    std::string verdict; // exact, within, known or FAIL
    bool ran = true; // false: the command refused to run (a data file missing, an input refused)
    bool passed() const { return verdict != "FAIL"; }
};

struct RegisterTally
{
    int exact = 0, within = 0, known = 0, failed = 0, notRun = 0;
    int passed() const { return exact + within + known; }
    int total() const { return passed() + failed; }
    void add(const CaseOutcome &o)
    {
        (o.verdict == "exact" ? exact : o.verdict == "within" ? within : o.verdict == "known" ? known : failed)++;
        notRun += o.ran ? 0 : 1;
    }
    std::string summary() const
    {
        return std::to_string(passed()) + " of " + std::to_string(total()) + " cases pass (" + std::to_string(exact)
            + " exact, " + std::to_string(within) + " within tolerance, " + std::to_string(known)
            + " known differences), " + std::to_string(failed) + " failed"
            + (notRun > 0 ? " (" + std::to_string(notRun) + " could not run: a data file missing or an input refused)"
                          : "");
    }
};

// A place where the program deliberately differs from the source it follows, with the reason
// (verification/departures.csv).
struct Departure
{
    std::string id, page, source, program, reason;
};

// Parses a register; false with the reason (a missing column, an id twice, a wrong agreement).
bool LoadRegister(const QByteArray &bytes, std::vector<RegisterCase> &cases, std::string &error);
// The built-in register when file is empty, else that file; false after one line on err.
bool LoadCases(const std::string &file, std::vector<RegisterCase> &cases, std::ostream &err);
// How a register is named in messages.
std::string RegisterName(const std::string &file);
bool LoadDepartures(std::vector<Departure> &departures, std::ostream &err);

// The part of the command's output that a case compares, or false when the selector finds nothing.
//   NAME                 the value of the line NAME=value (result boxes)
//   line:N               line N, from 1 (report lines)
//   after:LABEL[@K]      the text after the K-th LABEL of the report, up to a blank or ';' (K from 1)
//   field:N:COLUMN       the field COLUMN (from 0) of line N (from 1)
//   rows                 the number of lines after the header line (tables)
//   row:KEY:COLUMN       the field COLUMN (from 0) of the line whose first field is KEY
//   cell:KEY:NAME        the field under the column titled NAME of the line whose first field is KEY
//   radius:ARC:CHORD     the radius of the circle on which the arc after label ARC has the chord after
//                        label CHORD (both as after:), c = 2 R sin(s / 2R)
bool SelectOutput(const std::string &output, const std::string &selector, std::string &value);

// Runs one case through davaro-calc's own command line.
CaseOutcome RunCase(const RegisterCase &c);

// The leading decimal number of a text ("80.2 (160.4)" gives 80.2), or false.
bool LeadingNumber(const std::string &text, double &value);
// The unit of the last digit of the leading number of a text ("3422.0mm" gives 0.1, "1.5e-005"
// gives 1e-6, "50." gives 1), or false when the text does not begin with a number.
bool LastDigitUnit(const std::string &text, double &unit);
// The tolerance rule: a tolerance may not be wider than half a unit of the last digit the program
// printed for the compared figure plus 2e-7 of the value (the program's π = 3.141593 lies 1.1e-7
// above π); a wider one needs its reason in the case's notes. The widest tolerance allowed, or a
// negative number when the printed figure is no number.
double AllowedTolerance(const std::string &printed, double expected);
// Why a case breaks the rule on the figure the program printed, or empty when it keeps it.
std::string ToleranceBreach(const RegisterCase &c, const std::string &printed);
