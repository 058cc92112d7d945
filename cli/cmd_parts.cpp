// davaro2000 - engineering calculator for process plant design.
// davaro-calc pipe, reducer, section and wall: the result boxes of the page "零件".
#include "cli/command.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "pages/parts/partscalc.h"
#include "pages/parts/partssheet.h"

#include <ostream>

namespace {

CliInput Number(const char *name, double value, const char *help)
{
    return { name, CliInput::Double, FormatShortest(value), help };
}

// What the page shows when it opens; D and t come from its opening pipe.
const PartsInput kOpening;
const SizePair kOpeningPipe = ParseSizeText(PipeNames().at(static_cast<size_t>(kOpening.openingPipe)));

int RunPipe(const CliValues &v, std::ostream &out, std::ostream &err)
{
    if (CliWriteSheet(
            v, [&] { return PipeSheet(v.d("D"), v.d("t"), v.d("L")); }, err))
        return 1;
    const WeightVolumeTexts texts = FormatPipeResult(ComputePipe(v.d("D"), v.d("t"), v.d("L")));
    out << "weight=" << texts.weight << "\nvolume=" << texts.volume << '\n';
    return 0;
}

int RunReducer(const CliValues &v, std::ostream &out, std::ostream &err)
{
    if (CliWriteSheet(
            v, [&] { return ReducerSheet(v.d("D1"), v.d("D2"), v.d("Lr"), v.d("tr")); }, err))
        return 1;
    const WeightVolumeTexts texts = FormatReducerResult(ComputeReducer(v.d("D1"), v.d("D2"), v.d("Lr"), v.d("tr")));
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
    const int kind = v.i("kind");
    if (kind < 0 || kind >= kSectionKindCount)
        return OutOfRange(err, "kind", 0, kSectionKindCount - 1);
    const std::vector<std::string> &names = SectionNames(static_cast<SectionKind>(kind));
    const int index = v.i("index");
    if (index < 0 || static_cast<size_t>(index) >= names.size())
        return OutOfRange(err, "index", 0, static_cast<int>(names.size()) - 1);
    const std::string &entry = names[static_cast<size_t>(index)];
    if (CliWriteSheet(
            v, [&] { return SectionSheet(static_cast<SectionKind>(kind), index, v.i("Ls")); }, err))
        return 1;
    const double weight = ComputeSectionWeight(static_cast<SectionKind>(kind), index, entry, v.i("Ls"));
    out << "entry=" << entry << "\nweight=" << FormatSectionWeight(weight) << '\n';
    return 0;
}

int RunWall(const CliValues &v, std::ostream &out, std::ostream &err)
{
    if (CliWriteSheet(
            v, [&] { return WallThicknessSheet(v.d("p"), v.d("phi"), v.d("sigma"), v.d("D"), v.d("t")); }, err))
        return 1;
    const WallThicknessTexts texts
        = FormatWallThicknessResult(ComputeWallThickness(v.d("p"), v.d("phi"), v.d("sigma"), v.d("D"), v.d("t")));
    out << "shell=" << texts.shell << "\nhead=" << texts.head << '\n';
    return 0;
}

const CliRegistration pipe({ "pipe", "seamless pipe: weight and bore volume",
    {
        Number("D", kOpeningPipe.first, "outer diameter, mm"),
        Number("t", kOpeningPipe.second, "wall thickness, mm"),
        Number("L", kOpening.length, "length, mm"),
        PdfInput(),
    },
    RunPipe });

const CliRegistration reducer({ "reducer", "concentric reducer: weight and volume",
    {
        Number("D1", kOpening.bigEnd, "large-end diameter, mm"),
        Number("D2", kOpening.smallEnd, "small-end diameter, mm"),
        Number("Lr", kOpening.reducerLength, "axial length, mm"),
        Number("tr", kOpening.reducerThickness, "wall thickness, mm"),
        PdfInput(),
    },
    RunReducer });

const CliRegistration section({ "section", "section steel: weight of a length, or of one elbow",
    {
        { "kind", CliInput::Int, std::to_string(kOpening.sectionKind),
            "0 angle, 1 channel, 2 elbow, 3 flat bar, 4 round bar" },
        { "index", CliInput::Int, "0", "position in that family's list" },
        { "Ls", CliInput::Int, std::to_string(kOpening.sectionLength), "length, mm" },
        PdfInput(),
    },
    RunSection });

const CliRegistration wall({ "wall", "wall thickness of a shell and its elliptical head under internal pressure",
    {
        Number("p", kOpening.pressureMpa, "design pressure, MPa"),
        Number("phi", kOpening.jointFactor, "weld joint factor"),
        Number("sigma", kOpening.allowableStressMpa, "allowable stress, MPa"),
        Number("D", kOpeningPipe.first, "outer diameter, mm (the inner diameter is D less twice t)"),
        Number("t", kOpeningPipe.second, "wall thickness, mm"),
        PdfInput(),
    },
    RunWall });

} // namespace
