// davaro2000 - engineering calculator for process plant design.
// The inputs of the head page, declared once (core/fields.h): its edition and its two list choices,
// by the texts the lists show.
#pragma once

#include "core/fields.h"
#include "pages/head/headcalc.h"

struct HeadChoice
{
    int fileMode = HeadInput().fileMode ? 1 : 0; // 0: the standards database, 1: ft.lib
    std::string diameter; // "": the list's opening entry
    std::string thickness; // "": none picked
};

// davaro-calc head and the job's page "head".
const FieldTable<HeadChoice> &HeadFields();
