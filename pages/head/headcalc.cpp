// davaro2000 - engineering calculator for process plant design.
#include "pages/head/headcalc.h"

#include "core/textformat.h"

#include <cstdlib>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsBlankLine(std::string_view line)
{
    for (const char c : line) {
        if (!IsBlank(c))
            return false;
    }
    return true;
}

bool StartsWith(std::string_view line, std::string_view prefix)
{
    return line.substr(0, prefix.size()) == prefix;
}

std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

} // namespace

FtDiameters ReadFtDiameters(std::string_view bytes)
{
    FtDiameters result;
    const std::vector<std::string_view> lines = SplitLines(bytes);
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (!StartsWith(line, "d"))
            continue;
        if (line.size() > kFtMaxDiameterLineLength) {
            result.diameterLines.clear();
            result.diameters.clear();
            result.message = Printf(
                "%s 第 %zu 行：直径行超过 %zu 个字符，文件格式不对。", kFtFileName, n + 1, kFtMaxDiameterLineLength);
            return result;
        }
        if (result.diameters.size() == kFtMaxDiameters) {
            result.message
                = Printf("%s 最多 %zu 个直径：从第 %zu 行起的直径未读入。", kFtFileName, kFtMaxDiameters, n + 1);
            break;
        }
        result.diameterLines.emplace_back(line);
        result.diameters.emplace_back(line.substr(1));
    }
    result.ok = true;
    return result;
}

FtSection ReadFtSection(std::string_view bytes, std::string_view diameterLine)
{
    FtSection result;
    const std::string name(diameterLine);
    const std::vector<std::string_view> lines = SplitLines(bytes);
    size_t n = 1;
    while (n < lines.size() && lines[n] != diameterLine)
        ++n;
    if (n >= lines.size()) {
        result.message = Printf("%s 中找不到直径行“%s”。", kFtFileName, name.c_str());
        return result;
    }
    const size_t first = n + 1;
    size_t end = first;
    for (; end < lines.size(); ++end) {
        const std::string_view line = lines[end];
        if (line.size() > kFtMaxSectionLineLength) {
            result.message
                = Printf("%s 第 %zu 行超过 %zu 个字符，文件格式不对。", kFtFileName, end + 1, kFtMaxSectionLineLength);
            return result;
        }
        if (StartsWith(line, "<-"))
            break;
        if (end - first + 1 == kFtMaxSectionLines) {
            result.message = Printf("%s 中“%s”一段超过 %zu 行（第 %zu 行起），文件格式不对。", kFtFileName,
                name.c_str(), kFtMaxSectionLines, first + 1);
            return result;
        }
    }
    if (end >= lines.size()) {
        result.message = Printf("%s 中“%s”一段（第 %zu 行起）没有结束行“<-”。", kFtFileName, name.c_str(), first + 1);
        return result;
    }

    result.firstLineNumber = first + 1;
    for (size_t i = first; i < end; ++i)
        result.lines.emplace_back(lines[i]);
    // A flange line and its two value lines are data, not thicknesses.
    for (size_t i = 0; i < result.lines.size();) {
        const std::string &line = result.lines[i];
        if (StartsWith(line, "h")) {
            i += 3;
            continue;
        }
        if (!IsBlankLine(line)) {
            if (result.thicknesses.size() == kFtMaxThicknesses) {
                result.message = Printf("%s 中“%s”一段最多 %zu 个厚度：从第 %zu 行起的厚度未读入。", kFtFileName,
                    name.c_str(), kFtMaxThicknesses, result.firstLineNumber + i);
                break;
            }
            result.thicknesses.push_back(line.substr(0, 2));
            result.thicknessLines.push_back(i);
        }
        ++i;
    }
    result.ok = true;
    return result;
}

FtHeadValues LookUpFtHead(const FtSection &section, size_t thicknessIndex)
{
    FtHeadValues result;
    if (thicknessIndex >= section.thicknessLines.size())
        return result;
    const size_t k = section.thicknessLines[thicknessIndex];
    const std::string &thicknessLine = section.lines[k];
    const std::vector<std::string_view> tokens = Tokens(thicknessLine);
    const std::string weight(tokens.size() > 1 ? tokens[1] : tokens.front());

    size_t f = k;
    while (f < section.lines.size() && !StartsWith(section.lines[f], "h"))
        ++f;
    if (f >= section.lines.size()) {
        result.message
            = Printf("%s 第 %zu 行的厚度下面没有直边行“h”，文件格式不对。", kFtFileName, section.firstLineNumber + k);
        return result;
    }
    if (f + 2 >= section.lines.size()) {
        result.message = Printf(
            "%s 第 %zu 行的直边行下面缺少容积行或内表面积行，文件格式不对。", kFtFileName, section.firstLineNumber + f);
        return result;
    }
    const std::string &flangeLine = section.lines[f];
    result.depth = flangeLine.substr(1, 2);
    result.weight = FtWeightText(weight);
    result.volume = section.lines[f + 1];
    result.area = section.lines[f + 2];
    result.ok = true;
    return result;
}

std::string FtWeightText(const std::string &token)
{
    // atof's reading: the leading number, 0 when there is none.
    const double weight = std::strtod(token.c_str(), nullptr);
    return Printf("%s (%g)", token.c_str(), 2 * weight);
}
