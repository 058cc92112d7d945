// davaro2000 - engineering calculator for process plant design.
// davaro-calc roof and roof-ribs: the report of the page "罐顶设计" and the centroid offsets its
// stiffener dialog works out.
#include "cli/command.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "pages/roof/roofcalc.h"
#include "pages/roof/rooffields.h"
#include "pages/roof/roofsheet.h"

#include <ostream>

namespace {

int RunRoof(const CliValues &v, std::ostream &out, std::ostream &err)
{
    const RoofInputs in = CliRead(RoofFields(), v);
    if (CliWriteSheet(
            v, [&] { return TankRoofSheet(in.roof, in.ribs, in.check != 0); }, err))
        return 1;
    CliPrintReport(out, FormatTankRoofReport(ComputeTankRoof(in.roof, in.ribs, in.check != 0)));
    return 0;
}

int RunRoofRibs(const CliValues &v, std::ostream &out, std::ostream &err)
{
    const RoofStiffenerInput ribs = CliRead(RibFields(), v);
    if (CliWriteSheet(
            v, [&] { return RibCentroidSheet(ribs); }, err))
        return 1;
    const RibCentroids e = ComputeRibCentroids(ribs);
    out << "e1=" << FormatShortest(e.latitudinal) << '\n' << "e2=" << FormatShortest(e.meridional) << '\n';
    return 0;
}

const CliRegistration roofRegistration(
    { "roof", "dome roof plates, weights and, with check=1, the stiffened roof's loads",
        WithPdf(CliInputs(RoofFields())), RunRoof });

const CliRegistration ribsRegistration({ "roof-ribs", "centroid offsets e1 and e2 of the roof's rib-and-plate sections",
    WithPdf(CliInputs(RibFields())), RunRoofRibs });

} // namespace
