// davaro2000 - engineering calculator for process plant design.
// A page that can hand on the calculation sheet of its last calculation. The page records, as it
// calculates, how to make the sheet from the values it used; the sheet itself is made only when the
// user asks to print or export it.
#pragma once

#include "core/calcsheet.h"

#include <functional>
#include <utility>

class CalcSheetSource
{
public:
    virtual ~CalcSheetSource() = default;

    // False before the page's first calculation.
    bool hasCalcSheet() const { return static_cast<bool>(m_lastSheet); }
    CalcSheet LastCalcSheet() const { return m_lastSheet ? m_lastSheet() : CalcSheet(); }

protected:
    void SetLastCalcSheet(std::function<CalcSheet()> make) { m_lastSheet = std::move(make); }

private:
    std::function<CalcSheet()> m_lastSheet;
};
