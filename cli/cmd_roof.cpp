// davaro2000 - engineering calculator for process plant design.
// davaro-calc roof and roof-ribs: the report of the page "罐顶设计" and the centroid offsets its
// stiffener dialog works out.
#include "cli/command.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "pages/roof/roofcalc.h"
#include "pages/roof/roofsheet.h"

#include <ostream>

namespace {

CliInput Number(const char *name, double value, const char *help)
{
    return { name, CliInput::Double, FormatShortest(value), help };
}

CliInput Integer(const char *name, int value, const char *help)
{
    return { name, CliInput::Int, std::to_string(value), help };
}

const TankRoofInput kRoof;
const RoofStiffenerInput kRibs;

std::vector<CliInput> RibInputs()
{
    return {
        Integer("E", kRibs.elasticModulusMPa, "elastic modulus of the steel, MPa"),
        Number("te", kRibs.effectiveThickness, "effective thickness of the roof plate, mm"),
        Number("h1", kRibs.latitudinalHeight, "height of a latitudinal rib, mm"),
        Number("b1", kRibs.latitudinalThickness, "thickness of a latitudinal rib, mm"),
        Integer("S1", kRibs.latitudinalSpacing, "spacing of the latitudinal ribs, mm"),
        Number("h2", kRibs.meridionalHeight, "height of a meridional rib, mm"),
        Number("b2", kRibs.meridionalThickness, "thickness of a meridional rib, mm"),
        Integer("S2", kRibs.meridionalSpacing, "spacing of the meridional ribs, mm"),
    };
}

std::vector<CliInput> RibCommandInputs()
{
    std::vector<CliInput> inputs = RibInputs();
    inputs.push_back(PdfInput());
    return inputs;
}

RoofStiffenerInput ReadRibs(const CliValues &v)
{
    RoofStiffenerInput r;
    r.elasticModulusMPa = v.i("E");
    r.effectiveThickness = v.d("te");
    r.latitudinalHeight = v.d("h1");
    r.latitudinalThickness = v.d("b1");
    r.latitudinalSpacing = v.i("S1");
    r.meridionalHeight = v.d("h2");
    r.meridionalThickness = v.d("b2");
    r.meridionalSpacing = v.i("S2");
    return r;
}

int RunRoof(const CliValues &v, std::ostream &out, std::ostream &err)
{
    TankRoofInput in;
    in.domeRadius = v.d("Rn");
    in.tankDiameter = v.d("D");
    in.holeDiameter = v.d("D2");
    in.edgeGap = v.d("a");
    in.plates = v.i("n");
    in.thickness = v.d("t");
    in.overlap = v.d("s");
    RoofStiffenerInput ribs = ReadRibs(v);
    ribs.latitudinalCentroid = v.d("e1");
    ribs.meridionalCentroid = v.d("e2");
    if (CliWriteSheet(
            v, [&] { return TankRoofSheet(in, ribs, v.i("check") != 0); }, err))
        return 1;
    CliPrintReport(out, FormatTankRoofReport(ComputeTankRoof(in, ribs, v.i("check") != 0)));
    return 0;
}

int RunRoofRibs(const CliValues &v, std::ostream &out, std::ostream &err)
{
    if (CliWriteSheet(
            v, [&] { return RibCentroidSheet(ReadRibs(v)); }, err))
        return 1;
    const RibCentroids e = ComputeRibCentroids(ReadRibs(v));
    out << "e1=" << FormatShortest(e.latitudinal) << '\n' << "e2=" << FormatShortest(e.meridional) << '\n';
    return 0;
}

std::vector<CliInput> RoofInputs()
{
    std::vector<CliInput> inputs {
        Number("Rn", kRoof.domeRadius, "spherical radius of the dome, mm"),
        Number("D", kRoof.tankDiameter, "tank diameter, mm"),
        Number("D2", kRoof.holeDiameter, "diameter of the centre hole, mm"),
        Number("a", kRoof.edgeGap, "gap between roof edge and shell, mm"),
        Integer("n", kRoof.plates, "number of roof plates"),
        Number("t", kRoof.thickness, "plate thickness, mm"),
        Number("s", kRoof.overlap, "overlap of neighbouring plates, mm"),
        Integer("check", 0, "1: check the stiffened roof (罐顶加强筋计算)"),
    };
    for (CliInput &rib : RibInputs())
        inputs.push_back(rib);
    inputs.push_back(Number("e1", kRibs.latitudinalCentroid, "centroid offset of the latitudinal section, mm"));
    inputs.push_back(Number("e2", kRibs.meridionalCentroid, "centroid offset of the meridional section, mm"));
    inputs.push_back(PdfInput());
    return inputs;
}

const CliRegistration roofRegistration(
    { "roof", "dome roof plates, weights and, with check=1, the stiffened roof's loads", RoofInputs(), RunRoof });

const CliRegistration ribsRegistration({ "roof-ribs", "centroid offsets e1 and e2 of the roof's rib-and-plate sections",
    RibCommandInputs(), RunRoofRibs });

} // namespace
