// davaro2000 - engineering calculator for process plant design.
#include "pages/head/headfields.h"

const FieldTable<HeadChoice> &HeadFields()
{
    using H = HeadChoice;
    static const FieldTable<H> table(H(),
        {
            ChoiceField<H>("mode", "标准", "", "",
                "db: the standards database (by driver and file, no data source needed); file: ft.lib", &H::fileMode,
                { "db", "file" }),
            TextField<H>("DN", "直径", "DN", "mm",
                "diameter text as the list shows it (default: the page's opening one)", &H::diameter, true),
            TextField<H>("thickness", "封头厚度", "δ", "mm",
                "thickness text as the list shows it (default: none picked)", &H::thickness, true),
        });
    return table;
}
