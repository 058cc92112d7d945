// davaro2000 - engineering calculator for process plant design.
// Writes the pipe flange tables and the standards index of flange.dat from the transcribed source
// CSVs in sources/: every flange figure from one edition (EN 1092-1:2018), columns renamed to the
// program's titles and put in reading order, the B-series pipe outside diameters joined in by DN,
// the drilling checked against every other source that has it, and every table checked (one row per
// DN, ascending). The index notes are written in Chinese from the translation file.
//
//     davaro-maketables SOURCE_FOLDER NOTES_FILE OUTPUT_FOLDER TABLE...
//
// The TABLE names are the tables the build expects; the tool refuses to run when its own list differs,
// so a table added here cannot silently miss the database.
#include "data/csv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

[[noreturn]] void Fail(const QString &message)
{
    std::fprintf(stderr, "davaro-maketables: %s\n", message.toUtf8().constData());
    std::exit(1);
}

struct Source
{
    QString name;
    CsvTable table;
    QHash<QString, int> columns;
};

// The rows of one pressure class of a source (all rows where the source has no column PN), by DN.
struct ClassRows
{
    const Source *source = nullptr;
    QStringList dns; // in source order
    QHash<QString, int> rowOfDn;

    bool Has(const QString &dn) const { return rowOfDn.contains(dn); }
    QString Field(const QString &dn, const QString &field) const
    {
        const int column = source->columns.value(field, -1);
        if (column < 0)
            Fail(QStringLiteral("%1.csv has no column %2").arg(source->name, field));
        const auto row = rowOfDn.constFind(dn);
        return row == rowOfDn.constEnd() ? QString() : source->table.rows.at(*row).at(column).trimmed();
    }
};

const QString kDn = QStringLiteral("公称通径DN");
const QString kFull6To40 = QStringLiteral("EN1092-1_2018_PN6_to_PN40_full");
const QString kFull63To100 = QStringLiteral("EN1092-1_2018_PN63_PN100_full");
const QString kCrossChecked63To100 = QStringLiteral("EN1092-1_PN63_PN100_connection_crosschecked");
const QString kPipeOd = QStringLiteral("HG20592_pipe_OD");

// A pressure class: its EN PN, its name in MPa as the tables are named, the source of its figures and
// the source of its drilling (the cross-checked table where there is one).
struct PressureClass
{
    QString pn;
    QString mpa;
    QString figures;
    QString drilling;
};

const std::vector<PressureClass> &Classes()
{
    static const std::vector<PressureClass> classes {
        { QStringLiteral("6"), QStringLiteral("0_6"), kFull6To40, kFull6To40 },
        { QStringLiteral("10"), QStringLiteral("1_0"), kFull6To40, kFull6To40 },
        { QStringLiteral("16"), QStringLiteral("1_6"), kFull6To40, kFull6To40 },
        { QStringLiteral("25"), QStringLiteral("2_5"), kFull6To40, kFull6To40 },
        { QStringLiteral("40"), QStringLiteral("4_0"), kFull6To40, kFull6To40 },
        { QStringLiteral("63"), QStringLiteral("6_3"), kFull63To100, kCrossChecked63To100 },
        { QStringLiteral("100"), QStringLiteral("10_0"), kFull63To100, kCrossChecked63To100 },
    };
    return classes;
}

// Where a column's values come from.
enum class From {
    Figures, // the class's figures
    Drilling, // the class's drilling
    PipeOdB, // the B-series pipe outside diameters of HG/T 20592-2009
    Nothing, // no source of the edition gives it: the column is kept empty
};

struct Column
{
    QString title;
    From from;
    QString field = {};
    // A figure shared by several types counts for this one only where this figure of the row is given
    // too: the row has the type at that size.
    QString onlyWhere = {};
};

Column Col(const char *title, From from, const char *field = "", const char *onlyWhere = "")
{
    return { QString::fromUtf8(title), from, QString::fromUtf8(field), QString::fromUtf8(onlyWhere) };
}

// A flange type: the code of its tables, the classes it is shipped in, its columns after the DN.
struct FlangeType
{
    QString code;
    QStringList pns;
    std::vector<Column> columns;
};

std::vector<Column> Concat(std::initializer_list<std::vector<Column>> parts)
{
    std::vector<Column> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Columns: DN, pipe, drilling, thickness, then bore, hub and facing, as the tables of the standard
// are read. EN type 01 is the plate flange PL, 12 the hubbed slip-on SO, 11 the weld neck WN, 05
// the blind flange BL. The EN hub symbols of type 11, N1, S, H3 (straight end) and H2 (length), are
// N, S, H1 and H here; of type 12, N2 and H1 are N and H. The 2018 thickness includes the raised
// face, whose height f1 the source does not give. Types 11 and 12 share the thickness, types 01 and
// 12 the bore: a slip-on size without the type 12 hub has no slip-on flange.
std::vector<FlangeType> FlangeTypes()
{
    const std::vector<Column> pipe { Col("钢管外径A", From::Figures, "A_pipe_OD"), Col("钢管外径B", From::PipeOdB) };
    const std::vector<Column> drilling { Col("法兰外径D", From::Drilling, "D"),
        Col("螺栓孔中心圆直径K", From::Drilling, "K"), Col("螺栓孔直径L", From::Drilling, "L"),
        Col("螺栓数量n", From::Drilling, "n"), Col("螺纹Th", From::Drilling, "bolt") };
    const std::vector<Column> facing { Col("密封面直径d", From::Figures, "d1_RF"), Col("密封面高度f1", From::Nothing) };
    const auto pns = [](const char *list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); };
    return {
        { QStringLiteral("PL"), pns("6 10 16 25"),
            Concat({ pipe, drilling,
                { Col("法兰厚度C", From::Figures, "C1_type01"),
                    Col("法兰内径B1", From::Figures, "B1_bore_type01_12", "C1_type01") },
                facing }) },
        { QStringLiteral("SO"), pns("6 10 16 25 40"),
            Concat({ pipe, drilling,
                { Col("法兰厚度C", From::Figures, "C2_type11_12", "N2_type12_hub"),
                    Col("法兰内径B1", From::Figures, "B1_bore_type01_12", "N2_type12_hub"),
                    Col("法兰颈外径N", From::Figures, "N2_type12_hub"), Col("法兰高度H", From::Figures, "H1_type12") },
                facing }) },
        { QStringLiteral("WN"), pns("10 16 25 40 63 100"),
            Concat({ pipe, drilling,
                { Col("法兰厚度C", From::Figures, "C2_type11_12"), Col("法兰颈外径N", From::Figures, "N1_type11_hub"),
                    Col("颈部壁厚S", From::Figures, "S_type11_wall"),
                    Col("直段高度H1", From::Figures, "H3_type11_straight"),
                    Col("法兰高度H", From::Figures, "H2_type11_overall") },
                facing }) },
        { QStringLiteral("BL"), pns("6 10 16 25 40 63 100"),
            Concat({ drilling, { Col("法兰厚度C", From::Figures, "C4_type05") }, facing }) },
    };
}

// The other transcriptions of the drilling (and of facing, pipe diameters, thicknesses, bores and
// hubs where they have them): the build stops when one differs from the shipped figures, except
// where a difference is known.
struct CrossCheck
{
    QString pn; // empty: every class the source has rows of
    QString source;
    // "ours=theirs": a field of the class's drilling or figures and the other source's field.
    QStringList fields;
    // "DN:field" of the differences known and stated in the provenance.
    QStringList known = {};
};

std::vector<CrossCheck> CrossChecks()
{
    const auto fields = [](const char *list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); };
    const QStringList drilling = fields("D=D K=K L=L n=n bolt=Th");
    const QStringList dkln = fields("D=D K=K L=L n=n");
    std::vector<CrossCheck> checks {
        // Their type 11 thicknesses ("indicative values") too; PN6 DN450 is 24 there, 22 in 2018.
        { QStringLiteral("6"), QStringLiteral("EN1092_PN6_connection"),
            drilling + fields("C2_type11_12=C_type11_indicative"), { QStringLiteral("450:C_type11_indicative") } },
        { QStringLiteral("10"), QStringLiteral("EN1092_PN10_connection"),
            drilling + fields("C2_type11_12=C_EN_type11_indicative") },
        // The same transcription's type 11 thicknesses of PN16 to PN40, apart from its largest sizes
        // of PN25 and PN40, which are not the 2018 edition's figures.
        { QStringLiteral("16"), QStringLiteral("EN1092_PN16_25_40_crosscheck_PipeFit"),
            fields("C2_type11_12=C_type11_PipeFit") },
        { QStringLiteral("25"), QStringLiteral("EN1092_PN16_25_40_crosscheck_PipeFit"),
            fields("C2_type11_12=C_type11_PipeFit"), { QStringLiteral("600:C_type11_PipeFit") } },
        { QStringLiteral("40"), QStringLiteral("EN1092_PN16_25_40_crosscheck_PipeFit"),
            fields("C2_type11_12=C_type11_PipeFit"),
            fields("450:C_type11_PipeFit 500:C_type11_PipeFit 600:C_type11_PipeFit") },
        { QStringLiteral("10"), QStringLiteral("HG_T20592_2009_PN10_SO_seriesB"), dkln + fields("d1_RF=d_RF") },
        { QStringLiteral("10"), QStringLiteral("HG_T20592_2009_PN10_WN_seriesB"), dkln + fields("d1_RF=d_RF") },
        { QStringLiteral("10"), QStringLiteral("HG_T20592_2009_PN10_BL"), dkln + fields("d1_RF=d_RF") },
        // The plate flange of GB/T 9119-2010 keeps the older four-bolt drilling at DN65.
        { QStringLiteral("10"), QStringLiteral("GB_T9119_2010_PL_PN10"), dkln, { QStringLiteral("65:n") } },
        { QStringLiteral("63"), kFull63To100, drilling.mid(0, 4) + fields("bolt=bolt") },
        { QStringLiteral("100"), kFull63To100, drilling.mid(0, 4) + fields("bolt=bolt") },
        { QString(), kPipeOd, fields("A_pipe_OD=A_series_OD") },
    };
    // The EN 1092-1:2002 files, one per type and class: the thicknesses, bores and the weld neck's
    // hub wherever the 2018 edition kept them. The type 11 thickness and length changed at many sizes
    // between the editions and are left out.
    struct Edition2002
    {
        const char *type;
        QStringList pns;
        QStringList extra;
        // "PN/DN:field": the figures the 2018 edition changed.
        QStringList changed;
    };
    const std::vector<Edition2002> editions2002 {
        { "PL", fields("16 25"),
            fields("d1_RF=d_RF A_pipe_OD=A_pipe_OD_seriesA C1_type01=C_EN_type01 B1_bore_type01_12=B_bore_seriesA"),
            fields("16/20:C_EN_type01 16/50:C_EN_type01 16/350:B_bore_seriesA 16/600:C_EN_type01 25/20:C_EN_type01 "
                   "25/400:C_EN_type01 25/450:C_EN_type01 25/500:C_EN_type01") },
        { "SO", fields("16 25 40"), fields("d1_RF=d_RF A_pipe_OD=A_pipe_OD_seriesA B1_bore_type01_12=B_bore_seriesA"),
            fields("16/350:B_bore_seriesA") },
        { "WN", fields("16 25 40"),
            fields("d1_RF=d_RF A_pipe_OD=A_pipe_OD_seriesA N1_type11_hub=N_hub_dia S_type11_wall=S_neck_wall "
                   "H3_type11_straight=H3_straight"),
            fields("16/20:N_hub_dia 16/50:N_hub_dia 16/65:N_hub_dia 16/150:N_hub_dia 16/600:N_hub_dia "
                   "16/200:S_neck_wall 25/20:N_hub_dia 25/125:S_neck_wall 40/20:N_hub_dia 40/125:S_neck_wall") },
        { "BL", fields("16 25 40"), fields("d1_RF=d_RF C4_type05=C_EN_type05"),
            fields("16/10:C_EN_type05 16/15:C_EN_type05 16/20:C_EN_type05 16/25:C_EN_type05 16/32:C_EN_type05 "
                   "16/40:C_EN_type05 25/10:C_EN_type05 25/15:C_EN_type05 25/20:C_EN_type05 25/25:C_EN_type05 "
                   "25/32:C_EN_type05 25/40:C_EN_type05 25/450:C_EN_type05 25/500:C_EN_type05 25/600:C_EN_type05 "
                   "40/10:C_EN_type05 40/15:C_EN_type05 40/20:C_EN_type05 40/25:C_EN_type05 40/32:C_EN_type05 "
                   "40/40:C_EN_type05 40/200:C_EN_type05") },
    };
    for (const auto &[type, pns, extra, changed] : editions2002) {
        for (const QString &pn : pns) {
            const QString name = QLatin1String(type) + QStringLiteral("PN%1.%2").arg(pn.at(0), pn.at(1));
            QStringList known;
            for (const QString &entry : changed) {
                if (entry.section(QLatin1Char('/'), 0, 0) == pn)
                    known.append(entry.section(QLatin1Char('/'), 1));
            }
            checks.push_back({ pn, name, drilling + extra, known });
        }
    }
    return checks;
}

Source Load(const QString &folder, const QString &name)
{
    Source source;
    source.name = name;
    QString error;
    if (!ReadCsvFile(QDir(folder).filePath(name + QStringLiteral(".csv")), source.table, error))
        Fail(error);
    for (int i = 0; i < source.table.header.size(); ++i)
        source.columns.insert(source.table.header.at(i), i);
    return source;
}

ClassRows RowsOf(const Source &source, const QString &pn)
{
    ClassRows rows;
    rows.source = &source;
    const int dn = source.columns.value(QStringLiteral("DN"), -1);
    if (dn < 0)
        Fail(QStringLiteral("%1.csv has no column DN").arg(source.name));
    const int pnColumn = source.columns.value(QStringLiteral("PN"), -1);
    for (int r = 0; r < source.table.rows.size(); ++r) {
        const QStringList &row = source.table.rows.at(r);
        if (pnColumn >= 0 && !pn.isEmpty()) {
            // A class may be written "PN16" as well as "16".
            QString rowPn = row.at(pnColumn).trimmed();
            if (rowPn.startsWith(QLatin1String("PN")))
                rowPn = rowPn.mid(2);
            if (rowPn != pn)
                continue;
        }
        const QString key = row.at(dn).trimmed();
        if (rows.rowOfDn.contains(key))
            Fail(QStringLiteral("%1.csv: line %2: DN %3 twice").arg(source.name).arg(r + 2).arg(key));
        rows.rowOfDn.insert(key, r);
        rows.dns.append(key);
    }
    return rows;
}

// The fields of a class's drilling, which may come from a source of their own.
const QStringList kDrillingFields { QStringLiteral("D"), QStringLiteral("K"), QStringLiteral("L"), QStringLiteral("n"),
    QStringLiteral("bolt") };

// Figures agree when their texts do or they are the same number (273 and 273.0).
bool SameFigure(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    return aNumber && bNumber && x == y;
}

QString CsvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void Write(const QString &folder, const QString &name, const QStringList &header, const QList<QStringList> &rows)
{
    QByteArray bytes;
    const auto line = [&bytes](const QStringList &fields) {
        QStringList quoted;
        for (const QString &field : fields)
            quoted.append(CsvField(field));
        bytes += quoted.join(QLatin1Char(',')).toUtf8() + '\n';
    };
    line(header);
    for (const QStringList &row : rows)
        line(row);
    QFile file(QDir(folder).filePath(name + QStringLiteral(".csv")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

class Flanges
{
public:
    explicit Flanges(const QString &folder)
        : m_folder(folder)
    {
    }

    const Source &Get(const QString &name)
    {
        auto found = m_sources.find(name);
        if (found == m_sources.end())
            found = m_sources.emplace(name, Load(m_folder, name)).first;
        return found->second;
    }

    const PressureClass &ClassOf(const QString &pn) const
    {
        for (const PressureClass &c : Classes()) {
            if (c.pn == pn)
                return c;
        }
        Fail(QStringLiteral("no pressure class PN%1").arg(pn));
    }

    // Every figure a cross-check source has for the class equals the shipped one.
    void Check(const CrossCheck &check)
    {
        const Source &other = Get(check.source);
        QStringList pns;
        if (!check.pn.isEmpty())
            pns.append(check.pn);
        else {
            for (const PressureClass &c : Classes())
                pns.append(c.pn);
        }
        QStringList differing;
        for (const QString &pn : pns) {
            const PressureClass &c = ClassOf(pn);
            const ClassRows figures = RowsOf(Get(c.figures), c.pn);
            const ClassRows drilling = RowsOf(Get(c.drilling), c.pn);
            const ClassRows theirs = RowsOf(other, check.pn);
            for (const QString &dn : theirs.dns) {
                if (!figures.Has(dn))
                    continue;
                for (const QString &pair : check.fields) {
                    const QString ours = pair.section(QLatin1Char('='), 0, 0);
                    const QString field = pair.section(QLatin1Char('='), 1, 1);
                    const bool isDrilling = kDrillingFields.contains(ours) && c.drilling != check.source;
                    const QString ourValue = (isDrilling ? drilling : figures).Field(dn, ours);
                    const QString theirValue = theirs.Field(dn, field);
                    if (theirValue.isEmpty() || SameFigure(ourValue, theirValue))
                        continue;
                    const QString key = dn + QLatin1Char(':') + field;
                    if (check.known.contains(key))
                        differing.append(key);
                    else
                        Fail(QStringLiteral("PN%1 DN%2 %3: %4 here, %5 in %6.csv")
                                 .arg(pn, dn, ours, ourValue, theirValue, check.source));
                }
            }
        }
        for (const QString &known : check.known) {
            if (!differing.contains(known))
                Fail(QStringLiteral("%1.csv: the difference %2 listed as known is gone").arg(check.source, known));
        }
    }

    // The table of a type in a class: one row per DN of the class's figures, ascending.
    void WriteTable(const QString &outFolder, const FlangeType &type, const QString &pn)
    {
        const PressureClass &c = ClassOf(pn);
        const ClassRows figures = RowsOf(Get(c.figures), c.pn);
        const ClassRows drilling = RowsOf(Get(c.drilling), c.pn);
        const ClassRows pipe = RowsOf(Get(kPipeOd), QString());
        const QString name = type.code + QStringLiteral("PN") + c.mpa;
        if (figures.dns.isEmpty())
            Fail(QStringLiteral("%1: %2.csv has no rows of PN%3").arg(name, c.figures, c.pn));
        QStringList header { kDn };
        for (const Column &column : type.columns)
            header.append(column.title);
        QList<QStringList> rows;
        double previous = -1;
        for (const QString &dn : figures.dns) {
            bool isNumber = false;
            const double value = dn.toDouble(&isNumber);
            if (!isNumber || value <= previous)
                Fail(QStringLiteral("%1: DN %2 is not in ascending order").arg(name, dn));
            previous = value;
            if (!drilling.Has(dn))
                Fail(QStringLiteral("%1: DN %2 has no drilling in %3.csv").arg(name, dn, c.drilling));
            QStringList row { dn };
            for (const Column &column : type.columns) {
                switch (column.from) {
                case From::Figures:
                    row.append(column.onlyWhere.isEmpty() || !figures.Field(dn, column.onlyWhere).isEmpty()
                            ? figures.Field(dn, column.field)
                            : QString());
                    break;
                case From::Drilling:
                    row.append(drilling.Field(dn, column.field));
                    break;
                case From::PipeOdB:
                    row.append(pipe.Field(dn, QStringLiteral("B_series_OD")));
                    break;
                case From::Nothing:
                    row.append(QString());
                    break;
                }
            }
            rows.append(row);
        }
        Write(outFolder, name, header, rows);
    }

private:
    QString m_folder;
    std::map<QString, Source> m_sources;
};

const QString kIndexSourceLeftOpen = QStringLiteral("unverified");

// The Chinese text of each English note of the index sources, by the note.
QHash<QString, QString> Notes(const QString &path)
{
    CsvTable table;
    QString error;
    if (!ReadCsvFile(path, table, error))
        Fail(error);
    if (table.header != QStringList { QStringLiteral("原注"), QStringLiteral("备注") })
        Fail(QStringLiteral("%1: the header is not 原注,备注").arg(path));
    QHash<QString, QString> notes;
    for (int r = 0; r < table.rows.size(); ++r) {
        const QString note = table.rows.at(r).at(0).trimmed();
        if (notes.contains(note) || table.rows.at(r).at(1).trimmed().isEmpty())
            Fail(QStringLiteral("%1: line %2: the note is repeated or has no text").arg(path).arg(r + 2));
        notes.insert(note, table.rows.at(r).at(1).trimmed());
    }
    return notes;
}

// The standards index: the source's columns, whether a source confirms the row, the note in Chinese.
void WriteIndex(const QString &sourceFolder, const QHash<QString, QString> &notes, QSet<QString> &notesUsed,
    const QString &outFolder, const QString &sourceName, const QString &table)
{
    const Source source = Load(sourceFolder, sourceName);
    const QStringList expected { QStringLiteral("标准号"), QStringLiteral("名称"), QStringLiteral("年份"),
        QStringLiteral("备注"), QStringLiteral("来源") };
    if (source.table.header != expected)
        Fail(QStringLiteral("%1.csv: the header is not %2").arg(sourceName, expected.join(QLatin1Char(','))));
    QList<QStringList> rows;
    QSet<QString> numbers;
    for (int r = 0; r < source.table.rows.size(); ++r) {
        const QStringList &in = source.table.rows.at(r);
        if (numbers.contains(in.at(0)))
            Fail(QStringLiteral("%1.csv: line %2: %3 twice").arg(sourceName).arg(r + 2).arg(in.at(0)));
        numbers.insert(in.at(0));
        QString where = in.at(4);
        const bool open = where.contains(kIndexSourceLeftOpen);
        // The note of the transcriber says that nothing was seen: it becomes the check column.
        where.replace(QStringLiteral(" (general knowledge; check before shipping)"), QString());
        where.replace(QStringLiteral("(general knowledge; check before shipping)"), QString());
        where = where.trimmed();
        if (where == kIndexSourceLeftOpen)
            where.clear();
        const QString original = in.at(3).trimmed();
        QString note;
        if (!original.isEmpty()) {
            if (!notes.contains(original))
                Fail(QStringLiteral("%1.csv: line %2: the note \"%3\" has no Chinese text in the notes file")
                         .arg(sourceName)
                         .arg(r + 2)
                         .arg(original));
            note = notes.value(original);
            notesUsed.insert(original);
        }
        rows.append(
            { in.at(0), in.at(1), in.at(2), open ? QStringLiteral("待核实") : QStringLiteral("有来源"), note, where });
    }
    Write(outFolder, table,
        { QStringLiteral("标准号"), QStringLiteral("名称"), QStringLiteral("年份"), QStringLiteral("核实情况"),
            QStringLiteral("备注"), QStringLiteral("来源") },
        rows);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4)
        Fail(QStringLiteral("usage: davaro-maketables SOURCE_FOLDER NOTES_FILE OUTPUT_FOLDER TABLE..."));
    const QString sourceFolder = args.at(0);
    const QString notesFile = args.at(1);
    const QString outFolder = args.at(2);
    const QStringList expected = args.mid(3);

    const std::vector<FlangeType> types = FlangeTypes();
    const std::vector<std::pair<QString, QString>> indexes { { QStringLiteral("STD_INDEX_GB"),
                                                                 QStringLiteral("standard_GB") },
        { QStringLiteral("STD_INDEX_HG"), QStringLiteral("standard_HG") },
        { QStringLiteral("STD_INDEX_JB"), QStringLiteral("standard_JB") },
        { QStringLiteral("STD_INDEX_OTHER"), QStringLiteral("standard_") } };
    Flanges flanges(sourceFolder);
    QStringList made;
    for (const FlangeType &type : types) {
        for (const QString &pn : type.pns)
            made.append(type.code + QStringLiteral("PN") + flanges.ClassOf(pn).mpa);
    }
    for (const auto &index : indexes)
        made.append(index.second);
    QStringList sortedMade = made;
    QStringList sortedExpected = expected;
    sortedMade.sort();
    sortedExpected.sort();
    if (sortedMade != sortedExpected)
        Fail(QStringLiteral("the build expects %1, the tool makes %2")
                 .arg(sortedExpected.join(QLatin1Char(' ')), sortedMade.join(QLatin1Char(' '))));

    for (const CrossCheck &check : CrossChecks())
        flanges.Check(check);
    if (!QDir().mkpath(outFolder))
        Fail(QStringLiteral("cannot make %1").arg(outFolder));
    for (const FlangeType &type : types) {
        for (const QString &pn : type.pns)
            flanges.WriteTable(outFolder, type, pn);
    }
    const QHash<QString, QString> notes = Notes(notesFile);
    QSet<QString> notesUsed;
    for (const auto &index : indexes)
        WriteIndex(sourceFolder, notes, notesUsed, outFolder, index.first, index.second);
    for (auto it = notes.cbegin(); it != notes.cend(); ++it) {
        if (!notesUsed.contains(it.key()))
            Fail(QStringLiteral("%1: the note \"%2\" is in no index source").arg(notesFile, it.key()));
    }
    return 0;
}
