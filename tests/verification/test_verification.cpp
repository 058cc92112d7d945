// davaro2000 - engineering calculator for process plant design.
// davaro-calc verify as a user runs it: the built register passes; a copy of it with one expected
// value made wrong fails, naming that case alone; verification/README.md and the computed cases are
// what the register and generate.py give today.
#include "data/csv.h"
#include "tests/common/calcprocess.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run Calc(const QStringList &args)
{
    const CalcProcessRun run = RunCalcProcess(args);
    return { run.status, QString::fromUtf8(run.out), QString::fromUtf8(run.err) };
}

QString RegisterPath()
{
    return SourceFolder() + QStringLiteral("/verification/register.csv");
}

QString Quoted(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')))
        return field;
    return QLatin1Char('"') + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

class TestVerification : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        QString error;
        QVERIFY2(ReadCsvFile(RegisterPath(), m_register, error), qPrintable(error));
        QVERIFY(!m_register.rows.isEmpty());
    }
    void init() { FailOnAnyWarning(); }

    void everyCasePasses()
    {
        const Run run = Calc({ QStringLiteral("verify") });
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), m_register.rows.size() + 1);
        const QString total = QString::number(m_register.rows.size());
        QVERIFY2(
            lines.takeLast().startsWith(QStringLiteral("verify: %1 of %1 cases pass").arg(total)), qPrintable(run.out));
        for (const QString &line : lines)
            QVERIFY2(
                QRegularExpression(QStringLiteral("^\\S+\\t.*\\t.*\\t(exact|within|known)$")).match(line).hasMatch(),
                qPrintable(line));
    }

    // One case of the register given another expected value (or selector) in a copy of the register.
    void wrongCaseFailsByName_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("got"); // what the failing line shows as got
        QTest::newRow("exact text") << "parts-pipe-opening-weight"
                                    << "expected"
                                    << "4.05"
                                    << "4.04";
        QTest::newRow("outside the tolerance") << "fill-peer-elliptical-2600-1300"
                                               << "expected"
                                               << "25.2104"
                                               << "25.2103";
        QTest::newRow("table value") << "flange-pl-pn16-100-D"
                                     << "expected"
                                     << "225"
                                     << "220";
        QTest::newRow("selector finds nothing") << "roof-default-H"
                                                << "output"
                                                << "after:no such label="
                                                << "(no after:no such label= in the output)";
        QTest::newRow("command refuses its input") << "parts-pipe-opening-weight"
                                                   << "inputs"
                                                   << "D=x"
                                                   << "(exit 2: davaro-calc: D: 请键入一个数。)";
    }

    void wrongCaseFailsByName()
    {
        QFETCH(QString, id);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, got);
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("register.csv"));
        QVERIFY(WriteChangedCopy(copy, id, { { column, value } }));

        const Run run = Calc({ QStringLiteral("verify"), QStringLiteral("register=") + copy });
        QCOMPARE(run.status, 1);
        const QStringList failing
            = run.out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("\\tFAIL$")));
        QCOMPARE(failing.size(), 1);
        QVERIFY2(failing.first().startsWith(id + QLatin1Char('\t')), qPrintable(failing.first()));
        QCOMPARE(failing.first().section(QLatin1Char('\t'), 2, 2), got);
        QVERIFY2(run.out.contains(QStringLiteral(", 1 failed")), qPrintable(run.out));
        // A case whose command could not run says so in the summary.
        QCOMPARE(run.out.contains(QStringLiteral("1 could not run")), got.startsWith(QStringLiteral("(exit ")));
    }

    // A tolerance wider than the program's printed digits allow is refused, naming the case, unless its
    // notes give the reason (pi's share among them, named where pi enters); one as wide as the expected
    // value is refused whatever the notes. Nothing runs on such a register.
    void looseToleranceIsRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        const QString wider = QStringLiteral("is wider");
        QTest::newRow("peer case widened") << "fill-peer-elliptical-2600-1300"
                                           << "5.96"
                                           << "" << 2 << wider;
        QTest::newRow("peer case, reason given") << "fill-peer-elliptical-2600-1300"
                                                 << "5.96"
                                                 << "a reason" << 0 << QString();
        QTest::newRow("as wide as the value, reason or not")
            << "fill-peer-elliptical-2600-1300"
            << "25.3"
            << "a reason" << 2 << QStringLiteral("is as wide as the expected 25.2102862 itself");
        QTest::newRow("worked example without its reason") << "roof-default-L1"
                                                           << "5"
                                                           << "" << 2 << wider;
        QTest::newRow("half a unit") << "roof-plate-weight-9000-8000-5.5"
                                     << "0.05"
                                     << "" << 0 << QString();
        QTest::newRow("pi's share, not named") << "roof-plate-weight-9000-8000-5.5"
                                               << "0.05003"
                                               << "" << 2 << wider;
        QTest::newRow("pi's share, named") << "roof-plate-weight-9000-8000-5.5"
                                           << "0.05003"
                                           << "and 2e-7 of the value: computed with the stored pi" << 0 << QString();
        QTest::newRow("six significant digits") << "fill-level-peer-elliptical-2600-650"
                                                << "0.006"
                                                << "" << 2 << wider;
    }

    void looseToleranceIsRefused()
    {
        QFETCH(QString, id);
        QFETCH(QString, tolerance);
        QFETCH(QString, notes);
        QFETCH(int, status);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("register.csv"));
        QVERIFY(WriteChangedCopy(
            copy, id, { { QStringLiteral("tolerance"), tolerance }, { QStringLiteral("notes"), notes } }));
        const Run run = Calc({ QStringLiteral("verify"), QStringLiteral("register=") + copy });
        QCOMPARE(run.status, status);
        if (status == 2) {
            QCOMPARE(run.out, QString());
            QVERIFY2(run.err.startsWith(QStringLiteral("davaro-calc: verify: %1: case '%2': the tolerance %3 %4")
                                            .arg(copy, id, tolerance, says)),
                qPrintable(run.err));
            QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        }
    }

    void chosenCases()
    {
        const Run run = Calc({ QStringLiteral("verify"), QStringLiteral("id=roof-default-H,fill-default-rows") });
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out,
            QStringLiteral("roof-default-H\t933mm\t933mm\texact\nfill-default-rows\t260\t260\texact\n"
                           "verify: 2 of 2 cases pass (2 exact, 0 within tolerance, 0 known differences), 0 failed\n"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("unknown case") << QStringList { "id=no-such-case" }
                                      << "davaro-calc: verify: no case 'no-such-case' in the register\n";
        QTest::newRow("unknown format") << QStringList { "format=html" }
                                        << "davaro-calc: verify: format must be text or md, got 'html'\n";
        QTest::newRow("no register file") << QStringList { "register=/nonexistent/register.csv" }
                                          << "davaro-calc: verify: cannot read /nonexistent/register.csv\n";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const Run run = Calc(QStringList { QStringLiteral("verify") } + args);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, err);
    }

    void readableRegisterIsCurrent()
    {
        const Run run = Calc({ QStringLiteral("verify"), QStringLiteral("format=md") });
        QCOMPARE(run.status, 0);
        QFile readme(SourceFolder() + QStringLiteral("/verification/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        QVERIFY2(QString::fromUtf8(readme.readAll()) == run.out,
            "verification/README.md is not what the register gives: "
            "davaro-calc verify format=md > verification/README.md");
    }

    // --version answers at once: the count of passing cases is verify's to give.
    void versionIsTheVersionOnly()
    {
        const Run run = Calc({ QStringLiteral("--version") });
        QCOMPARE(run.status, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^davaro-calc [0-9]+(\\.[0-9]+)+\n$")).match(run.out).hasMatch(),
            qPrintable(run.out));
    }

    // The computed cases are what generate.py writes from the geometry and python3-fluids today.
    void computedCasesAreCurrent()
    {
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QStringLiteral("import fluids") });
        if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("python3-fluids is not installed here");
        QProcess check;
        check.start(QStringLiteral("/usr/bin/python3"),
            { SourceFolder() + QStringLiteral("/verification/generate.py"), QStringLiteral("--check") });
        QVERIFY(check.waitForFinished(120000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
    }

private:
    // Writes the register with the row of that id changed in the given columns.
    bool WriteChangedCopy(const QString &path, const QString &id, const QList<QPair<QString, QString>> &changes)
    {
        const qsizetype idColumn = m_register.header.indexOf(QStringLiteral("id"));
        QStringList lines { m_register.header.join(QLatin1Char(',')) };
        bool found = false;
        for (QStringList row : m_register.rows) {
            if (row.at(idColumn) == id) {
                for (const auto &[column, value] : changes) {
                    const qsizetype changed = m_register.header.indexOf(column);
                    if (changed < 0)
                        return false;
                    row[changed] = value;
                }
                found = true;
            }
            QStringList fields;
            for (const QString &field : row)
                fields << Quoted(field);
            lines << fields.join(QLatin1Char(','));
        }
        QFile file(path);
        if (!found || !file.open(QIODevice::WriteOnly))
            return false;
        return file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) > 0;
    }

    CsvTable m_register;
};

QTEST_GUILESS_MAIN(TestVerification)
#include "test_verification.moc"
