// davaro2000 - engineering calculator for process plant design.
// davaro-calc sphere: the report of the page "球罐设计" for one of its three petal schemes.
#include "cli/command.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "pages/sphere/spherecalc.h"
#include "pages/sphere/spheresheet.h"

#include <ostream>

namespace {

int RunSphere(const CliValues &v, std::ostream &out, std::ostream &err)
{
    const int scheme = v.i("scheme");
    if (scheme < 0 || scheme > 2) {
        err << "davaro-calc: scheme: 0 (纯桔瓣), 1 (足球瓣) or 2 (混合瓣)\n";
        return 2;
    }
    if (scheme == static_cast<int>(PetalScheme::OrangePeel)) {
        OrangePeelInput in;
        in.diameter = v.d("D");
        in.belts = v.d("belts");
        in.petalsPerBelt = v.i("N");
        in.layout = v.i("layout");
        in.angles = v.s("angles");
        const OrangePeelResult result = ComputeOrangePeel(in);
        if (result.error != AngleListError::None) {
            // The page refuses the list with this message and computes nothing.
            err << "davaro-calc: angles: " << AngleListMessage(result) << '\n';
            return 1;
        }
        if (CliWriteSheet(
                v, [&] { return OrangePeelSheet(in); }, err))
            return 1;
        CliPrintReport(out, FormatOrangePeelReport(result));
        return 0;
    }
    SoccerBallInput in;
    in.diameter = v.d("D");
    in.scheme = static_cast<PetalScheme>(scheme);
    in.stripAngleDeg = v.d("belts");
    in.equatorPetals = v.i("N");
    if (CliWriteSheet(
            v, [&] { return SoccerBallSheet(in); }, err))
        return 1;
    CliPrintReport(out, FormatSoccerBallReport(ComputeSoccerBall(in)));
    return 0;
}

const OrangePeelInput kDefaults;

const CliRegistration registration(
    { "sphere", "spherical tank: petal sizes in the orange-peel, soccer-ball or mixed scheme",
        {
            { "scheme", CliInput::Int, std::to_string(static_cast<int>(kOpeningPetalScheme)),
                "0 orange-peel (纯桔瓣), 1 soccer-ball (足球瓣), 2 mixed (混合瓣)" },
            { "D", CliInput::Double, FormatShortest(kDefaults.diameter), "inner diameter of the sphere, mm" },
            { "belts", CliInput::Double, FormatShortest(kDefaults.belts),
                "orange-peel: number of belts; mixed: strip angle β, degrees" },
            { "N", CliInput::Int, std::to_string(kDefaults.petalsPerBelt),
                "orange-peel: petals per belt; mixed: petals of the equator belt" },
            { "layout", CliInput::Int, std::to_string(kDefaults.layout),
                "orange-peel: 0 symmetric (对称), 1 asymmetric (非对称)" },
            { "angles", CliInput::Text, kDefaults.angles,
                "orange-peel: the angles B0,B1,B2,... in degrees, at most eight" },
            PdfInput(),
        },
        RunSphere });

} // namespace
