// davaro2000 - engineering calculator for process plant design.
#include "core/fields.h"

bool FieldAccepts(const FieldInfo &info, const std::string &text)
{
    switch (info.kind) {
    case FieldKind::Integer: {
        int value = 0;
        if (!ParseInt(text, value))
            return false;
        return !info.ranged || (value >= info.minimum && value <= info.maximum);
    }
    case FieldKind::Number: {
        double value = 0;
        return ParseDouble(text, value);
    }
    case FieldKind::Choice:
        for (const std::string &choice : info.choices) {
            if (choice == text)
                return true;
        }
        return false;
    case FieldKind::Text:
        return true;
    }
    return false;
}

std::string Refusal(const FieldInfo &info)
{
    switch (info.kind) {
    case FieldKind::Integer:
        if (info.ranged)
            return "应为 " + std::to_string(info.minimum) + " 到 " + std::to_string(info.maximum) + " 之间的整数";
        return "应为整数";
    case FieldKind::Number:
        return "应为数值";
    case FieldKind::Choice: {
        std::string text = "应为 ";
        for (size_t i = 0; i < info.choices.size(); ++i) {
            if (i > 0)
                text += i + 1 == info.choices.size() ? " 或 " : "、";
            text += info.choices[i];
        }
        return text;
    }
    case FieldKind::Text:
        break;
    }
    return "应为文字";
}
