// davaro2000 - engineering calculator for process plant design.
// The ft.lib reader on small files: diameters, sections, the head data of a thickness, and every
// malformed file it must refuse or cut without reading past its limits.
#include "pages/head/headcalc.h"
#include "tests/common/testenv.h"

#include <QTest>

namespace {

QStringList Texts(const std::vector<std::string> &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list.append(QString::fromStdString(text));
    return list;
}

const char kFile[] = "header\n"
                     "d500\n"
                     "8  47.5\n"
                     "10 59.4\n"
                     "h25\n"
                     "0.1505\n"
                     "1.1625\n"
                     "12\n"
                     "h40\n"
                     "0.16\n"
                     "1.21\n"
                     "<- end\n"
                     "d219\n"
                     "6 3.1\n"
                     "h25\n"
                     "0.0030\n"
                     "0.0692\n"
                     "<-\n";

std::string WithCrLf(std::string text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string Repeat(const std::string &line, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

} // namespace

class TestHeadCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void series_data();
    void series();
    void diameters_data();
    void diameters();
    void lookUp_data();
    void lookUp();
    void malformedSections_data();
    void malformedSections();
    void malformedHeads_data();
    void malformedHeads();
    void fortyThicknessesAtMost();
};

void TestHeadCalc::series_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<bool>("ehb");
    QTest::newRow("159") << "159" << true;
    QTest::newRow("1000") << "1000" << false;
    QTest::newRow("zero inside") << "2050" << false;
    QTest::newRow("zero last") << "530" << false;
    QTest::newRow("empty") << "" << true;
}

void TestHeadCalc::series()
{
    QFETCH(QString, diameter);
    QFETCH(bool, ehb);
    QCOMPARE(IsEhbSeries(diameter.toStdString()), ehb);
}

void TestHeadCalc::diameters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("diameters");
    QTest::addColumn<QString>("message");

    QTest::newRow("LF") << QByteArray(kFile) << true << QStringList { "500", "219" } << "";
    QTest::newRow("CR LF") << QByteArray::fromStdString(WithCrLf(kFile)) << true << QStringList { "500", "219" } << "";
    QTest::newRow("header starting with d is skipped")
        << QByteArray("d-header\nd300\n<-\n") << true << QStringList { "300" } << "";
    QTest::newRow("empty file") << QByteArray() << true << QStringList() << "";
    QTest::newRow("long diameter line") << QByteArray("h\nd300\n<-\nd1234567890\n<-\n") << false << QStringList()
                                        << "ft.lib 第 4 行：直径行超过 10 个字符，文件格式不对。";
    QTest::newRow("no line end anywhere") << QByteArray("h\nd" + QByteArray(100000, '1')) << false << QStringList()
                                          << "ft.lib 第 2 行：直径行超过 10 个字符，文件格式不对。";
    QByteArray many("h\n");
    for (int i = 0; i < 52; ++i)
        many += "d" + QByteArray::number(100 + i) + "\n<-\n";
    QStringList fifty;
    for (int i = 0; i < 50; ++i)
        fifty.append(QString::number(100 + i));
    QTest::newRow("more than fifty") << many << true << fifty << "ft.lib 最多 50 个直径：从第 102 行起的直径未读入。";
}

void TestHeadCalc::diameters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QStringList, diameters);
    QFETCH(QString, message);
    const FtDiameters read = ReadFtDiameters(bytes.toStdString());
    QCOMPARE(read.ok, ok);
    QCOMPARE(Texts(read.diameters), diameters);
    QCOMPARE(read.diameterLines.size(), read.diameters.size());
    QCOMPARE(QString::fromStdString(read.message), message);
}

void TestHeadCalc::lookUp_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("diameterLine");
    QTest::addColumn<QStringList>("thicknesses");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QStringList>("values"); // depth, weight, volume, area

    const QStringList d500 { "8 ", "10", "12" };
    QTest::newRow("digit and blank, block below the next line")
        << QByteArray(kFile) << "d500" << d500 << 0 << QStringList { "25", "47.5 (95)", "0.1505", "1.1625" };
    QTest::newRow("CR LF") << QByteArray::fromStdString(WithCrLf(kFile)) << "d500" << d500 << 0
                           << QStringList { "25", "47.5 (95)", "0.1505", "1.1625" };
    QTest::newRow("second thickness, same block")
        << QByteArray(kFile) << "d500" << d500 << 1 << QStringList { "25", "59.4 (118.8)", "0.1505", "1.1625" };
    QTest::newRow("one token is its own weight")
        << QByteArray(kFile) << "d500" << d500 << 2 << QStringList { "40", "12 (24)", "0.16", "1.21" };
    QTest::newRow("second section") << QByteArray(kFile) << "d219" << QStringList { "6 " } << 0
                                    << QStringList { "25", "3.1 (6.2)", "0.0030", "0.0692" };
    // A value line that begins like a later thickness is not taken for it.
    QTest::newRow("value line like a thickness")
        << QByteArray("h\nd1200\n8  30.1\nh25\n10.52\n4.1\n10 40.2\nh25\n12.0\n5.0\n<-\n") << "d1200"
        << QStringList { "8 ", "10" } << 1 << QStringList { "25", "40.2 (80.4)", "12.0", "5.0" };
    QTest::newRow("blank lines are no thicknesses")
        << QByteArray("h\nd100\n\n4 1\nh25\n1\n2\n<-\n") << "d100" << QStringList { "4 " } << 0
        << QStringList { "25", "1 (2)", "1", "2" };
    QTest::newRow("first of two equal diameter lines")
        << QByteArray("h\nd100\n4 1\nh25\n1\n2\n<-\nd100\n6 9\nh40\n3\n4\n<-\n") << "d100" << QStringList { "4 " } << 0
        << QStringList { "25", "1 (2)", "1", "2" };
}

void TestHeadCalc::lookUp()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, diameterLine);
    QFETCH(QStringList, thicknesses);
    QFETCH(int, pick);
    QFETCH(QStringList, values);
    const FtSection section = ReadFtSection(bytes.toStdString(), diameterLine.toStdString());
    QVERIFY(section.ok);
    QCOMPARE(QString::fromStdString(section.message), QString());
    QCOMPARE(Texts(section.thicknesses), thicknesses);
    const FtHeadValues head = LookUpFtHead(section, static_cast<size_t>(pick));
    QVERIFY(head.ok);
    QCOMPARE((QStringList { QString::fromStdString(head.depth), QString::fromStdString(head.weight),
                 QString::fromStdString(head.volume), QString::fromStdString(head.area) }),
        values);
}

void TestHeadCalc::malformedSections_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("diameterLine");
    QTest::addColumn<QString>("message");

    QTest::newRow("diameter not found again") << QByteArray(kFile) << "d600"
                                              << "ft.lib 中找不到直径行“d600”。";
    QTest::newRow("diameter only in the header") << QByteArray("d600\nd700\n<-\n") << "d600"
                                                 << "ft.lib 中找不到直径行“d600”。";
    QTest::newRow("no end line") << QByteArray("h\nd100\n4 1\nh25\n1\n2\n") << "d100"
                                 << "ft.lib 中“d100”一段（第 3 行起）没有结束行“<-”。";
    QTest::newRow("end line of the next section is no end") << QByteArray("h\nd100\n4 1\nd200\nh25\n1\n2\n") << "d100"
                                                            << "ft.lib 中“d100”一段（第 3 行起）没有结束行“<-”。";
    QTest::newRow("sixty lines without the end")
        << QByteArray::fromStdString("h\nd100\n" + Repeat("4 1\n", 60) + "<-\n") << "d100"
        << "ft.lib 中“d100”一段超过 60 行（第 3 行起），文件格式不对。";
    QTest::newRow("line too long") << QByteArray("h\nd100\n4 1\n10 123456789\nh25\n1\n2\n<-\n") << "d100"
                                   << "ft.lib 第 4 行超过 11 个字符，文件格式不对。";
    QTest::newRow("endless line") << QByteArray("h\nd100\n" + QByteArray(200000, '4')) << "d100"
                                  << "ft.lib 第 3 行超过 11 个字符，文件格式不对。";
}

void TestHeadCalc::malformedSections()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, diameterLine);
    QFETCH(QString, message);
    const FtSection section = ReadFtSection(bytes.toStdString(), diameterLine.toStdString());
    QVERIFY(!section.ok);
    QVERIFY(section.thicknesses.empty());
    QCOMPARE(QString::fromStdString(section.message), message);
    QVERIFY(!LookUpFtHead(section, 0).ok);
}

void TestHeadCalc::malformedHeads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("no flange line below") << QByteArray::fromStdString("h\nd100\n" + Repeat("4 1\n", 59) + "<-\n")
                                          << "ft.lib 第 3 行的厚度下面没有直边行“h”，文件格式不对。";
    QTest::newRow("flange line without values") << QByteArray("h\nd100\n4 1\nh25\n0.1\n<-\n")
                                                << "ft.lib 第 4 行的直边行下面缺少容积行或内表面积行，文件格式不对。";
}

void TestHeadCalc::malformedHeads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const FtSection section = ReadFtSection(bytes.toStdString(), "d100");
    QVERIFY(section.ok);
    const FtHeadValues head = LookUpFtHead(section, 0);
    QVERIFY(!head.ok);
    QCOMPARE(QString::fromStdString(head.message), message);
    QVERIFY(head.depth.empty() && head.weight.empty() && head.volume.empty() && head.area.empty());
}

void TestHeadCalc::fortyThicknessesAtMost()
{
    std::string file = "h\nd100\n";
    for (int i = 0; i < 45; ++i)
        file += std::to_string(10 + i) + " " + std::to_string(i) + "\n";
    file += "h25\n1\n2\n<-\n";
    const FtSection section = ReadFtSection(file, "d100");
    QVERIFY(section.ok);
    QCOMPARE(section.thicknesses.size(), kFtMaxThicknesses);
    QCOMPARE(section.thicknesses.back(), std::string("49"));
    QCOMPARE(QString::fromStdString(section.message),
        QStringLiteral("ft.lib 中“d100”一段最多 40 个厚度：从第 43 行起的厚度未读入。"));
    QVERIFY(LookUpFtHead(section, 39).ok);
    QVERIFY(!LookUpFtHead(section, 40).ok);
}

QTEST_GUILESS_MAIN(TestHeadCalc)
#include "test_headcalc.moc"
