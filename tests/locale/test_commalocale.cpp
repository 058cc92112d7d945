// davaro2000 - engineering calculator for process plant design.
// A user whose locale writes 3,5: the program object as it starts (CMainApp), its pages and
// davaro-calc all keep the decimal point in reports, lists and boxes, and take typed numbers with it.
#include "app/mainapp.h"
#include "pages/fill/filllist.h"
#include "pages/fill/fillpage.h"
#include "pages/parts/partspage.h"
#include "pages/stairway/stairwaypage.h"
#include "platform/message.h"
#include "tests/common/calcprocess.h"
#include "tests/common/controls.h"
#include "tests/common/testenv.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <cstdio>

namespace {

constexpr const char *kCommaLocale = "de_DE.UTF-8";

struct Run
{
    int status = -1;
    QString out;
};

Run Calc(const QStringList &args)
{
    const CalcProcessRun run = RunCalcProcess(args);
    return { run.status, QString::fromUtf8(run.out) };
}

template <typename T> T *Child(QWidget *page, const char *name)
{
    return page->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

class TestCommaLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        // The test environment pins the C locale for Qt; this user has the German one.
        QLocale::setDefault(QLocale::system());
        if (QLocale().decimalPoint() != QStringLiteral(","))
            QSKIP("de_DE.UTF-8 is not generated here (build.sh generates it)");
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 3.5);
        QCOMPARE(QString::fromLatin1(text), QStringLiteral("3.5")); // CMainApp keeps the C library's point
    }
    void init() { FailOnAnyWarning(); }

    void partsBoxes()
    {
        MessageCapture messages;
        CTube page;
        page.show();
        page.EnsureInitialized();
        QListWidget *pipes = ControlById<QListWidget>(&page, 1012);
        pipes->setCurrentRow(3); // Φ32x3.5
        QCOMPARE(ControlById<QLineEdit>(&page, 1002)->text(), QStringLiteral("3.5"));
        TypeInto(ControlById<QLineEdit>(&page, 1001), QStringLiteral("1000"));
        TypeInto(ControlById<QLineEdit>(&page, 1002), QStringLiteral("10"));
        ControlById<QLineEdit>(&page, 1103)->setText(QStringLiteral("1.6"));
        ControlById<QLineEdit>(&page, 1105)->setText(QStringLiteral("0.85"));
        ControlById<QLineEdit>(&page, 1106)->setText(QStringLiteral("170"));
        QTest::mouseClick(ControlById<QPushButton>(&page, 1014), Qt::LeftButton);
        QCOMPARE(messages.messages(), QStringList());
        QCOMPARE(ControlById<QLineEdit>(&page, 1015)->text(), QStringLiteral("5.456"));
        QCOMPARE(ControlById<QLineEdit>(&page, 1016)->text(), QStringLiteral("5.441"));
        QCOMPARE(ControlById<QLineEdit>(&page, 1004)->text(), QStringLiteral("244.15")); // 0.02466 (D - t) t kg/m
    }

    void commaTypedIsRefused()
    {
        MessageCapture messages;
        CTube page;
        page.show();
        page.EnsureInitialized();
        TypeInto(ControlById<QLineEdit>(&page, 1002), QStringLiteral("3,5"));
        QCOMPARE(messages.messages(), QStringList { QStringLiteral("请键入一个数。") });
    }

    void stairwayReport()
    {
        CPanTi page;
        page.show();
        page.EnsureInitialized();
        QTest::mouseClick(Child<QPushButton>(&page, "buttonCalculate"), Qt::LeftButton);
        const QString report = ControlById<QPlainTextEdit>(&page, 1010)->toPlainText();
        QVERIFY2(report.contains(QStringLiteral("盘梯包角:143.95")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("H3:316.7")), qPrintable(report));
    }

    void fillList()
    {
        MessageCapture messages;
        CVolumn page;
        page.show();
        page.EnsureInitialized();
        QTest::mouseClick(Child<QPushButton>(&page, "buttonCompute"), Qt::LeftButton);
        QCOMPARE(messages.messages(), QStringList());
        const QAbstractItemModel *model = page.list()->model();
        QVERIFY(model->rowCount() > 0);
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("1.000"));
        QVERIFY2(model->index(0, 2).data().toString().startsWith(QStringLiteral("50.42")),
            qPrintable(model->index(0, 2).data().toString()));
    }

    void davaroCalc_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        QTest::newRow("roof report") << QStringList { "roof" } << " 展开长度L1=3422.0mm;";
        QTest::newRow("fill list") << QStringList { "fill" } << "10\t0.000\t1.87387e-002\t16.3027";
        QTest::newRow("typed with a point")
            << QStringList { "wall", "p=1.6", "phi=0.85", "sigma=170", "D=1000", "t=10" } << "shell=5.456";
        QTest::newRow("result boxes") << QStringList { "pipe", "D=32", "t=3.5" } << "weight=2.46";
    }

    void davaroCalc()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        const Run run = Calc(args);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.split(QLatin1Char('\n')).contains(line), qPrintable(run.out));
    }
};

int main(int argc, char *argv[])
{
    // The user's locale, as the desktop gives it, before the program object takes it up.
    qputenv("LC_ALL", kCommaLocale);
    qputenv("LANG", kCommaLocale);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CMainApp app(argc, argv);
    TestCommaLocale test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_commalocale.moc"
