// davaro2000 - engineering calculator for process plant design.
// The built flange.dat and ft.lib as the program reads them: through the data source "flange" and
// the ODBC driver, tables by the pages' names, columns, spot values from the sources, one row per DN,
// a provenance row for every table, and the head tables agreeing with ft.lib.
#include "data/csv.h"
#include "data/datasource.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

const QString kConnection = QStringLiteral("standardsdata");

struct Table
{
    QStringList columns;
    QList<QStringList> rows;
    bool ok = false;
};

Table Read(const QString &sql, const QVariantList &values = {})
{
    Table table;
    QSqlQuery query(QSqlDatabase::database(kConnection));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return table;
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return table;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        table.columns.append(CleanColumnName(record.fieldName(i)));
    while (query.next()) {
        QStringList row;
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

const QStringList kFlangeTables { QStringLiteral("PLPN0_6"), QStringLiteral("PLPN1_0"), QStringLiteral("PLPN1_6"),
    QStringLiteral("PLPN2_5"), QStringLiteral("SOPN0_6"), QStringLiteral("SOPN1_0"), QStringLiteral("SOPN1_6"),
    QStringLiteral("SOPN2_5"), QStringLiteral("SOPN4_0"), QStringLiteral("WNPN1_0"), QStringLiteral("WNPN1_6"),
    QStringLiteral("WNPN2_5"), QStringLiteral("WNPN4_0"), QStringLiteral("BLPN0_6"), QStringLiteral("BLPN1_0"),
    QStringLiteral("BLPN1_6"), QStringLiteral("BLPN2_5"), QStringLiteral("BLPN4_0") };

QStringList Split(const char *utf8)
{
    return QString::fromUtf8(utf8).split(QLatin1Char(','));
}

CsvTable Source(const QString &name)
{
    CsvTable table;
    QString error;
    const QString path = QDir(SourceFolder()).filePath(QStringLiteral("data/standards/sources/%1.csv").arg(name));
    if (!ReadCsvFile(path, table, error))
        qFatal("%s", qPrintable(error));
    return table;
}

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

class TestStandardsData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        QVERIFY(CreateDataSource());
        QVERIFY(OpenConnection(kConnection).isOpen());
    }
    void init() { FailOnAnyWarning(); }

    void cleanupTestCase()
    {
        CloseConnection(kConnection);
        RemoveDataSource();
    }

    void columns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        const QStringList pl
            = Split("公称通径DN,钢管外径A,钢管外径B,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th,"
                    "法兰厚度C,法兰内径B1,密封面直径d,密封面高度f1");
        const QStringList so
            = Split("公称通径DN,钢管外径A,钢管外径B,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th,"
                    "法兰内径B1,密封面直径d,密封面高度f1");
        const QStringList wn
            = Split("公称通径DN,钢管外径A,钢管外径B,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th,"
                    "法兰厚度C,法兰颈外径N,颈部壁厚S,直段高度H1,法兰高度H,密封面直径d,密封面高度f1");
        const QStringList bl = Split(
            "公称通径DN,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th,法兰厚度C,密封面直径d,密封面高度f1");
        const QStringList drilling = Split("公称通径DN,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th");
        const QStringList pipeDrilling
            = Split("公称通径DN,钢管外径A,钢管外径B,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th");
        for (const char *t : { "PLPN1_6", "PLPN2_5" })
            QTest::newRow(t) << t << pl;
        for (const char *t : { "SOPN1_6", "SOPN2_5", "SOPN4_0" })
            QTest::newRow(t) << t << so;
        for (const char *t : { "WNPN1_0", "WNPN1_6", "WNPN2_5", "WNPN4_0" })
            QTest::newRow(t) << t << wn;
        for (const char *t : { "BLPN1_0", "BLPN1_6", "BLPN2_5", "BLPN4_0" })
            QTest::newRow(t) << t << bl;
        QTest::newRow("PLPN1_0") << "PLPN1_0" << (pipeDrilling + QStringList { QStringLiteral("法兰厚度C") });
        QTest::newRow("SOPN1_0") << "SOPN1_0"
                                 << (pipeDrilling
                                        + Split("法兰厚度C,法兰内径B1,法兰颈外径N,法兰高度H,密封面直径d,密封面高度f1"));
        QTest::newRow("PLPN0_6") << "PLPN0_6" << pipeDrilling;
        QTest::newRow("SOPN0_6") << "SOPN0_6" << pipeDrilling;
        QTest::newRow("BLPN0_6") << "BLPN0_6" << drilling;
        const QStringList index = Split("标准号,名称,年份,核实情况,备注,来源");
        for (const char *t : { "standard_GB", "standard_HG", "standard_JB", "standard_" })
            QTest::newRow(t) << t << index;
        QTest::newRow("EHA1") << "EHA1" << Split("公称直径DN,总深度H,内表面积A,容积V");
        QTest::newRow("EHA2") << "EHA2" << Split("DN,4,6,8,10,12,14,16,18,20,22,24,26,28,30");
        QTest::newRow("EHB") << "EHB" << Split("DN,厚度,总高度H,内表面积A,容积V,质量");
        QTest::newRow("provenance") << "provenance" << Split("表名,标准及版本,来源,计算或转录,缺项");
    }
    void columns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        const Table t = Read(QStringLiteral("select all * from ") + table);
        QVERIFY2(t.ok, qPrintable(table));
        QCOMPARE(t.columns, columns);
        QVERIFY(!t.rows.isEmpty());
    }

    // One row per DN, ascending, and every row of a flange table has its drilling.
    void flangeRows()
    {
        for (const QString &name : kFlangeTables) {
            const Table t = Read(QStringLiteral("select all * from ") + name);
            QVERIFY2(t.ok, qPrintable(name));
            double previous = 0;
            for (int r = 0; r < t.rows.size(); ++r) {
                bool number = false;
                const double dn = t.rows.at(r).at(0).toDouble(&number);
                QVERIFY2(number && dn > previous, qPrintable(name + QLatin1Char(' ') + t.rows.at(r).at(0)));
                previous = dn;
                for (const char *column : { "法兰外径D", "螺栓孔中心圆直径K", "螺栓孔直径L", "螺栓数量n", "螺纹Th" })
                    QVERIFY2(!Cell(t, r, QString::fromUtf8(column)).isEmpty(), qPrintable(name));
            }
        }
    }

    void spotValues_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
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
        // EN 1092-1:2002 where the sources differ: eight bolts at DN65, the 2002 thicknesses.
        row("PLPN1_0", "65", "螺栓数量n", "8");
        row("PLPN1_6", "65", "螺栓数量n", "8");
        row("WNPN1_6", "15", "法兰厚度C", "14");
        row("WNPN4_0", "600", "法兰厚度C", "72");
        row("PLPN1_0", "10", "螺纹Th", "M12");
        row("PLPN1_0", "300", "法兰厚度C", "26");
        row("PLPN1_0", "350", "法兰厚度C", "");
        row("SOPN1_0", "65", "钢管外径B", "76");
        row("SOPN1_0", "65", "法兰内径B1", "78");
        row("BLPN4_0", "600", "螺纹Th", "M45");
        row("SOPN0_6", "100", "法兰外径D", "210");
        row("SOPN0_6", "100", "螺栓数量n", "4");
        row("BLPN0_6", "600", "螺纹Th", "M24");
    }
    void spotValues()
    {
        QFETCH(QString, table);
        QFETCH(QString, dn);
        QFETCH(QString, column);
        QFETCH(QString, value);
        const Table t = Read(QStringLiteral("select * from %1 where 公称通径DN=?").arg(table), { dn });
        QVERIFY(t.ok);
        QCOMPARE(t.rows.size(), 1);
        QCOMPARE(Cell(t, 0, column), value);
    }

    // What no source had is not shipped: those pages show the program's message for a missing table.
    void unsourcedTablesAbsent_data()
    {
        QTest::addColumn<QString>("table");
        for (const char *t : { "PLPN0_25", "BLPN0_25", "WNPN6_3", "BLPN25_0", "HG21515_95", "HG21524_95",
                 "JB_T4712_92_表2", "JB_T4713_92_A" })
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void unsourcedTablesAbsent()
    {
        QFETCH(QString, table);
        QVERIFY(!Read(QStringLiteral("select all * from ") + table).ok);
    }

    void provenanceForEveryTable()
    {
        const Table provenance = Read(QStringLiteral("select all * from provenance"));
        QVERIFY(provenance.ok);
        QMap<QString, int> rowOf;
        for (int r = 0; r < provenance.rows.size(); ++r) {
            const QString name = provenance.rows.at(r).at(0);
            QVERIFY2(!rowOf.contains(name), qPrintable(name));
            rowOf.insert(name, r);
            for (int c = 1; c < 4; ++c)
                QVERIFY2(!provenance.rows.at(r).at(c).isEmpty(), qPrintable(name));
            const QString how = Cell(provenance, r, QStringLiteral("计算或转录"));
            QVERIFY2(
                how.startsWith(QStringLiteral("计算")) || how.startsWith(QStringLiteral("转录")), qPrintable(name));
        }
        QStringList tables = QSqlDatabase::database(kConnection).tables();
        tables.removeAll(QStringLiteral("provenance"));
        QVERIFY(tables.size() >= kFlangeTables.size() + 7);
        for (const QString &table : tables)
            QVERIFY2(rowOf.contains(table), qPrintable(table));
        for (const QString &name : rowOf.keys())
            QVERIFY2(tables.contains(name) || name == QStringLiteral("ft.lib"), qPrintable(name));
        // The edition followed where the sources differ is said.
        QVERIFY(Cell(provenance, rowOf.value(QStringLiteral("PLPN1_0")), QStringLiteral("标准及版本"))
                    .contains(QStringLiteral("EN 1092-1:2002")));
        QVERIFY(Cell(provenance, rowOf.value(QStringLiteral("WNPN1_6")), QStringLiteral("标准及版本"))
                    .contains(QStringLiteral("EN 1092-1:2002")));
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
        QCOMPARE(t.rows.size(), csv.rows.size());
        int open = 0;
        for (int r = 0; r < t.rows.size(); ++r) {
            QCOMPARE(t.rows.at(r).at(0), csv.rows.at(r).at(0));
            const bool unverified = csv.rows.at(r).at(4).contains(QStringLiteral("unverified"));
            QCOMPARE(Cell(t, r, QStringLiteral("核实情况")),
                unverified ? QStringLiteral("待核实") : QStringLiteral("有来源"));
            QVERIFY(!Cell(t, r, QStringLiteral("来源")).contains(QStringLiteral("check before shipping")));
            open += unverified ? 1 : 0;
        }
        QVERIFY(open > 0 && open < t.rows.size());
    }

    // The head page's statements, with the values bound as it binds them.
    void headLookups()
    {
        const Table eha1 = Read(QStringLiteral("select * from EHA1 where 公称直径DN=?"), { QStringLiteral("1000") });
        QCOMPARE(eha1.rows.size(), 1);
        QCOMPARE(eha1.rows.at(0), Split("1000,275,1.1625,0.1505"));
        const Table eha2 = Read(QStringLiteral("select * from EHA2 where DN=?"), { QStringLiteral("1000") });
        QCOMPARE(eha2.rows.size(), 1);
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
        QFile file(DataFilePath(QStringLiteral("ft.lib")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QString diameter;
        QStringList thicknesses, weights;
        int sections = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QString line = QString::fromLatin1(lines.at(i)).trimmed();
            if (line.startsWith(QLatin1Char('d'))) {
                diameter = line.mid(1);
                thicknesses.clear();
                weights.clear();
            } else if (line.startsWith(QLatin1Char('h'))) {
                i += 2;
            } else if (line.startsWith(QStringLiteral("<-"))) {
                ++sections;
                if (!diameter.contains(QLatin1Char('0'))) {
                    const Table ehb = Read(QStringLiteral("select * from EHB where DN=?"), { diameter });
                    QStringList dbThicknesses, dbWeights;
                    for (int r = 0; r < ehb.rows.size(); ++r) {
                        dbThicknesses.append(Cell(ehb, r, QStringLiteral("厚度")));
                        dbWeights.append(Cell(ehb, r, QStringLiteral("质量")));
                    }
                    QCOMPARE(dbThicknesses, thicknesses);
                    QCOMPARE(dbWeights, weights);
                } else {
                    const Table eha2 = Read(QStringLiteral("select * from EHA2 where DN=?"), { diameter });
                    QCOMPARE(eha2.rows.size(), 1);
                    QCOMPARE(eha2.columns.mid(1), thicknesses);
                    QCOMPARE(eha2.rows.at(0).mid(1), weights);
                    QCOMPARE(
                        Read(QStringLiteral("select * from EHA1 where 公称直径DN=?"), { diameter }).rows.size(), 1);
                }
            } else if (!line.isEmpty()) {
                thicknesses.append(line.left(2).trimmed());
                weights.append(line.section(QLatin1Char(' '), -1));
            }
        }
        QCOMPARE(sections, 50);
    }

    // The transcriptions against each other: one pressure class has one drilling whatever the flange
    // type, and the PN 1.0 drilling of the EN source is that of the HG/T 20592-2009 files.
    void sourcesAgree()
    {
        const QStringList drilling = Split("D,K,L,n,Th");
        for (const char *pn : { "1.6", "2.5", "4.0" }) {
            const QString wn = QStringLiteral("WNPN") + QLatin1String(pn);
            const auto reference = ByDn(Source(wn), drilling);
            for (const char *type : { "SOPN", "BLPN", "PLPN" }) {
                const QString name = QLatin1String(type) + QLatin1String(pn);
                if (!QFile::exists(
                        QDir(SourceFolder()).filePath(QStringLiteral("data/standards/sources/%1.csv").arg(name))))
                    continue;
                QCOMPARE(ByDn(Source(name), drilling), reference);
            }
        }
        const QStringList dkln = Split("D,K,L,n");
        const auto en = ByDn(Source(QStringLiteral("EN1092_PN10_connection")), dkln);
        for (const char *hg :
            { "HG_T20592_2009_PN10_SO_seriesB", "HG_T20592_2009_PN10_WN_seriesB", "HG_T20592_2009_PN10_BL" }) {
            const auto rows = ByDn(Source(QString::fromLatin1(hg)), dkln);
            for (auto it = rows.cbegin(); it != rows.cend(); ++it)
                QCOMPARE(en.value(it.key()), it.value());
        }
    }
};

QTEST_GUILESS_MAIN(TestStandardsData)
#include "test_standardsdata.moc"
