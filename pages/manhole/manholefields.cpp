// davaro2000 - engineering calculator for process plant design.
#include "pages/manhole/manholefields.h"
#include "pages/manhole/manholecalc.h"

const FieldTable<ManholeChoice> &ManholeFields()
{
    using C = ManholeChoice;
    static const FieldTable<C> table(C(),
        {
            TextField<C>("name", "人孔", "", "", "", &C::name, true)
                .Described("人孔的型式（标准号与名称）。")
                .Opening(ManholeKinds().front()),
            TextField<C>("pressure", "公称压力", "", "", "", &C::pressure, true)
                .Described("人孔的公称压力等级。")
                .Opening(ManholePressures().front()),
        });
    return table;
}
