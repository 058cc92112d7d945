// davaro2000 - engineering calculator for process plant design.
#include "pages/flange/flangefields.h"

const FieldTable<FlangeChoice> &FlangeFields()
{
    using C = FlangeChoice;
    static const FieldTable<C> table(C(),
        {
            TextField<C>("type", "法兰类型", "", "", "", &C::type, true),
            TextField<C>("pressure", "公称压力", "", "", "", &C::pressure, true),
        });
    return table;
}
