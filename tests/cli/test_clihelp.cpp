// davaro2000 - engineering calculator for process plant design.
// davaro-calc --help and COMMAND --help against the commands' own declarations, whole: every
// command listed with its summary, every input of a command with its default and kind, in order.
#include "cli/command.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QRegularExpression>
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
};

QTEST_GUILESS_MAIN(TestCliHelp)
#include "test_clihelp.moc"
