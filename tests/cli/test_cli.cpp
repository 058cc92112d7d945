// davaro2000 - engineering calculator for process plant design.
// The command frame of davaro-calc: argument checks, error forms and exit codes, report printing.
#include "cli/command.h"
#include "tests/common/testenv.h"

#include <QTest>
#include <sstream>

namespace {

// A command of the test's own, to see what reaches a command.
std::string g_seen;
const CliRegistration kProbe({ "probe", "test command",
    { { "x", CliInput::Double, "1.5" }, { "n", CliInput::Int, "3" }, { "s", CliInput::Text, "" } },
    [](const CliValues &in, std::ostream &out, std::ostream &) {
        g_seen = std::to_string(in.d("x")) + "|" + std::to_string(in.i("n")) + "|" + in.s("s");
        CliPrintReport(out, "line 1\r\nline 2\r\n");
        return 0;
    } });

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }
    void arguments_data();
    void arguments();
    void reportLineBreaks_data();
    void reportLineBreaks();
    void invalidUtf8_data();
    void invalidUtf8();
    void unwritableOutput();
};

void TestCli::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("seen");
    QTest::newRow("defaults") << QStringList { "probe" } << 0 << "line 1\nline 2\n"
                              << ""
                              << "1.500000|3|";
    QTest::newRow("given") << QStringList { "probe", "x=2", "n=-4", "s=0,22,38" } << 0 << "line 1\nline 2\n"
                           << ""
                           << "2.000000|-4|0,22,38";
    QTest::newRow("not a number") << QStringList { "probe", "x=abc" } << 2 << ""
                                  << "davaro-calc: x: 请键入一个数。\n"
                                  << "";
    QTest::newRow("empty number") << QStringList { "probe", "x=" } << 2 << ""
                                  << "davaro-calc: x: 请键入一个数。\n"
                                  << "";
    QTest::newRow("not an integer") << QStringList { "probe", "n=2.5" } << 2 << ""
                                    << "davaro-calc: n: 请键入一个整数。\n"
                                    << "";
    QTest::newRow("names are case-sensitive") << QStringList { "probe", "X=1" } << 2 << ""
                                              << "*unknown input*"
                                              << "";
    QTest::newRow("no equals") << QStringList { "probe", "x" } << 2 << ""
                               << "*NAME=VALUE*"
                               << "";
    QTest::newRow("unknown command") << QStringList { "nonesuch" } << 2 << ""
                                     << "*unknown command*"
                                     << "";
    QTest::newRow("no command") << QStringList {} << 2 << ""
                                << "*--help*"
                                << "";
    QTest::newRow("name given twice") << QStringList { "probe", "x=1", "x=45" } << 2 << ""
                                      << "*'x' given twice*"
                                      << "";
    QTest::newRow("help") << QStringList { "--help" } << 0 << "*probe*test command*"
                          << ""
                          << "";
    QTest::newRow("command help") << QStringList { "probe", "--help" } << 0 << "*x=1.5*n=3*"
                                  << ""
                                  << "";
}

void TestCli::arguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, seen);
    std::vector<std::string> argv;
    for (const QString &arg : args)
        argv.push_back(arg.toStdString());
    std::ostringstream outStream;
    std::ostringstream errStream;
    g_seen.clear();
    QCOMPARE(CliMain(argv, outStream, errStream), status);
    const QString actualOut = QString::fromStdString(outStream.str());
    const QString actualErr = QString::fromStdString(errStream.str());
    const auto matches = [](const QString &actual, const QString &expected) {
        if (expected.contains(QLatin1Char('*')))
            return QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                          expected, QRegularExpression::UnanchoredWildcardConversion),
                QRegularExpression::DotMatchesEverythingOption)
                .match(actual)
                .hasMatch();
        return actual == expected;
    };
    QVERIFY2(matches(actualOut, out), qPrintable(actualOut));
    QVERIFY2(matches(actualErr, err), qPrintable(actualErr));
    // The error lines are one line each.
    if (status == 2)
        QCOMPARE(actualErr.count(QLatin1Char('\n')), 1);
    QCOMPARE(QString::fromStdString(g_seen), seen);
}

void TestCli::reportLineBreaks_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QByteArray>("printed");
    QTest::newRow("crlf") << QByteArray("a\r\nb") << QByteArray("a\nb\n");
    QTest::newRow("crlf at end") << QByteArray("a\r\n") << QByteArray("a\n");
    QTest::newRow("lone cr kept") << QByteArray("a\rb") << QByteArray("a\rb\n");
    QTest::newRow("empty") << QByteArray() << QByteArray("\n");
}

void TestCli::reportLineBreaks()
{
    QFETCH(QByteArray, report);
    QFETCH(QByteArray, printed);
    std::ostringstream out;
    CliPrintReport(out, report.toStdString());
    QCOMPARE(QByteArray::fromStdString(out.str()), printed);
}

void TestCli::invalidUtf8_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("status");
    QTest::newRow("GBK bytes") << QByteArray("\xb7\xa8\xc0\xbc") << 2;
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9") << 2;
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf"
                                                  "b")
                                    << 2;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << 2;
    QTest::newRow("cut short") << QByteArray("\xe6\xb3") << 2;
    QTest::newRow("UTF-8 Chinese") << QByteArray("法兰") << 0;
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << 0;
}

void TestCli::invalidUtf8()
{
    QFETCH(QByteArray, value);
    QFETCH(int, status);
    std::ostringstream out;
    std::ostringstream err;
    g_seen.clear();
    QCOMPARE(CliMain({ "probe", "s=" + value.toStdString() }, out, err), status);
    if (status == 2) {
        QCOMPARE(QString::fromStdString(err.str()), QStringLiteral("davaro-calc: s: the value is not valid UTF-8\n"));
        QCOMPARE(g_seen, std::string());
    } else {
        QCOMPARE(g_seen, "1.500000|3|" + value.toStdString());
    }
}

namespace {

// Takes nothing, as a full disk does.
class FullBuffer : public std::streambuf
{
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
};

} // namespace

void TestCli::unwritableOutput()
{
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    QCOMPARE(CliMain({ "probe" }, out, err), 1);
    const QString message = QString::fromStdString(err.str());
    QVERIFY2(message.startsWith(QStringLiteral("davaro-calc: probe: the output could not be written"))
            && message.count(QLatin1Char('\n')) == 1 && message.endsWith(QLatin1Char('\n')),
        qPrintable(message));
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
