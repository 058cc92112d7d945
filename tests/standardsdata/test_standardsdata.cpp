// davaro2000 - engineering calculator for process plant design.
// The built flange.dat and ft.lib as the program reads them: through the data source "flange" and
// the ODBC driver, tables by the pages' names, columns, spot values from the sources, one row per DN,
// flange geometry that can be drilled, thicknesses that rise with the class, a provenance row for
// every table, and the head tables agreeing with ft.lib.
#include "data/csv.h"
#include "data/datasource.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <cmath>

namespace {

// Read and the table listing look the open connection up by this name, so initTestCase must have
// opened it before any query runs.
const QString kConnection = QStringLiteral("standardsdata");

// The result of one statement, held as text. ok separates a statement that failed from one that
// ran and matched nothing: the latter has ok true, its columns filled and rows empty.
struct Table
{
    QStringList columns;
    QList<QStringList> rows;
    bool ok = false;
};

// Binds the values in order to the question marks and copies the whole result. A failed prepare or
// exec returns with ok still false instead of failing the test, so the caller decides what a
// failure means.
Table Read(const QString &sql, const QVariantList &values = {})
{
    Table table;
    QSqlQuery query(QSqlDatabase::database(kConnection));
    // The rows are walked once, front to back, so the driver need not keep those already passed.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return table;
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return table;
    // Taken after exec. Its field count also bounds the cells of each row, so a row has as many
    // cells as there are columns.
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        table.columns.append(CleanColumnName(record.fieldName(i)));
    while (query.next()) {
        QStringList row;
        // A NULL becomes an empty string here, which is why the tests write "" for a figure that
        // is not shipped.
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i).toString());
        table.rows.append(row);
    }
    table.ok = true;
    return table;
}

QString Cell(const Table &table, int row, const QString &column)
{
    const int c = table.columns.indexOf(column);
    return c < 0 || row >= table.rows.size() ? QStringLiteral("<none>") : table.rows.at(row).at(c);
}

// The classes each flange type ships in, lowest first.
const QList<std::pair<QString, QStringList>> kFlangeClasses {
    { QStringLiteral("PL"),
        { QStringLiteral("0_6"), QStringLiteral("1_0"), QStringLiteral("1_6"), QStringLiteral("2_5") } },
    { QStringLiteral("SO"),
        { QStringLiteral("0_6"), QStringLiteral("1_0"), QStringLiteral("1_6"), QStringLiteral("2_5"),
            QStringLiteral("4_0") } },
    { QStringLiteral("WN"),
        { QStringLiteral("1_0"), QStringLiteral("1_6"), QStringLiteral("2_5"), QStringLiteral("4_0"),
            QStringLiteral("6_3"), QStringLiteral("10_0") } },
    { QStringLiteral("BL"),
        { QStringLiteral("0_6"), QStringLiteral("1_0"), QStringLiteral("1_6"), QStringLiteral("2_5"),
            QStringLiteral("4_0"), QStringLiteral("6_3"), QStringLiteral("10_0") } },
};

// Joins type and class into the table names, e.g. PL and 1_6 into PLPN1_6. The list above gives 4
// + 5 + 6 + 7 = 22 names.
QStringList FlangeTables()
{
    QStringList names;
    for (const auto &[type, classes] : kFlangeClasses) {
        for (const QString &pn : classes)
            names.append(type + QStringLiteral("PN") + pn);
    }
    return names;
}

// All four flange types carry this column, so one name serves the comparison of classes across
// them.
const QString kThickness = QStringLiteral("法兰厚度C");

// There is no quoting: a comma ends a name, and two in a row would give an empty one.
QStringList Split(const char *utf8)
{
    return QString::fromUtf8(utf8).split(QLatin1Char(','));
}

// Reads a transcription from the source tree, not from the built data. A file that cannot be read
// ends the whole run, so callers use the result without a check.
CsvTable Source(const QString &name)
{
    CsvTable table;
    QString error;
    const QString path = QDir(SourceFolder()).filePath(QStringLiteral("data/standards/sources/%1.csv").arg(name));
    if (!ReadCsvFile(path, table, error))
        qFatal("%s", qPrintable(error));
    return table;
}

// One field of a source's row of a class and size; "<none>" when the source has no such row.
QString SourceField(const CsvTable &table, const QString &pn, const QString &dn, const QString &field)
{
    // indexOf gives -1 for a header the file does not have. A file without a PN column is matched
    // by DN alone; an unknown field matches no row.
    const qsizetype pnColumn = table.header.indexOf(QStringLiteral("PN"));
    const qsizetype dnColumn = table.header.indexOf(QStringLiteral("DN"));
    const qsizetype column = table.header.indexOf(field);
    for (const QStringList &row : table.rows) {
        if (column >= 0 && row.at(dnColumn) == dn && (pnColumn < 0 || row.at(pnColumn) == pn))
            return row.at(column);
    }
    return QStringLiteral("<none>");
}

// Keys each row's chosen fields, in the order asked for, by its DN, so two files compare equal
// whatever the order of their rows. The header must hold DN and every field asked for. A repeated
// DN keeps the last row.
QMap<QString, QStringList> ByDn(const CsvTable &table, const QStringList &fields)
{
    QMap<QString, QStringList> rows;
    for (const QStringList &row : table.rows) {
        QStringList values;
        for (const QString &field : fields)
            values.append(row.at(table.header.indexOf(field)));
        rows.insert(row.at(table.header.indexOf(QStringLiteral("DN"))), values);
    }
    return rows;
}

} // namespace

// Qt Test runs the slots in the order they are declared and calls a slot's _data partner first to
// fill its rows. All of them share the one data source and connection made in initTestCase and
// only read from it.
class TestStandardsData : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the environment first, then the data source, then the connection that
    // goes through it. A failure here makes Qt Test skip the tests.
    void initTestCase()
    {
        InitTestEnvironment();
        QVERIFY(CreateDataSource());
        QVERIFY(OpenConnection(kConnection).isOpen());
    }
    // Qt calls this before each data row, not once per slot, so every row starts with the check in
    // force.
    void init() { FailOnAnyWarning(); }

    // The reverse of the setup: the connection is closed before the data source under it goes.
    void cleanupTestCase()
    {
        CloseConnection(kConnection);
        RemoveDataSource();
    }

    void columns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // Every table of one type has the same columns, whatever its class.
        const QStringList pl
            = Split("公称通径DN,钢管外径A,钢管外径B,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th,"
                    "法兰厚度C,法兰内径B1,密封面直径d,密封面高度f1");
        const QStringList so
            = Split("公称通径DN,钢管外径A,钢管外径B,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th,"
                    "法兰厚度C,法兰内径B1,法兰颈外径N,法兰高度H,密封面直径d,密封面高度f1");
        const QStringList wn
            = Split("公称通径DN,钢管外径A,钢管外径B,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th,"
                    "法兰厚度C,法兰颈外径N,颈部壁厚S,直段高度H1,法兰高度H,密封面直径d,密封面高度f1");
        const QStringList bl = Split(
            "公称通径DN,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th,法兰厚度C,密封面直径d,密封面高度f1");
        const QMap<QString, QStringList> ofType { { QStringLiteral("PL"), pl }, { QStringLiteral("SO"), so },
            { QStringLiteral("WN"), wn }, { QStringLiteral("BL"), bl } };
        // The first two letters of the name pick the expected list: WNPN10_0 is checked against
        // the WN columns.
        for (const QString &table : FlangeTables())
            QTest::newRow(qPrintable(table)) << table << ofType.value(table.left(2));
        const QStringList index = Split("标准号,名称,年份,核实情况,备注,来源");
        for (const char *t : { "standard_GB", "standard_HG", "standard_JB", "standard_" })
            QTest::newRow(t) << t << index;
        QTest::newRow("EHA1") << "EHA1" << Split("公称直径DN,总深度H,内表面积A,容积V");
        // After DN the column names are themselves the thicknesses, 4 to 30 in steps of 2, so a
        // head's weights lie side by side in one row. ftLibAgreesWithTables relies on this layout.
        QTest::newRow("EHA2") << "EHA2" << Split("DN,4,6,8,10,12,14,16,18,20,22,24,26,28,30");
        // Here a thickness is a value, not a column, so a diameter takes one row per thickness and
        // a lookup needs both.
        QTest::newRow("EHB") << "EHB" << Split("DN,厚度,总高度H,内表面积A,容积V,质量");
        QTest::newRow("provenance") << "provenance" << Split("表名,标准及版本,来源,计算或转录,缺项");
    }
    void columns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        // A table name cannot be bound as a parameter, so it is joined into the statement.
        const Table t = Read(QStringLiteral("select all * from ") + table);
        QVERIFY2(t.ok, qPrintable(table));
        // Compares the order as well as the names. Other tests take the first cell of a row as its
        // key, so a moved first column would break them too.
        QCOMPARE(t.columns, columns);
        QVERIFY(!t.rows.isEmpty());
    }

    void flangeRows_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString &table : FlangeTables())
            QTest::newRow(qPrintable(table)) << table;
    }
    // One row per DN, ascending; every row has its drilling, and a flange can be drilled to it: the
    // bolt circle inside the rim with the holes clear of the edge and of each other, bolts in fours,
    // rim and bolt circle growing with the size.
    void flangeRows()
    {
        QFETCH(QString, table);
        const Table t = Read(QStringLiteral("select all * from ") + table);
        QVERIFY(t.ok);
        // The three start at zero, so the first row must already have a positive DN, D and K.
        double previousDn = 0;
        double previousD = 0;
        double previousK = 0;
        for (int r = 0; r < t.rows.size(); ++r) {
            const QString where = table + QStringLiteral(" DN") + t.rows.at(r).at(0);
            bool number = false;
            const double dn = t.rows.at(r).at(0).toDouble(&number);
            // The comparison is strict, so a repeated DN fails as well as one out of order. The
            // table is read without an order by, so this is the order the driver returns.
            QVERIFY2(number && dn > previousDn, qPrintable(where));
            previousDn = dn;
            QVERIFY2(!Cell(t, r, QStringLiteral("螺纹Th")).isEmpty(), qPrintable(where));
            bool ok[4] = {};
            const double d = Cell(t, r, QStringLiteral("法兰外径D")).toDouble(&ok[0]);
            const double k = Cell(t, r, QStringLiteral("螺栓孔中心圆直径K")).toDouble(&ok[1]);
            const double l = Cell(t, r, QStringLiteral("螺栓孔直径L")).toDouble(&ok[2]);
            const int n = Cell(t, r, QStringLiteral("螺栓数量n")).toInt(&ok[3]);
            // A blank or unreadable figure clears its flag, so the drilling must be complete in
            // every row, even where the thickness is blank.
            QVERIFY2(ok[0] && ok[1] && ok[2] && ok[3], qPrintable(where));
            // Half of K plus half of L is where a hole ends, measured from the centre, so K + L
            // must stay below D. PLPN1_6 DN100: 180 + 18 = 198 against 220, which leaves 11 of rim
            // outside each hole.
            QVERIFY2(k + l < d, qPrintable(where));
            // Must come before the next check, which divides by n.
            QVERIFY2(n > 0 && n % 4 == 0, qPrintable(where));
            // The spacing of the holes along the bolt circle must exceed their diameter. PLPN1_6
            // DN100: 3.14 x 180 / 8 is about 70.7, against holes of 18.
            QVERIFY2(M_PI * k / n > l, qPrintable(where));
            QVERIFY2(d > previousD && k > previousK, qPrintable(where));
            previousD = d;
            previousK = k;
        }
    }

    // At one size and type a higher class is never thinner, except where the standard itself has it so.
    void thicknessRisesWithClass()
    {
        // "type DN lower higher": each as the source gives it.
        const QStringList exceptions {
            // EN1092-1_2018_PN6_to_PN40_full.csv, type 05 DN700: C4 PN6 40, PN10 38.
            QStringLiteral("BL 700 0_6 1_0"),
        };
        // Collects the exceptions met on the way. An unlisted one fails at once; the comparison at
        // the end catches a listed one that no longer occurs.
        QStringList found;
        for (const auto &[type, classes] : kFlangeClasses) {
            // One map per class, in the order of classes, so the same index serves both lists
            // below.
            QList<QMap<QString, double>> thickness;
            for (const QString &pn : classes) {
                const Table t = Read(QStringLiteral("select all * from %1PN%2").arg(type, pn));
                QVERIFY(t.ok);
                QMap<QString, double> byDn;
                for (int r = 0; r < t.rows.size(); ++r) {
                    bool number = false;
                    const double c = Cell(t, r, kThickness).toDouble(&number);
                    // A size with a blank thickness stays out of the map and is thus not compared,
                    // e.g. BLPN1_0 DN3000, which has its drilling but no thickness.
                    if (number)
                        byDn.insert(t.rows.at(r).at(0), c);
                }
                // Without this a misnamed column would leave the map empty, and the loops below
                // would pass with nothing compared.
                QVERIFY2(!byDn.isEmpty(), qPrintable(type + pn));
                thickness.append(byDn);
            }
            for (int low = 0; low < classes.size(); ++low) {
                // Every higher class is compared, not just the next one, so a size that is blank
                // in a middle class is still checked across the gap.
                for (int high = low + 1; high < classes.size(); ++high) {
                    for (auto it = thickness.at(low).cbegin(); it != thickness.at(low).cend(); ++it) {
                        // Equal thicknesses pass. BL DN700 goes on to the lines below: 38 in 1_0
                        // is less than 40 in 0_6, which gives the pair "BL 700 0_6 1_0".
                        if (!thickness.at(high).contains(it.key()) || thickness.at(high).value(it.key()) >= it.value())
                            continue;
                        const QString pair
                            = QStringList { type, it.key(), classes.at(low), classes.at(high) }.join(QLatin1Char(' '));
                        QVERIFY2(exceptions.contains(pair), qPrintable(pair));
                        found.append(pair);
                    }
                }
            }
        }
        // The lists are compared in order. Entries must follow the loops: type, lower class,
        // higher class, then DN sorted as text, where 1000 comes before 200.
        QCOMPARE(found, exceptions);
    }

    void spotValues_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // Names each row after its table, size and column, so a failure tells which figure is
        // wrong. The values stay text: "3.6" must match to the character, and "" stands for a
        // blank cell.
        const auto row = [](const char *table, const char *dn, const char *column, const char *value) {
            QTest::addRow("%s DN%s %s", table, dn, column) << table << dn << QString::fromUtf8(column) << value;
        };
        row("PLPN1_6", "100", "法兰外径D", "220");
        row("PLPN1_6", "100", "螺栓孔中心圆直径K", "180");
        row("PLPN1_6", "100", "螺栓孔直径L", "18");
        row("PLPN1_6", "100", "螺栓数量n", "8");
        row("PLPN1_6", "100", "螺纹Th", "M16");
        row("WNPN1_6", "100", "法兰厚度C", "20");
        row("WNPN1_6", "100", "法兰高度H", "52");
        row("WNPN1_6", "100", "法兰颈外径N", "131");
        row("WNPN1_6", "100", "颈部壁厚S", "3.6");
        row("WNPN1_6", "100", "直段高度H1", "12");
        row("WNPN1_6", "100", "钢管外径B", "108");
        // EN 1092-1:2018 in every class where the sources differ: eight bolts at DN65 (GB/T 9119-2010
        // has four), the 2018 thicknesses and bores (2002: WN DN15 C 14; HG/T 20592-2009 B series:
        // SO DN65 B1 78), and no raised face height beside a thickness that includes it.
        row("PLPN1_0", "65", "螺栓数量n", "8");
        row("PLPN1_6", "65", "螺栓数量n", "8");
        row("WNPN1_6", "15", "法兰厚度C", "16");
        row("WNPN4_0", "600", "法兰厚度C", "72");
        row("BLPN1_6", "20", "法兰厚度C", "18");
        row("PLPN1_0", "10", "螺纹Th", "M12");
        row("PLPN1_0", "300", "法兰厚度C", "26");
        row("PLPN1_0", "350", "法兰厚度C", "30");
        row("SOPN1_0", "65", "钢管外径B", "76");
        row("SOPN1_0", "65", "法兰内径B1", "77.5");
        row("WNPN1_6", "100", "密封面高度f1", "");
        row("BLPN4_0", "600", "螺纹Th", "M45");
        row("SOPN0_6", "100", "法兰外径D", "210");
        row("SOPN0_6", "100", "螺栓数量n", "4");
        row("BLPN0_6", "600", "螺纹Th", "M24");
        // The PN 0.6 thicknesses and hubs, and DN10 of PN 0.6.
        row("PLPN0_6", "10", "法兰外径D", "75");
        row("SOPN0_6", "100", "法兰厚度C", "16");
        row("SOPN0_6", "100", "法兰颈外径N", "130");
        // Past DN600: the drilling always, the type's own figures where the source has them.
        row("BLPN1_0", "3000", "法兰外径D", "3405");
        row("BLPN1_0", "3000", "螺纹Th", "M56");
        row("BLPN1_0", "3000", "法兰厚度C", "");
        row("PLPN0_6", "2000", "法兰厚度C", "96");
        row("WNPN2_5", "1000", "法兰厚度C", "63");
        row("WNPN2_5", "1000", "颈部壁厚S", "");
        row("BLPN0_6", "700", "法兰厚度C", "40");
        // A slip-on size without the slip-on hub is no slip-on flange: its shared figures stay empty.
        row("SOPN0_6", "350", "法兰外径D", "490");
        row("SOPN0_6", "350", "法兰厚度C", "");
        row("SOPN0_6", "350", "法兰内径B1", "");
    }
    void spotValues()
    {
        QFETCH(QString, table);
        QFETCH(QString, dn);
        QFETCH(QString, column);
        QFETCH(QString, value);
        // The table name is put into the text, while the size is bound as a string.
        const Table t = Read(QStringLiteral("select * from %1 where 公称通径DN=?").arg(table), { dn });
        QVERIFY(t.ok);
        // A size that is missing or doubled fails here, before a cell is read.
        QCOMPARE(t.rows.size(), 1);
        QCOMPARE(Cell(t, 0, column), value);
    }

    // The PN 6.3 and 10.0 tables against the transcriptions they come from: the drilling from the
    // cross-checked table, the rest from the full one. PN63 DN400 n and PN100 DN200 K are where the
    // sources differ (another table gives 20 and 355); the cross-checked value is shipped.
    void newClassesAgainstSources_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // Both are file names without the extension, which Source adds.
        const char *crossChecked = "EN1092-1_PN63_PN100_connection_crosschecked";
        const char *full = "EN1092-1_2018_PN63_PN100_full";
        // The row is named after the source's field, not the table's column. Each row ties one
        // shipped cell to one field of one transcription.
        const auto row = [](const char *table, const char *dn, const char *column, const char *source,
                             const char *field, const char *value) {
            QTest::addRow("%s DN%s %s", table, dn, field)
                << table << dn << QString::fromUtf8(column) << source << field << value;
        };
        row("WNPN6_3", "100", "法兰外径D", crossChecked, "D", "250");
        row("WNPN6_3", "100", "螺纹Th", crossChecked, "bolt", "M24");
        row("WNPN6_3", "400", "螺栓数量n", crossChecked, "n", "16");
        row("WNPN6_3", "10", "法兰厚度C", full, "C2_type11_12", "20");
        row("WNPN6_3", "100", "法兰颈外径N", full, "N1_type11_hub", "138");
        row("WNPN6_3", "400", "法兰高度H", full, "H2_type11_overall", "160");
        row("WNPN6_3", "400", "直段高度H1", full, "H3_type11_straight", "20");
        row("WNPN6_3", "400", "钢管外径A", full, "A_pipe_OD", "406.4");
        row("WNPN6_3", "400", "颈部壁厚S", full, "S_type11_wall", "");
        row("BLPN6_3", "400", "螺栓数量n", crossChecked, "n", "16");
        row("BLPN6_3", "400", "法兰厚度C", crossChecked, "C4_type05", "60");
        row("BLPN6_3", "200", "密封面直径d", full, "d1_RF", "285");
        row("WNPN10_0", "200", "螺栓孔中心圆直径K", crossChecked, "K", "360");
        row("WNPN10_0", "350", "螺纹Th", crossChecked, "bolt", "M45");
        row("WNPN10_0", "350", "法兰厚度C", crossChecked, "C2_type11", "74");
        row("WNPN10_0", "150", "法兰颈外径N", full, "N1_type11_hub", "210");
        row("WNPN10_0", "350", "法兰高度H", full, "H2_type11_overall", "189");
        row("BLPN10_0", "200", "螺栓孔中心圆直径K", crossChecked, "K", "360");
        row("BLPN10_0", "100", "螺栓孔直径L", crossChecked, "L", "30");
        row("BLPN10_0", "10", "法兰外径D", crossChecked, "D", "100");
        row("BLPN10_0", "350", "法兰厚度C", full, "C4_type05", "74");
    }
    void newClassesAgainstSources()
    {
        QFETCH(QString, table);
        QFETCH(QString, dn);
        QFETCH(QString, column);
        QFETCH(QString, source);
        QFETCH(QString, field);
        QFETCH(QString, value);
        // The sources write the class as 63 or 100, the table names as 6_3 or 10_0. Every name not
        // ending in 6_3 is taken as 100, so a row of a third class needs its own case here.
        const QString pn = table.endsWith(QStringLiteral("6_3")) ? QStringLiteral("63") : QStringLiteral("100");
        // The expected value is checked against the source first, then the table against the same
        // value. A failure at this line points to the source or the row above, one further down to
        // the built table.
        QCOMPARE(SourceField(Source(source), pn, dn, field), value);
        const Table t = Read(QStringLiteral("select * from %1 where 公称通径DN=?").arg(table), { dn });
        QVERIFY(t.ok);
        QCOMPARE(t.rows.size(), 1);
        QCOMPARE(Cell(t, 0, column), value);
    }

    // The PN 6.3 and 10.0 sizes: the full table's, without the PN100 DN400 and DN500 of one source.
    void newClassSizes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("rows");
        QTest::newRow("WNPN6_3") << "WNPN6_3"
                                 << "10"
                                 << "400" << 17;
        QTest::newRow("BLPN6_3") << "BLPN6_3"
                                 << "10"
                                 << "400" << 17;
        QTest::newRow("WNPN10_0") << "WNPN10_0"
                                  << "10"
                                  << "350" << 16;
        QTest::newRow("BLPN10_0") << "BLPN10_0"
                                  << "10"
                                  << "350" << 16;
        // From here on the rows pin the size range of lower classes too, each with its own last
        // size and row count.
        QTest::newRow("PLPN0_6") << "PLPN0_6"
                                 << "10"
                                 << "2000" << 29;
        QTest::newRow("SOPN1_0") << "SOPN1_0"
                                 << "10"
                                 << "3000" << 34;
        QTest::newRow("WNPN1_6") << "WNPN1_6"
                                 << "10"
                                 << "2000" << 29;
        QTest::newRow("BLPN2_5") << "BLPN2_5"
                                 << "10"
                                 << "1000" << 24;
        QTest::newRow("SOPN4_0") << "SOPN4_0"
                                 << "10"
                                 << "600" << 20;
    }
    void newClassSizes()
    {
        QFETCH(QString, table);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, rows);
        const Table t = Read(QStringLiteral("select all * from ") + table);
        QVERIFY(t.ok);
        // Checked before first() and last(), which need a table that is not empty.
        QCOMPARE(t.rows.size(), rows);
        QCOMPARE(t.rows.first().at(0), first);
        QCOMPARE(t.rows.last().at(0), last);
    }

    // What no source had is not shipped: those pages show the program's message for a missing table.
    void unsourcedTablesAbsent_data()
    {
        QTest::addColumn<QString>("table");
        // Two of the names end in Chinese characters or carry a suffix of their own, so the bytes
        // are decoded as UTF-8 for the query.
        for (const char *t : { "PLPN0_25", "BLPN0_25", "WNPN16_0", "WNPN25_0", "BLPN16_0", "BLPN25_0", "HG21515_95",
                 "HG21524_95", "JB_T4712_92_表2", "JB_T4713_92_A" })
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void unsourcedTablesAbsent()
    {
        QFETCH(QString, table);
        // The statement itself must fail. A table that exists but is empty would give ok true and
        // fail this test.
        QVERIFY(!Read(QStringLiteral("select all * from ") + table).ok);
    }

    void provenanceForEveryTable()
    {
        const Table provenance = Read(QStringLiteral("select all * from provenance"));
        QVERIFY(provenance.ok);
        // Maps a table's name to its row in provenance; the checks below look rows up through it.
        // A name listed twice is refused, since the second would hide the first.
        QMap<QString, int> rowOf;
        for (int r = 0; r < provenance.rows.size(); ++r) {
            const QString name = provenance.rows.at(r).at(0);
            QVERIFY2(!rowOf.contains(name), qPrintable(name));
            rowOf.insert(name, r);
            // Columns 1 to 3 are the edition, the source and how the figures were obtained. Column
            // 4, what is missing, may be blank for a table with no gaps.
            for (int c = 1; c < 4; ++c)
                QVERIFY2(!provenance.rows.at(r).at(c).isEmpty(), qPrintable(name));
            // The entry must start with the word for computed or the word for transcribed; more
            // text may follow it.
            const QString how = Cell(provenance, r, QStringLiteral("计算或转录"));
            QVERIFY2(
                how.startsWith(QStringLiteral("计算")) || how.startsWith(QStringLiteral("转录")), qPrintable(name));
        }
        QStringList tables = QSqlDatabase::database(kConnection).tables();
        // The provenance table needs no row about itself.
        tables.removeAll(QStringLiteral("provenance"));
        // The 22 flange tables plus seven more: four standards indexes, EHA1, EHA2 and EHB. It
        // also catches a driver that lists no tables, for which the next loop would pass without
        // checking anything.
        QVERIFY(tables.size() >= FlangeTables().size() + 7);
        for (const QString &table : tables)
            QVERIFY2(rowOf.contains(table), qPrintable(table));
        // The other direction: a row must belong to an existing table, so a dropped table must
        // lose its row as well. ft.lib is a file, not a table, hence the exception.
        for (const QString &name : rowOf.keys())
            QVERIFY2(tables.contains(name) || name == QStringLiteral("ft.lib"), qPrintable(name));
        // Every flange table says its edition, its source with the commit, and that the HG classes are
        // taken to be the EN ones.
        for (const QString &table : FlangeTables()) {
            // The default of -1 tells a missing table from one described in row 0.
            const int r = rowOf.value(table, -1);
            QVERIFY2(r >= 0, qPrintable(table));
            const QString edition = Cell(provenance, r, QStringLiteral("标准及版本"));
            QVERIFY2(edition.startsWith(QStringLiteral("EN 1092-1:2018 ")), qPrintable(table));
            QVERIFY2(edition.contains(QStringLiteral("未与 HG 原文核对")), qPrintable(table));
            const QString source = Cell(provenance, r, QStringLiteral("来源"));
            // The source text is tied to one exact commit, so taking the transcriptions from
            // another one means changing this string with them.
            QVERIFY2(source.contains(QStringLiteral("@26f9c07fab3ef0f0fac201b3aed74272159c8bf8")), qPrintable(table));
            QVERIFY2(source.contains(QStringLiteral("复核：")), qPrintable(table));
            // The raised face height must be declared missing for every flange table, which
            // matches the blank that spotValues expects in WNPN1_6 DN100.
            QVERIFY2(Cell(provenance, r, QStringLiteral("缺项")).contains(QStringLiteral("密封面高度f1")),
                qPrintable(table));
        }
        // The whole entry is compared here, not just its start: EHA1 must be marked as computed
        // and nothing more.
        QCOMPARE(Cell(provenance, rowOf.value(QStringLiteral("EHA1")), QStringLiteral("计算或转录")),
            QStringLiteral("计算"));
    }

    void standardsIndex_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("source");
        QTest::newRow("GB") << "standard_GB"
                            << "STD_INDEX_GB";
        QTest::newRow("HG") << "standard_HG"
                            << "STD_INDEX_HG";
        QTest::newRow("JB") << "standard_JB"
                            << "STD_INDEX_JB";
        QTest::newRow("other") << "standard_"
                               << "STD_INDEX_OTHER";
    }
    void standardsIndex()
    {
        QFETCH(QString, table);
        QFETCH(QString, source);
        const Table t = Read(QStringLiteral("select all * from ") + table);
        const CsvTable csv = Source(source);
        // Must come first, since the loop uses one row number for both the table and the file.
        QCOMPARE(t.rows.size(), csv.rows.size());
        int open = 0;
        for (int r = 0; r < t.rows.size(); ++r) {
            // The rows must also be in the file's order, as they are paired by position.
            QCOMPARE(t.rows.at(r).at(0), csv.rows.at(r).at(0));
            // The fifth field of the file decides the status shown: one containing "unverified"
            // must appear as still to be checked, any other as having a source.
            const bool unverified = csv.rows.at(r).at(4).contains(QStringLiteral("unverified"));
            QCOMPARE(Cell(t, r, QStringLiteral("核实情况")),
                unverified ? QStringLiteral("待核实") : QStringLiteral("有来源"));
            // A working remark from the transcription must not reach the user.
            QVERIFY(!Cell(t, r, QStringLiteral("来源")).contains(QStringLiteral("check before shipping")));
            open += unverified ? 1 : 0;
            // The note in Chinese wherever the source has one.
            const QString note = Cell(t, r, QStringLiteral("备注"));
            // The note must be blank exactly when the source's is, so a note can be neither
            // dropped nor made up in translation.
            QCOMPARE(note.isEmpty(), csv.rows.at(r).at(3).trimmed().isEmpty());
            QVERIFY2(note.isEmpty() || note.contains(QRegularExpression(QStringLiteral("\\p{Han}"))), qPrintable(note));
        }
        // Both states must occur, so an index with every entry marked alike fails.
        QVERIFY(open > 0 && open < t.rows.size());
    }

    // The head page's statements, with the values bound as it binds them.
    void headLookups()
    {
        // The diameter is bound as a string, not as a number, so the comparison in the driver is
        // the one this test covers.
        const Table eha1 = Read(QStringLiteral("select * from EHA1 where 公称直径DN=?"), { QStringLiteral("1000") });
        QCOMPARE(eha1.rows.size(), 1);
        // The full row in column order: diameter, total depth, inner surface, volume.
        QCOMPARE(eha1.rows.at(0), Split("1000,275,1.1625,0.1505"));
        const Table eha2 = Read(QStringLiteral("select * from EHA2 where DN=?"), { QStringLiteral("1000") });
        QCOMPARE(eha2.rows.size(), 1);
        // The column named 4 is the thickness, so this is the weight of a DN1000 head 4 thick.
        QVERIFY(!Cell(eha2, 0, QStringLiteral("4")).isEmpty());
        const Table ehb = Read(
            QStringLiteral("select * from EHB where DN=? and 厚度=?"), { QStringLiteral("159"), QStringLiteral("4") });
        QCOMPARE(ehb.rows.size(), 1);
        QCOMPARE(Cell(ehb, 0, QStringLiteral("总高度H")), QStringLiteral("64.75"));
    }

    // Both editions share ft.lib's diameter list: every diameter there has its rows in the database,
    // with the same thicknesses and weights.
    void ftLibAgreesWithTables()
    {
        // Walks the file as a small state machine: a d line opens a diameter, other lines add a
        // thickness and a weight, and a line starting with <- closes the section and compares it
        // with the database.
        QFile file(DataFilePath(QStringLiteral("ft.lib")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QString diameter;
        QStringList thicknesses, weights;
        int sections = 0;
        // Starts at 1 because the first line belongs to no section.
        for (int i = 1; i < lines.size(); ++i) {
            // Latin-1 accepts any byte, so text in another encoding cannot stop the read; the
            // parts used here are plain ASCII. Trimming also removes a carriage return, as the
            // file is opened in binary mode.
            const QString line = QString::fromLatin1(lines.at(i)).trimmed();
            if (line.startsWith(QLatin1Char('d'))) {
                diameter = line.mid(1);
                // Both lists are emptied at each new diameter, or the figures of the section
                // before would be compared again.
                thicknesses.clear();
                weights.clear();
            } else if (line.startsWith(QLatin1Char('h'))) {
                // Together with the loop's own step this passes over the h line and the two lines
                // after it.
                i += 2;
            } else if (line.startsWith(QStringLiteral("<-"))) {
                ++sections;
                // A zero in the diameter decides the table: 1000 is looked up in EHA2 and EHA1,
                // 159 in EHB. A new diameter that breaks this pattern would be sought in the wrong
                // table.
                if (!diameter.contains(QLatin1Char('0'))) {
                    const Table ehb = Read(QStringLiteral("select * from EHB where DN=?"), { diameter });
                    QStringList dbThicknesses, dbWeights;
                    for (int r = 0; r < ehb.rows.size(); ++r) {
                        dbThicknesses.append(Cell(ehb, r, QStringLiteral("厚度")));
                        dbWeights.append(Cell(ehb, r, QStringLiteral("质量")));
                    }
                    // The order counts too: the database must return the thicknesses in the order
                    // of the file.
                    QCOMPARE(dbThicknesses, thicknesses);
                    QCOMPARE(dbWeights, weights);
                } else {
                    const Table eha2 = Read(QStringLiteral("select * from EHA2 where DN=?"), { diameter });
                    QCOMPARE(eha2.rows.size(), 1);
                    // mid(1) drops the DN column. What is left of the header must be the section's
                    // thicknesses and what is left of the row its weights, so each section needs
                    // all 14 of them.
                    QCOMPARE(eha2.columns.mid(1), thicknesses);
                    QCOMPARE(eha2.rows.at(0).mid(1), weights);
                    QCOMPARE(
                        Read(QStringLiteral("select * from EHA1 where 公称直径DN=?"), { diameter }).rows.size(), 1);
                }
            } else if (!line.isEmpty()) {
                // The first two characters hold the thickness, so "4 " is trimmed to 4 and "10"
                // stays. The weight is whatever follows the last space.
                thicknesses.append(line.left(2).trimmed());
                weights.append(line.section(QLatin1Char(' '), -1));
            }
        }
        // A file in which no section was recognised would run no comparison at all; the count
        // makes that fail.
        QCOMPARE(sections, 50);
    }

    // The transcriptions against each other: one pressure class has one drilling whatever the flange
    // type, and the PN 1.0 drilling of the EN source is that of the HG/T 20592-2009 files.
    void sourcesAgree()
    {
        const QStringList drilling = Split("D,K,L,n,Th");
        // The source files write the class with a point, unlike the table names with their
        // underscore.
        for (const char *pn : { "1.6", "2.5", "4.0" }) {
            const QString wn = QStringLiteral("WNPN") + QLatin1String(pn);
            const auto reference = ByDn(Source(wn), drilling);
            for (const char *type : { "SOPN", "BLPN", "PLPN" }) {
                const QString name = QLatin1String(type) + QLatin1String(pn);
                // Not every type has a file for each class. The test comes before Source, which
                // would end the run on a missing file.
                if (!QFile::exists(
                        QDir(SourceFolder()).filePath(QStringLiteral("data/standards/sources/%1.csv").arg(name))))
                    continue;
                // Whole maps are compared, so the types must list the same sizes as well as the
                // same drilling.
                QCOMPARE(ByDn(Source(name), drilling), reference);
            }
        }
        // The thread is left out of this comparison.
        const QStringList dkln = Split("D,K,L,n");
        const auto en = ByDn(Source(QStringLiteral("EN1092_PN10_connection")), dkln);
        for (const char *hg :
            { "HG_T20592_2009_PN10_SO_seriesB", "HG_T20592_2009_PN10_WN_seriesB", "HG_T20592_2009_PN10_BL" }) {
            const auto rows = ByDn(Source(QString::fromLatin1(hg)), dkln);
            // Goes through the HG sizes, so the EN file may have more of them. An HG size the EN
            // file lacks gives an empty list and fails.
            for (auto it = rows.cbegin(); it != rows.cend(); ++it)
                QCOMPARE(en.value(it.key()), it.value());
        }
    }
};

// Runs on a core application without a GUI, which is enough for SQL and files.
QTEST_GUILESS_MAIN(TestStandardsData)
#include "test_standardsdata.moc"
