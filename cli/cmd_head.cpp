// davaro2000 - engineering calculator for process plant design.
// davaro-calc head: the lookup of the page "椭圆封头" in either edition.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/sheetout.h"
#include "data/connection.h"
#include "data/headdata.h"
#include "data/sidefile.h"
#include "data/tableloader.h"
#include "data/tablesource.h"
#include "pages/head/headcalc.h"
#include "pages/head/headfields.h"
#include "pages/head/headsheet.h"
#include "platform/message.h"

#include <QDir>
#include <QFile>

#include <ostream>

namespace {

// A value the user gave, as a message quotes it: one line, whatever it holds.
QString Quoted(const QString &value)
{
    return QString::fromStdString(CliQuote(value.toStdString()));
}

struct HeadOutput
{
    QString label;
    QString depth;
    QString weight;
    QString volume;
    QString area;
};

void Print(std::ostream &out, const HeadOutput &result)
{
    out << "label=" << result.label.toStdString() << '\n'
        << "depth=" << result.depth.toStdString() << '\n'
        << "weight=" << result.weight.toStdString() << '\n'
        << "volume=" << result.volume.toStdString() << '\n'
        << "area=" << result.area.toStdString() << '\n';
}

// The sheet of the lookup the command printed; fileSource names the ft.lib read (file mode).
int WriteHeadSheet(const CliValues &in, bool database, const QString &diameter, const QString &thickness,
    const HeadOutput &result, const std::string &fileSource, std::ostream &err)
{
    return CliWriteSheet(
        in,
        [&] {
            HeadLookupTexts texts;
            texts.database = database;
            texts.diameter = diameter.toStdString();
            texts.thickness = thickness.toStdString();
            texts.depthLabel = result.label.toStdString();
            texts.depth = result.depth.toStdString();
            texts.weight = result.weight.toStdString();
            texts.volume = result.volume.toStdString();
            texts.area = result.area.toStdString();
            texts.source = database ? DescribeDatabase() : fileSource;
            if (database) {
                for (const QString &line : QueryHeadProvenance(diameter))
                    texts.provenance.push_back(line.toStdString());
            }
            return HeadSheet(texts);
        },
        err);
}

// A sheet holds a lookup: without a thickness there is none.
int NoSheetWithoutThickness(const CliValues &in, std::ostream &err)
{
    if (in.s("pdf").empty())
        return 0;
    err << "davaro-calc: pdf: 没有选厚度（thickness=），没有查表结果可写入计算书\n";
    return 1;
}

void Note(std::ostream &err, const std::string &message)
{
    if (!message.empty())
        err << "davaro-calc: head: " << message << '\n';
}

// The message of a lookup that failed: the server's when it could not be reached, on one line.
std::string FailureOf(const QString &serverFailure)
{
    if (serverFailure.isEmpty())
        return kNoSuchDataMessage;
    return QString(serverFailure).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
}

// The diameters of ft.lib; false (with the message written) when the file cannot be used.
// source, when given, says which file was read.
bool ReadDiameters(std::ostream &err, QByteArray &bytes, FtDiameters &diameters, std::string *source = nullptr)
{
    const QString path = SideFilePath(QString::fromLatin1(kFtFileName));
    QString problem;
    if (!ReadSideFile(path, bytes, problem)) {
        if (!problem.isEmpty())
            err << "davaro-calc: head: " << problem.toStdString() << '\n';
        else
            err << "davaro-calc: head: 库文件呢 ? (" << QDir::toNativeSeparators(path).toStdString() << ")\n";
        return false;
    }
    if (source)
        *source = DescribeDataFile(path);
    diameters = ReadFtDiameters(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    Note(err, diameters.message);
    return diameters.ok;
}

// Entries are compared as typed: a thickness "8 " of the file matches "8".
qsizetype FindEntry(const QStringList &entries, const QString &wanted)
{
    const qsizetype exact = entries.indexOf(wanted);
    if (exact >= 0)
        return exact;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].trimmed() == wanted.trimmed())
            return i;
    }
    return -1;
}

QString Joined(const QStringList &entries)
{
    QStringList trimmed;
    for (const QString &entry : entries)
        trimmed.append(entry.trimmed());
    return trimmed.join(QLatin1Char(' '));
}

int LookUpDatabase(
    const CliValues &in, const QString &diameterIn, const QString &thickness, std::ostream &out, std::ostream &err)
{
    QString diameter = diameterIn;
    if (diameter.isEmpty()) {
        // The page opens on the first diameter of ft.lib.
        QByteArray bytes;
        FtDiameters diameters;
        if (!ReadDiameters(err, bytes, diameters))
            return 1;
        const size_t row = static_cast<size_t>(HeadInput().diameterRow);
        if (diameters.diameters.size() <= row) {
            Note(err, "ft.lib 中没有直径。");
            return 1;
        }
        diameter = DecodeGbk(diameters.diameters[row]);
    }
    const HeadThicknessRows rows = QueryHeadThicknesses(diameter);
    if (!rows.ok) {
        Note(err, FailureOf(rows.serverFailure));
        return 1;
    }
    HeadOutput result { QStringLiteral("总深度H:"), {}, {}, {}, {} };
    if (thickness.isEmpty()) {
        if (NoSheetWithoutThickness(in, err))
            return 1;
        Print(out, result);
        return 0;
    }
    const qsizetype k = FindEntry(rows.thicknesses, thickness);
    if (k < 0) {
        Note(err,
            QStringLiteral("DN %1 没有厚度 %2（有：%3）")
                .arg(Quoted(diameter), Quoted(thickness), Joined(rows.thicknesses))
                .toStdString());
        return 1;
    }
    const HeadDbValues values = QueryHeadValues(diameter, rows.thicknesses[k]);
    if (!values.ok) {
        Note(err, FailureOf(values.serverFailure));
        return 1;
    }
    result.label = values.depthLabel.value_or(result.label);
    result.depth = values.depth.value_or(QString());
    result.volume = values.volume.value_or(QString());
    result.area = values.area.value_or(QString());
    result.weight = IsEhbSeries(diameter.toStdString()) ? values.weight.value_or(QString()) : rows.weights.value(k);
    if (WriteHeadSheet(in, true, diameter, rows.thicknesses[k], result, {}, err))
        return 1;
    Print(out, result);
    return 0;
}

int LookUpFile(
    const CliValues &in, const QString &diameter, const QString &thickness, std::ostream &out, std::ostream &err)
{
    QByteArray bytes;
    FtDiameters diameters;
    std::string source;
    if (!ReadDiameters(err, bytes, diameters, &source))
        return 1;
    QStringList entries;
    for (const std::string &entry : diameters.diameters)
        entries.append(DecodeGbk(entry));
    if (entries.isEmpty()) {
        Note(err, "ft.lib 中没有直径。");
        return 1;
    }
    // The page switched to this edition opens on the sixth diameter (or the last of fewer).
    const qsizetype row
        = diameter.isEmpty() ? std::min<qsizetype>(5, entries.size() - 1) : FindEntry(entries, diameter);
    if (row < 0) {
        Note(err, QStringLiteral("ft.lib 中没有直径 %1").arg(diameter).toStdString());
        return 1;
    }
    const FtSection section = ReadFtSection(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
        diameters.diameterLines[static_cast<size_t>(row)]);
    Note(err, section.message);
    if (!section.ok)
        return 1;
    HeadOutput result { QStringLiteral("直边(mm):"), {}, {}, {}, {} };
    if (thickness.isEmpty()) {
        if (NoSheetWithoutThickness(in, err))
            return 1;
        Print(out, result);
        return 0;
    }
    QStringList thicknesses;
    for (const std::string &entry : section.thicknesses)
        thicknesses.append(DecodeGbk(entry));
    const qsizetype k = FindEntry(thicknesses, thickness);
    if (k < 0) {
        Note(err,
            QStringLiteral("直径 %1 没有厚度 %2（有：%3）")
                .arg(entries[row], Quoted(thickness), Joined(thicknesses))
                .toStdString());
        return 1;
    }
    const FtHeadValues values = LookUpFtHead(section, static_cast<size_t>(k));
    Note(err, values.message);
    if (!values.ok)
        return 1;
    result.depth = DecodeGbk(values.depth);
    result.weight = DecodeGbk(values.weight);
    result.volume = DecodeGbk(values.volume);
    result.area = DecodeGbk(values.area);
    if (WriteHeadSheet(in, false, entries[row], thicknesses[k], result, source, err))
        return 1;
    Print(out, result);
    return 0;
}

int RunHead(const CliValues &in, std::ostream &out, std::ostream &err)
{
    const HeadChoice choice = CliRead(HeadFields(), in);
    const QString diameter = QString::fromStdString(choice.diameter);
    const QString thickness = QString::fromStdString(choice.thickness);
    if (choice.fileMode)
        return LookUpFile(in, diameter, thickness, out, err);
    // The lookups name the driver and the file themselves, never the program's data source.
    UseCommandConnection();
    return LookUpDatabase(in, diameter, thickness, out, err);
}

} // namespace

std::vector<CliCommand> HeadCommands()
{
    return {
        { "head", "elliptical head data: JB/T4746-2002 (mode=db) or JB/T4737-95 (mode=file)",
            WithPdf(CliInputs(HeadFields())), RunHead },
    };
}
