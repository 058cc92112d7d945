// davaro2000 - engineering calculator for process plant design.
#include "help/helpmanual.h"

#include "help/helpinputs.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace {

struct CalculationDecl
{
    const char *jobPage;
    // The worked examples' inputs, each "" for the command's defaults; the steps of all are shown.
    std::vector<const char *> examples;
    // The heading where the sheet's title does not fit (a table page, a sheet that needs a user's file,
    // examples of several sheets); empty: the sheet's title.
    const char *title = "";
};

struct ChapterDecl
{
    const char *id;
    const char *caption;
    const char *summary;
    const char *table;
    std::vector<const char *> sources;
    std::vector<CalculationDecl> calculations;
};

// The pages in tab order. Each names the job pages whose inputs it holds; everything else about an
// input comes from its field table.
const std::vector<ChapterDecl> &Chapters()
{
    static const std::vector<ChapterDecl> chapters {
        { "parts", "零件",
            "无缝钢管与同心大小头的重量及容积，型钢（等边角钢、槽钢、弯头、扁钢、圆钢）的重量，以及受内压圆筒和标准椭圆"
            "封头的"
            "计算壁厚。",
            "",
            { "钢管与型钢的单位重量：GB/T 706 等型钢标准的截面积乘以 7.85 g/cm³。",
                "壁厚：GB 150 内压圆筒与椭圆封头公式。" },
            { { "pipe", {} }, { "reducer", {} }, { "section", { "kind=0 index=6 Ls=1000" } },
                { "wall", { "p=1.6 phi=0.85 sigma=170 D=1000 t=10" } } } },
        { "pad", "补强圈",
            "接管或裙座插入曲面壁的最小插入深度，以及 JB/T 4736 补强圈的外径与重量（补强圈表 ring.lib 由用户导入）。",
            "ring.lib：JB/T 4736 补强圈尺寸表，每种接管直径一行、每种厚度一列重量。",
            { "JB/T 4736 补强圈。", "插入深度：圆与直线相交的几何关系。" },
            { { "insertion", { "case=0 Di=1000 d=219" } }, { "pad", {}, "补强圈外径与重量（查 ring.lib）" } } },
        { "head", "椭圆封头",
            "标准椭圆封头（2:1）的总深度、重量、容积和内表面积：按公称直径和厚度查 JB/T 4746-2002 表（标准数据库）或 "
            "JB/T 4737-95 表（ft.lib）。",
            "EHA（以内径为基准）、EHB（以外径为基准）：JB/T 4746-2002 椭圆封头表；ft.lib：JB/T 4737-95 表。",
            { "JB/T 4746-2002 钢制压力容器用封头。", "JB/T 4737-95 椭圆形封头。" },
            { { "head", {}, "椭圆封头的深度、重量、容积和内表面积" } } },
        { "fill", "充满系数",
            "卧式容器（两端标准椭圆或半球形封头）和球罐的液位表：从满液位往下每隔一个液位高度间隔，列出充满系数、液体容"
            "积和液体重量。",
            "", { "圆柱、椭球与球缺的容积公式。" }, { { "fill", { "", "vessel=1" } } } },
        { "flange", "管法兰",
            "按法兰类型和公称压力查管法兰尺寸表：法兰外径、螺栓孔中心圆直径、螺栓孔径与数量、螺纹、法兰厚度等。",
            "管法兰尺寸表（板式平焊 PL、带颈平焊 SO、带颈对焊 WN、法兰盖 BL，各压力等级一表）：按 HG 20592-97 的排列，"
            "随程序提供的数据取自 EN 1092-1:2018。",
            { "HG 20592-97 钢制管法兰。", "EN 1092-1:2018 法兰尺寸（随程序提供的数据）。" },
            { { "flange", {}, "管法兰尺寸表" } } },
        { "manhole", "人孔", "按人孔型式和公称压力查 HG 21515~21524-95 人孔尺寸表。",
            "人孔尺寸表：HG 21515~21524-95。随程序不提供，由用户导入或由办公室服务器提供。",
            { "HG 21515~21524-95 钢制人孔和手孔。" }, { { "manhole", {}, "人孔尺寸表" } } },
        { "support", "容器支座", "按支座类型和型号查鞍式支座（JB/T 4712-92）和腿式支座（JB/T 4713-92）尺寸表。",
            "支座尺寸表：JB/T 4712-92 鞍式支座、JB/T 4713-92 腿式支座。随程序不提供，由用户导入或由办公室服务器提供。",
            { "JB/T 4712-92 鞍式支座。", "JB/T 4713-92 腿式支座。" }, { { "support", {}, "支座尺寸表" } } },
        { "standards", "标准大全", "按类别（GB、HG、JB、其他）列出化工设备设计常用标准的编号与名称。",
            "标准目录表：每类一表，列标准编号、名称和出处。", { "各标准的编号与名称见表中“来源”列。" },
            { { "standards", {}, "标准目录表" } } },
        { "roof", "罐顶设计",
            "立式储罐拱顶的顶板下料：顶板夹角、展开尺寸、每块重量和总重；需要时校核带加强肋的拱顶的许用外载荷。", "",
            { "GB 50341 立式圆筒形钢制焊接油罐设计规范（拱顶与加强肋的稳定校核）。" },
            { { "roof", { "check=1 e1=1.07552870090634 e2=0.935611038107753" } } } },
        { "stairway", "盘梯",
            "立式储罐的螺旋盘梯：平台高度、踏步数与踏步间距、内外侧板的展开尺寸、包角，以及罐壁上三角架的位置。", "",
            { "螺旋线与圆柱面的几何关系。" }, { { "stairway", { "", "A=40" } } } },
        { "sphere", "球罐设计",
            "球罐壳板（瓣片）的下料尺寸：纯桔瓣、足球瓣和混合瓣三种分瓣方案，每个尺寸给出球面弧长（A）和弦长（C）。",
            "", { "球面几何：大圆弧长与弦长。" },
            { { "sphere",
                { "scheme=0 D=12300 belts=5 layout=0 N=18 angles=12,22,38,60", "scheme=1 D=12300",
                    "scheme=2 belts=30 N=24 D=12300" },
                "球罐瓣片尺寸：纯桔瓣、足球瓣、混合瓣" } } },
    };
    return chapters;
}

// RFC 4180 fields: quotes around a field, a doubled quote inside one.
std::vector<std::vector<std::string>> ParseCsv(const std::string &text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    bool any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            any = false;
        } else {
            field += c;
        }
    }
    if (any) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Rows as maps of the header's names.
std::vector<std::map<std::string, std::string>> CsvRecords(const std::string &text)
{
    std::vector<std::map<std::string, std::string>> records;
    const auto rows = ParseCsv(text);
    if (rows.empty())
        return records;
    for (size_t r = 1; r < rows.size(); ++r) {
        std::map<std::string, std::string> record;
        for (size_t c = 0; c < rows[0].size() && c < rows[r].size(); ++c)
            record[rows[0][c]] = rows[r][c];
        if (!record["id"].empty())
            records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::string> Words(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool IsWordByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

std::string Escape(const std::string &text)
{
    std::string out;
    char previous = 0;
    for (const char c : text) {
        // Blanks in a row stay as many as the page shows ("球    罐").
        if (c == ' ' && previous == ' ') {
            out += "&nbsp;";
            continue;
        }
        previous = c;
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// What a case's expected value comes from, in the manual's words (the register's source column stays
// as written beside it).
const char *KindText(const std::string &kind)
{
    if (kind == "example")
        return "页面算例";
    if (kind == "independent")
        return "独立计算";
    if (kind == "peer")
        return "python3-fluids 对照";
    if (kind == "published")
        return "公布值";
    if (kind == "table")
        return "标准表值";
    return "";
}

const char *AgreementText(const std::string &agreement)
{
    if (agreement == "exact")
        return "完全一致";
    if (agreement == "tolerance")
        return "在允差内";
    if (agreement == "known")
        return "已知差异";
    return "";
}

// label, symbol, unit, default, range: the lines both F1 and the manual show.
std::vector<std::pair<std::string, std::string>> InputFacts(const HelpInput &input)
{
    std::vector<std::pair<std::string, std::string>> facts;
    facts.push_back({ "名称", input.label });
    if (!input.symbol.empty())
        facts.push_back({ "符号", input.symbol });
    facts.push_back({ "单位", input.unit.empty() ? "—" : input.unit });
    facts.push_back({ "类型", input.kind });
    facts.push_back({ "默认值", input.defaultText.empty() ? "（未选）" : input.defaultText });
    if (!input.accepted.empty())
        facts.push_back({ "可取值", input.accepted });
    if (input.pageOnly)
        facts.push_back({ "davaro-calc", "仅页面上有，命令没有此输入" });
    else
        facts.push_back({ "davaro-calc", input.jobPage + " " + input.name + "=…" });
    return facts;
}

std::string InputBody(const HelpInput &input)
{
    std::string html = "<table cellspacing=\"0\" cellpadding=\"2\">";
    for (const auto &[key, value] : InputFacts(input))
        html += "<tr><td><b>" + Escape(key) + "</b></td><td>" + Escape(value) + "</td></tr>";
    html += "</table>";
    html += "<p>" + Escape(input.description) + "</p>";
    if (!input.formulas.empty()) {
        html += "<p><b>计算书中用到它的公式：</b></p><ul>";
        for (const std::string &formula : input.formulas)
            html += "<li>" + Escape(formula) + "</li>";
        html += "</ul>";
    }
    if (!input.refusal.empty())
        html += "<p><b>作业文件或 davaro-calc 中的值不当时的提示：</b>" + Escape(input.refusal) + "</p>";
    return html;
}

} // namespace

std::string InputHeading(const HelpInput &input)
{
    std::string text = input.label;
    if (!input.symbol.empty())
        text += " " + input.symbol;
    if (!input.unit.empty())
        text += "（" + input.unit + "）";
    return text;
}

bool FormulaUses(const std::string &formula, const std::string &symbol)
{
    if (symbol.empty())
        return false;
    const auto letter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    // A subscript digit (₀ to ₉) or a prime after a symbol makes it another one: a₁ is not a.
    const auto marked = [&](size_t at) {
        return formula.compare(at, 2, "\xE2\x82") == 0 && at + 2 < formula.size()
            && static_cast<unsigned char>(formula[at + 2]) >= 0x80
            && static_cast<unsigned char>(formula[at + 2]) <= 0x89;
    };
    for (size_t at = formula.find(symbol); at != std::string::npos; at = formula.find(symbol, at + 1)) {
        // Only a symbol's letters or digits can run into the text around it ("[σ]" cannot). A digit
        // before a symbol that starts with a letter is its factor: "2a" is two times a.
        const auto first = static_cast<unsigned char>(symbol.front());
        const bool before = at > 0 && IsWordByte(first)
            && (letter(first) ? letter(static_cast<unsigned char>(formula[at - 1]))
                              : IsWordByte(static_cast<unsigned char>(formula[at - 1])));
        const size_t end = at + symbol.size();
        const bool after = end < formula.size()
            && ((IsWordByte(static_cast<unsigned char>(symbol.back()))
                    && IsWordByte(static_cast<unsigned char>(formula[end])))
                || marked(end) || formula.compare(end, 3, "′") == 0);
        if (!before && !after)
            return true;
    }
    return false;
}

const HelpInput *HelpChapter::FindInput(const std::string &jobPage, const std::string &name) const
{
    for (const HelpCalculation &calculation : calculations) {
        if (calculation.jobPage != jobPage)
            continue;
        for (const HelpInput &input : calculation.inputs) {
            if (input.name == name)
                return &input;
        }
    }
    return nullptr;
}

const HelpChapter *HelpManual::Find(const std::string &id) const
{
    for (const HelpChapter &chapter : chapters) {
        if (chapter.id == id)
            return &chapter;
    }
    return nullptr;
}

const HelpChapter *HelpManual::ChapterOfJobPage(const std::string &jobPage) const
{
    for (const HelpChapter &chapter : chapters) {
        for (const HelpCalculation &calculation : chapter.calculations) {
            if (calculation.jobPage == jobPage)
                return &chapter;
        }
    }
    return nullptr;
}

const HelpInput *HelpManual::FindInput(const std::string &jobPage, const std::string &name) const
{
    const HelpChapter *chapter = ChapterOfJobPage(jobPage);
    return chapter ? chapter->FindInput(jobPage, name) : nullptr;
}

std::vector<std::string> HelpChapterIds()
{
    std::vector<std::string> ids;
    for (const ChapterDecl &decl : Chapters())
        ids.push_back(decl.id);
    return ids;
}

HelpManual BuildHelpManual(const std::string &registerCsv, const std::string &departuresCsv)
{
    HelpManual manual;
    for (const ChapterDecl &decl : Chapters()) {
        HelpChapter chapter;
        chapter.id = decl.id;
        chapter.caption = decl.caption;
        chapter.summary = decl.summary;
        chapter.table = decl.table;
        chapter.sources.assign(decl.sources.begin(), decl.sources.end());
        for (const CalculationDecl &calc : decl.calculations) {
            HelpCalculation calculation;
            calculation.jobPage = calc.jobPage;
            calculation.title = calc.title;
            calculation.inputs = HelpInputsOf(calc.jobPage);
            const std::vector<const char *> examples
                = calc.examples.empty() ? std::vector<const char *> { "" } : calc.examples;
            for (const char *example : examples) {
                const std::string text = *example ? example : "默认值";
                calculation.example += (calculation.example.empty() ? "" : "；") + text;
                if (const HelpSheetMaker make = HelpSheetOf(calc.jobPage)) {
                    const CalcSheet sheet = make(Words(example));
                    if (calculation.title.empty())
                        calculation.title = sheet.title;
                    calculation.steps.insert(calculation.steps.end(), sheet.steps.begin(), sheet.steps.end());
                    for (const std::string &note : sheet.notes) {
                        if (std::find(calculation.notes.begin(), calculation.notes.end(), note)
                            == calculation.notes.end())
                            calculation.notes.push_back(note);
                    }
                }
            }
            for (HelpInput &input : calculation.inputs) {
                for (const CalcStep &step : calculation.steps) {
                    std::vector<std::string> formulas { step.formula };
                    for (const CalcResult &more : step.more)
                        formulas.push_back(more.formula);
                    for (const std::string &formula : formulas) {
                        const std::string line = step.description + "：" + formula;
                        if (FormulaUses(formula, input.symbol)
                            && std::find(input.formulas.begin(), input.formulas.end(), line) == input.formulas.end())
                            input.formulas.push_back(line);
                    }
                }
                if (input.description.empty())
                    manual.problems.push_back(input.jobPage + "." + input.name + "：没有说明");
            }
            chapter.calculations.push_back(std::move(calculation));
        }
        manual.chapters.push_back(std::move(chapter));
    }

    for (auto &record : CsvRecords(registerCsv)) {
        HelpChapter *chapter = nullptr;
        for (HelpChapter &candidate : manual.chapters) {
            if (candidate.id == record["page"])
                chapter = &candidate;
        }
        if (!chapter) {
            manual.problems.push_back("验证案例 " + record["id"] + "：没有“" + record["page"] + "”这一页");
            continue;
        }
        chapter->cases.push_back(
            { record["id"], record["command"], record["inputs"], record["output"], record["expected"],
                record["tolerance"], record["agreement"], record["kind"], record["source"], record["notes"] });
    }
    for (auto &record : CsvRecords(departuresCsv)) {
        // The manual is Chinese: each departure's Chinese texts, beside the register's English ones.
        if (record["source_zh"].empty() || record["program_zh"].empty() || record["reason_zh"].empty())
            manual.problems.push_back("与原始资料不同 " + record["id"] + "：没有中文说明");
        // A departure may concern several pages ("pad manhole support").
        for (const std::string &page : Words(record["page"])) {
            for (HelpChapter &chapter : manual.chapters) {
                if (chapter.id == page)
                    chapter.departures.push_back(
                        { record["id"], record["source_zh"], record["program_zh"], record["reason_zh"] });
            }
        }
    }
    return manual;
}

std::string InputHtml(const HelpChapter &chapter, const HelpInput &input)
{
    return "<h3>" + Escape(InputHeading(input)) + "</h3><p>" + Escape(chapter.caption) + " · " + Escape(input.jobPage)
        + "</p>" + InputBody(input);
}

std::string TableHtml(const HelpChapter &chapter, const std::vector<std::string> &provenance, const std::string &origin)
{
    std::string html = "<h3>" + Escape(chapter.caption) + "</h3><p>" + Escape(chapter.table) + "</p>";
    if (!origin.empty())
        html += "<p>" + Escape(origin) + "</p>";
    if (!provenance.empty()) {
        html += "<p><b>出处：</b></p><ul>";
        for (const std::string &line : provenance)
            html += "<li>" + Escape(line) + "</li>";
        html += "</ul>";
    }
    return html;
}

std::string ManualHtml(const HelpManual &manual)
{
    std::string html = "<html><head><meta charset=\"utf-8\"><title>davaro2000 使用说明</title></head><body>";
    html += "<h1><a name=\"index\"></a>davaro2000 使用说明</h1><p>每页一章。在页面的输入框、列表或下拉框上按 "
            "F1（或 Shift+F1）可看该项的说明。</p><ul>";
    for (const HelpChapter &chapter : manual.chapters)
        html += "<li><a href=\"#" + chapter.id + "\">" + Escape(chapter.caption) + "</a></li>";
    html += "</ul>";
    for (const HelpChapter &chapter : manual.chapters) {
        html += "<h2><a name=\"" + chapter.id + "\"></a>" + Escape(chapter.caption) + "</h2>";
        html += "<p>" + Escape(chapter.summary) + "</p>";
        if (!chapter.table.empty())
            html += "<p><b>表：</b>" + Escape(chapter.table) + "</p>";
        for (const HelpCalculation &calculation : chapter.calculations) {
            html += "<h3>" + Escape(calculation.title.empty() ? calculation.jobPage : calculation.title) + "（"
                + Escape(calculation.jobPage) + "）</h3>";
            html += "<h4>输入</h4>";
            for (const HelpInput &input : calculation.inputs) {
                html += "<p><a name=\"input-" + input.jobPage + "-" + input.name + "\"></a><b>"
                    + Escape(InputHeading(input)) + "</b></p>" + InputBody(input);
            }
            if (!calculation.steps.empty()) {
                html += "<h4>计算步骤（算例：" + Escape(calculation.example)
                    + "）</h4><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                      "<tr><th>步骤</th><th>公式</th><th>代入</th><th>结果</th></tr>";
                for (const CalcStep &step : calculation.steps) {
                    html += "<tr><td>" + Escape(step.description) + "</td><td>" + Escape(step.formula) + "</td><td>"
                        + Escape(step.substituted) + "</td><td>" + Escape(step.value)
                        + (step.unit.empty() ? "" : " " + Escape(step.unit)) + "</td></tr>";
                    // The step's further results, each on a row of its own under it.
                    for (const CalcResult &more : step.more) {
                        html += "<tr><td></td><td>" + Escape(more.formula) + "</td><td>" + Escape(more.substituted)
                            + "</td><td>" + Escape(more.value) + (more.unit.empty() ? "" : " " + Escape(more.unit))
                            + "</td></tr>";
                    }
                }
                html += "</table>";
            }
            for (const std::string &note : calculation.notes)
                html += "<p>" + Escape(note) + "</p>";
        }
        html += "<h4>依据</h4><ul>";
        for (const std::string &source : chapter.sources)
            html += "<li>" + Escape(source) + "</li>";
        html += "</ul>";
        if (!chapter.departures.empty()) {
            html += "<h4>与原始资料不同</h4>";
            for (const HelpDeparture &departure : chapter.departures) {
                html += "<p><b>" + Escape(departure.id) + "</b><br>资料：" + Escape(departure.source) + "<br>程序："
                    + Escape(departure.program) + "<br>原因：" + Escape(departure.reason) + "</p>";
            }
        }
        if (!chapter.cases.empty()) {
            html += "<h4>验证案例（" + std::to_string(chapter.cases.size())
                + " 个，davaro-calc verify 逐个运行）</h4><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
                  "<tr><th>案例</th><th>命令与输入</th><th>输出</th><th>期望值</th><th>一致性</th><th>依据</"
                  "th><th>来源</th></tr>";
            for (const HelpCase &c : chapter.cases) {
                html += "<tr><td>" + Escape(c.id) + "</td><td>" + Escape(c.command + " " + c.inputs) + "</td><td>"
                    + Escape(c.output) + "</td><td>" + Escape(c.expected) + "</td><td>" + AgreementText(c.agreement)
                    + (c.tolerance.empty() ? "" : "（±" + Escape(c.tolerance) + "）") + "</td><td>" + KindText(c.kind)
                    + "</td><td>" + Escape(c.source) + "</td></tr>";
            }
            html += "</table>";
        }
        html += "<p><a href=\"#index\">返回目录</a></p>";
    }
    html += "</body></html>";
    return html;
}

std::string ChapterText(const HelpChapter &chapter)
{
    std::string text = chapter.caption + " (" + chapter.id + ")\n\n" + chapter.summary + "\n";
    if (!chapter.table.empty())
        text += "\n表：" + chapter.table + "\n";
    for (const HelpCalculation &calculation : chapter.calculations) {
        text += "\n" + (calculation.title.empty() ? calculation.jobPage : calculation.title) + " ("
            + calculation.jobPage + ")\n\n输入：\n";
        for (const HelpInput &input : calculation.inputs) {
            text += "  " + InputHeading(input) + "\n";
            for (const auto &[key, value] : InputFacts(input)) {
                if (key != "名称")
                    text += "    " + key + "：" + value + "\n";
            }
            text += "    " + input.description + "\n";
            if (!input.refusal.empty())
                text += "    值不当时：" + input.refusal + "\n";
            for (const std::string &formula : input.formulas)
                text += "    公式：" + formula + "\n";
        }
        if (!calculation.steps.empty()) {
            text += "\n计算步骤（算例：" + calculation.example + "）：\n";
            for (const CalcStep &step : calculation.steps) {
                text += "  " + step.description + "\n    " + step.formula + "\n    " + step.substituted + " = "
                    + step.value + (step.unit.empty() ? "" : " " + step.unit) + "\n";
                for (const CalcResult &more : step.more) {
                    text += "    " + more.formula + "\n    " + more.substituted + " = " + more.value
                        + (more.unit.empty() ? "" : " " + more.unit) + "\n";
                }
            }
        }
    }
    text += "\n依据：\n";
    for (const std::string &source : chapter.sources)
        text += "  " + source + "\n";
    if (!chapter.departures.empty()) {
        text += "\n与原始资料不同：\n";
        for (const HelpDeparture &departure : chapter.departures) {
            text += "  " + departure.id + "\n    资料：" + departure.source + "\n    程序：" + departure.program
                + "\n    原因：" + departure.reason + "\n";
        }
    }
    if (!chapter.cases.empty()) {
        text += "\n验证案例（" + std::to_string(chapter.cases.size()) + " 个）：\n";
        for (const HelpCase &c : chapter.cases) {
            text += "  " + c.id + "  " + c.command + (c.inputs.empty() ? "" : " " + c.inputs) + "  " + c.output + " = "
                + c.expected + "  " + AgreementText(c.agreement) + "  " + KindText(c.kind) + "\n";
        }
    }
    return text;
}

std::string IndexText(const HelpManual &manual)
{
    std::string text = "davaro2000 使用说明：davaro-calc help PAGE 显示一章\n\n";
    for (const HelpChapter &chapter : manual.chapters)
        text += "  " + chapter.id + std::string(chapter.id.size() < 10 ? 10 - chapter.id.size() : 1, ' ')
            + chapter.caption + "\n";
    return text;
}
