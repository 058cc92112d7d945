// davaro2000 - engineering calculator for process plant design.
#include "pages/stairway/stairwayfields.h"

const FieldTable<StairwayInput> &StairwayFields()
{
    using S = StairwayInput;
    static const FieldTable<S> table(S(),
        {
            NumberField<S>("H1", "罐壁高度", "H1", "mm", "shell height, mm", &S::shellHeight)
                .Described("罐壁的高度（罐底上表面至罐壁包边角钢顶面）。盘梯升到平台高度 Hp = H1 + t，"
                           "t 为平台上表面至包边角钢顶面的高度，由拱顶外半径 R、拱顶高度 h、Ro 和 l 算出。"),
            NumberField<S>("Ro", "罐内半径", "Ro", "mm", "inner radius of the shell, mm", &S::tankRadius)
                .Described("储罐罐壁的内半径。"),
            NumberField<S>("B", "梯子宽度", "B", "mm", "stair width, mm", &S::stairWidth)
                .Described("盘梯的宽度（内外侧板之间）。"),
            NumberField<S>("R", "拱顶外径", "R", "mm",
                "outer radius of the dome roof, mm. One that leaves the platform height without a real value (R below "
                "Ro − l) prints the report and the page's message on stderr, exit 1",
                &S::roofRadius)
                .Described("拱顶球面的外半径，用来算平台上表面到罐壁顶的高度。"),
            NumberField<S>("h", "拱顶高度", "h", "mm", "height of the dome roof, mm", &S::roofHeight)
                .Described("拱顶高出罐壁顶的高度。"),
            NumberField<S>("A", "内侧板升角", "A", "°", "rise angle of the inner stringer, degrees", &S::riseAngleDeg)
                .Described("内侧板的升角，即盘梯的坡度角，一般取 45°。"),
            NumberField<S>("R1", "内侧板半径", "R1", "mm", "radius of the inner stringer, mm", &S::innerRadius)
                .Described("内侧板所在圆柱面的半径。"),
            NumberField<S>("l", "平台端部至罐壁内表面的距离", "l", "mm",
                "platform end to the inner face of the shell, mm", &S::platformDistance)
                .Described("平台端部到罐壁内表面的距离。"),
            NumberField<S>("l3", "相邻三角架的垂直间距", "l3", "mm",
                "vertical spacing of the brackets, mm. A result that is not finite prints as the page shows it, "
                "exit 0; an l3 so small (l3=0 among them) that the page lists no bracket positions prints the "
                "report and the page's message on stderr, exit 1",
                &S::bracketSpacing)
                .Described("罐壁上相邻两个三角架的垂直间距。"),
            IntegerField<S>(
                "b1", "内侧板和外侧板的宽度", "b1", "mm", "width of the stringer plates, mm", &S::plateWidth)
                .Described("内侧板和外侧板的宽度。"),
            NumberField<S>("R2", "底层罐壁外半径", "R2", "mm", "outer radius of the lowest shell course, mm",
                &S::bottomShellRadius)
                .Described("底层罐壁的外半径，用来算三角架在罐壁上的水平位置。"),
        });
    return table;
}
