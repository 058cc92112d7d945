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
                .Described("接管或裙座与哪种壁相接：筒体、封头，接管是否偏心，或裙座与封头切线。"),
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
            IntegerField<P>("row", "接管直径", "dN", "mm", "index in the nozzle size list", &P::nozzleRow, true)
                .Described("补强圈表中的接管公称直径，一行一种。"),
            IntegerField<P>("thickness", "壁厚", "δ", "mm",
                "index in the pad thickness list (thickness 4 + 2*index mm)", &P::thicknessIndex, true)
                .Described("补强圈的厚度，按表头的厚度列选（4 mm 起每 2 mm 一档）。"),
        });
    return table;
}
