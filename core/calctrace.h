// davaro2000 - engineering calculator for process plant design.
// The steps of a calculation as a checker follows them: what is computed, the formula in symbols,
// the same formula with the numbers put in, and the result as the page shows it. Each Compute...
// fills one when asked, so a calculation sheet shows only numbers the calculation itself produced.
#pragma once

#include <string>
#include <vector>

// One result of a step: its formula names it, the substitution puts the numbers in.
struct CalcResult
{
    std::string formula; // "R2 = D2/2"
    std::string substituted; // "R2 = 200/2"
    std::string value; // "100"
    std::string unit; // "mm"
};

struct CalcStep
{
    std::string description; // "管子重量"
    std::string formula; // "W = (D - t)·π·t·L·ρ·10⁻⁹"
    std::string substituted; // "W = (45 - 4)×3.1416×4×1000×7850×10⁻⁹"
    std::string value; // "4.04": the digits the page shows, where the page shows it
    std::string unit; // "kg"
    // The step's further results, each on lines of its own.
    std::vector<CalcResult> more = {};
};

struct CalcTrace
{
    std::vector<CalcStep> steps;

    void Add(
        std::string description, std::string formula, std::string substituted, std::string value, std::string unit = {})
    {
        steps.push_back(
            { std::move(description), std::move(formula), std::move(substituted), std::move(value), std::move(unit) });
    }
    // A further result of the last step added.
    void Also(std::string formula, std::string substituted, std::string value, std::string unit = {})
    {
        steps.back().more.push_back({ std::move(formula), std::move(substituted), std::move(value), std::move(unit) });
    }
};

// A number put into a formula: the shortest form with up to 15 significant digits for inputs (as the
// page shows a field), six significant digits for values in between.
std::string TraceInput(double value);
std::string TraceValue(double value);
// A value in between put into a later step whose result is printed to more digits than six carry (a
// radian, a chord of a few metres to the millimetre's thousandth): ten significant digits, so that
// the step's numbers as shown give its printed result.
std::string TraceOperand(double value);
// The note of a sheet whose steps take such values.
inline constexpr const char *kOperandDigitsNote = "代入式中前面步骤算得的中间值取十位有效数字（各步骤的结果栏仍按页面显"
                                                  "示的位数），按代入的数字重算即得所列结果的末位。";
