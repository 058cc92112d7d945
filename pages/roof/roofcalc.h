// davaro2000 - engineering calculator for process plant design.
// The plates of a dome roof (a spherical cap of radius Rn) on a vertical tank of diameter D: n equal
// plates from a centre hole of diameter D2 out to the edge, a gap a inside the shell, overlapping by s,
// plus the centre plate; and, when asked, the check of the stiffened roof against external load.
// Lengths in mm, weights in kg, loads in Pa, the elastic modulus in MPa.
#pragma once

#include "core/calctrace.h"

#include <string>

// The roof inputs; the member initialisers are the values the page shows when it opens.
struct TankRoofInput
{
    double domeRadius = 9000; // Rn
    double tankDiameter = 8000; // D
    double holeDiameter = 1400; // D2
    double edgeGap = 20; // a
    int plates = 16; // n
    double thickness = 5.5; // t
    double overlap = 40; // s
};

// The rib-and-plate data of the stiffened roof. e1 and e2 are results of the rib dialog; their
// defaults are not what the default ribs give, and they stay until the dialog is closed with OK.
struct RoofStiffenerInput
{
    int elasticModulusMPa = 192000; // E
    double effectiveThickness = 4.5; // te
    double latitudinalHeight = 40; // h1
    double latitudinalThickness = 8; // b1
    int latitudinalSpacing = 1400; // S1, along the meridian
    double meridionalHeight = 40; // h2
    double meridionalThickness = 8; // b2
    int meridionalSpacing = 1620; // S2, along the parallel
    double latitudinalCentroid = 1.5223; // e1, from the plate's mid-plane
    double meridionalCentroid = 1.4253; // e2
};

struct RibCentroids
{
    double latitudinal = 0; // e1
    double meridional = 0; // e2
};

// Offsets of the centroids of the two rib-and-plate sections from the plate's mid-plane.
// The steps go into trace when one is given.
RibCentroids ComputeRibCentroids(const RoofStiffenerInput &ribs, CalcTrace *trace = nullptr);

struct TankRoofResult
{
    double developedLength = 0; // L1
    double bigArc = 0; // AB, overlap included
    double smallArc = 0; // CD
    double bigRadius = 0; // R1, development radius at the edge
    double smallRadius = 0; // R2, at the hole
    double bigChord = 0; // L2
    double smallChord = 0; // L3
    double roofHeight = 0; // H
    double edgeDegrees = 0, edgeMinutes = 0, edgeSeconds = 0; // φo, cut, not rounded
    double plateWeight = 0; // W
    double platesWeight = 0; // n · W
    double centrePlateWeight = 0; // m
    double roofWeight = 0; // Wo

    bool stiffenerCheck = false;
    double e1 = 0, e2 = 0; // as used
    double designLoad = 0; // P
    double allowableLoad = 0; // [P]
};

// No input is checked: a roof edge or hole beyond the sphere, or a zero divisor, gives non-finite
// values, which the report prints as printf does.
TankRoofResult ComputeTankRoof(
    const TankRoofInput &roof, const RoofStiffenerInput &ribs, bool stiffenerCheck, CalcTrace *trace = nullptr);

// The report for the result box: UTF-8, CR LF line breaks.
std::string FormatTankRoofReport(const TankRoofResult &result);
