// davaro2000 - engineering calculator for process plant design.
#include "pages/inputpages.h"

#include "pages/fill/fillfields.h"
#include "pages/flange/flangefields.h"
#include "pages/head/headfields.h"
#include "pages/manhole/manholefields.h"
#include "pages/pad/padfields.h"
#include "pages/parts/partsfields.h"
#include "pages/roof/rooffields.h"
#include "pages/sphere/spherefields.h"
#include "pages/stairway/stairwayfields.h"
#include "pages/standards/standardsfields.h"
#include "pages/support/supportfields.h"

const std::vector<InputPage> &InputPages()
{
    static const std::vector<InputPage> pages {
        { "pipe", PipeFields().Infos() },
        { "reducer", ReducerFields().Infos() },
        { "section", SectionFields().Infos() },
        { "wall", WallFields().Infos() },
        { "insertion", InsertionFields().Infos() },
        { "pad", PadFields().Infos() },
        { "head", HeadFields().Infos() },
        { "fill", FillFields().Infos() },
        { "flange", FlangeFields().Infos(), false },
        { "manhole", ManholeFields().Infos(), false },
        { "support", SupportFields().Infos(), false },
        { "standards", StandardsFields().Infos(), false },
        { "roof", RoofFields().Infos() },
        { "stairway", StairwayFields().Infos() },
        { "sphere", SphereFields().Infos() },
    };
    return pages;
}

const InputPage *FindInputPage(const std::string &name)
{
    for (const InputPage &page : InputPages()) {
        if (name == page.name)
            return &page;
    }
    return nullptr;
}

const FieldInfo *FindInputField(const std::string &key)
{
    const std::size_t dot = key.find('.');
    const InputPage *page = dot == std::string::npos ? nullptr : FindInputPage(key.substr(0, dot));
    if (!page)
        return nullptr;
    for (const FieldInfo &info : page->fields) {
        if (info.name == key.substr(dot + 1))
            return &info;
    }
    return nullptr;
}
