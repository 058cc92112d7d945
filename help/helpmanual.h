// davaro2000 - engineering calculator for process plant design.
// The manual (使用说明) and the help of each input, made from the declarations the pages themselves
// run on: each calculator's field table (label, symbol, unit, default, range, description), the
// steps of its calculation sheet on a worked example, the verification register and its departures.
// The generator writes the manual's HTML at build time; the program's F1 window and
// davaro-calc help take the same chapters. Standard library only.
#pragma once

#include "core/calctrace.h"

#include <string>
#include <vector>

struct HelpInput
{
    std::string jobPage; // the job's page and davaro-calc's command: "pipe"
    std::string name; // davaro-calc's input: "D"
    std::string label; // as the page shows it
    std::string symbol;
    std::string unit;
    std::string kind; // 整数, 数值, 选项, 文字
    std::string defaultText;
    std::string accepted; // the range or the choices, in words
    std::string description; // what it is for; empty fails the build
    std::string refusal; // what a job file or davaro-calc is told of a value the field cannot take
    bool pageOnly = false; // a choice of the page with no input of the command
    std::vector<std::string> formulas; // the sheet's steps that use it, "description：formula"
};

struct HelpCalculation
{
    std::string jobPage;
    std::string title; // the sheet's title
    std::string example; // the worked example's inputs, "D=45 t=4 L=1000"
    std::vector<HelpInput> inputs;
    std::vector<CalcStep> steps; // the sheet's steps on the worked example
    std::vector<std::string> notes;
};

struct HelpCase
{
    std::string id, command, inputs, output, expected, tolerance, agreement, kind, source, notes;
};

struct HelpDeparture
{
    std::string id, source, program, reason;
};

struct HelpChapter
{
    std::string id; // the page's folder: "fill"
    std::string caption; // the tab's caption: "充满系数"
    std::string summary; // what the page computes or shows
    std::string table; // a table page: what the table is, its standard and edition
    std::vector<std::string> sources;
    std::vector<HelpCalculation> calculations;
    std::vector<HelpCase> cases; // the register's cases of this page
    std::vector<HelpDeparture> departures;

    const HelpInput *FindInput(const std::string &jobPage, const std::string &name) const;
};

struct HelpManual
{
    std::vector<HelpChapter> chapters;
    // Problems of the declarations: an input without description, a register page without chapter.
    std::vector<std::string> problems;

    const HelpChapter *Find(const std::string &id) const;
    // The chapter that holds a job page's inputs ("pipe" is in "parts").
    const HelpChapter *ChapterOfJobPage(const std::string &jobPage) const;
    const HelpInput *FindInput(const std::string &jobPage, const std::string &name) const;
};

// The chapters' ids in tab order ("parts", ..., "sphere").
std::vector<std::string> HelpChapterIds();
// The chapters, their inputs and worked examples; the register and the departures as CSV texts
// (empty: none read).
HelpManual BuildHelpManual(const std::string &registerCsv = {}, const std::string &departuresCsv = {});

// The whole manual as one HTML document: the index, then one chapter per page. Anchors: the chapter's
// id ("fill"), each input "input-<jobPage>-<name>".
std::string ManualHtml(const HelpManual &manual);
// What F1 shows for one input: label, symbol, unit, default, range or choices, what it is for and
// the formulas that use it.
std::string InputHtml(const HelpChapter &chapter, const HelpInput &input);
// A table page's F1: the table, its standard and edition; the provenance lines and the line saying
// where the rows were read (the desk's own tables, the office server, the shipped ones) are the
// program's, as it loaded the table.
std::string TableHtml(
    const HelpChapter &chapter, const std::vector<std::string> &provenance, const std::string &origin);
// A chapter as plain text (davaro-calc help PAGE), and the list of chapters (davaro-calc help).
std::string ChapterText(const HelpChapter &chapter);
std::string IndexText(const HelpManual &manual);

// An input's heading, "外径 D（mm）": label, symbol and unit, as the manual heads its entry and as a
// screen reader names its control.
std::string InputHeading(const HelpInput &input);

// Whether a formula uses the symbol: it stands there not joined to other letters or digits.
bool FormulaUses(const std::string &formula, const std::string &symbol);
