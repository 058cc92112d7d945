// davaro2000 - engineering calculator for process plant design.
#include "pages/support/supportfields.h"
#include "pages/support/supportcalc.h"

const FieldTable<SupportChoice> &SupportFields()
{
    using C = SupportChoice;
    static const FieldTable<C> table(C(),
        {
            TextField<C>("kind", "支座类型", "", "", "", &C::kind, true)
                .Described("支座的类型：鞍式支座或腿式支座。")
                .Opening(SupportKinds().front()),
            TextField<C>("model", "型号", "", "", "", &C::model, true)
                .Described("所选类型中的型号。")
                .Opening(SupportModelsOf(SupportKinds().front()).front()),
        });
    return table;
}
