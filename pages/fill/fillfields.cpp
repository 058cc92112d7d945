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
            IntegerField<F>("vessel", "容器类型", "", "", "0 horizontal vessel, 1 spherical tank", &F::vessel),
            IntegerField<F>("D", "直径", "D", "mm", "inside diameter, mm", &F::diameterMm),
            IntegerField<F>(
                "L", "筒体+直边长度", "L", "mm", "shell plus straight flanges, mm; horizontal only", &F::lengthMm),
            NumberField<F>("density", "流体密度", "ρ", "kg/m³", "kg/m3", &F::densityKgPerM3),
            RangeField<F>("step", "液位高度间隔", "Δh", "mm", "level step, mm", &F::stepMm, 1, 1000),
            HeadsField(),
        });
    return table;
}
