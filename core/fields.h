// davaro2000 - engineering calculator for process plant design.
// A calculator's inputs, declared once beside its input struct: for each its name (as davaro-calc and
// the job file spell it), label, symbol and unit (as the page and the sheet show them), kind,
// default, accepted range or choices, and how it is read from and written to the struct. The
// davaro-calc command, its --help text, the job file's schema, the sheet's inputs table and the
// page's saving and loading all read the table; none lists the inputs again.
//
//     const FieldTable<PipeInput> table(PipeInput(), {
//         NumberField<PipeInput>("D", "外径", "D", "mm", "outer diameter, mm", &PipeInput::outerDiameter),
//         ... });
#pragma once

#include "core/calcsheet.h"
#include "core/textformat.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

enum class FieldKind {
    Integer,
    Number,
    Choice, // one of the texts in choices
    Text,
};

// Inputs by name, each as its text (numbers in their shortest form). An input left out is unset.
using FieldValues = std::map<std::string, std::string>;

struct FieldInfo
{
    std::string name; // davaro-calc's input, the job file's field
    std::string label; // the page's label, without symbol and unit
    std::string symbol; // as the sheet writes it
    std::string unit;
    FieldKind kind = FieldKind::Number;
    std::string help; // davaro-calc's --help line
    std::vector<std::string> choices; // Choice: the accepted texts
    bool ranged = false; // Integer: minimum to maximum
    int minimum = 0;
    int maximum = 0;
    bool pageOnly = false; // the page's own (a list row, a drop-down): no input of the command
    bool optional = false; // may be unset (nothing chosen): left out, never written empty
    std::string defaultText; // the command's default, from the table's default input
    std::string description; // what it is for, one or two sentences in the program's words (the help)
    bool position = false; // a position in a list or drop-down of the page, the first 0 (not a length)
    std::vector<std::string> entries; // position: the list's texts in its order, where the list is fixed
    std::string opening; // an optional field's value when the page opens on a selection of its own
};

template <class Input> struct Field
{
    FieldInfo info;
    // The field with what it is for, as the help says it.
    Field Described(std::string text) &&
    {
        info.description = std::move(text);
        return std::move(*this);
    }
    // What the page shows when it opens, for a field whose default is the page's own selection.
    Field Opening(std::string text) &&
    {
        info.opening = std::move(text);
        return std::move(*this);
    }
    // The field as a position in a list of the page, with the list's texts where they are fixed (the
    // help names the entries, not the numbers).
    Field Listed(std::vector<std::string> texts = {}) &&
    {
        info.position = true;
        info.entries = std::move(texts);
        return std::move(*this);
    }
    // The value as text; "" for an optional field that is unset.
    std::function<std::string(const Input &)> get;
    // false: the text is no value of the field (the input unchanged).
    std::function<bool(Input &, const std::string &)> set;
};

template <class Input> class FieldTable
{
public:
    FieldTable(const Input &defaults, std::vector<Field<Input>> fields)
        : m_defaults(defaults)
        , m_fields(std::move(fields))
    {
        for (Field<Input> &field : m_fields)
            field.info.defaultText = field.get(defaults);
    }

    const std::vector<Field<Input>> &fields() const { return m_fields; }
    const Input &defaults() const { return m_defaults; }

    std::vector<FieldInfo> Infos() const
    {
        std::vector<FieldInfo> infos;
        for (const Field<Input> &field : m_fields)
            infos.push_back(field.info);
        return infos;
    }

    const Field<Input> *Find(const std::string &name) const
    {
        for (const Field<Input> &field : m_fields) {
            if (field.info.name == name)
                return &field;
        }
        return nullptr;
    }

    // The values that are set.
    FieldValues Write(const Input &in) const
    {
        FieldValues values;
        for (const Field<Input> &field : m_fields) {
            std::string text = field.get(in);
            if (!text.empty() || !field.info.optional)
                values[field.info.name] = std::move(text);
        }
        return values;
    }

    // Sets every value given, in the table's order; one refused is named "NAME：reason" and left out.
    // Names outside the table are not looked at.
    std::vector<std::string> Read(const FieldValues &values, Input &in) const
    {
        std::vector<std::string> problems;
        for (const Field<Input> &field : m_fields) {
            const auto found = values.find(field.info.name);
            if (found == values.end())
                continue;
            if (!field.set(in, found->second))
                problems.push_back(field.info.name + "：" + Refusal(field.info));
        }
        return problems;
    }

    // The defaults with the values given set; problems as Read's.
    Input Make(const FieldValues &values, std::vector<std::string> *problems = nullptr) const
    {
        Input in = m_defaults;
        std::vector<std::string> refused = Read(values, in);
        if (problems)
            *problems = std::move(refused);
        return in;
    }

private:
    Input m_defaults;
    std::vector<Field<Input>> m_fields;
};

// Why a text is no value of the field, in the page's words.
std::string Refusal(const FieldInfo &info);
// Whether the text is a value of the field: its kind, its range, its choices.
bool FieldAccepts(const FieldInfo &info, const std::string &text);

inline FieldInfo MakeFieldInfo(
    const char *name, const char *label, const char *symbol, const char *unit, FieldKind kind, const char *help)
{
    FieldInfo info;
    info.name = name;
    info.label = label;
    info.symbol = symbol;
    info.unit = unit;
    info.kind = kind;
    info.help = help;
    return info;
}

namespace FieldText {
inline std::string Of(double value)
{
    return FormatShortest(value);
}
inline std::string Of(int value)
{
    return std::to_string(value);
}
} // namespace FieldText

// An input in a struct member of type double: ref is the member (&Input::m) or a function giving it.
template <class Input, class Ref>
Field<Input> NumberField(
    const char *name, const char *label, const char *symbol, const char *unit, const char *help, Ref ref)
{
    Field<Input> field;
    field.info = MakeFieldInfo(name, label, symbol, unit, FieldKind::Number, help);
    field.get = [ref](const Input &in) { return FieldText::Of(std::invoke(ref, const_cast<Input &>(in))); };
    field.set = [ref](Input &in, const std::string &text) {
        double value = 0;
        if (!ParseDouble(text, value))
            return false;
        std::invoke(ref, in) = value;
        return true;
    };
    return field;
}

// Takes an integer text into an int member when the field's checks accept it.
template <class Input, class Ref>
std::function<bool(Input &, const std::string &)> IntegerSetter(Ref ref, FieldInfo info)
{
    return [ref, info = std::move(info)](Input &in, const std::string &text) {
        int value = 0;
        if (!ParseInt(text, value) || !FieldAccepts(info, text))
            return false;
        std::invoke(ref, in) = value;
        return true;
    };
}

// An input in an int member. With optional, a value below 0 is unset (a list with nothing chosen).
template <class Input, class Ref>
Field<Input> IntegerField(const char *name, const char *label, const char *symbol, const char *unit, const char *help,
    Ref ref, bool optional = false)
{
    Field<Input> field;
    field.info = MakeFieldInfo(name, label, symbol, unit, FieldKind::Integer, help);
    field.info.optional = optional;
    field.get = [ref, optional](const Input &in) {
        const int value = std::invoke(ref, const_cast<Input &>(in));
        return optional && value < 0 ? std::string() : FieldText::Of(value);
    };
    field.set = IntegerSetter<Input>(ref, field.info);
    return field;
}

// An int member that lies in [minimum, maximum], e.g. the position in a fixed list.
template <class Input, class Ref>
Field<Input> RangeField(const char *name, const char *label, const char *symbol, const char *unit, const char *help,
    Ref ref, int minimum, int maximum, bool optional = false)
{
    Field<Input> field = IntegerField<Input>(name, label, symbol, unit, help, ref, optional);
    field.info.ranged = true;
    field.info.minimum = minimum;
    field.info.maximum = maximum;
    field.set = IntegerSetter<Input>(ref, field.info);
    return field;
}

// An int member holding the position of one of the texts in choices.
template <class Input, class Ref>
Field<Input> ChoiceField(const char *name, const char *label, const char *symbol, const char *unit, const char *help,
    Ref ref, std::vector<std::string> choices)
{
    Field<Input> field;
    field.info = MakeFieldInfo(name, label, symbol, unit, FieldKind::Choice, help);
    field.info.choices = choices;
    field.get = [ref, choices](const Input &in) {
        const int value = std::invoke(ref, const_cast<Input &>(in));
        return value >= 0 && static_cast<size_t>(value) < choices.size() ? choices[static_cast<size_t>(value)]
                                                                         : std::string();
    };
    field.set = [ref, choices](Input &in, const std::string &text) {
        for (size_t i = 0; i < choices.size(); ++i) {
            if (choices[i] == text) {
                std::invoke(ref, in) = static_cast<int>(i);
                return true;
            }
        }
        return false;
    };
    field.info.optional = true;
    return field;
}

// A std::string member. With optional, an empty text is unset.
template <class Input, class Ref>
Field<Input> TextField(const char *name, const char *label, const char *symbol, const char *unit, const char *help,
    Ref ref, bool optional = false)
{
    Field<Input> field;
    field.info = MakeFieldInfo(name, label, symbol, unit, FieldKind::Text, help);
    field.info.optional = optional;
    field.get = [ref](const Input &in) { return std::invoke(ref, const_cast<Input &>(in)); };
    field.set = [ref](Input &in, const std::string &text) {
        std::invoke(ref, in) = text;
        return true;
    };
    return field;
}

// The fields of a part of a larger input (the roof's ribs within the roof's inputs).
template <class Outer, class Inner, class Part>
std::vector<Field<Outer>> LiftFields(const std::vector<Field<Inner>> &inner, Part part)
{
    std::vector<Field<Outer>> fields;
    for (const Field<Inner> &field : inner) {
        Field<Outer> lifted;
        lifted.info = field.info;
        lifted.get
            = [get = field.get, part](const Outer &in) { return get(std::invoke(part, const_cast<Outer &>(in))); };
        lifted.set
            = [set = field.set, part](Outer &in, const std::string &text) { return set(std::invoke(part, in), text); };
        fields.push_back(std::move(lifted));
    }
    return fields;
}

// A sheet's line for an input: the field's label, symbol and unit with the value as shown.
inline SheetField SheetInputOf(const FieldInfo &info, std::string value)
{
    return { info.label, info.symbol, std::move(value), info.unit };
}

// The sheet's lines for the named inputs, in that order, each value as the page shows it.
template <class Input>
std::vector<SheetField> SheetInputsOf(
    const FieldTable<Input> &table, const Input &in, std::initializer_list<const char *> names)
{
    std::vector<SheetField> lines;
    for (const char *name : names) {
        if (const Field<Input> *field = table.Find(name))
            lines.push_back(SheetInputOf(field->info, field->get(in)));
    }
    return lines;
}

// The sheet's lines for every input of the table.
template <class Input> std::vector<SheetField> SheetInputsOf(const FieldTable<Input> &table, const Input &in)
{
    std::vector<SheetField> lines;
    for (const Field<Input> &field : table.fields())
        lines.push_back(SheetInputOf(field.info, field.get(in)));
    return lines;
}

// One page of a job: a davaro-calc command's inputs (or a table page's choices), in the order they
// are restored.
struct InputPage
{
    const char *name;
    std::vector<FieldInfo> fields;
    bool hasCommand = true;
};
