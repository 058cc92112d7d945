// davaro2000 - engineering calculator for process plant design.
#include "pages/support/supportcalc.h"

namespace {

// The bytes of the first UTF-8 character of a text.
std::string FirstCharacter(const std::string &text)
{
    if (text.empty())
        return {};
    size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return text.substr(0, length);
}

} // namespace

const std::vector<std::string> &SupportKinds()
{
    static const std::vector<std::string> kinds = { "鞍式支座", "腿式支座" };
    return kinds;
}

const std::vector<std::string> &SaddleModels()
{
    static const std::vector<std::string> models = {
        "轻型A    1000～2000 120°带垫板 表2",
        "轻型A    2100～4000 120°带垫板 表3",
        "重型BI   159～426   120°带垫板 表4",
        "重型BI   300～450   120°带垫板 表5",
        "重型BI   500～900   120°带垫板 表6",
        "重型BI   1000～2000 120°带垫板 表7",
        "重型BI   2100～4000 120°带垫板 表8",
        "重型BII  1500～2000 150°带垫板 表9",
        "重型BII  2100～4000 150°带垫板 表10",
        "重型BIII 159～426   120°不带垫板 表4",
        "重型BIII 300～450   120°不带垫板 表5",
        "重型BIII 500～900   120°不带垫板 表6",
        "重型BIV  159～426   120°带垫板 表4",
        "重型BIV  300～450   120°带垫板 表5",
        "重型BIV  500～900   120°带垫板 表6",
        "重型BV   159～426   120°不带垫板 表4",
        "重型BV   300～450   120°不带垫板 表5",
        "重型BV   500～900   120°不带垫板 表6",
    };
    return models;
}

const std::vector<std::string> &LegModels()
{
    static const std::vector<std::string> models = { "A、AN", "B、BN" };
    return models;
}

const std::vector<std::string> &SupportModelsOf(const std::string &kindText)
{
    static const std::vector<std::string> none;
    if (kindText == SupportKinds()[0])
        return SaddleModels();
    if (kindText == SupportKinds()[1])
        return LegModels();
    return none;
}

std::string SupportTableName(const std::string &kindText, const std::string &modelText)
{
    if (kindText == SupportKinds()[0]) {
        const size_t table = modelText.find("表");
        return "JB_T4712_92_" + (table == std::string::npos ? modelText : modelText.substr(table));
    }
    return "JB_T4713_92_" + FirstCharacter(modelText);
}
