// davaro2000 - engineering calculator for process plant design.
// The dome roof: reports byte for byte, the edge angle cut to seconds, the rib centroids, and
// geometry without a real solution printed as printf prints it.
#include "pages/roof/roofcalc.h"
#include "tests/common/testenv.h"

#include <QTest>

Q_DECLARE_METATYPE(TankRoofInput)
Q_DECLARE_METATYPE(RoofStiffenerInput)

namespace {

// The defaults with the check box off.
const char *const kDefaultReport
    = "计算结果：\r\n 展开长度L1=3422.0mm;\r\n 大头弧长AB=1602.9mm;\r\n 小头弧长CD=314.9mm;"
      "\r\n 大头展开半径R1=4437.5mm;\r\n 小头展开半径R2=702.1mm;\r\n 大头弦长L2=1594.2mm;"
      "\r\n 小头弦长L3=312.3mm\r\n 罐顶高度H=933mm\r\n 顶板夹角φo=26度14分44秒;"
      "\r\n 单重W=148.8Kg; 总重2380.5Kg\r\n 中心顶板重m=74.2Kg;\r\n 罐顶总重：Wo=2454.7\r\n";

const char *const kCentroidsHeading = " 筋与顶板的组合截面形心到顶板中面的距离ei:\r\n";

} // namespace

class TestRoofCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void report_data()
    {
        QTest::addColumn<TankRoofInput>("roof");
        QTest::addColumn<RoofStiffenerInput>("ribs");
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("report");
        const TankRoofInput roof;
        const RoofStiffenerInput ribs;
        RoofStiffenerInput computed = ribs;
        const RibCentroids e = ComputeRibCentroids(ribs);
        computed.latitudinalCentroid = e.latitudinal;
        computed.meridionalCentroid = e.meridional;

        QTest::newRow("defaults, check off") << roof << ribs << false << kDefaultReport;
        QTest::newRow("check on, dialog never opened") << roof << ribs << true
                                                       << QString(kDefaultReport) + kCentroidsHeading
                + " 纬向：e1=1.5  经向：e2=1.4 设计载荷 P=1256.2Pa;\r\n 许用载荷[P]=14511.8Pa";
        QTest::newRow("check on, centroids from the default ribs") << roof << computed << true
                                                                   << QString(kDefaultReport) + kCentroidsHeading
                + " 纬向：e1=1.1  经向：e2=0.9 设计载荷 P=1256.2Pa;\r\n 许用载荷[P]=14794.4Pa";
        // Seconds are cut: 22°51'2.994" prints 2.
        TankRoofInput cut;
        cut.tankDiameter = 7030;
        QTest::newRow("seconds cut, not rounded")
            << cut << ribs << false
            << "计算结果：\r\n 展开长度L1=2888.7mm;\r\n 大头弧长AB=1412.5mm;\r\n 小头弧长CD=314.9mm;\r\n "
               "大头展开半径R1=3792.7mm;\r\n 小头展开半径R2=702.1mm;\r\n 大头弦长L2=1404.3mm;\r\n "
               "小头弦长L3=312.3mm\r\n "
               "罐顶高度H=712mm\r\n 顶板夹角φo=22度51分2秒;\r\n 单重W=110.9Kg; 总重1774.0Kg\r\n "
               "中心顶板重m=74.2Kg;\r\n "
               "罐顶总重：Wo=1848.2\r\n";
        TankRoofInput beyond;
        beyond.tankDiameter = 20000;
        beyond.plates = 0;
        RoofStiffenerInput noSpacing = ribs;
        noSpacing.latitudinalSpacing = 0;
        QTest::newRow("edge beyond the sphere, no plates, no rib spacing")
            << beyond << noSpacing << true
            << "计算结果：\r\n 展开长度L1=nanmm;\r\n 大头弧长AB=infmm;\r\n 小头弧长CD=infmm;\r\n "
               "大头展开半径R1=nanmm;\r\n "
               "小头展开半径R2=702.1mm;\r\n 大头弦长L2=nanmm;\r\n 小头弦长L3=-nanmm\r\n 罐顶高度H=nanmm\r\n "
               "顶板夹角φo=nan度nan分nan秒;\r\n 单重W=nanKg; 总重nanKg\r\n 中心顶板重m=74.2Kg;\r\n 罐顶总重：Wo=nan\r\n"
                + QString(kCentroidsHeading) + " 纬向：e1=1.5  经向：e2=1.4 设计载荷 P=nanPa;\r\n 许用载荷[P]=-nanPa";
        TankRoofInput noHole;
        noHole.holeDiameter = 0;
        RoofStiffenerInput noPlate = ribs;
        noPlate.effectiveThickness = 0;
        QTest::newRow("no centre hole, no effective thickness")
            << noHole << noPlate << true
            << "计算结果：\r\n 展开长度L1=4122.7mm;\r\n 大头弧长AB=1602.9mm;\r\n 小头弧长CD=40.0mm;\r\n "
               "大头展开半径R1=4437.5mm;\r\n 小头展开半径R2=0.0mm;\r\n 大头弦长L2=1594.2mm;\r\n 小头弦长L3=-nanmm\r\n "
               "罐顶高度H=933mm\r\n 顶板夹角φo=26度14分44秒;\r\n 单重W=153.6Kg; 总重2456.8Kg\r\n "
               "中心顶板重m=0.2Kg;\r\n "
               "罐顶总重：Wo=2457.1\r\n"
                + QString(kCentroidsHeading)
                + " 纬向：e1=1.5  经向：e2=1.4 设计载荷 P=1256.2Pa;\r\n 许用载荷[P]=-nanPa";
    }

    void report()
    {
        QFETCH(TankRoofInput, roof);
        QFETCH(RoofStiffenerInput, ribs);
        QFETCH(bool, check);
        QFETCH(QString, report);
        QCOMPARE(QString::fromStdString(FormatTankRoofReport(ComputeTankRoof(roof, ribs, check))), report);
    }

    // Against the plain geometry: the dome height without the plate, the edge angle and the
    // development radius from the right triangle at the edge.
    void geometry()
    {
        const TankRoofInput in;
        const TankRoofResult r = ComputeTankRoof(in, {}, false);
        const double edge = in.tankDiameter / 2 - in.edgeGap;
        const double rise = in.domeRadius - std::sqrt(in.domeRadius * in.domeRadius - edge * edge);
        DAVARO_COMPARE_NEAR(r.roofHeight - in.thickness, rise, 1e-3);
        DAVARO_COMPARE_NEAR(r.bigRadius, edge * in.domeRadius / (in.domeRadius - rise), 1e-3);
        const double degrees = std::asin(edge / in.domeRadius) * 180 / M_PI;
        DAVARO_COMPARE_NEAR(r.edgeDegrees + r.edgeMinutes / 60 + r.edgeSeconds / 3600, degrees, 1.0 / 3600);
        QCOMPARE(r.platesWeight, in.plates * r.plateWeight);
    }

    void ribCentroids_data()
    {
        QTest::addColumn<double>("te");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<double>("e");
        // Rib area 320 with its centroid 22.25 from the mid-plane, over 320 + 1400 · 4.5.
        QTest::newRow("default latitudinal") << 4.5 << 40.0 << 8.0 << 1400 << 7120.0 / 6620;
        QTest::newRow("default meridional") << 4.5 << 40.0 << 8.0 << 1620 << 7120.0 / 7610;
        QTest::newRow("no rib") << 4.5 << 0.0 << 8.0 << 1400 << 0.0;
        QTest::newRow("ribs only: half the rib plus half the plate") << 4.5 << 40.0 << 8.0 << 0 << 22.25;
    }

    void ribCentroids()
    {
        QFETCH(double, te);
        QFETCH(double, h);
        QFETCH(double, b);
        QFETCH(int, spacing);
        QFETCH(double, e);
        RoofStiffenerInput ribs;
        ribs.effectiveThickness = te;
        ribs.latitudinalHeight = h;
        ribs.latitudinalThickness = b;
        ribs.latitudinalSpacing = spacing;
        ribs.meridionalHeight = h;
        ribs.meridionalThickness = b;
        ribs.meridionalSpacing = spacing;
        const RibCentroids c = ComputeRibCentroids(ribs);
        DAVARO_COMPARE_NEAR(c.latitudinal, e, 1e-12);
        DAVARO_COMPARE_NEAR(c.meridional, e, 1e-12);
    }

    // Plate and rib counts far beyond any roof stay finite and quick.
    void hugePlateCount()
    {
        TankRoofInput in;
        in.plates = 2147483647;
        const TankRoofResult r = ComputeTankRoof(in, {}, false);
        QVERIFY(std::isfinite(r.bigChord));
        QVERIFY(r.bigChord > 0);
    }
};

QTEST_GUILESS_MAIN(TestRoofCalc)
#include "test_roofcalc.moc"
