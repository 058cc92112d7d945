// davaro2000 - engineering calculator for process plant design.
// The petal schemes of a spherical tank: reports byte for byte, belts worked out, angle lists refused.
#include "pages/sphere/spherecalc.h"
#include "tests/common/testenv.h"

#include <QTest>

namespace {

// Decodes UTF-8, so the Chinese words of a report compare as text and a mismatch prints readably.
// The CR and LF characters are kept, so line endings count in the comparison.
QString Text(const std::string &s)
{
    return QString::fromStdString(s);
}

// The report of the worked example, 12.3 m, five belts of 20 petals, symmetric, angles 0,22,38,60.
const char *const kOnePlateCap
    = "计算结果:\r\n V=974.3478立方米\r\ni=1\r\n A=4722.861; C=4607.662;"
      "\r\ni=2\r\n A=4078.835;C=4004.489\r\n RA=723.770;RC=720.797\r\n DA=4234.928;DC=4151.751"
      "\r\ni=3\r\n A=6440.266;C=6150.001\r\n RA=1673.230;RC=1666.358\r\n DA=6697.902;DC=6371.754"
      "\r\n *AB=1932.080,*CB=1924.144\n<END>\n";

// The lines both soccer-ball rows and mixed rows begin with. The end marker is left out because
// the mixed scheme puts more lines before it, so each row appends its own tail. Here the volume
// has three decimals and a blank before the unit, unlike the orange-peel report with its four
// decimals and no blank.
const char *const kSoccerBall = "计算结果:\r\n V=974.348 立方米\r\n BA=3220.133 BC=3183.475 HA=9660.398 HC=8697.414"
                                "\r\n A1=2303.164 C1=2289.729 RA1=9447.231 RC1=8545.384\r\n DA1=9873.565 DC1=8846.832"
                                "\r\n A2=2633.618 C2=2613.541 RA2=7570.401 RC2=7101.409\r\n DA2=8998.131 DC2=8216.743";

} // namespace

// Checks the orange-peel and soccer-ball calculations through their result structs and through the
// text formatted from them. Each _data slot fills a table and the slot of the same name runs once
// per row, fetching the columns by name. The report tests pin the printed text, the belt and
// refusal tests pin how the belt count and angle list are judged, and the geometry test checks
// sizes against values worked out independently. No state is kept between rows.
class TestSphereCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    // Qt Test calls this before every data row too, not just once per test function as the table
    // might suggest.
    void init() { FailOnAnyWarning(); }

    void orangePeelReport_data()
    {
        // Row values are matched to the columns by position and type, so a diameter needs its
        // decimal point: 12300 would be an int and not fit a double column.
        QTest::addColumn<double>("D");
        QTest::addColumn<double>("belts");
        QTest::addColumn<int>("N");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("angles");
        QTest::addColumn<QString>("report");

        QTest::newRow("one-plate cap, belts 2 and 3") << 12300.0 << 5.0 << 20 << 0 << "0,22,38,60" << kOnePlateCap;
        // B0 = 16 instead of 0 adds a middle plate to the cap: A0 is the arc over twice 16
        // degrees, π × 12300 × 32 / 360 = 3434.808. The cap size A, the later belts and the
        // closing line stay as they were, since they do not depend on B0.
        QTest::newRow("middle plate section after the cap")
            << 12300.0 << 5.0 << 20 << 0 << "16,22,38,60"
            << "计算结果:\r\n V=974.3478立方米\r\ni=1\r\n A=4722.861; C=4607.662;"
               "\r\n A1=3635.907, C1=3270.148\r\n A0=3434.808, C0=3390.340\r\n OA=3284.935, OC=3246.025"
               "\r\ni=2\r\n A=4078.835;C=4004.489\r\n RA=723.770;RC=720.797\r\n DA=4234.928;DC=4151.751"
               "\r\ni=3\r\n A=6440.266;C=6150.001\r\n RA=1673.230;RC=1666.358\r\n DA=6697.902;DC=6371.754"
               "\r\n *AB=1932.080,*CB=1924.144\n<END>\n";
        // atof on each piece: blanks, a sign and trailing text are read as it reads them; empty
        // pieces between commas do not count.
        QTest::newRow("list read as atof reads it")
            << 12300.0 << 5.0 << 20 << 0 << ",,0abc,, +22 ,38°,60e0," << kOnePlateCap;
        QTest::newRow("belts truncated: 5.9 is 5") << 12300.0 << 5.9 << 20 << 0 << "0,22,38,60" << kOnePlateCap;
        // Two symmetric belts give m = 1, so B0 and B1 are enough and the report goes from the cap
        // straight to the closing line.
        QTest::newRow("cap only: no i= section") << 12300.0 << 2.0 << 20 << 0 << "0,22"
                                                 << "计算结果:\r\n V=974.3478立方米\r\ni=1\r\n A=4722.861; "
                                                    "C=4607.662;\r\n *AB=1932.080,*CB=1924.144\n<END>\n";
        // Only the sizes that divide by N lose their value; the volume, the cap and A and C of
        // belt 2 stay finite. The sign of nan is part of the compared text, so these rows depend
        // on how the platform's maths and printf produce it.
        QTest::newRow("N = 0 prints inf and nan")
            << 12300.0 << 3.0 << 0 << 0 << "0,22,38"
            << "计算结果:\r\n V=974.3478立方米\r\ni=1\r\n A=4722.861; C=4607.662;"
               "\r\ni=2\r\n A=4078.835;C=4004.489\r\n RA=inf;RC=-nan\r\n DA=-nan;DC=-nan"
               "\r\n *AB=inf,*CB=-nan\n<END>\n";
        QTest::newRow("D = 0 gives zero sizes and undefined arcs")
            << 0.0 << 3.0 << 20 << 0 << "10,22,38"
            << "计算结果:\r\n V=0.0000立方米\r\ni=1\r\n A=0.000; C=0.000;"
               "\r\n A1=-nan, C1=0.000\r\n A0=0.000, C0=0.000\r\n OA=-nan, OC=0.000"
               "\r\ni=2\r\n A=0.000;C=0.000\r\n RA=0.000;RC=0.000\r\n DA=-nan;DC=0.000"
               "\r\n *AB=0.000,*CB=0.000\n<END>\n";
    }

    void orangePeelReport()
    {
        QFETCH(double, D);
        QFETCH(double, belts);
        QFETCH(int, N);
        QFETCH(int, layout);
        QFETCH(QString, angles);
        QFETCH(QString, report);
        const OrangePeelResult result = ComputeOrangePeel({ D, belts, N, layout, angles.toStdString() });
        // Checked before the text, because a refused list formats to an empty report and the
        // mismatch alone would not tell why.
        QCOMPARE(result.error, AngleListError::None);
        QCOMPARE(Text(FormatOrangePeelReport(result)), report);
    }

    // m from the belt count and layout; the list always has the eight angles the page can hold.
    void beltsWorked_data()
    {
        QTest::addColumn<double>("belts");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("m");
        QTest::newRow("symmetric 1") << 1.0 << 0 << 1;
        QTest::newRow("symmetric 2") << 2.0 << 0 << 1;
        QTest::newRow("symmetric 3") << 3.0 << 0 << 2;
        QTest::newRow("symmetric 4") << 4.0 << 0 << 2;
        QTest::newRow("symmetric 5") << 5.0 << 0 << 3;
        QTest::newRow("symmetric 14, the most") << 14.0 << 0 << 7;
        QTest::newRow("asymmetric 5") << 5.0 << 1 << 4;
        QTest::newRow("asymmetric 8, the most") << 8.0 << 1 << 7;
        QTest::newRow("asymmetric 1: cap only") << 1.0 << 1 << 0;
        // A negative count is not an error: with enough angles it passes through as a negative m
        // and yields no belts.
        QTest::newRow("negative belts") << -7.0 << 0 << -3;
    }

    void beltsWorked()
    {
        QFETCH(double, belts);
        QFETCH(int, layout);
        QFETCH(int, m);
        // Eight angles satisfy the largest m accepted, 7, which needs B0 to B7. Sizes are not
        // looked at here, so it does not matter that the angles add up to more than a sphere has.
        const OrangePeelResult result = ComputeOrangePeel({ 10000, belts, 16, layout, "0,20,20,20,20,20,20,20" });
        QCOMPARE(result.error, AngleListError::None);
        QCOMPARE(result.beltsWorked, m);
        // The cap is belt 1 and is not in the vector, so m = 3 leaves two entries, with index 2
        // and 3. The max covers m = 0 and m = -3, where m - 1 would be below zero.
        QCOMPARE(int(result.belts.size()), std::max(m - 1, 0));
        for (size_t k = 0; k < result.belts.size(); ++k)
            QCOMPARE(result.belts[k].index, int(k) + 2);
    }

    void angleListRefused_data()
    {
        QTest::addColumn<double>("belts");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("angles");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        const int tooFew = int(AngleListError::TooFewAngles);
        const int tooMany = int(AngleListError::TooManyAngles);
        const int tooManyBelts = int(AngleListError::TooManyBelts);
        // Zero belts still ask for two angles, as the cap needs both B0 and B1 whatever m is.
        QTest::newRow("empty list, the page as it opens")
            << 0.0 << 0 << "" << tooFew << "夹角B不够：需要2个(B0~B1)，现在有0个。";
        QTest::newRow("only commas") << 2.0 << 0 << ",,," << tooFew << "夹角B不够：需要2个(B0~B1)，现在有0个。";
        QTest::newRow("cap needs B1") << 1.0 << 0 << "0" << tooFew << "夹角B不够：需要2个(B0~B1)，现在有1个。";
        QTest::newRow("one short of m + 1")
            << 5.0 << 0 << "0,22,38" << tooFew << "夹角B不够：需要4个(B0~B3)，现在有3个。";
        QTest::newRow("asymmetric needs more")
            << 5.0 << 1 << "0,22,38,60" << tooFew << "夹角B不够：需要5个(B0~B4)，现在有4个。";
        // Three belts need only B0 to B2, yet nine angles are refused: the limit of eight holds
        // regardless of how many would be used.
        QTest::newRow("nine angles") << 3.0 << 0 << "0,10,10,10,10,10,10,10,10" << tooMany
                                     << "夹角B最多填8个(B0~B7)，现在有9个。";
        // 15 symmetric belts give m = 8, one past the last belt that eight angles reach; 14 give 7
        // and are accepted above.
        QTest::newRow("symmetric 15 belts")
            << 15.0 << 0 << "0,10,10,10,10,10,10,10" << tooManyBelts
            << "带数太多：夹角B最多8个，只够算到第7带(对称布置最多14带，非对称布置最多8带)。";
        QTest::newRow("asymmetric 9 belts")
            << 9.0 << 1 << "0,10,10,10,10,10,10,10" << tooManyBelts
            << "带数太多：夹角B最多8个，只够算到第7带(对称布置最多14带，非对称布置最多8带)。";
        // Two angles would also be too few, so this row pins that the belt limit is reported
        // first. 1e300 does not fit an int, and converting it would be undefined in C++, so the
        // limit has to be tested on the double.
        QTest::newRow("belts beyond any integer")
            << 1e300 << 0 << "0,10" << tooManyBelts
            << "带数太多：夹角B最多8个，只够算到第7带(对称布置最多14带，非对称布置最多8带)。";
    }

    void angleListRefused()
    {
        QFETCH(double, belts);
        QFETCH(int, layout);
        QFETCH(QString, angles);
        QFETCH(int, error);
        QFETCH(QString, message);
        const OrangePeelResult result = ComputeOrangePeel({ 12300, belts, 20, layout, angles.toStdString() });
        QCOMPARE(int(result.error), error);
        QCOMPARE(Text(AngleListMessage(result)), message);
        // A refused result must format to nothing at all, not to a partial report.
        QVERIFY(FormatOrangePeelReport(result).empty());
    }

    void soccerBallReport_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<double>("beta");
        QTest::addColumn<int>("N");
        QTest::addColumn<QString>("report");
        QTest::newRow("soccer-ball") << 1 << 0.0 << 0 << QString(kSoccerBall) + "\r\n<END>\r\n";
        QTest::newRow("soccer-ball ignores beta and N") << 1 << 45.0 << 7 << QString(kSoccerBall) + "\r\n<END>\r\n";
        QTest::newRow("mixed at 30 degrees, 24 petals") << 2 << 30.0 << 24
                                                        << QString(kSoccerBall)
                + "\r\n A3=2175.134 C3=2163.815 RA3=9331.229 RC3=8401.057\r\n DA3=8737.953 DC3=8021.311"
                  "\r\n A=1555.205 C=1550.767 RA=3220.133 RC=3183.475\r\n DA=3591.936 DC=3541.100 OA=1610.066 "
                  "OC=1605.472\r\n<END>\r\n";
        // RA and RC stay finite because they follow from beta and not from N; the A3 lines are
        // likewise unchanged from the row above.
        QTest::newRow("mixed, N = 0 prints inf and nan") << 2 << 30.0 << 0
                                                         << QString(kSoccerBall)
                + "\r\n A3=2175.134 C3=2163.815 RA3=9331.229 RC3=8401.057\r\n DA3=8737.953 DC3=8021.311"
                  "\r\n A=inf C=-nan RA=3220.133 RC=3183.475\r\n DA=-nan DC=-nan OA=inf OC=-nan\r\n<END>\r\n";
    }

    void soccerBallReport()
    {
        QFETCH(int, scheme);
        QFETCH(double, beta);
        QFETCH(int, N);
        QFETCH(QString, report);
        // The scheme is cast from the row's plain number, so these rows depend on the numeric
        // values of PetalScheme.
        const SoccerBallResult result = ComputeSoccerBall({ 12300, PetalScheme(scheme), beta, N });
        QCOMPARE(Text(FormatSoccerBallReport(result)), report);
    }

    // Checks against the geometry itself, apart from the formulas: the volume of the sphere, the
    // face of the cube layout (edge D/√3, half diagonal across 90°), and arcs longer than chords.
    void soccerBallGeometry_data()
    {
        QTest::addColumn<double>("D");
        QTest::newRow("12.3 m") << 12300.0;
        QTest::newRow("2 m") << 2000.0;
    }

    void soccerBallGeometry()
    {
        QFETCH(double, D);
        const SoccerBallResult r = ComputeSoccerBall({ D, PetalScheme::Mixed, 30, 24 });
        // D is in millimetres and the volume in cubic metres: 12300 gives a radius of 6.15 m and
        // about 974.348.
        const double R = D / 2000;
        DAVARO_COMPARE_NEAR(r.volume, 4.0 / 3 * M_PI * R * R * R, 1e-6 * r.volume);
        // The tolerance is needed because the calculated sizes differ slightly from exact
        // geometry; at 12.3 m it allows 0.0123 mm.
        DAVARO_COMPARE_NEAR(r.RC2, D / std::sqrt(3.0), 1e-6 * D);
        DAVARO_COMPARE_NEAR(r.HC, D * std::sqrt(0.5), 1e-6 * D);
        // Every pair holds an arc and the chord under it. The comparison is strict, so D, beta and
        // N must all be nonzero: zero sizes would be equal and nan compares false.
        const std::pair<double, double> pairs[] = { { r.BA, r.BC }, { r.HA, r.HC }, { r.A1, r.C1 }, { r.RA1, r.RC1 },
            { r.DA1, r.DC1 }, { r.A2, r.C2 }, { r.RA2, r.RC2 }, { r.DA2, r.DC2 }, { r.A3, r.C3 }, { r.RA3, r.RC3 },
            { r.DA3, r.DC3 }, { r.A, r.C }, { r.RA, r.RC }, { r.DA, r.DC }, { r.OA, r.OC } };
        for (const auto &[arc, chord] : pairs)
            QVERIFY2(arc > chord, qPrintable(QStringLiteral("arc %1 chord %2").arg(arc).arg(chord)));
        // At 30 degrees the equator petal is as high as a strip is wide.
        QCOMPARE(r.RA, r.BA);
        DAVARO_COMPARE_NEAR(r.RC, r.BC, 1e-9 * D);
    }
};

QTEST_GUILESS_MAIN(TestSphereCalc)
#include "test_spherecalc.moc"
