// davaro2000 - engineering calculator for process plant design.
#include "pages/roof/rooffields.h"

namespace {

using R = RoofStiffenerInput;

std::vector<Field<R>> RibBoxes()
{
    return {
        IntegerField<R>("E", "钢材弹性模量", "E", "MPa", "elastic modulus of the steel, MPa", &R::elasticModulusMPa)
            .Described("设计温度下钢材的弹性模量。"),
        NumberField<R>(
            "te", "钢板有效厚度", "te", "mm", "effective thickness of the roof plate, mm", &R::effectiveThickness)
            .Described("顶板的有效厚度：名义厚度减去腐蚀裕量和钢板负偏差。"),
        NumberField<R>("h1", "纬向肋宽度", "h1", "mm", "height of a latitudinal rib, mm", &R::latitudinalHeight)
            .Described("纬向加强肋（扁钢）的宽度，即垂直于顶板的高度。"),
        NumberField<R>("b1", "纬向肋厚度", "b1", "mm", "thickness of a latitudinal rib, mm", &R::latitudinalThickness)
            .Described("纬向加强肋（扁钢）的厚度。"),
        IntegerField<R>("S1", "纬向肋与顶板在经向间距", "a₁", "mm",
            "spacing a₁ of the latitudinal ribs (L1 in the rib dialog), mm", &R::latitudinalSpacing)
            .Described("相邻两道纬向加强肋沿经向的间距 a₁（加强筋对话框中标为 L1，davaro-calc 中为 S1）。"),
        NumberField<R>("h2", "经向肋宽度", "h2", "mm", "height of a meridional rib, mm", &R::meridionalHeight)
            .Described("经向加强肋（扁钢）的宽度，即垂直于顶板的高度。"),
        NumberField<R>("b2", "经向肋厚度", "b2", "mm", "thickness of a meridional rib, mm", &R::meridionalThickness)
            .Described("经向加强肋（扁钢）的厚度。"),
        IntegerField<R>("S2", "经向肋与顶板在纬向间距", "a₂", "mm",
            "spacing a₂ of the meridional ribs (L2 in the rib dialog), mm", &R::meridionalSpacing)
            .Described("相邻两道经向加强肋沿纬向的间距 a₂（加强筋对话框中标为 L2，davaro-calc 中为 S2）。"),
    };
}

std::vector<Field<RoofInputs>> RoofBoxes()
{
    std::vector<Field<RoofInputs>> fields = LiftFields<RoofInputs>(PlateFields().fields(), &RoofInputs::roof);
    fields.push_back(RangeField<RoofInputs>(
        "check", "罐顶加强筋计算", "", "", "1: check the stiffened roof (罐顶加强筋计算)", &RoofInputs::check, 0, 1)
                         .Described("勾选后还校核带加强肋的拱顶能承受的外载荷。"));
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
            NumberField<T>("Rn", "拱顶半径", "Rn", "mm", "spherical radius of the dome, mm", &T::domeRadius)
                .Described("拱顶球面的半径，一般取储罐直径的 0.8 到 1.2 倍。"),
            NumberField<T>("D", "罐体直径", "D", "mm", "tank diameter, mm", &T::tankDiameter).Described("储罐的直径。"),
            NumberField<T>("D2", "中心孔直径", "D2", "mm", "diameter of the centre hole, mm", &T::holeDiameter)
                .Described("拱顶中心顶板所在的中心孔的直径。"),
            NumberField<T>("a", "间隙", "a", "mm", "gap between roof edge and shell, mm", &T::edgeGap)
                .Described("顶板外缘与罐壁之间留的间隙。"),
            IntegerField<T>("n", "板块数", "n", "", "number of roof plates", &T::plates)
                .Described("拱顶分成的扇形顶板的块数。"),
            NumberField<T>("t", "壁厚", "t", "mm", "plate thickness, mm", &T::thickness)
                .Described("顶板的厚度，用来算每块顶板的重量。"),
            NumberField<T>("s", "顶板叠加量", "s", "mm", "overlap of neighbouring plates, mm", &T::overlap)
                .Described("相邻两块顶板搭接的宽度。"),
        });
    return table;
}

const FieldTable<RoofStiffenerInput> &CentroidFields()
{
    static const FieldTable<R> table(R(),
        {
            NumberField<R>("e1", "纬向形心距", "e1", "mm", "centroid offset of the latitudinal section, mm",
                &R::latitudinalCentroid)
                .Described("纬向肋与顶板组合截面的形心到顶板中面的距离，由加强肋对话框按所填肋的尺寸算出"
                           "（davaro-calc roof-ribs 同）。页面打开时的值不是由默认肋尺寸算出的，校核前应先在对话框中"
                           "按“确定”。"),
            NumberField<R>(
                "e2", "经向形心距", "e2", "mm", "centroid offset of the meridional section, mm", &R::meridionalCentroid)
                .Described("经向肋与顶板组合截面的形心到顶板中面的距离，由加强肋对话框按所填肋的尺寸算出"
                           "（davaro-calc roof-ribs 同）。页面打开时的值不是由默认肋尺寸算出的，校核前应先在对话框中"
                           "按“确定”。"),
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
