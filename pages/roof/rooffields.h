// davaro2000 - engineering calculator for process plant design.
// The inputs of the roof page and its rib dialog, declared once (core/fields.h).
#pragma once

#include "core/fields.h"
#include "pages/roof/roofcalc.h"

// What the roof page keeps: the plates, the ribs entered in its dialog and its check box.
struct RoofInputs
{
    TankRoofInput roof;
    RoofStiffenerInput ribs;
    int check = 0; // 1: the stiffened roof is checked (罐顶加强筋计算)
};

// The plates' boxes of the page.
const FieldTable<TankRoofInput> &PlateFields();
// davaro-calc roof-ribs: the rib dialog's boxes.
const FieldTable<RoofStiffenerInput> &RibFields();
// The rib dialog's results e1 and e2, kept with its boxes.
const FieldTable<RoofStiffenerInput> &CentroidFields();
// davaro-calc roof and the job's page "roof".
const FieldTable<RoofInputs> &RoofFields();
