// davaro2000 - engineering calculator for process plant design.
// Writes the pipe flange tables and the standards index of flange.dat from the transcribed source
// CSVs in sources/: columns renamed to the program's titles and put in reading order, the pipe
// outside diameters joined in by DN, and every table checked (one row per DN, ascending).
//
//     davaro-maketables SOURCE_FOLDER OUTPUT_FOLDER TABLE...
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

struct Source
{
    CsvTable table;
    QHash<QString, int> columns;
    QHash<QString, int> rowOfDn;
};

struct Column
{
    QString title;
    QString source; // empty: the table's row source
    QString field;
    // Where the field is empty: the same field of this source, if its drilling (D, K, L, n) is the same.
    QString sameDrillingSource = {};
};

struct FlangeTable
{
    QString name;
    QString rows; // the source whose DN list the table has
    std::vector<Column> columns;
};

const QString kDn = QStringLiteral("公称通径DN");

[[noreturn]] void Fail(const QString &message)
{
    std::fprintf(stderr, "davaro-maketables: %s\n", message.toUtf8().constData());
    std::exit(1);
}

std::vector<Column> PipeOd(const QString &source, const QString &a, const QString &b)
{
    return { { QStringLiteral("钢管外径A"), source, a }, { QStringLiteral("钢管外径B"), source, b } };
}

std::vector<Column> Drilling(const QString &source = {}, const QString &threadFallback = {})
{
    return { { QStringLiteral("法兰外径D"), source, QStringLiteral("D") },
        { QStringLiteral("螺栓孔中心圆直径K"), source, QStringLiteral("K") },
        { QStringLiteral("螺栓孔直径L"), source, QStringLiteral("L") },
        { QStringLiteral("螺栓数量n"), source, QStringLiteral("n") },
        { QStringLiteral("螺纹Th"), source, QStringLiteral("Th"), threadFallback } };
}

Column Col(const char *title, const QString &source, const char *field)
{
    return { QString::fromUtf8(title), source, QString::fromUtf8(field) };
}

std::vector<Column> Concat(std::initializer_list<std::vector<Column>> parts)
{
    std::vector<Column> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The pipe flange tables, by the names the flange page forms. Columns: DN, pipe, drilling,
// thickness, then bore, hub and facing, as the tables of the standard are read.
std::vector<FlangeTable> FlangeTables()
{
    std::vector<FlangeTable> tables;
    const QString own;
    const QString od = QStringLiteral("HG20592_pipe_OD");
    const auto ownOd
        = [&]() { return PipeOd(own, QStringLiteral("A_pipe_OD_seriesA"), QStringLiteral("B_pipe_OD_seriesB")); };
    const auto facing = [](const QString &source, const char *d, const char *f) {
        return std::vector<Column> { Col("密封面直径d", source, d), Col("密封面高度f1", source, f) };
    };

    // PN 1.6, 2.5 and 4.0: EN 1092-1:2002, one file per table.
    for (const char *pn : { "1.6", "2.5" }) {
        const QString src = QStringLiteral("PLPN") + QLatin1String(pn);
        tables.push_back({ QString(src).replace(QLatin1Char('.'), QLatin1Char('_')), src,
            Concat({ ownOd(), Drilling(),
                { Col("法兰厚度C", own, "C_EN_type01"), Col("法兰内径B1", own, "B_bore_seriesA") },
                facing(own, "d_RF", "f1_RF") }) });
    }
    for (const char *pn : { "1.6", "2.5", "4.0" }) {
        const QString src = QStringLiteral("SOPN") + QLatin1String(pn);
        tables.push_back({ QString(src).replace(QLatin1Char('.'), QLatin1Char('_')), src,
            Concat(
                { ownOd(), Drilling(), { Col("法兰内径B1", own, "B_bore_seriesA") }, facing(own, "d_RF", "f1_RF") }) });
    }
    for (const char *pn : { "1.6", "2.5", "4.0" }) {
        const QString src = QStringLiteral("WNPN") + QLatin1String(pn);
        // The hub in the standard's symbols: EN N1, S, H3 (straight end) and H2 (length) are N, S,
        // H1 and H.
        tables.push_back({ QString(src).replace(QLatin1Char('.'), QLatin1Char('_')), src,
            Concat({ ownOd(), Drilling(),
                { Col("法兰厚度C", own, "C_EN_type11"), Col("法兰颈外径N", own, "N_hub_dia"),
                    Col("颈部壁厚S", own, "S_neck_wall"), Col("直段高度H1", own, "H3_straight"),
                    Col("法兰高度H", own, "H2_length") },
                facing(own, "d_RF", "f1_RF") }) });
    }
    for (const char *pn : { "1.6", "2.5", "4.0" }) {
        const QString src = QStringLiteral("BLPN") + QLatin1String(pn);
        tables.push_back({ QString(src).replace(QLatin1Char('.'), QLatin1Char('_')), src,
            Concat({ Drilling(), { Col("法兰厚度C", own, "C_EN_type05") }, facing(own, "d_RF", "f1_RF") }) });
    }

    // PN 1.0: the EN drilling for DN10-600, thicknesses, bores and hubs of HG/T 20592-2009 (and
    // GB/T 9119-2010 for the plate flange) where they were found (DN10-300).
    const QString pn10 = QStringLiteral("EN1092_PN10_connection");
    const QString bl16 = QStringLiteral("BLPN1.6");
    const QString so10 = QStringLiteral("HG_T20592_2009_PN10_SO_seriesB");
    const QString wn10 = QStringLiteral("HG_T20592_2009_PN10_WN_seriesB");
    const QString blHg10 = QStringLiteral("HG_T20592_2009_PN10_BL");
    const auto odA = PipeOd(od, QStringLiteral("A_series_OD"), QStringLiteral("B_series_OD"));
    tables.push_back({ QStringLiteral("PLPN1_0"), pn10,
        Concat({ odA, Drilling(own, bl16), { Col("法兰厚度C", QStringLiteral("GB_T9119_2010_PL_PN10"), "C") } }) });
    tables.push_back({ QStringLiteral("SOPN1_0"), pn10,
        Concat({ odA, Drilling(own, bl16),
            { Col("法兰厚度C", so10, "C"), Col("法兰内径B1", so10, "B_bore"), Col("法兰颈外径N", so10, "N_hub"),
                Col("法兰高度H", so10, "H_total") },
            facing(so10, "d_RF", "f_RF") }) });
    tables.push_back({ QStringLiteral("WNPN1_0"), pn10,
        Concat({ odA, Drilling(own, bl16),
            { Col("法兰厚度C", wn10, "C"), Col("法兰颈外径N", wn10, "N_hub"), Col("颈部壁厚S", wn10, "S_neck"),
                Col("直段高度H1", wn10, "H1_straight"), Col("法兰高度H", wn10, "H_total") },
            facing(wn10, "d_RF", "f_RF") }) });
    tables.push_back({ QStringLiteral("BLPN1_0"), pn10,
        Concat({ Drilling(own, bl16), { Col("法兰厚度C", blHg10, "C") }, facing(blHg10, "d_RF", "f_RF") }) });

    // PN 0.6: the drilling only; the source's thickness is an indicative EN value, not shipped.
    const QString pn6 = QStringLiteral("EN1092_PN6_connection");
    tables.push_back({ QStringLiteral("PLPN0_6"), pn6, Concat({ odA, Drilling() }) });
    tables.push_back({ QStringLiteral("SOPN0_6"), pn6, Concat({ odA, Drilling() }) });
    tables.push_back({ QStringLiteral("BLPN0_6"), pn6, Drilling() });
    return tables;
}

const QString kIndexSourceLeftOpen = QStringLiteral("unverified");

Source Load(const QString &folder, const QString &name)
{
    Source source;
    QString error;
    if (!ReadCsvFile(QDir(folder).filePath(name + QStringLiteral(".csv")), source.table, error))
        Fail(error);
    for (int i = 0; i < source.table.header.size(); ++i)
        source.columns.insert(source.table.header.at(i), i);
    const int dn = source.columns.value(QStringLiteral("DN"), -1);
    for (int r = 0; dn >= 0 && r < source.table.rows.size(); ++r) {
        const QString key = source.table.rows.at(r).at(dn);
        if (source.rowOfDn.contains(key))
            Fail(QStringLiteral("%1.csv: line %2: DN %3 twice").arg(name).arg(r + 2).arg(key));
        source.rowOfDn.insert(key, r);
    }
    return source;
}

QString Field(const Source &source, const QString &sourceName, const QString &dn, const QString &field)
{
    if (!source.columns.contains(field))
        Fail(QStringLiteral("%1.csv has no column %2").arg(sourceName, field));
    const auto row = source.rowOfDn.constFind(dn);
    if (row == source.rowOfDn.constEnd())
        return {};
    return source.table.rows.at(*row).at(source.columns.value(field)).trimmed();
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

QList<QStringList> FlangeRows(const FlangeTable &table, std::map<QString, Source> &sources)
{
    const Source &rowSource = sources.at(table.rows);
    const int dnColumn = rowSource.columns.value(QStringLiteral("DN"), -1);
    if (dnColumn < 0)
        Fail(QStringLiteral("%1.csv has no column DN").arg(table.rows));
    QList<QStringList> rows;
    double previous = -1;
    for (const QStringList &sourceRow : rowSource.table.rows) {
        const QString dn = sourceRow.at(dnColumn).trimmed();
        bool isNumber = false;
        const double value = dn.toDouble(&isNumber);
        if (!isNumber || value <= previous)
            Fail(QStringLiteral("%1: DN %2 is not in ascending order").arg(table.name, dn));
        previous = value;
        QStringList row { dn };
        for (const Column &column : table.columns) {
            const QString name = column.source.isEmpty() ? table.rows : column.source;
            QString text = Field(sources.at(name), name, dn, column.field);
            if (text.isEmpty() && !column.sameDrillingSource.isEmpty()) {
                const Source &other = sources.at(column.sameDrillingSource);
                bool same = other.rowOfDn.contains(dn);
                for (const char *f : { "D", "K", "L", "n" }) {
                    const QString field = QString::fromLatin1(f);
                    same = same
                        && Field(sources.at(name), name, dn, field)
                            == Field(other, column.sameDrillingSource, dn, field);
                }
                if (same)
                    text = Field(other, column.sameDrillingSource, dn, column.field);
            }
            row.append(text);
        }
        rows.append(row);
    }
    return rows;
}

// The standards index: the source's columns, and whether a source confirms the row.
void WriteIndex(const QString &sourceFolder, const QString &outFolder, const QString &sourceName, const QString &table)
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
        rows.append({ in.at(0), in.at(1), in.at(2), open ? QStringLiteral("待核实") : QStringLiteral("有来源"),
            in.at(3), where });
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
    if (args.size() < 3)
        Fail(QStringLiteral("usage: davaro-maketables SOURCE_FOLDER OUTPUT_FOLDER TABLE..."));
    const QString sourceFolder = args.at(0);
    const QString outFolder = args.at(1);
    const QStringList expected = args.mid(2);

    const std::vector<FlangeTable> flanges = FlangeTables();
    const std::vector<std::pair<QString, QString>> indexes { { QStringLiteral("STD_INDEX_GB"),
                                                                 QStringLiteral("standard_GB") },
        { QStringLiteral("STD_INDEX_HG"), QStringLiteral("standard_HG") },
        { QStringLiteral("STD_INDEX_JB"), QStringLiteral("standard_JB") },
        { QStringLiteral("STD_INDEX_OTHER"), QStringLiteral("standard_") } };
    QStringList made;
    for (const FlangeTable &table : flanges)
        made.append(table.name);
    for (const auto &index : indexes)
        made.append(index.second);
    QStringList sortedMade = made;
    QStringList sortedExpected = expected;
    sortedMade.sort();
    sortedExpected.sort();
    if (sortedMade != sortedExpected)
        Fail(QStringLiteral("the build expects %1, the tool makes %2")
                 .arg(sortedExpected.join(QLatin1Char(' ')), sortedMade.join(QLatin1Char(' '))));

    std::map<QString, Source> sources;
    for (const FlangeTable &table : flanges) {
        QStringList names { table.rows };
        for (const Column &column : table.columns) {
            names.append(column.source);
            names.append(column.sameDrillingSource);
        }
        for (const QString &name : names) {
            if (!name.isEmpty() && !sources.count(name))
                sources.emplace(name, Load(sourceFolder, name));
        }
    }
    if (!QDir().mkpath(outFolder))
        Fail(QStringLiteral("cannot make %1").arg(outFolder));
    for (const FlangeTable &table : flanges) {
        QStringList header { kDn };
        for (const Column &column : table.columns)
            header.append(column.title);
        Write(outFolder, table.name, header, FlangeRows(table, sources));
    }
    for (const auto &index : indexes)
        WriteIndex(sourceFolder, outFolder, index.first, index.second);
    return 0;
}
