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
            "row", "无缝钢管", "", "", "the pipe list's entry", &P::pipeRow, 0, LastIndex(PipeNames().size()), true)
                           .Described("从无缝钢管规格表中选一根管子（外径×壁厚），外径和壁厚随之填好。")
                           .Listed(PipeNames());
        row.info.pageOnly = true;
        return std::vector<Field<P>> {
            row,
            NumberField<P>("D", "外径", "D", "mm", "outer diameter, mm", &P::outerDiameter)
                .Described("钢管的外径。重量按外径与壁厚算出的管壁截面计，容积按内径（外径减两倍壁厚）计。"),
            NumberField<P>("t", "壁厚", "t", "mm", "wall thickness, mm", &P::wallThickness).Described("钢管的壁厚。"),
            NumberField<P>("L", "长度", "L", "mm", "length, mm", &P::length)
                .Described("钢管的长度，重量和容积都与它成正比。"),
        };
    }());
    return table;
}

const FieldTable<PartsInput> &ReducerFields()
{
    static const FieldTable<P> table(CommandDefaults(),
        {
            NumberField<P>("D1", "大头直径", "D1", "mm", "large-end diameter, mm", &P::bigEnd)
                .Described("同心大小头大端的直径。"),
            NumberField<P>("D2", "小头直径", "D2", "mm", "small-end diameter, mm", &P::smallEnd)
                .Described("同心大小头小端的直径。"),
            NumberField<P>("Lr", "长度", "Lr", "mm", "axial length, mm", &P::reducerLength)
                .Described("大小头沿轴线的长度（大端到小端）。"),
            NumberField<P>("tr", "壁厚", "tr", "mm", "wall thickness, mm", &P::reducerThickness)
                .Described("大小头的壁厚。"),
        });
    return table;
}

const FieldTable<PartsInput> &SectionFields()
{
    static const FieldTable<P> table(CommandDefaults(),
        {
            RangeField<P>("kind", "型钢类别", "", "", "0 angle, 1 channel, 2 elbow, 3 flat bar, 4 round bar",
                &P::sectionKind, 0, kSectionKindCount - 1)
                .Described("型钢的种类：等边角钢、槽钢、弯头、扁钢或圆钢；选定后列表中列出这一类的规格。")
                .Listed(),
            IntegerField<P>("index", "规格", "", "", "position in that family's list", &P::sectionIndex, true)
                .Described("所选类别中的规格，按列表中的顺序（第一项为 0），例如等边角钢的 0 为列表第一项。")
                .Listed(),
            IntegerField<P>("Ls", "长度", "Ls", "mm", "length, mm", &P::sectionLength)
                .Described("型钢的长度；弯头按个数计重时不用。"),
        });
    return table;
}

const FieldTable<PartsInput> &WallFields()
{
    static const FieldTable<P> table(CommandDefaults(), [] {
        Field<P> material = RangeField<P>(
            "material", "材料", "", "", "the material list's entry", &P::material, 0, LastIndex(Materials().size()))
                                .Described("从材料表中选一种钢材，许用应力随之填入。")
                                .Listed([] {
                                    std::vector<std::string> names;
                                    for (const Material &m : Materials())
                                        names.push_back(m.name);
                                    return names;
                                }());
        material.info.pageOnly = true;
        return std::vector<Field<P>> {
            material,
            NumberField<P>("p", "压力", "p", "MPa", "design pressure, MPa", &P::pressureMpa)
                .Described("设计压力（内压）。"),
            NumberField<P>("phi", "焊缝系数", "φ", "", "weld joint factor", &P::jointFactor)
                .Described("焊接接头系数，按焊缝型式和无损检测比例取 0.6 到 1。"),
            NumberField<P>("sigma", "许用应力", "[σ]", "MPa", "allowable stress, MPa", &P::allowableStressMpa)
                .Described("设计温度下材料的许用应力。"),
            NumberField<P>("D", "外径", "D", "mm", "outer diameter, mm (the inner diameter is D less twice t)",
                &P::wallOuterDiameter)
                .Described("算壁厚时所用管子或筒体的外径；内径为外径减去两倍壁厚。"),
            NumberField<P>("t", "壁厚", "t", "mm", "wall thickness, mm", &P::wallPipeThickness)
                .Described("算壁厚时所用管子或筒体的名义壁厚，用来由外径求内径。"),
        };
    }());
    return table;
}
