// davaro2000 - engineering calculator for process plant design.
#include "pages/fill/fillfields.h"

namespace {

using F = FillInput;

// The head kind: a choice held as a flag.
Field<F> HeadsField()
{
    Field<F> field;
    field.info = MakeFieldInfo("heads", "封头类型", "", "", FieldKind::Choice, "horizontal only");
    field.info.choices = { "elliptical", "hemispherical" };
    field.info.description = "卧式容器两端封头的型式：标准椭圆（2:1）或半球形；球罐不用。";
    field.get = [](const F &in) { return std::string(in.elliptical ? "elliptical" : "hemispherical"); };
    field.set = [](F &in, const std::string &text) {
        if (text != "elliptical" && text != "hemispherical")
            return false;
        in.elliptical = text == "elliptical";
        return true;
    };
    return field;
}

} // namespace

const FieldTable<FillInput> &FillFields()
{
    static const FieldTable<F> table(F(),
        {
            RangeField<F>("vessel", "容器类型", "", "", "0 horizontal vessel, 1 spherical tank", &F::vessel, 0, 1)
                .Described("容器的型式：卧式容器（圆筒加两个封头）或球罐。")
                .Listed({ "卧式容器", "球    罐" }),
            IntegerField<F>("D", "直径", "D", "mm", "inside diameter, mm", &F::diameterMm)
                .Described("卧式容器筒体的内径，或球罐的内径。"),
            IntegerField<F>(
                "L", "筒体+直边长度", "L", "mm", "shell plus straight flanges, mm; horizontal only", &F::lengthMm)
                .Described("卧式容器筒体长度加两端封头直边的长度；球罐不用。"),
            NumberField<F>("density", "流体密度", "ρ", "kg/m³", "kg/m3", &F::densityKgPerM3)
                .Described("容器中液体的密度，用来由容积算液体重量。"),
            RangeField<F>("step", "液位高度间隔", "Δh", "mm", "level step, mm", &F::stepMm, 1, 1000)
                .Described("液位表相邻两行液位的差；表从满液位起往下每隔这么多列一行。"),
            HeadsField(),
        });
    return table;
}
