// davaro2000 - engineering calculator for process plant design.
// The pad table reader on small files and the insertion depths of the five cases.
#include "pages/pad/padcalc.h"
#include "tests/common/testenv.h"

#include <QTest>

#include <cmath>
#include <string>

namespace {

// A row in the layout: size 0-2, outer diameter 4-6, weights of 5 columns from 8.
std::string Row(const std::string &size, const std::string &diameter, int weights)
{
    // Columns line up only if the caller pads size and diameter to exactly three characters, as in
    // " 50"; the single blanks then fall on columns 3 and 7. With 14 weights the row is 8 + 14·5 =
    // 78 characters long.
    std::string row = size + " " + diameter + " ";
    for (int i = 0; i < weights; ++i) {
        char field[8];
        // Weight i is i + 1, from 1.00 to 14.00, so every value fills exactly five characters and
        // the value read back shows which column it came from.
        std::snprintf(field, sizeof field, "%5.2f", 1.0 + i);
        row += field;
    }
    return row;
}

// Builds a header whose labels stand over the weight columns of Row: eight leading characters,
// then five per thickness. Label i is 4 + 2i, right-aligned in columns 9 + 5i and 10 + 5i, so
// index 0 reads " 4" with its blank and index 13 reads "30".
std::string Header()
{
    std::string header = "DN  D   ";
    for (int i = 0; i < kRingThicknessCount; ++i) {
        char field[8];
        std::snprintf(field, sizeof field, " %2d  ", 4 + 2 * i);
        header += field;
    }
    return header;
}

// Converts to a Qt list because QCOMPARE can then name the first differing element when a
// comparison fails.
QStringList Texts(const std::vector<std::string> &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list.append(QString::fromStdString(text));
    return list;
}

} // namespace

// Qt Test runs the private slots. A slot ending in _data fills the table for the slot of the same
// name, which then runs once per row; each QFETCH must match a column's name and type.
class TestPadCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    // Qt Test calls init again before every data row, unlike initTestCase, which runs once for the
    // class.
    void init() { FailOnAnyWarning(); }

    void readAccepted_data();
    void readAccepted();
    void readRefused_data();
    void readRefused();
    void tooManyRowsKeepsTwenty();
    void fieldsOfRows_data();
    void fieldsOfRows();
    void designation_data();
    void designation();
    void depth_data();
    void depth();
    void noFormula_data();
    void noFormula();
};

void TestPadCalc::readAccepted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QString>("lastLabel");

    const std::string h = Header();
    const std::string a = Row(" 50", "130", 14);
    const std::string b = Row("100", "200", 14);
    // The expected rows carry no line ends, so the LF, CR LF and unterminated variants must all
    // give this same list.
    const QStringList rows { QString::fromStdString(a), QString::fromStdString(b) };
    QTest::newRow("LF") << QByteArray::fromStdString(h + "\n" + a + "\n" + b + "\n") << QStringList { "50", "100" }
                        << rows << " 4"
                        << "30";
    QTest::newRow("CR LF") << QByteArray::fromStdString(h + "\r\n" + a + "\r\n" + b + "\r\n")
                           << QStringList { "50", "100" } << rows << " 4"
                           << "30";
    QTest::newRow("last line without its end")
        << QByteArray::fromStdString(h + "\n" + a + "\n" + b) << QStringList { "50", "100" } << rows << " 4"
        << "30";
    // A line of nothing but blanks gives neither a row nor a size token, with or without a CR at
    // its end.
    QTest::newRow("blank lines skipped") << QByteArray::fromStdString(h + "\n\n" + a + "\n   \r\n" + b + "\n")
                                         << QStringList { "50", "100" } << rows << " 4"
                                         << "30";
    // A table without rows is still a successful read; the pad command is what turns it into an
    // error.
    QTest::newRow("header only") << QByteArray::fromStdString(h + "\r\n") << QStringList() << QStringList() << " 4"
                                 << "30";
    // This header is 19 characters long, so it ends before the last label's columns 74 and 75 and
    // that label comes out empty. The row "100 200" has no weights and is accepted as well.
    QTest::newRow("short header cuts its labels")
        << QByteArray("DN  D     4    6  1\n100 200\n") << QStringList { "100" } << QStringList { "100 200" } << " 4"
        << "";
    // Leading blanks are dropped from the token, which may be longer than the three size columns,
    // while the stored row keeps its blanks.
    QTest::newRow("token up to the first blank") << QByteArray::fromStdString(h + "\n  DN32A x\n")
                                                 << QStringList { "DN32A" } << QStringList { "  DN32A x" } << " 4"
                                                 << "30";
}

void TestPadCalc::readAccepted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, sizes);
    QFETCH(QStringList, rows);
    QFETCH(QString, firstLabel);
    QFETCH(QString, lastLabel);

    const RingReadResult read = ReadRingTable(bytes.toStdString());
    QVERIFY(read.ok);
    // Checking ok is not enough: a table cut at the row limit is also ok but carries a message.
    QCOMPARE(QString::fromStdString(read.message), QString());
    QCOMPARE(Texts(read.table.sizeTokens), sizes);
    QCOMPARE(Texts(read.table.rows), rows);
    // The label count stays the same for a short header, which also makes front() and back() valid
    // below.
    QCOMPARE(read.table.thicknessLabels.size(), size_t(kRingThicknessCount));
    QCOMPARE(QString::fromStdString(read.table.thicknessLabels.front()), firstLabel);
    QCOMPARE(QString::fromStdString(read.table.thicknessLabels.back()), lastLabel);
}

void TestPadCalc::readRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const std::string h = Header();
    QTest::newRow("empty file") << QByteArray() << "ring.lib 是空文件，没有表头行。";
    QTest::newRow("row longer than the layout")
        << QByteArray::fromStdString(h + "\n" + Row("100", "200", 14) + "\n" + Row("125", "250", 14) + "12345678901\n")
        << "ring.lib 第 3 行超过 88 个字符，文件格式不对。";
    QTest::newRow("long header") << QByteArray::fromStdString(h + std::string(20, '-') + "\r\n")
                                 << "ring.lib 第 1 行超过 88 个字符，文件格式不对。";
    // Input without any line end counts as one long first line and meets the same limit.
    QTest::newRow("no line ends at all") << QByteArray(5000, 'x') << "ring.lib 第 1 行超过 88 个字符，文件格式不对。";
}

void TestPadCalc::readRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const RingReadResult read = ReadRingTable(bytes.toStdString());
    QVERIFY(!read.ok);
    // The whole table is dropped on refusal, even when a good row came before the bad line.
    QVERIFY(read.table.rows.empty());
    QCOMPARE(QString::fromStdString(read.message), message);
}

void TestPadCalc::tooManyRowsKeepsTwenty()
{
    std::string file = Header() + "\r\n";
    for (int i = 0; i < 25; ++i)
        file += Row(std::to_string(100 + i), "200", 14) + "\r\n";
    const RingReadResult read = ReadRingTable(file);
    QVERIFY(read.ok);
    QCOMPARE(read.table.rows.size(), kRingMaxRows);
    QCOMPARE(read.table.sizeTokens.size(), kRingMaxRows);
    QCOMPARE(read.table.sizeTokens.back(), std::string("119"));
    QCOMPARE(QString::fromStdString(read.message), QStringLiteral("ring.lib 的表格最多 20 行：从第 22 行起未读入。"));
}

void TestPadCalc::fieldsOfRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("weight");

    const QString full = QString::fromStdString(Row(" 80", "180", 14));
    QTest::newRow("first weight") << full << 0 << " 80"
                                  << "180"
                                  << " 1.00";
    // Weight i occupies columns 8 + 5i to 12 + 5i, so index 13 ends at column 77, the last
    // character of a full row.
    QTest::newRow("last weight") << full << 13 << " 80"
                                 << "180"
                                 << "14.00";
    // Three weights end the row at 23 characters, while index 5 would start at column 33; the
    // result is empty text, not an error.
    QTest::newRow("weight past a short row") << QString::fromStdString(Row("125", "250", 3)) << 5 << "125"
                                             << "250"
                                             << "";
    // A field that the row's end cuts through returns the characters that are there: columns 8 to
    // 11 here.
    QTest::newRow("weight cut short") << "125 250  1.0" << 0 << "125"
                                      << "250"
                                      << " 1.0";
    QTest::newRow("row of the size alone") << "12" << 0 << "12"
                                           << ""
                                           << "";
    // Fields are cut by column and not trimmed, so an all-blank size stays three blanks.
    QTest::newRow("blanks kept") << "    25 " << 0 << "   "
                                 << "25 "
                                 << "";
}

void TestPadCalc::fieldsOfRows()
{
    QFETCH(QString, row);
    QFETCH(int, thickness);
    QFETCH(QString, size);
    QFETCH(QString, diameter);
    QFETCH(QString, weight);
    const std::string line = row.toStdString();
    QCOMPARE(QString::fromStdString(RingNozzleSize(line)), size);
    QCOMPARE(QString::fromStdString(RingPadDiameter(line)), diameter);
    QCOMPARE(QString::fromStdString(RingPadWeight(line, thickness)), weight);
}

void TestPadCalc::designation_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("index 0 is 4 mm") << "100" << 0 << "dN100x4-D-20R";
    QTest::newRow("index 5 is 14 mm") << "150" << 5 << "dN150x14-D-20R";
    // The size goes into the text as it was read, so the blank of " 50" stays after dN.
    QTest::newRow("index 13 is 30 mm") << " 50" << 13 << "dN 50x30-D-20R";
}

void TestPadCalc::designation()
{
    QFETCH(QString, size);
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(RingDesignation(size.toStdString(), RingPadThicknessMm(index))), text);
}

void TestPadCalc::depth_data()
{
    QTest::addColumn<int>("insertionCase");
    QTest::addColumn<double>("Di");
    QTest::addColumn<double>("d");
    QTest::addColumn<int>("e");
    QTest::addColumn<double>("depth");
    QTest::addColumn<QString>("text");

    // R - sqrt(R² - r²) = 500 - sqrt(500² - 109.5²), and the 2:1 head half of it.
    QTest::newRow("0 nozzle on shell") << 0 << 1000.0 << 219.0 << 0 << 12.137571 << "12.137571";
    QTest::newRow("0 no nozzle") << 0 << 1000.0 << 0.0 << 0 << 0.0 << "0.000000";
    // The depth is the difference of two roots: sqrt(500² - (200 - 109.5)²) - sqrt(500² - (200 +
    // 109.5)²) = 491.742 - 392.696. With e = 0 both roots are equal and the depth is 0.
    QTest::newRow("1 eccentric on shell") << 1 << 1000.0 << 219.0 << 200 << 99.046055 << "99.046055";
    QTest::newRow("1 centred is level") << 1 << 1000.0 << 219.0 << 0 << 0.0 << "0.000000";
    QTest::newRow("2 nozzle on head") << 2 << 1000.0 << 219.0 << 0 << 6.068785 << "6.068785";
    // Half of the shell value for the same sizes, as in case 2.
    QTest::newRow("3 eccentric on head") << 3 << 1000.0 << 219.0 << 200 << 49.523028 << "49.523028";
    // (R/2 + δ)·sqrt(1 - R²/(R + δ)²) = 260·sqrt(1 - 500²/510²)
    QTest::newRow("4 skirt on head") << 4 << 1000.0 << 10.0 << 0 << 51.234660 << "51.234660";
}

void TestPadCalc::depth()
{
    QFETCH(int, insertionCase);
    QFETCH(double, Di);
    QFETCH(double, d);
    QFETCH(int, e);
    QFETCH(double, depth);
    QFETCH(QString, text);
    const std::optional<double> computed = ComputeInsertionDepth(insertionCase, Di, d, e);
    // Must pass before the value is dereferenced below; QVERIFY leaves the slot on failure.
    QVERIFY(computed.has_value());
    // The listed depths are rounded to six decimals, so an exact comparison would fail.
    DAVARO_COMPARE_NEAR(*computed, depth, 1e-6);
    QCOMPARE(QString::fromStdString(FormatInsertionDepth(computed)), text);
}

void TestPadCalc::noFormula_data()
{
    QTest::addColumn<int>("insertionCase");
    QTest::addColumn<double>("Di");
    QTest::addColumn<double>("d");
    QTest::addColumn<int>("e");
    QTest::addColumn<bool>("computed"); // false: no formula applies, the text is empty

    // R is 50 and r is 109.5, so R² - r² is negative and its root is NaN. The formula still
    // applies, hence a value is present.
    QTest::newRow("0 nozzle wider than shell") << 0 << 100.0 << 219.0 << 0 << true;
    QTest::newRow("2 nozzle wider than head") << 2 << 100.0 << 219.0 << 0 << true;
    // |e| + r = 450 + 109.5 = 559.5 exceeds R = 500, which makes one root NaN; the sign of e makes
    // no difference.
    QTest::newRow("1 beyond the shell") << 1 << 1000.0 << 219.0 << 450 << true;
    QTest::newRow("3 beyond the head") << 3 << 1000.0 << 219.0 << -450 << true;
    // R and δ are both 0, so R²/(R + δ)² is 0/0.
    QTest::newRow("4 no shell, no head") << 4 << 0.0 << 0.0 << 0 << true;
    QTest::newRow("who am I") << int(kNoCase) << 1000.0 << 219.0 << 0 << false;
    QTest::newRow("nothing selected") << -1 << 1000.0 << 219.0 << 0 << false;
}

void TestPadCalc::noFormula()
{
    QFETCH(int, insertionCase);
    QFETCH(double, Di);
    QFETCH(double, d);
    QFETCH(int, e);
    QFETCH(bool, computed);
    const std::optional<double> depth = ComputeInsertionDepth(insertionCase, Di, d, e);
    QCOMPARE(depth.has_value(), computed);
    const QString text = QString::fromStdString(FormatInsertionDepth(depth));
    if (computed) {
        QVERIFY(std::isnan(*depth));
        // The sign bit of a NaN can show up in the printed text, so both spellings are accepted.
        QVERIFY2(text == QStringLiteral("nan") || text == QStringLiteral("-nan"), qPrintable(text));
    } else {
        QCOMPARE(text, QString());
    }
}

// Runs without a GUI application object. The moc include below is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestPadCalc)
#include "test_padcalc.moc"
