// davaro2000 - engineering calculator for process plant design.
#include "pages/pad/padfields.h"

using P = PadInput;

const FieldTable<PadInput> &InsertionFields()
{
    static const FieldTable<P> table(P(),
        {
            RangeField<P>("case", "情况", "", "",
                "0 nozzle/shell, 1 eccentric nozzle/shell, 2 nozzle/head, 3 eccentric nozzle/head, 4 skirt/head",
                &P::insertionCase, kNozzleShell, kNoCase, true)
                .Described("接管或裙座与哪种壁相接：页面上编号 1 至 5 的图（接管与筒体、偏心接管与筒体、接管与封头、"
                           "偏心接管与封头、裙座与封头切线），davaro-calc 的 case 取图在列表中的位置 0 至 4；"
                           "第 6 项“who am I ?”不计算。")
                .Listed(InsertionCaseTexts()),
            NumberField<P>("Di", "筒体内径", "Di", "mm", "inner diameter of the shell, mm", &P::shellDiameter)
                .Described("筒体或封头的内径。"),
            NumberField<P>("d", "接管外径", "d", "mm", "outer diameter of the nozzle (case 4: head thickness), mm",
                &P::nozzleDiameter)
                .Described("接管的外径；裙座与封头的情况下为封头的厚度。"),
            IntegerField<P>(
                "e", "偏心距", "e", "mm", "eccentricity of the nozzle axis, mm (cases 1 and 3)", &P::eccentricity)
                .Described("接管轴线偏离筒体或封头中心线的距离，只在偏心的两种情况下用。"),
        });
    return table;
}

const FieldTable<PadInput> &PadFields()
{
    static const FieldTable<P> table(P(),
        {
            IntegerField<P>("row", "接管直径", "dN", "mm",
                "row of the nozzle size dN in ring.lib, 0 the first (a position, not a diameter)", &P::nozzleRow, true)
                .Described("补强圈表（ring.lib）中接管公称直径 dN 的行：取的是行的位置（第一行为 0），不是直径；"
                           "默认 5 即表中第 6 行。计算书和页面显示所选行的直径。")
                .Listed(),
            IntegerField<P>("thickness", "壁厚", "δ", "mm",
                "column of the pad thickness δ, 0 the first (a position: δ = 4 + 2*index mm)", &P::thicknessIndex, true)
                .Described("补强圈的厚度 δ，按表头的厚度列选：取的是列的位置 i（第一列为 0），不是厚度；"
                           "δ = 4 + 2·i mm，默认 5 即 14 mm。")
                .Listed(),
        });
    return table;
}
