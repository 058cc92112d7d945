// davaro2000 - engineering calculator for process plant design.
#include "pages/pad/padfields.h"

using P = PadInput;

const FieldTable<PadInput> &InsertionFields()
{
    static const FieldTable<P> table(P(),
        {
            RangeField<P>("case", "情况", "", "",
                "0 nozzle/shell, 1 eccentric nozzle/shell, 2 nozzle/head, 3 eccentric nozzle/head, 4 skirt/head",
                &P::insertionCase, kNozzleShell, kNoCase, true),
            NumberField<P>("Di", "筒体内径", "Di", "mm", "inner diameter of the shell, mm", &P::shellDiameter),
            NumberField<P>("d", "接管外径", "d", "mm", "outer diameter of the nozzle (case 4: head thickness), mm",
                &P::nozzleDiameter),
            IntegerField<P>(
                "e", "偏心距", "e", "mm", "eccentricity of the nozzle axis, mm (cases 1 and 3)", &P::eccentricity),
        });
    return table;
}

const FieldTable<PadInput> &PadFields()
{
    static const FieldTable<P> table(P(),
        {
            IntegerField<P>("row", "接管直径", "dN", "mm", "index in the nozzle size list", &P::nozzleRow, true),
            IntegerField<P>("thickness", "壁厚", "δ", "mm",
                "index in the pad thickness list (thickness 4 + 2*index mm)", &P::thicknessIndex, true),
        });
    return table;
}
