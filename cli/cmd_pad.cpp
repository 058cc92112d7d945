// davaro2000 - engineering calculator for process plant design.
// davaro-calc insertion and pad: the two jobs of the page "补强圈 ".
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "data/headdata.h"
#include "data/sidefile.h"
#include "data/tablesource.h"
#include "pages/pad/padcalc.h"
#include "pages/pad/padfields.h"
#include "pages/pad/padsheet.h"

#include <QDir>
#include <QFile>

#include <ostream>

namespace {

int RunInsertion(const CliValues &in, std::ostream &out, std::ostream &err)
{
    const PadInput v = CliRead(InsertionFields(), in);
    // "who am I ?" and anything past it has no formula, and so no sheet.
    if (!in.s("pdf").empty() && (v.insertionCase < kNozzleShell || v.insertionCase > kSkirtHead)) {
        err << "davaro-calc: pdf: case " << v.insertionCase << " has no formula and no calculation sheet\n";
        return 1;
    }
    if (CliWriteSheet(
            in, [&] { return InsertionSheet(v.insertionCase, v.shellDiameter, v.nozzleDiameter, v.eccentricity); },
            err))
        return 1;
    const std::optional<double> depth
        = ComputeInsertionDepth(v.insertionCase, v.shellDiameter, v.nozzleDiameter, v.eccentricity);
    out << "depth=" << FormatInsertionDepth(depth) << '\n';
    return 0;
}

int RunPad(const CliValues &in, std::ostream &out, std::ostream &err)
{
    const QString path = SideFilePath(QString::fromLatin1(kRingFileName));
    QByteArray bytes;
    QString problem;
    if (!ReadSideFile(path, bytes, problem)) {
        if (!problem.isEmpty())
            err << "davaro-calc: pad: " << problem.toStdString() << '\n';
        else
            err << "davaro-calc: pad: " << kRingMissingMessage << " (" << QDir::toNativeSeparators(path).toStdString()
                << ")\n";
        return 1;
    }
    const RingReadResult read = ReadRingTable(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!read.message.empty())
        err << "davaro-calc: pad: " << read.message << '\n';
    if (!read.ok)
        return 1;
    const int rows = static_cast<int>(read.table.rows.size());
    if (rows == 0) {
        // Nothing to choose from: the file is at fault, not the row asked for.
        err << "davaro-calc: pad: ring.lib 中没有管口尺寸（只有表头行）("
            << QDir::toNativeSeparators(path).toStdString() << ")\n";
        return 1;
    }
    const PadInput v = CliRead(PadFields(), in);
    const int row = v.nozzleRow;
    if (row < 0 || row >= rows) {
        err << "davaro-calc: row: ring.lib 的管口尺寸只有 " << rows << " 行（0 到 " << rows - 1 << "）\n";
        return 2;
    }
    const int thickness = v.thicknessIndex;
    if (thickness < 0 || thickness >= kRingThicknessCount) {
        err << "davaro-calc: thickness: 壁厚序号应在 0 到 " << kRingThicknessCount - 1 << " 之间\n";
        return 2;
    }
    const std::string &line = read.table.rows[static_cast<size_t>(row)];
    const std::string label = read.table.thicknessLabels[static_cast<size_t>(thickness)];
    const auto utf8 = [](const std::string &gbk) { return DecodeGbk(gbk).toStdString(); };
    if (CliWriteSheet(
            in, [&] { return PadSheet(line, thickness, utf8(label), utf8, DescribeDataFile(path)); }, err))
        return 1;
    out << "diameter=" << utf8(RingPadDiameter(line)) << '\n';
    out << "weight=" << utf8(RingPadWeight(line, thickness)) << '\n';
    out << "designation=" << utf8(RingDesignation(RingNozzleSize(line), RingPadThicknessMm(thickness))) << '\n';
    return 0;
}

} // namespace

std::vector<CliCommand> PadCommands()
{
    return {
        { "insertion", "minimum insertion depth of a nozzle or skirt into a curved wall",
            WithPdf(CliInputs(InsertionFields())), RunInsertion },
        { "pad", "reinforcing pad after JB/T4736-95, from ring.lib", WithPdf(CliInputs(PadFields())), RunPad },
    };
}
