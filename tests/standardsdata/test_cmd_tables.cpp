// davaro2000 - engineering calculator for process plant design.
// davaro-calc tables and table against the shipped database: the checklist names every table the
// table pages ask for, once, with what the database holds of it, and the new flange classes print
// as an engineer looks them up.
#include "data/datasource.h"
#include "data/headdata.h"
#include "data/tableloader.h"
#include "data/tablesource.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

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

mode_t ModeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// The user's own folder made anew (empty) for a test; the test removes it again.
QString FreshUserFolder()
{
    QDir(UserDataFolder()).removeRecursively();
    QDir().mkpath(UserDataFolder());
    return UserDataFolder();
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

        // The program's own table of provenance rows is no table the user imported.
        const CliRun provenance = RunCli(QStringLiteral("remove"), { QStringLiteral("name=provenance") });
        QCOMPARE(provenance.status, 2);
        QVERIFY2(provenance.err.startsWith(QStringLiteral("davaro-calc: remove: ")), qPrintable(provenance.err));
        QVERIFY2(RunCli(QStringLiteral("table"), { QStringLiteral("name=PLPN1_6") })
                     .err.contains(QStringLiteral("本单位手册")),
            "the imported table keeps its provenance");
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

    // The user's own database that cannot be read as one is said aloud, by the table commands, the
    // head lookups and the grid: never the shipped table in its place without a word.
    void damagedUserDatabase_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        const QString notADatabase = QStringLiteral("不是标准数据库文件");
        QTest::newRow("zeros") << "zeros" << notADatabase;
        QTest::newRow("garbage") << "garbage" << notADatabase;
        QTest::newRow("empty") << "empty" << notADatabase;
        QTest::newRow("truncated") << "truncated" << QStringLiteral("文件不完整");
        QTest::newRow("folder") << "folder" << QStringLiteral("Is a directory");
        QTest::newRow("fifo") << "fifo" << QStringLiteral("not a regular file");
        QTest::newRow("mode 0000") << "0000" << QStringLiteral("Permission denied");
    }

    void damagedUserDatabase()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        if (damage == QLatin1String("0000") && ::geteuid() == 0) {
            // Root reads a file of mode 0000: the built davaro-calc runs as nobody on a folder of nobody's.
            QTemporaryDir home(QStringLiteral("/tmp/davaro-tables-XXXXXX"));
            const QString own = home.path() + QStringLiteral("/davaro2000/flange.dat");
            QVERIFY(QDir().mkpath(QFileInfo(own).absolutePath()));
            QVERIFY(QFile::copy(QDir(BuildBinFolder()).filePath(QStringLiteral("flange.dat")), own));
            QVERIFY(QFile::setPermissions(own, QFile::Permissions()));
            for (const QString &path : { home.path(), QFileInfo(own).absolutePath(), own })
                QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const char *name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "TMPDIR" })
                env.insert(QString::fromLatin1(name), home.path());
            env.insert(QStringLiteral("ODBCINI"), home.path() + QStringLiteral("/odbc.ini"));
            process.setProcessEnvironment(env);
            process.start(QStringLiteral("setpriv"),
                { QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                    QStringLiteral("--"), QDir(BuildBinFolder()).filePath(QStringLiteral("davaro-calc")),
                    QStringLiteral("table"), QStringLiteral("name=PLPN1_6") });
            QVERIFY(process.waitForFinished(60000));
            const QString err = QString::fromUtf8(process.readAllStandardError());
            QCOMPARE(process.exitCode(), 1);
            QVERIFY2(err.contains(own) && err.contains(reason) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
            return;
        }
        FreshUserFolder();
        const auto clean = qScopeGuard([] { QDir(UserDataFolder()).removeRecursively(); });
        const QString path = UserDatabasePath();
        const QString shipped = QDir(BuildBinFolder()).filePath(QStringLiteral("flange.dat"));
        QFile file(path);
        if (damage == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (damage == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (damage == QLatin1String("truncated") || damage == QLatin1String("0000")) {
            QVERIFY(QFile::copy(shipped, path));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
            if (damage == QLatin1String("truncated"))
                QVERIFY(file.resize(file.size() / 2));
            else
                QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (damage == QLatin1String("zeros"))
                file.write(QByteArray(20000, '\0'));
            else if (damage == QLatin1String("garbage"))
                file.write(QByteArray("DN,A\n100,1\n").repeated(500));
            file.close();
        }
        const auto names = [&](const QString &text) { return text.contains(path) && text.contains(reason); };
        const CliRun table = RunCli(QStringLiteral("table"), { QStringLiteral("name=PLPN1_6") });
        QCOMPARE(table.status, 1);
        QCOMPARE(table.out, QString());
        QVERIFY2(names(table.err) && table.err.count(QLatin1Char('\n')) == 1, qPrintable(table.err));
        const CliRun tables = RunCli(QStringLiteral("tables"), {});
        QCOMPARE(tables.status, 1);
        QCOMPARE(tables.out, QString());
        QVERIFY2(names(tables.err) && tables.err.count(QLatin1Char('\n')) == 1, qPrintable(tables.err));
        const HeadDbValues head = QueryHeadValues(QStringLiteral("159"), QStringLiteral("4"));
        QVERIFY(!head.ok);
        QVERIFY2(names(head.serverFailure), qPrintable(head.serverFailure));
        // The grid's line and the page's message.
        TableLoader loader;
        const TableLoad load = loader.Load(QStringLiteral("PLPN1_6"));
        QCOMPARE(load.table.rows, 0);
        QCOMPARE(load.table.emptyNotice, GridNotice::ReadError);
        QVERIFY2(names(load.table.emptyText), qPrintable(load.table.emptyText));
        QVERIFY2(names(load.message), qPrintable(load.message));
    }

    // The user's folder and files are the account's own: another account's folder or file is not
    // read, nor written.
    void userFolderOfAnotherAccount_data()
    {
        QTest::addColumn<bool>("folderForeign"); // else the file alone
        QTest::newRow("folder") << true;
        QTest::newRow("file") << false;
    }

    void userFolderOfAnotherAccount()
    {
        QFETCH(bool, folderForeign);
        if (::geteuid() != 0)
            QSKIP("handing a folder to another account needs root");
        const QString folder = FreshUserFolder();
        const auto clean = qScopeGuard([] { QDir(UserDataFolder()).removeRecursively(); });
        // A planted table in the place of the user's own.
        QTemporaryDir dir;
        QFile csv(dir.filePath(QStringLiteral("planted.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("公称通径DN,法兰外径D\n10,1\n");
        csv.close();
        QCOMPARE(RunCli(QStringLiteral("import"),
                     { QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + csv.fileName() })
                     .status,
            0);
        const QString path = UserDatabasePath();
        const QString foreign = folderForeign ? folder : path;
        QCOMPARE(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        if (folderForeign)
            QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
        const QByteArray before = Digest(path);
        const CliRun table = RunCli(QStringLiteral("table"), { QStringLiteral("name=PLPN1_6") });
        QCOMPARE(table.status, 1);
        QVERIFY2(
            table.err.contains(foreign) && table.err.contains(QStringLiteral("另一个账户")), qPrintable(table.err));
        QVERIFY(!table.out.contains(QStringLiteral("10\t1")));
        for (const QString &command : { QStringLiteral("import"), QStringLiteral("remove") }) {
            QStringList args { QStringLiteral("name=PLPN1_6") };
            if (command == QLatin1String("import"))
                args.append(QStringLiteral("file=") + csv.fileName());
            const CliRun refused = RunCli(command, args);
            QCOMPARE(refused.status, 1);
            QVERIFY2(refused.err.contains(foreign), qPrintable(refused.err));
        }
        QCOMPARE(Digest(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("flange.dat") });
    }

    // An import makes the folder 0700 and the database 0600, a folder and file made earlier with
    // looser modes included.
    void userFilesAreTheOwnersAlone()
    {
        const QString folder = FreshUserFolder();
        const auto clean = qScopeGuard([] { QDir(UserDataFolder()).removeRecursively(); });
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
        QTemporaryDir dir;
        QFile csv(dir.filePath(QStringLiteral("own.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("公称通径DN,法兰外径D\n10,1\n");
        csv.close();
        const QStringList args { QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + csv.fileName() };
        QCOMPARE(RunCli(QStringLiteral("import"), args).status, 0);
        QCOMPARE(ModeOf(folder), mode_t(0700));
        QCOMPARE(ModeOf(UserDatabasePath()), mode_t(0600));
        QVERIFY(QFile::setPermissions(UserDatabasePath(), QFileDevice::Permissions(0x6644)));
        QCOMPARE(RunCli(QStringLiteral("import"), args).status, 0);
        QCOMPARE(ModeOf(UserDatabasePath()), mode_t(0600));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("flange.dat") });
    }
};

QTEST_GUILESS_MAIN(TestCmdTables)
#include "test_cmd_tables.moc"
