// davaro2000 - engineering calculator for process plant design.
// davaro-calc tables and table against the shipped database: the checklist names every table the
// table pages ask for, once, with what the database holds of it, and the new flange classes print
// as an engineer looks them up.
#include "data/datasource.h"
#include "data/headdata.h"
#include "data/tablesource.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fields of the line of a TAB-separated listing whose first field is key; empty when none.
QStringList LineOf(const QString &listing, const QString &key)
{
    for (const QString &line : listing.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.first() == key)
            return fields;
    }
    return {};
}

QByteArray Digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

class TestCmdTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void listsEveryPageTableOnce()
    {
        const CliRun run = RunCli(QStringLiteral("tables"), {});
        QCOMPARE(run.status, 0);
        // Missing tables are the listing's business: no message for each of them.
        QCOMPARE(run.err, QString());
        QVERIFY(run.out.endsWith(QLatin1Char('\n')));
        QStringList lines = run.out.split(QLatin1Char('\n'));
        lines.removeLast();
        QCOMPARE(lines.takeFirst(), QStringLiteral("表名\t状态\t位置\t行数\t出处"));
        // 28 flange tables (PL 5, SO 5, WN 8, BL 10 classes), 10 manholes, 9 saddle tables (the 18
        // models share them) and 2 leg tables, 4 standards groups.
        QCOMPARE(lines.size(), 28 + 10 + 9 + 2 + 4);
        QSet<QString> names;
        for (const QString &line : lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 5);
            QVERIFY2(!names.contains(fields.at(0)), qPrintable(line));
            names.insert(fields.at(0));
            QVERIFY2(fields.at(1) == QStringLiteral("有") || fields.at(1) == QStringLiteral("缺"), qPrintable(line));
            if (fields.at(1) == QStringLiteral("缺"))
                QCOMPARE(fields.mid(2), (QStringList { QString(), QStringLiteral("0"), QString() }));
            else
                QCOMPARE(fields.at(2), QStringLiteral("随程序"));
        }
        QCOMPARE(lines.first().section(QLatin1Char('\t'), 0, 0), QStringLiteral("PLPN0_25"));
        QCOMPARE(lines.last().section(QLatin1Char('\t'), 0, 0), QStringLiteral("standard_"));
        QVERIFY(!DataSourceExists());
    }

    void tableStates_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("provenance");
        QTest::newRow("new class") << "WNPN6_3"
                                   << "有"
                                   << "17"
                                   << "EN 1092-1:2018 表16 PN63 11型带颈对焊法兰，DN10~400；";
        QTest::newRow("new blind") << "BLPN10_0"
                                   << "有"
                                   << "16"
                                   << "EN 1092-1:2018 表17 PN100 05型法兰盖，DN10~350；";
        QTest::newRow("past DN600") << "PLPN1_6"
                                    << "有"
                                    << "29"
                                    << "EN 1092-1:2018 PN16 01型板式平焊法兰，DN10~2000；";
        QTest::newRow("index") << "standard_"
                               << "有"
                               << "31"
                               << "其他标准（NB、TSG、SH、DL、ISO、EN、ASME 等）目录：标准号、名称、年份";
        QTest::newRow("no source for the class") << "WNPN16_0"
                                                 << "缺"
                                                 << "0"
                                                 << "";
        QTest::newRow("no class") << "PLPN0_25"
                                  << "缺"
                                  << "0"
                                  << "";
        QTest::newRow("manhole") << "HG21515_95"
                                 << "缺"
                                 << "0"
                                 << "";
        QTest::newRow("saddle") << "JB_T4712_92_表10"
                                << "缺"
                                << "0"
                                << "";
        QTest::newRow("leg") << "JB_T4713_92_B"
                             << "缺"
                             << "0"
                             << "";
    }
    void tableStates()
    {
        QFETCH(QString, table);
        QFETCH(QString, state);
        QFETCH(QString, rows);
        QFETCH(QString, provenance);
        const QStringList fields = LineOf(RunCli(QStringLiteral("tables"), {}).out, table);
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields.at(1), state);
        QCOMPARE(fields.at(3), rows);
        QVERIFY2(fields.at(4).startsWith(provenance), qPrintable(fields.at(4)));
        QCOMPARE(fields.at(4).isEmpty(), provenance.isEmpty());
    }

    // An office works down the list: a table it imports shows at once, a table without a provenance
    // row shows none.
    void importedTableShows()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString db = dir.filePath(QStringLiteral("flange.dat"));
        QVERIFY(QFile::copy(QDir(BuildBinFolder()).filePath(QStringLiteral("flange.dat")), db));
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner));
        QFile csv(dir.filePath(QStringLiteral("WNPN16_0.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("公称通径DN,法兰外径D\n10,100\n15,105\n");
        csv.close();
        const CliRun imported = RunCli(QStringLiteral("import"),
            { QStringLiteral("name=WNPN16_0"), QStringLiteral("file=") + csv.fileName(), QStringLiteral("db=") + db });
        QCOMPARE(imported.status, 0);
        SetDataFolderOverride(dir.path());
        const auto restore = qScopeGuard([] { SetDataFolderOverride(BuildBinFolder()); });
        const CliRun run = RunCli(QStringLiteral("tables"), {});
        QCOMPARE(run.status, 0);
        QCOMPARE(LineOf(run.out, QStringLiteral("WNPN16_0")).mid(0, 4),
            (QStringList {
                QStringLiteral("WNPN16_0"), QStringLiteral("有"), QStringLiteral("随程序"), QStringLiteral("2") }));
        QCOMPARE(LineOf(run.out, QStringLiteral("WNPN25_0")).at(1), QStringLiteral("缺"));
    }

    // A table the user imported (in the user's own database, named in another letter case) is shown
    // in place of the shipped one, with its own provenance; removed, the shipped one is back. Removing
    // it again, or a table the user never added, is refused.
    void userTableBeforeShipped()
    {
        QTemporaryDir dir;
        QFile csv(dir.filePath(QStringLiteral("own.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("公称通径DN,法兰外径D\n10,90\n");
        csv.close();
        const QString shipped = DataFilePath(QStringLiteral("flange.dat"));
        const QByteArray before = Digest(shipped);
        const CliRun imported = RunCli(QStringLiteral("import"),
            { QStringLiteral("name=plpn1_6"), QStringLiteral("file=") + csv.fileName(),
                QStringLiteral("source=本单位手册") });
        QCOMPARE(imported.status, 0);
        const CliRun own = RunCli(QStringLiteral("table"), { QStringLiteral("name=PLPN1_6") });
        QCOMPARE(own.out, QStringLiteral("公称通径DN\t法兰外径D\n10\t90\n"));
        QVERIFY2(own.err.contains(QStringLiteral("来源：本单位手册\n")), qPrintable(own.err));
        QVERIFY(own.err.endsWith(OriginLine(TableOrigin::User) + QLatin1Char('\n')));
        QCOMPARE(LineOf(RunCli(QStringLiteral("tables"), {}).out, QStringLiteral("PLPN1_6")),
            (QStringList { QStringLiteral("PLPN1_6"), QStringLiteral("有"), QStringLiteral("本机"), QStringLiteral("1"),
                QStringLiteral("本单位手册") }));

        QCOMPARE(RunCli(QStringLiteral("remove"), { QStringLiteral("name=PLPN1_6") }).status, 0);
        const QStringList back = LineOf(RunCli(QStringLiteral("tables"), {}).out, QStringLiteral("PLPN1_6"));
        QCOMPARE(
            back.mid(1, 3), (QStringList { QStringLiteral("有"), QStringLiteral("随程序"), QStringLiteral("29") }));
        for (const char *name : { "PLPN1_6", "PLPN0_6" }) {
            const CliRun refused = RunCli(QStringLiteral("remove"), { QStringLiteral("name=") + QLatin1String(name) });
            QCOMPARE(refused.status, 2);
            QVERIFY2(refused.err.startsWith(QStringLiteral("davaro-calc: remove: ")), qPrintable(refused.err));
        }
        QCOMPARE(RunCli(QStringLiteral("remove"), { QStringLiteral("name=PLPN0_6"), QStringLiteral("db=") + shipped })
                     .status,
            2);
        QCOMPARE(Digest(shipped), before);
    }

    // The head page's lookups go by the same rule: the user's EHB before the shipped one.
    void headLookupsTakeTheUsersTable()
    {
        QTemporaryDir dir;
        QFile csv(dir.filePath(QStringLiteral("ehb.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("DN,厚度,总高度H,内表面积A,容积V,质量\n159,4,99,0.1,0.2,0.3\n");
        csv.close();
        const QString shipped = QueryHeadValues(QStringLiteral("159"), QStringLiteral("4")).depth.value_or(QString());
        QVERIFY(!shipped.isEmpty() && shipped != QStringLiteral("99"));
        QCOMPARE(
            RunCli(QStringLiteral("import"), { QStringLiteral("name=EHB"), QStringLiteral("file=") + csv.fileName() })
                .status,
            0);
        QCOMPARE(QueryHeadValues(QStringLiteral("159"), QStringLiteral("4")).depth, QStringLiteral("99"));
        QCOMPARE(QueryHeadThicknesses(QStringLiteral("159")).thicknesses, QStringList { QStringLiteral("4") });
        QCOMPARE(RunCli(QStringLiteral("remove"), { QStringLiteral("name=EHB") }).status, 0);
        QCOMPARE(QueryHeadValues(QStringLiteral("159"), QStringLiteral("4")).depth, shipped);
    }

    // The new classes as looked up: DN100 with its drilling.
    void tableShowsTheNewClasses_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("drilling");
        QTest::newRow("WNPN6_3") << "WNPN6_3" << QStringList { "250", "200", "26", "8", "M24" };
        QTest::newRow("BLPN10_0") << "BLPN10_0" << QStringList { "265", "210", "30", "8", "M27" };
    }
    void tableShowsTheNewClasses()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, drilling);
        const CliRun run = RunCli(QStringLiteral("table"), { QStringLiteral("name=") + table });
        QCOMPARE(run.status, 0);
        const QStringList header = LineOf(run.out, QStringLiteral("公称通径DN"));
        const QStringList row = LineOf(run.out, QStringLiteral("100"));
        QCOMPARE(row.size(), header.size());
        QStringList shown;
        for (const char *column : { "法兰外径D", "螺栓孔中心圆直径K", "螺栓孔直径L", "螺栓数量n", "螺纹Th" })
            shown.append(row.value(header.indexOf(QString::fromUtf8(column))));
        QCOMPARE(shown, drilling);
        QVERIFY(run.err.startsWith(QStringLiteral("表名：") + table + QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(TestCmdTables)
#include "test_cmd_tables.moc"
