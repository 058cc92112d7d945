// davaro2000 - engineering calculator for process plant design.
// davaro-calc sphere: the report of the page "球罐设计" for one of its three petal schemes.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "pages/sphere/spherecalc.h"
#include "pages/sphere/spherefields.h"
#include "pages/sphere/spheresheet.h"

#include <ostream>

namespace {

int RunSphere(const CliValues &v, std::ostream &out, std::ostream &err)
{
    const SphereInputs inputs = CliRead(SphereFields(), v);
    const int scheme = inputs.scheme;
    if (scheme == static_cast<int>(PetalScheme::OrangePeel)) {
        const OrangePeelInput &in = inputs.peel;
        const OrangePeelResult result = ComputeOrangePeel(in);
        if (result.error != AngleListError::None) {
            // The page refuses the list with this message and computes nothing: a refused input.
            err << "davaro-calc: angles: " << AngleListMessage(result) << '\n';
            return 2;
        }
        if (CliWriteSheet(
                v, [&] { return OrangePeelSheet(in); }, err))
            return 1;
        CliPrintReport(out, FormatOrangePeelReport(result));
        return 0;
    }
    const SoccerBallInput in = inputs.SoccerBall();
    if (CliWriteSheet(
            v, [&] { return SoccerBallSheet(in); }, err))
        return 1;
    CliPrintReport(out, FormatSoccerBallReport(ComputeSoccerBall(in)));
    return 0;
}

} // namespace

std::vector<CliCommand> SphereCommands()
{
    return {
        { "sphere", "spherical tank: petal sizes in the orange-peel, soccer-ball or mixed scheme",
            WithPdf(CliInputs(SphereFields())), RunSphere },
    };
}
