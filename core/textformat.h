// davaro2000 - engineering calculator for process plant design.
// Number texts shared by every calculation, the pages and davaro-calc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// printf-style formatting into a std::string, as the reports are written.
std::string Printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The shortest general form with up to 15 significant digits ("%.15g"): how a page shows a number
// field (1000 as "1000", 3.5 as "3.5").
std::string FormatShortest(double value);

// How a page takes a number from an edit box: blanks around the number are allowed, anything else
// (an empty box included) is not a number, and neither is a zero whose first character is not "0"
// ("-0", ".0"). ParseInt also refuses values outside 32 bits.
bool ParseDouble(std::string_view text, double &value);
bool ParseInt(std::string_view text, int &value);

// The lines of a side file read as bytes: split at LF, a CR before it dropped; the last line may
// lack its line end. The views point into bytes.
std::vector<std::string_view> SplitLines(std::string_view bytes);

// The messages a page shows for a box that does not hold a number.
inline constexpr const char *kNotANumberMessage = "请键入一个数。";
inline constexpr const char *kNotAnIntegerMessage = "请键入一个整数。";
// %1 and %2 are the bounds.
inline constexpr const char *kIntRangeMessage = "“请填入一个在%1和%2之间的整数。”";
