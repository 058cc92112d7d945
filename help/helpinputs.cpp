// davaro2000 - engineering calculator for process plant design.
#include "help/helpinputs.h"

#include "pages/fill/fillcalc.h"
#include "pages/fill/fillfields.h"
#include "pages/fill/fillsheet.h"
#include "pages/inputpages.h"
#include "pages/pad/padfields.h"
#include "pages/pad/padsheet.h"
#include "pages/parts/partsfields.h"
#include "pages/parts/partssheet.h"
#include "pages/roof/rooffields.h"
#include "pages/roof/roofsheet.h"
#include "pages/sphere/spherefields.h"
#include "pages/sphere/spheresheet.h"
#include "pages/stairway/stairwayfields.h"
#include "pages/stairway/stairwaysheet.h"

namespace {

FieldValues ToValues(const std::vector<std::string> &words)
{
    FieldValues values;
    for (const std::string &word : words) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos)
            values[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return values;
}

const char *KindText(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer:
        return "整数";
    case FieldKind::Number:
        return "数值";
    case FieldKind::Choice:
        return "选项";
    case FieldKind::Text:
        return "文字";
    }
    return "";
}

std::string Accepted(const FieldInfo &info)
{
    if (!info.entries.empty()) {
        std::string text;
        for (size_t i = 0; i < info.entries.size(); ++i)
            text += (i == 0 ? "" : "、") + std::to_string(i) + "：" + info.entries[i];
        return text;
    }
    if (!info.choices.empty()) {
        std::string text;
        for (const std::string &choice : info.choices)
            text += (text.empty() ? "" : "、") + choice;
        return text;
    }
    if (info.ranged)
        return std::to_string(info.minimum) + " 至 " + std::to_string(info.maximum);
    return {};
}

HelpInput MakeHelpInput(const std::string &jobPage, const InputPage &page, const FieldInfo &info)
{
    HelpInput input;
    input.jobPage = jobPage;
    input.name = info.name;
    input.label = info.label;
    input.symbol = info.symbol;
    input.unit = info.unit;
    input.kind = info.position ? "列表中的位置（第一项为 0）" : KindText(info.kind);
    input.defaultText = info.defaultText;
    if (input.defaultText.empty() && !info.opening.empty())
        input.defaultText = "页面打开时为 " + info.opening;
    else if (input.defaultText.empty() && info.kind == FieldKind::Text && !info.optional)
        input.defaultText = "（空）";
    int at = -1;
    if (!info.entries.empty() && ParseInt(info.defaultText, at) && at >= 0
        && static_cast<size_t>(at) < info.entries.size())
        input.defaultText += "（" + info.entries[static_cast<size_t>(at)] + "）";
    input.accepted = Accepted(info);
    input.description = info.description;
    input.refusal = Refusal(info);
    input.pageOnly = info.pageOnly || !page.hasCommand;
    return input;
}

template <class Input> Input Made(const FieldTable<Input> &table, const std::vector<std::string> &words)
{
    return table.Make(ToValues(words));
}

} // namespace

std::vector<HelpInput> HelpInputsOf(const std::string &jobPage)
{
    std::vector<HelpInput> inputs;
    const InputPage *page = FindInputPage(jobPage);
    if (!page)
        return inputs;
    for (const FieldInfo &info : page->fields)
        inputs.push_back(MakeHelpInput(jobPage, *page, info));
    return inputs;
}

std::optional<HelpInput> HelpInputOf(const std::string &key)
{
    const std::size_t dot = key.find('.');
    const std::string jobPage = key.substr(0, dot);
    const InputPage *page = dot == std::string::npos ? nullptr : FindInputPage(jobPage);
    const FieldInfo *info = page ? FindInputField(key) : nullptr;
    if (!info)
        return std::nullopt;
    return MakeHelpInput(jobPage, *page, *info);
}

HelpSheetMaker HelpSheetOf(const std::string &jobPage)
{
    if (jobPage == "pipe") {
        return [](const std::vector<std::string> &words) {
            const PartsInput in = Made(PipeFields(), words);
            return PipeSheet(in.outerDiameter, in.wallThickness, in.length);
        };
    }
    if (jobPage == "reducer") {
        return [](const std::vector<std::string> &words) {
            const PartsInput in = Made(ReducerFields(), words);
            return ReducerSheet(in.bigEnd, in.smallEnd, in.reducerLength, in.reducerThickness);
        };
    }
    if (jobPage == "section") {
        return [](const std::vector<std::string> &words) {
            const PartsInput in = Made(SectionFields(), words);
            return SectionSheet(
                static_cast<SectionKind>(in.sectionKind), std::max(in.sectionIndex, 0), in.sectionLength);
        };
    }
    if (jobPage == "wall") {
        return [](const std::vector<std::string> &words) {
            const PartsInput in = Made(WallFields(), words);
            return WallThicknessSheet(
                in.pressureMpa, in.jointFactor, in.allowableStressMpa, in.wallOuterDiameter, in.wallPipeThickness);
        };
    }
    if (jobPage == "insertion") {
        return [](const std::vector<std::string> &words) {
            const PadInput in = Made(InsertionFields(), words);
            return InsertionSheet(std::max(in.insertionCase, 0), in.shellDiameter, in.nozzleDiameter, in.eccentricity);
        };
    }
    if (jobPage == "fill") {
        return [](const std::vector<std::string> &words) {
            const FillInput in = Made(FillFields(), words);
            CalcTrace trace;
            const FillTable table = MakeFillTable(in, &trace);
            return FillSheet(in, table, std::move(trace.steps));
        };
    }
    if (jobPage == "roof") {
        return [](const std::vector<std::string> &words) {
            const RoofInputs in = Made(RoofFields(), words);
            CalcSheet sheet = TankRoofSheet(in.roof, in.ribs, in.check != 0);
            // The rib dialog's own sheet first: its boxes are this page's inputs too, and it gives the e1
            // and e2 the check takes.
            CalcSheet ribs = RibCentroidSheet(in.ribs);
            ribs.steps.insert(ribs.steps.end(), sheet.steps.begin(), sheet.steps.end());
            sheet.steps = std::move(ribs.steps);
            return sheet;
        };
    }
    if (jobPage == "stairway")
        return [](const std::vector<std::string> &words) { return StairwaySheet(Made(StairwayFields(), words)); };
    if (jobPage == "sphere") {
        return [](const std::vector<std::string> &words) {
            const SphereInputs in = Made(SphereFields(), words);
            if (in.scheme == static_cast<int>(PetalScheme::OrangePeel))
                return OrangePeelSheet(in.peel);
            return SoccerBallSheet(in.SoccerBall());
        };
    }
    return {};
}
