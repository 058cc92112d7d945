// davaro2000 - engineering calculator for process plant design.
#include "pages/head/headfields.h"

const FieldTable<HeadChoice> &HeadFields()
{
    using H = HeadChoice;
    static const FieldTable<H> table(H(),
        {
            ChoiceField<H>("mode", "标准", "", "",
                "db: the standards database (by driver and file, no data source needed); file: ft.lib", &H::fileMode,
                { "db", "file" })
                .Described("查哪一种标准的表：JB/T 4746-2002（标准数据库）或 JB/T 4737-95（ft.lib）。"),
            TextField<H>("DN", "直径", "DN", "mm",
                "diameter text as the list shows it (default: the page's opening one)", &H::diameter, true)
                .Described("封头的公称直径，按列表中的写法。查标准数据库时，直径中没有数字“0”的（如 159、219、"
                           "325）按 EHB 表（以外径为基准）查，其余按 EHA1、EHA2 表（以内径为基准）查。")
                .Opening("直径列表的第一项"),
            TextField<H>("thickness", "封头厚度", "δ", "mm",
                "thickness text as the list shows it (default: none picked)", &H::thickness, true)
                .Described("封头的名义厚度，按列表中的写法；页面打开时未选，选定后显示深度、重量、容积和面积。"),
        });
    return table;
}
