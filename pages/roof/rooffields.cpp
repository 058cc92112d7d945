// davaro2000 - engineering calculator for process plant design.
#include "pages/roof/rooffields.h"

namespace {

using R = RoofStiffenerInput;

std::vector<Field<R>> RibBoxes()
{
    return {
        IntegerField<R>("E", "钢材弹性模量", "E", "MPa", "elastic modulus of the steel, MPa", &R::elasticModulusMPa),
        NumberField<R>(
            "te", "钢板有效厚度", "te", "mm", "effective thickness of the roof plate, mm", &R::effectiveThickness),
        NumberField<R>("h1", "纬向肋宽度", "h1", "mm", "height of a latitudinal rib, mm", &R::latitudinalHeight),
        NumberField<R>("b1", "纬向肋厚度", "b1", "mm", "thickness of a latitudinal rib, mm", &R::latitudinalThickness),
        IntegerField<R>(
            "S1", "纬向肋与顶板在经向间距", "a₁", "mm", "spacing of the latitudinal ribs, mm", &R::latitudinalSpacing),
        NumberField<R>("h2", "经向肋宽度", "h2", "mm", "height of a meridional rib, mm", &R::meridionalHeight),
        NumberField<R>("b2", "经向肋厚度", "b2", "mm", "thickness of a meridional rib, mm", &R::meridionalThickness),
        IntegerField<R>(
            "S2", "经向肋与顶板在纬向间距", "a₂", "mm", "spacing of the meridional ribs, mm", &R::meridionalSpacing),
    };
}

std::vector<Field<RoofInputs>> RoofBoxes()
{
    std::vector<Field<RoofInputs>> fields = LiftFields<RoofInputs>(PlateFields().fields(), &RoofInputs::roof);
    fields.push_back(IntegerField<RoofInputs>(
        "check", "罐顶加强筋计算", "", "", "1: check the stiffened roof (罐顶加强筋计算)", &RoofInputs::check));
    for (const FieldTable<R> *ribs : { &RibFields(), &CentroidFields() }) {
        for (Field<RoofInputs> &field : LiftFields<RoofInputs>(ribs->fields(), &RoofInputs::ribs))
            fields.push_back(std::move(field));
    }
    return fields;
}

} // namespace

const FieldTable<TankRoofInput> &PlateFields()
{
    using T = TankRoofInput;
    static const FieldTable<T> table(T(),
        {
            NumberField<T>("Rn", "拱顶半径", "Rn", "mm", "spherical radius of the dome, mm", &T::domeRadius),
            NumberField<T>("D", "罐体直径", "D", "mm", "tank diameter, mm", &T::tankDiameter),
            NumberField<T>("D2", "中心孔直径", "D2", "mm", "diameter of the centre hole, mm", &T::holeDiameter),
            NumberField<T>("a", "间隙", "a", "mm", "gap between roof edge and shell, mm", &T::edgeGap),
            IntegerField<T>("n", "板块数", "n", "", "number of roof plates", &T::plates),
            NumberField<T>("t", "壁厚", "t", "mm", "plate thickness, mm", &T::thickness),
            NumberField<T>("s", "顶板叠加量", "s", "mm", "overlap of neighbouring plates, mm", &T::overlap),
        });
    return table;
}

const FieldTable<RoofStiffenerInput> &CentroidFields()
{
    static const FieldTable<R> table(R(),
        {
            NumberField<R>("e1", "纬向形心距", "e1", "mm", "centroid offset of the latitudinal section, mm",
                &R::latitudinalCentroid),
            NumberField<R>("e2", "经向形心距", "e2", "mm", "centroid offset of the meridional section, mm",
                &R::meridionalCentroid),
        });
    return table;
}

const FieldTable<RoofStiffenerInput> &RibFields()
{
    static const FieldTable<RoofStiffenerInput> table(RoofStiffenerInput(), RibBoxes());
    return table;
}

const FieldTable<RoofInputs> &RoofFields()
{
    static const FieldTable<RoofInputs> table(RoofInputs(), RoofBoxes());
    return table;
}
