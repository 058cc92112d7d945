// davaro2000 - engineering calculator for process plant design.
#include "core/textformat.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

std::string Printf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

std::string FormatShortest(double value)
{
    return Printf("%.15g", value);
}

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool ParseDouble(std::string_view text, double &value)
{
    const std::string trimmed(Trim(text));
    if (trimmed.empty())
        return false;
    // Decimal notation only: strtod would also take "inf", "nan" and hexadecimal forms, which no
    // engineer types as a dimension.
    for (const char c : trimmed) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
        if (!allowed)
            return false;
    }
    // strtod follows the C locale's decimal point; the program never changes it, so "." it is.
    char *end = nullptr;
    errno = 0;
    const double parsed = std::strtod(trimmed.c_str(), &end);
    if (end != trimmed.c_str() + trimmed.size())
        return false;
    // A zero only counts when it is written with its "0" first: "-0", "+0" and ".0" are refused,
    // as the edit boxes have always done.
    if (parsed == 0 && trimmed.front() != '0')
        return false;
    value = parsed;
    return true;
}

bool ParseInt(std::string_view text, int &value)
{
    const std::string trimmed(Trim(text));
    if (trimmed.empty())
        return false;
    size_t i = 0;
    if (trimmed[i] == '+' || trimmed[i] == '-')
        ++i;
    if (i == trimmed.size())
        return false;
    for (size_t j = i; j < trimmed.size(); ++j) {
        if (trimmed[j] < '0' || trimmed[j] > '9')
            return false;
    }
    errno = 0;
    const long long parsed = std::strtoll(trimmed.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}
