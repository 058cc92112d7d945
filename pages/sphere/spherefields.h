// davaro2000 - engineering calculator for process plant design.
// The inputs of the sphere page, declared once (core/fields.h).
#pragma once

#include "core/fields.h"
#include "pages/sphere/spherecalc.h"

// What the sphere page's boxes hold: the scheme and the orange-peel inputs, whose belts and N boxes
// the mixed scheme reads as its strip angle and equator petals.
struct SphereInputs
{
    int scheme = static_cast<int>(kOpeningPetalScheme); // PetalScheme
    OrangePeelInput peel;

    SoccerBallInput SoccerBall() const
    {
        SoccerBallInput in;
        in.diameter = peel.diameter;
        in.scheme = scheme == static_cast<int>(PetalScheme::Mixed) ? PetalScheme::Mixed : PetalScheme::SoccerBall;
        in.stripAngleDeg = peel.belts;
        in.equatorPetals = peel.petalsPerBelt;
        return in;
    }
};

// davaro-calc sphere and the job's page "sphere".
const FieldTable<SphereInputs> &SphereFields();
