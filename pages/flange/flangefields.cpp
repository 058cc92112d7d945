// davaro2000 - engineering calculator for process plant design.
#include "pages/flange/flangefields.h"
#include "pages/flange/flangecalc.h"

const FieldTable<FlangeChoice> &FlangeFields()
{
    using C = FlangeChoice;
    static const FieldTable<C> table(C(),
        {
            TextField<C>("type", "法兰类型", "", "", "", &C::type, true)
                .Described("法兰的型式：板式平焊、带颈平焊、带颈对焊或法兰盖。")
                .Opening(FlangeTypes().front()),
            TextField<C>("pressure", "公称压力", "", "", "", &C::pressure, true)
                .Described("法兰的公称压力等级；列表中只列出所选型式有的等级。")
                .Opening(FlangePressures().front()),
        });
    return table;
}
