// davaro2000 - engineering calculator for process plant design.
#include "pages/parts/partsfields.h"

namespace {

using P = PartsInput;

PartsInput CommandDefaults()
{
    PartsInput in = OpeningParts();
    in.sectionIndex = 0;
    return in;
}

int LastIndex(size_t size)
{
    return static_cast<int>(size) - 1;
}

} // namespace

PartsInput OpeningParts()
{
    PartsInput in;
    const SizePair size = ParseSizeText(PipeNames().at(static_cast<size_t>(in.openingPipe)));
    in.pipeRow = in.openingPipe;
    in.outerDiameter = size.first;
    in.wallThickness = size.second;
    in.wallOuterDiameter = size.first;
    in.wallPipeThickness = size.second;
    return in;
}

const FieldTable<PartsInput> &PipeFields()
{
    static const FieldTable<P> table(CommandDefaults(), [] {
        Field<P> row = RangeField<P>(
            "row", "无缝钢管", "", "", "the pipe list's entry", &P::pipeRow, 0, LastIndex(PipeNames().size()), true);
        row.info.pageOnly = true;
        return std::vector<Field<P>> {
            row,
            NumberField<P>("D", "外径", "D", "mm", "outer diameter, mm", &P::outerDiameter),
            NumberField<P>("t", "壁厚", "t", "mm", "wall thickness, mm", &P::wallThickness),
            NumberField<P>("L", "长度", "L", "mm", "length, mm", &P::length),
        };
    }());
    return table;
}

const FieldTable<PartsInput> &ReducerFields()
{
    static const FieldTable<P> table(CommandDefaults(),
        {
            NumberField<P>("D1", "大头直径", "D1", "mm", "large-end diameter, mm", &P::bigEnd),
            NumberField<P>("D2", "小头直径", "D2", "mm", "small-end diameter, mm", &P::smallEnd),
            NumberField<P>("Lr", "长度", "Lr", "mm", "axial length, mm", &P::reducerLength),
            NumberField<P>("tr", "壁厚", "tr", "mm", "wall thickness, mm", &P::reducerThickness),
        });
    return table;
}

const FieldTable<PartsInput> &SectionFields()
{
    static const FieldTable<P> table(CommandDefaults(),
        {
            RangeField<P>("kind", "型钢类别", "", "", "0 angle, 1 channel, 2 elbow, 3 flat bar, 4 round bar",
                &P::sectionKind, 0, kSectionKindCount - 1),
            IntegerField<P>("index", "规格", "", "", "position in that family's list", &P::sectionIndex, true),
            IntegerField<P>("Ls", "长度", "Ls", "mm", "length, mm", &P::sectionLength),
        });
    return table;
}

const FieldTable<PartsInput> &WallFields()
{
    static const FieldTable<P> table(CommandDefaults(), [] {
        Field<P> material = RangeField<P>(
            "material", "材料", "", "", "the material list's entry", &P::material, 0, LastIndex(Materials().size()));
        material.info.pageOnly = true;
        return std::vector<Field<P>> {
            material,
            NumberField<P>("p", "压力", "p", "MPa", "design pressure, MPa", &P::pressureMpa),
            NumberField<P>("phi", "焊缝系数", "φ", "", "weld joint factor", &P::jointFactor),
            NumberField<P>("sigma", "许用应力", "[σ]", "MPa", "allowable stress, MPa", &P::allowableStressMpa),
            NumberField<P>("D", "外径", "D", "mm", "outer diameter, mm (the inner diameter is D less twice t)",
                &P::wallOuterDiameter),
            NumberField<P>("t", "壁厚", "t", "mm", "wall thickness, mm", &P::wallPipeThickness),
        };
    }());
    return table;
}
