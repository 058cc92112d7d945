// davaro2000 - engineering calculator for process plant design.
#include "pages/stairway/stairwayfields.h"

const FieldTable<StairwayInput> &StairwayFields()
{
    using S = StairwayInput;
    static const FieldTable<S> table(S(),
        {
            NumberField<S>("H1", "罐壁高度", "H1", "mm", "shell height, mm", &S::shellHeight),
            NumberField<S>("Ro", "罐内半径", "Ro", "mm", "inner radius of the shell, mm", &S::tankRadius),
            NumberField<S>("B", "梯子宽度", "B", "mm", "stair width, mm", &S::stairWidth),
            NumberField<S>("R", "拱顶外径", "R", "mm", "outer radius of the dome roof, mm", &S::roofRadius),
            NumberField<S>("h", "拱顶高度", "h", "mm", "height of the dome roof, mm", &S::roofHeight),
            NumberField<S>("A", "内侧板升角", "A", "°", "rise angle of the inner stringer, degrees", &S::riseAngleDeg),
            NumberField<S>("R1", "内侧板半径", "R1", "mm", "radius of the inner stringer, mm", &S::innerRadius),
            NumberField<S>("l", "平台端部至罐壁内表面的距离", "l", "mm",
                "platform end to the inner face of the shell, mm", &S::platformDistance),
            NumberField<S>("l3", "相邻三角架的垂直间距", "l3", "mm",
                "vertical spacing of the brackets, mm. A result that is not finite prints as the page shows it, "
                "exit 0; an l3 so small (l3=0 among them) that the page lists no bracket positions prints the "
                "report and the page's message on stderr, exit 1",
                &S::bracketSpacing),
            IntegerField<S>(
                "b1", "内侧板和外侧板的宽度", "b1", "mm", "width of the stringer plates, mm", &S::plateWidth),
            NumberField<S>("R2", "底层罐壁外半径", "R2", "mm", "outer radius of the lowest shell course, mm",
                &S::bottomShellRadius),
        });
    return table;
}
