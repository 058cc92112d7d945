// davaro2000 - engineering calculator for process plant design.
#include "pages/standards/standardsfields.h"
#include "pages/standards/standardscalc.h"

const FieldTable<StandardsChoice> &StandardsFields()
{
    using C = StandardsChoice;
    static const FieldTable<C> table(C(),
        {
            TextField<C>("group", "标准类别", "", "", "", &C::group, true)
                .Described("标准的类别：国家标准、化工行业标准、机械行业标准或其他。")
                .Opening(StandardGroups().front()),
        });
    return table;
}
