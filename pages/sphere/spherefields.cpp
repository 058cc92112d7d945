// davaro2000 - engineering calculator for process plant design.
#include "pages/sphere/spherefields.h"

const FieldTable<SphereInputs> &SphereFields()
{
    using S = SphereInputs;
    using O = OrangePeelInput;
    static const FieldTable<S> table(S(), [] {
        std::vector<Field<S>> fields { RangeField<S>("scheme", "方案", "", "",
            "0 orange-peel (纯桔瓣), 1 soccer-ball (足球瓣), 2 mixed (混合瓣)", &S::scheme, 0, 2)
                                           .Described(
                                               "分瓣方案：纯桔瓣、足球瓣或混合瓣（上下极为足球瓣、赤道带为桔瓣）。")
                                           .Listed({ "纯桔瓣", "足球瓣", "混合瓣" }) };
        for (Field<S> &field : LiftFields<S>(
                 std::vector<Field<O>> {
                     NumberField<O>("D", "罐体直径", "D", "mm", "inner diameter of the sphere, mm", &O::diameter)
                         .Described("球罐的内径。"),
                     NumberField<O>("belts", "带数", "", "",
                         "orange-peel: number of belts; mixed: strip angle β of the soccer-ball caps, degrees (the "
                         "equator belt "
                         "spans 180 − 5β)",
                         &O::belts)
                         .Described("纯桔瓣：带数。混合瓣：上下极足球瓣部分的瓣片夹角 β（度）；赤道带的带角为 "
                                    "E = 180° − 5β，β 应小于 36°（β = 30 时赤道带为 30°）。"),
                     IntegerField<O>("N", "每带瓣数", "N", "",
                         "orange-peel: petals per belt; mixed: petals of the equator belt", &O::petalsPerBelt)
                         .Described("纯桔瓣：每带的瓣数；混合瓣：赤道带的瓣数。"),
                     RangeField<O>("layout", "布置", "", "", "orange-peel: 0 symmetric (对称), 1 asymmetric (非对称)",
                         &O::layout, 0, 1, true)
                         .Described("纯桔瓣中各带瓣片的布置：上下对称或不对称。")
                         .Listed({ "对称", "非对称" }),
                     TextField<O>("angles", "夹角B", "B", "°",
                         "orange-peel: the angles B0,B1,B2,... in degrees, at most eight; a count that does not fit "
                         "the belts "
                         "is refused with the page's message, exit 2",
                         &O::angles)
                         .Described("纯桔瓣各带分界的角度 B0、B1、B2……（度，逗号隔开，至多八个）。"),
                 },
                 &S::peel))
            fields.push_back(std::move(field));
        return fields;
    }());
    return table;
}
