// davaro2000 - engineering calculator for process plant design.
// The register's selectors and its tolerance rule, one function at a time.
#include "cli/register.h"

#include <QTest>
#include <cmath>
#include <cstdio>

namespace {

// A report with a result box, and a table, as the commands print them.
const char kReport[] = "弧长 A=1234.5 弦长 RA=99.9; C=3\n"
                       "weight=12.34\n";
const char kTable[] = "液位\t容积\t重量\n"
                      "10\t0.5\t435\n"
                      "20\t1.5\t1305\n";

} // namespace

class TestRegister : public QObject
{
    Q_OBJECT

private slots:
    void select_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        QTest::newRow("result box") << false << "weight" << true << "12.34";
        QTest::newRow("result box missing") << false << "volume" << false << "";
        QTest::newRow("line") << false << "line:2" << true << "weight=12.34";
        QTest::newRow("line past the end") << false << "line:9" << false << "";
        QTest::newRow("line zero") << false << "line:0" << false << "";
        QTest::newRow("after a label") << false << "after:A=" << true << "1234.5";
        QTest::newRow("after: a label inside a word is not it") << false << "after:A=@2" << false << "";
        QTest::newRow("after: up to ';'") << false << "after:RA=" << true << "99.9";
        QTest::newRow("field") << true << "field:3:2" << true << "1305";
        QTest::newRow("field past the row") << true << "field:3:3" << false << "";
        QTest::newRow("rows after the header") << true << "rows" << true << "2";
        QTest::newRow("row by key") << true << "row:10:1" << true << "0.5";
        QTest::newRow("row key missing") << true << "row:30:1" << false << "";
        QTest::newRow("cell by title") << true << "cell:20:重量" << true << "1305";
        QTest::newRow("cell title missing") << true << "cell:20:密度" << false << "";
    }

    void select()
    {
        QFETCH(bool, table);
        QFETCH(QString, selector);
        QFETCH(bool, found);
        QFETCH(QString, value);
        std::string got;
        QCOMPARE(SelectOutput(table ? kTable : kReport, selector.toStdString(), got), found);
        if (found)
            QCOMPARE(QString::fromStdString(got), value);
    }

    // The chord of an arc of 2 R sin(s / 2R): the radius comes back from the two.
    void selectRadius()
    {
        const double radius = 1000, arc = 500;
        const double chord = 2 * radius * std::sin(arc / (2 * radius));
        char output[64];
        std::snprintf(output, sizeof output, "S=%.9f L=%.9f\n", arc, chord);
        std::string got;
        QVERIFY(SelectOutput(output, "radius:S=:L=", got));
        QCOMPARE(QString::fromStdString(got), QStringLiteral("1000.000"));
    }

    void lastDigitUnit_data()
    {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<double>("unit");
        QTest::newRow("one decimal and a unit") << "3422.0mm" << 0.1;
        QTest::newRow("integer") << "50" << 1.0;
        QTest::newRow("point without decimals") << "50." << 1.0;
        QTest::newRow("exponent") << "1.5e-005" << 1e-6;
        QTest::newRow("in brackets after") << "74.4 (148.8)" << 0.1;
    }

    void lastDigitUnit()
    {
        QFETCH(QString, printed);
        QFETCH(double, unit);
        double got = 0;
        QVERIFY(LastDigitUnit(printed.toStdString(), got));
        QVERIFY2(std::fabs(got - unit) <= 1e-12 * unit, qPrintable(QString::number(got)));
    }

    void toleranceRule_data()
    {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("breach");
        QTest::newRow("half the last digit") << "3422.0"
                                             << "0.05"
                                             << ""
                                             << "3422" << false;
        // π's share is no part of the rule: where π enters, the case says so.
        QTest::newRow("pi's share unnamed") << "3422.0"
                                            << "0.05068"
                                            << ""
                                            << "3422" << true;
        QTest::newRow("pi's share named") << "3422.0"
                                          << "0.05068"
                                          << "and 2e-7 of the value: computed with the stored pi"
                                          << "3422" << false;
        QTest::newRow("wider than the digits") << "3422.0"
                                               << "5"
                                               << ""
                                               << "3422" << true;
        QTest::newRow("wider with its reason") << "3422.0"
                                               << "5"
                                               << "about 3422"
                                               << "3422" << false;
        QTest::newRow("exact cases have none") << "3422.0"
                                               << ""
                                               << ""
                                               << "3422" << false;
        // A tolerance as wide as the value passes a zero: no reason makes such a case check anything.
        QTest::newRow("as wide as the value") << "0.000"
                                              << "0.0005"
                                              << ""
                                              << "0.0004" << true;
        QTest::newRow("as wide as the value, with a reason") << "0.000"
                                                             << "0.0005"
                                                             << "printed to 0.001"
                                                             << "0.0004" << true;
    }

    void toleranceRule()
    {
        QFETCH(QString, printed);
        QFETCH(QString, tolerance);
        QFETCH(QString, notes);
        QFETCH(QString, expected);
        QFETCH(bool, breach);
        RegisterCase c;
        c.id = "roof-L1";
        c.expected = expected.toStdString();
        c.tolerance = tolerance.toStdString();
        c.agreement = tolerance.isEmpty() ? "exact" : "tolerance";
        c.notes = notes.toStdString();
        const std::string why = ToleranceBreach(c, printed.toStdString());
        QVERIFY2(why.empty() != breach, why.c_str());
        if (breach)
            QVERIFY(why.find("roof-L1") != std::string::npos);
    }
};

QTEST_GUILESS_MAIN(TestRegister)
#include "test_register.moc"
