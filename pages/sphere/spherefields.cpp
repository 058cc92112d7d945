// davaro2000 - engineering calculator for process plant design.
#include "pages/sphere/spherefields.h"

const FieldTable<SphereInputs> &SphereFields()
{
    using S = SphereInputs;
    using O = OrangePeelInput;
    static const FieldTable<S> table(S(), [] {
        std::vector<Field<S>> fields { IntegerField<S>(
            "scheme", "方案", "", "", "0 orange-peel (纯桔瓣), 1 soccer-ball (足球瓣), 2 mixed (混合瓣)", &S::scheme) };
        for (Field<S> &field : LiftFields<S>(
                 std::vector<Field<O>> {
                     NumberField<O>("D", "罐体直径", "D", "mm", "inner diameter of the sphere, mm", &O::diameter),
                     NumberField<O>("belts", "带数", "", "",
                         "orange-peel: number of belts; mixed: strip angle β, degrees", &O::belts),
                     IntegerField<O>("N", "每带瓣数", "N", "",
                         "orange-peel: petals per belt; mixed: petals of the equator belt", &O::petalsPerBelt),
                     IntegerField<O>("layout", "布置", "", "", "orange-peel: 0 symmetric (对称), 1 asymmetric (非对称)",
                         &O::layout, true),
                     TextField<O>("angles", "夹角B", "B", "°",
                         "orange-peel: the angles B0,B1,B2,... in degrees, at most eight", &O::angles),
                 },
                 &S::peel))
            fields.push_back(std::move(field));
        return fields;
    }());
    return table;
}
