// davaro2000 - engineering calculator for process plant design.
// davaro-calc pipe, reducer, section and wall: the result boxes of the page "零件".
#include "cli/command.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "pages/parts/partscalc.h"
#include "pages/parts/partsfields.h"
#include "pages/parts/partssheet.h"

#include <ostream>

namespace {

int RunPipe(const CliValues &v, std::ostream &out, std::ostream &err)
{
    const PartsInput in = CliRead(PipeFields(), v);
    if (CliWriteSheet(
            v, [&] { return PipeSheet(in.outerDiameter, in.wallThickness, in.length); }, err))
        return 1;
    const WeightVolumeTexts texts = FormatPipeResult(ComputePipe(in.outerDiameter, in.wallThickness, in.length));
    out << "weight=" << texts.weight << "\nvolume=" << texts.volume << '\n';
    return 0;
}

int RunReducer(const CliValues &v, std::ostream &out, std::ostream &err)
{
    const PartsInput in = CliRead(ReducerFields(), v);
    if (CliWriteSheet(
            v, [&] { return ReducerSheet(in.bigEnd, in.smallEnd, in.reducerLength, in.reducerThickness); }, err))
        return 1;
    const WeightVolumeTexts texts
        = FormatReducerResult(ComputeReducer(in.bigEnd, in.smallEnd, in.reducerLength, in.reducerThickness));
    out << "weight=" << texts.weight << "\nvolume=" << texts.volume << '\n';
    return 0;
}

// Refused like a page's integer box with a range.
int OutOfRange(std::ostream &err, const char *name, int minimum, int maximum)
{
    std::string message = kIntRangeMessage;
    message.replace(message.find("%1"), 2, std::to_string(minimum));
    message.replace(message.find("%2"), 2, std::to_string(maximum));
    err << "davaro-calc: " << name << ": " << message << '\n';
    return 2;
}

int RunSection(const CliValues &v, std::ostream &out, std::ostream &err)
{
    const PartsInput in = CliRead(SectionFields(), v);
    const int kind = in.sectionKind;
    const std::vector<std::string> &names = SectionNames(static_cast<SectionKind>(kind));
    const int index = in.sectionIndex;
    if (index < 0 || static_cast<size_t>(index) >= names.size())
        return OutOfRange(err, "index", 0, static_cast<int>(names.size()) - 1);
    const std::string &entry = names[static_cast<size_t>(index)];
    if (CliWriteSheet(
            v, [&] { return SectionSheet(static_cast<SectionKind>(kind), index, in.sectionLength); }, err))
        return 1;
    const double weight = ComputeSectionWeight(static_cast<SectionKind>(kind), index, entry, in.sectionLength);
    out << "entry=" << entry << "\nweight=" << FormatSectionWeight(weight) << '\n';
    return 0;
}

int RunWall(const CliValues &v, std::ostream &out, std::ostream &err)
{
    const PartsInput in = CliRead(WallFields(), v);
    const double p = in.pressureMpa;
    const double phi = in.jointFactor;
    const double sigma = in.allowableStressMpa;
    if (CliWriteSheet(
            v, [&] { return WallThicknessSheet(p, phi, sigma, in.wallOuterDiameter, in.wallPipeThickness); }, err))
        return 1;
    const WallThicknessTexts texts
        = FormatWallThicknessResult(ComputeWallThickness(p, phi, sigma, in.wallOuterDiameter, in.wallPipeThickness));
    out << "shell=" << texts.shell << "\nhead=" << texts.head << '\n';
    return 0;
}

const CliRegistration pipe(
    { "pipe", "seamless pipe: weight and bore volume", WithPdf(CliInputs(PipeFields())), RunPipe });

const CliRegistration reducer(
    { "reducer", "concentric reducer: weight and volume", WithPdf(CliInputs(ReducerFields())), RunReducer });

const CliRegistration section({ "section", "section steel: weight of a length, or of one elbow",
    WithPdf(CliInputs(SectionFields())), RunSection });

const CliRegistration wall({ "wall", "wall thickness of a shell and its elliptical head under internal pressure",
    WithPdf(CliInputs(WallFields())), RunWall });

} // namespace
