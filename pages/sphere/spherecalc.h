// davaro2000 - engineering calculator for process plant design.
// Cutting sizes of the shell plates (petals) of a spherical tank in three schemes: orange-peel belts,
// soccer-ball faces, and soccer-ball caps with an orange-peel equator belt. Every size comes as an
// arc on the sphere (names ending in A) and the chord between the same points (ending in C). mm, m³.
#pragma once

#include <string>
#include <vector>

// The entries of the scheme drop-down, by index.
enum class PetalScheme { OrangePeel = 0, SoccerBall = 1, Mixed = 2 };

// The angle list holds B(0) to B(7) at most.
inline constexpr int kMaxPetalAngles = 8;

// The scheme the page opens on.
inline constexpr PetalScheme kOpeningPetalScheme = PetalScheme::OrangePeel;

// The page's inputs in the orange-peel scheme; the member initialisers are the values it shows when
// it opens (the other schemes read the same boxes).
struct OrangePeelInput
{
    double diameter = 0; // D, inner diameter
    double belts = 0; // number of belts, used truncated
    int petalsPerBelt = 0; // N
    int layout = 0; // 0 symmetric, above 0 asymmetric
    std::string angles; // "B0,B1,B2,..." in degrees
};

// Why an angle list was refused; the list is never read past its end.
enum class AngleListError { None, TooManyAngles, TooManyBelts, TooFewAngles };

struct OrangePeelBelt
{
    int index = 0; // i, 2 and up
    double arc = 0, chord = 0; // A, C: meridional length of the belt
    double upperArc = 0, upperChord = 0; // RA, RC: petal width along the upper edge
    double diagonalArc = 0, diagonalChord = 0; // DA, DC
};

struct OrangePeelResult
{
    AngleListError error = AngleListError::None;
    int beltsWorked = 0; // m
    int anglesGiven = 0;
    int anglesNeeded = 0; // B(0) to B(max(m, 1))

    double volume = 0; // V, m³
    double capArc = 0, capChord = 0; // A, C across the polar cap
    bool hasMiddlePlate = false; // B(0) is not 0
    double sideArc = 0, sideChord = 0; // A1, C1
    double middleArc = 0, middleChord = 0; // A0, C0
    double offsetArc = 0, offsetChord = 0; // OA, OC
    std::vector<OrangePeelBelt> belts; // i = 2 .. m
    double equatorArc = 0, equatorChord = 0; // *AB, *CB: petal width on the equator
};

OrangePeelResult ComputeOrangePeel(const OrangePeelInput &input);

// The report for the result box (UTF-8, the breaks of its format). Empty for a refused list.
std::string FormatOrangePeelReport(const OrangePeelResult &result);

// What the page says about a refused angle list.
std::string AngleListMessage(const OrangePeelResult &result);

struct SoccerBallInput
{
    double diameter = 0; // D
    PetalScheme scheme = PetalScheme::SoccerBall; // SoccerBall or Mixed
    double stripAngleDeg = 0; // β, mixed only (soccer-ball uses 30)
    int equatorPetals = 0; // N, mixed only
};

struct SoccerBallResult
{
    bool mixed = false;
    double volume = 0; // V, m³
    double BA = 0, BC = 0, HA = 0, HC = 0; // strip width and length across the face centre
    double A1 = 0, C1 = 0, RA1 = 0, RC1 = 0, DA1 = 0, DC1 = 0; // middle strip
    double A2 = 0, C2 = 0, RA2 = 0, RC2 = 0, DA2 = 0, DC2 = 0; // side strip
    // Mixed only: corner piece between face and equator belt, and the equator petal.
    double A3 = 0, C3 = 0, RA3 = 0, RC3 = 0, DA3 = 0, DC3 = 0;
    double A = 0, C = 0, RA = 0, RC = 0, DA = 0, DC = 0, OA = 0, OC = 0;
};

SoccerBallResult ComputeSoccerBall(const SoccerBallInput &input);

std::string FormatSoccerBallReport(const SoccerBallResult &result);
