// davaro2000 - engineering calculator for process plant design.
// davaro-calc --help and COMMAND --help against the commands' own declarations, whole: every
// command listed with its summary, every input of a command with its default and kind, in order.
#include "cli/command.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestCliHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void commandList()
    {
        const CliRun run = RunCli(QStringLiteral("--help"), {});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QStringList listed;
        bool inList = false;
        for (const QString &line : run.out.split(QLatin1Char('\n'))) {
            if (line == QLatin1String("commands:")) {
                inList = true;
                continue;
            }
            if (inList && line.isEmpty())
                break;
            if (inList)
                listed.append(line.simplified());
        }
        QStringList declared;
        for (const CliCommand &command : CliCommands())
            declared.append(QString::fromStdString(command.name + " " + command.summary).simplified());
        declared.sort();
        QCOMPARE(listed, declared);
        QVERIFY(declared.size() > 10);
    }

    void commandInputs_data()
    {
        QTest::addColumn<QString>("command");
        for (const CliCommand &command : CliCommands()) {
            // job takes arguments of its own form and says so itself.
            if (!command.runArguments)
                QTest::newRow(command.name.c_str()) << QString::fromStdString(command.name);
        }
    }

    void commandInputs()
    {
        QFETCH(QString, command);
        const CliCommand *declared = nullptr;
        for (const CliCommand &c : CliCommands()) {
            if (QString::fromStdString(c.name) == command)
                declared = &c;
        }
        QVERIFY(declared);
        const CliRun run = RunCli(command, { QStringLiteral("--help") });
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());

        QStringList usage { QStringLiteral("usage: davaro-calc ") + command };
        // Each input as NAME=DEFAULT and its help; the kind's wording between them is the frame's.
        QStringList inputs;
        for (const CliInput &input : declared->inputs) {
            usage.append(QStringLiteral("[%1=...]").arg(QString::fromStdString(input.name)));
            inputs.append(QString::fromStdString(input.name + "=" + input.defaultText + " | " + input.help));
        }
        const QStringList lines = run.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), usage.join(QLatin1Char(' ')));
        const qsizetype start = lines.indexOf(QStringLiteral("inputs (the page's defaults):"));
        QVERIFY(start > 0);
        static const QRegularExpression line(QStringLiteral("^  (\\S+=.*?)  \\((.*?)(?:; (.*))?\\)$"));
        QStringList shown;
        for (const QString &text : lines.mid(start + 1)) {
            if (text.isEmpty())
                continue;
            const QRegularExpressionMatch m = line.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(text));
            shown.append(m.captured(1) + QStringLiteral(" | ") + m.captured(3));
        }
        QCOMPARE(shown, inputs);
    }

    // --help after other arguments, even ones that would be refused or would write a file, prints the
    // command's help and does nothing else.
    void helpAmongOtherArguments_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("args");
        for (const CliCommand &command : CliCommands()) {
            const QString name = QString::fromStdString(command.name);
            QTest::newRow(command.name.c_str()) << name << QStringList { QStringLiteral("x"), QStringLiteral("-h") };
        }
        QTest::newRow("job init FILE") << QStringLiteral(
            "job") << QStringList { QStringLiteral("init"), QStringLiteral("out.davaro"), QStringLiteral("--help") };
        QTest::newRow("job init") << QStringLiteral("job")
                                  << QStringList { QStringLiteral("init"), QStringLiteral("--help") };
        QTest::newRow("fill out=") << QStringLiteral("fill")
                                   << QStringList { QStringLiteral("out=out.csv"), QStringLiteral("--help") };
    }

    void helpAmongOtherArguments()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, args);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        const CliRun run = RunCli(command, args);
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.startsWith(QStringLiteral("usage: davaro-calc ") + command), qPrintable(run.out));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCliHelp)
#include "test_clihelp.moc"
