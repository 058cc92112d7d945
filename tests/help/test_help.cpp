// davaro2000 - engineering calculator for process plant design.
// The help: the manual's chapters against the register, its links, F1 on the real pages, Esc, and
// davaro-calc help.
#include "app/call.h"
#include "app/helpwindow.h"
#include "core/textformat.h"
#include "data/csv.h"
#include "data/tablesource.h"
#include "help/helpinputs.h"
#include "help/helpmanual.h"
#include "pages/inputpages.h"
#include "pages/roof/roofribdlg.h"
#include "platform/picturewidget.h"
#include "platform/propertypage.h"
#include "tablegrid/tablegrid.h"
#include "tests/common/calcprocess.h"
#include "tests/common/testenv.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QWhatsThis>
#include <memory>

namespace {

QByteArray SourceFile(const QString &path)
{
    QFile file(SourceFolder() + QLatin1Char('/') + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const HelpManual &Manual()
{
    static const HelpManual manual
        = BuildHelpManual(SourceFile(QStringLiteral("verification/register.csv")).toStdString(),
            SourceFile(QStringLiteral("verification/departures.csv")).toStdString());
    return manual;
}

// The part of the manual's HTML from a chapter's anchor to the next chapter.
QString ChapterHtml(const QString &html, const QString &id)
{
    const qsizetype start = html.indexOf(QStringLiteral("<a name=\"%1\">").arg(id));
    if (start < 0)
        return {};
    const qsizetype end = html.indexOf(QStringLiteral("<h2>"), start);
    return html.mid(start, end < 0 ? -1 : end - start);
}

// The controls of a page's form a user types into or chooses from (the forms name them edit…,
// combo…, list…, radio…, check…); result boxes are read-only.
bool TakesInput(const QWidget *w)
{
    static const QRegularExpression named(QStringLiteral("^(edit|combo|list|radio|check)[A-Z]"));
    if (!named.match(w->objectName()).hasMatch())
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QListWidget *>(w)
        || qobject_cast<const QAbstractButton *>(w);
}

QString FromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

// What a screen reader is told of a widget.
QString Accessible(QWidget *widget, QAccessible::Text text)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(text) : QString();
}

// The labels that stand for a widget: those whose buddy it is (what a screen reader is given as
// the widget's label).
QList<QLabel *> LabelsOf(const QWidget *widget)
{
    QList<QLabel *> labels;
    for (QLabel *label : widget->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == widget)
            labels << label;
    }
    return labels;
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        m_sheet = std::make_unique<CAll>();
        // The data source, so the table pages read their tables as in the program.
        QVERIFY(m_sheet->OnCreate());
        m_sheet->show();
        m_ribs = new CRoofRibDlg(m_sheet.get());
    }
    void cleanupTestCase() { m_sheet.reset(); }

    void formulaUsesSymbol_data();
    void formulaUsesSymbol();
    void statements_data();
    void statements();
    void inputsListTheFormulasOfTheirSymbol();
    void chaptersHoldEveryInputAndCase_data();
    void chaptersHoldEveryInputAndCase();
    void f1ShowsTheFieldTablesEntry_data();
    void f1ShowsTheFieldTablesEntry();
    void whatsThisFromTheMenuPicksByClick();
    void controlsAreNamedFromTheDeclarations_data();
    void controlsAreNamedFromTheDeclarations();
    void labelsAreTheBuddiesOfTheirBoxes_data();
    void labelsAreTheBuddiesOfTheirBoxes();
    void drawingsAndButtonsAreNamed();
    void linkOpensItsChapter();
    void searchFindsAndSaysWhenNot();
    void f1WithoutInputOpensThePagesChapter();
    void escapeClosesTheHelpOnly();
    void calcHelpPrintsTheChapter();

private:
    // The window of the real pages, and the roof's rib dialog (its boxes are the roof page's inputs).
    QWidget *Window(int page) const { return page < 0 ? static_cast<QWidget *>(m_ribs) : m_sheet->page(page); }
    std::unique_ptr<CAll> m_sheet;
    CRoofRibDlg *m_ribs = nullptr;
};

void TestHelp::f1ShowsTheFieldTablesEntry_data()
{
    QTest::addColumn<int>("page"); // -1: the rib dialog
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    for (int page = -1; page < m_sheet->pageCount(); ++page) {
        for (const QWidget *w : Window(page)->findChildren<QWidget *>()) {
            if (!TakesInput(w))
                continue;
            const QString field = w->property("field").toString();
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(field, w->objectName())))
                << page << w->objectName() << field;
        }
    }
}

void TestHelp::f1ShowsTheFieldTablesEntry()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QString, field);
    // Every control that takes input names its field, and the field table holds it.
    QVERIFY2(!field.isEmpty(), "the control names no field");
    const FieldInfo *info = FindInputField(field.toStdString());
    QVERIFY2(info, qPrintable(QStringLiteral("no field %1 in the field tables").arg(field)));

    if (page >= 0)
        m_sheet->SetActivePage(page);
    else
        m_ribs->show();
    auto *widget = Window(page)->findChild<QWidget *>(control);
    QVERIFY(widget);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_F1);
    FieldHelpWindow *help = m_sheet->help()->fieldWindow();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("这是什么? - %1").arg(QString::fromStdString(info->label)));
    const QString text = help->browser()->toPlainText();
    const auto shows
        = [&](const std::string &part) { return part.empty() || text.contains(QString::fromStdString(part)); };
    // A list of fixed texts is described by its entries, any other range by its bounds.
    const std::string range = info->ranged && info->entries.empty()
        ? std::to_string(info->minimum) + " 至 " + std::to_string(info->maximum)
        : std::string();
    for (size_t i = 0; i < info->entries.size(); ++i)
        QVERIFY2(shows(std::to_string(i) + "：" + info->entries[i]), info->entries[i].c_str());
    for (const std::string &part :
        { info->label, info->symbol, info->unit, info->defaultText, info->description, range })
        QVERIFY2(shows(part),
            qPrintable(QStringLiteral("F1 does not show \"%1\":\n%2").arg(QString::fromStdString(part), text)));
    for (const std::string &choice : info->choices)
        QVERIFY2(shows(choice), choice.c_str());
    // A box also says what the page says to a text it cannot take.
    if (qobject_cast<QLineEdit *>(widget) && info->kind == FieldKind::Number)
        QVERIFY2(shows(kNotANumberMessage), qPrintable(text));
    if (qobject_cast<QLineEdit *>(widget) && info->kind == FieldKind::Integer && !info->ranged)
        QVERIFY2(shows(kNotAnIntegerMessage), qPrintable(text));
    // On a table page, the table and where its rows came from.
    static const QRegularExpression tablePage(QStringLiteral("^(flange|manhole|support|standards)\\."));
    if (tablePage.match(field).hasMatch()) {
        const HelpChapter *chapter = Manual().ChapterOfJobPage(field.section(QLatin1Char('.'), 0, 0).toStdString());
        QVERIFY(chapter);
        QVERIFY2(shows(chapter->table), qPrintable(text));
        // Where the rows were read, as the page's loader says; a table not read says so.
        const TableLoader *loader = TableLoaderOf(m_sheet->page(page));
        QVERIFY(loader);
        const QString from
            = loader->origin() == TableOrigin::None ? QStringLiteral("没有读入这张表") : OriginLine(loader->origin());
        QVERIFY2(text.contains(from), qPrintable(text));
    }
    help->reject();
    m_ribs->hide();
}

void TestHelp::whatsThisFromTheMenuPicksByClick()
{
    m_sheet->SetActivePage(3);
    m_sheet->tabs()->tabBar()->setFocus();
    m_sheet->help()->whatsThisAction()->trigger();
    QVERIFY(QWhatsThis::inWhatsThisMode());
    auto *box = m_sheet->page(3)->findChild<QLineEdit *>(QStringLiteral("editStep"));
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    FieldHelpWindow *help = m_sheet->help()->fieldWindow();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("1 至 1000")));
    help->reject();
}

void TestHelp::controlsAreNamedFromTheDeclarations_data()
{
    QTest::addColumn<int>("page"); // -1: the rib dialog
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    // Every input of the field tables, at each control of the pages that edits it.
    for (const InputPage &jobPage : InputPages()) {
        for (const FieldInfo &info : jobPage.fields) {
            const QString field = QStringLiteral("%1.%2").arg(QLatin1String(jobPage.name), FromStd(info.name));
            for (int page = -1; page < m_sheet->pageCount(); ++page) {
                for (const QWidget *w : Window(page)->findChildren<QWidget *>()) {
                    if (w->property("field").toString() == field)
                        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(field, w->objectName())))
                            << page << w->objectName() << field;
                }
            }
        }
    }
}

void TestHelp::controlsAreNamedFromTheDeclarations()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QString, field);
    const FieldInfo *info = FindInputField(field.toStdString());
    QVERIFY(info);
    if (page >= 0)
        m_sheet->SetActivePage(page);
    else
        m_ribs->show();
    auto *widget = Window(page)->findChild<QWidget *>(control);
    QVERIFY(widget);

    // Qt on X names a drop-down by its entry and gives its label by relation (its buddy); elsewhere
    // by its accessible name.
    const QString name
        = qobject_cast<QComboBox *>(widget) ? widget->accessibleName() : Accessible(widget, QAccessible::Name);
    QVERIFY2(name.contains(FromStd(info->label)), qPrintable(name));
    // A box's name says its unit; an option button's, which option it is.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QVERIFY2(name.contains(button->text()), qPrintable(name));
    else
        QVERIFY2(name.contains(FromStd(info->unit)), qPrintable(name));
    QCOMPARE(Accessible(widget, QAccessible::Description), FromStd(info->description));

    // Every box has its label (a list or a drop-down may stand without); a label given for a control
    // stands beside it, on its row to the left, or above it.
    if (qobject_cast<QLineEdit *>(widget))
        QCOMPARE(LabelsOf(widget).size(), 1);
    for (const QLabel *label : LabelsOf(widget)) {
        const QRect box = widget->geometry();
        const QRect at = label->geometry();
        const bool left = at.right() < box.left() && at.center().y() >= box.top() && at.center().y() <= box.bottom();
        const bool above = at.bottom() < box.top() && at.right() >= box.left() && at.left() <= box.right();
        QVERIFY2(left || above, qPrintable(label->objectName()));
    }
    m_ribs->hide();
}

void TestHelp::labelsAreTheBuddiesOfTheirBoxes_data()
{
    QTest::addColumn<QString>("caption"); // the page's caption, "" for the rib dialog
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label"); // the label's text; "" for none
    QTest::newRow("box") << QStringLiteral("充满系数") << "editDiameter" << QStringLiteral("筒体内径D[mm]:");
    QTest::newRow("drop-down") << QStringLiteral("管法兰  ") << "comboType" << QStringLiteral("法兰名称：");
    QTest::newRow("second drop-down") << QStringLiteral("容器支座") << "comboModel" << QStringLiteral("型号：");
    QTest::newRow("list, label above") << QStringLiteral("补强圈 ") << "listDiameter" << QStringLiteral("直径：");
    QTest::newRow("list beside a caption of another name") << QStringLiteral("补强圈 ") << "listCase" << QString();
    QTest::newRow("result box") << QStringLiteral("椭圆封头") << "editWeight" << QStringLiteral("重量(Kg):");
    QTest::newRow("under another column's heading") << QStringLiteral("零件") << "comboSectionKind" << QString();
    QTest::newRow("dialog") << QString() << "editMeridionalSpacing" << QStringLiteral("经向肋与顶板在纬向间距L2(mm):");
}

void TestHelp::labelsAreTheBuddiesOfTheirBoxes()
{
    QFETCH(QString, caption);
    QFETCH(QString, control);
    QFETCH(QString, label);
    int page = -1;
    for (int i = 0; i < m_sheet->pageCount() && !caption.isEmpty(); ++i) {
        if (m_sheet->page(i)->caption() == caption)
            page = i;
    }
    QVERIFY(page >= 0 || caption.isEmpty());
    if (page >= 0)
        m_sheet->SetActivePage(page);
    else
        m_ribs->show();
    auto *widget = Window(page)->findChild<QWidget *>(control);
    QVERIFY(widget);
    const QList<QLabel *> labels = LabelsOf(widget);
    if (label.isEmpty()) {
        QVERIFY2(labels.isEmpty(), qPrintable(labels.value(0) ? labels.value(0)->objectName() : QString()));
    } else {
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->text(), label);
    }
    // Where Qt gives labels by relation, the screen reader is given it.
    if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        !label.isEmpty() && !qobject_cast<QListWidget *>(widget)) {
        const auto relations = accessible->relations(QAccessible::Label);
        QCOMPARE(relations.size(), 1);
        QCOMPARE(relations.first().first->object(), labels.first());
    }
    m_ribs->hide();
}

void TestHelp::drawingsAndButtonsAreNamed()
{
    // Every drawing and every button of the sheet, its pages and the rib dialog, as each is shown:
    // named, a drawing as a picture.
    const auto check = [](QWidget *window) {
        for (PictureWidget *picture : window->findChildren<PictureWidget *>()) {
            QVERIFY2(!Accessible(picture, QAccessible::Name).isEmpty(), qPrintable(picture->objectName()));
            QCOMPARE(QAccessible::queryAccessibleInterface(picture)->role(), QAccessible::Graphic);
        }
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(window))
                QVERIFY2(!Accessible(button, QAccessible::Name).isEmpty(), qPrintable(button->objectName()));
        }
    };
    for (int page = 0; page < m_sheet->pageCount(); ++page) {
        m_sheet->SetActivePage(page);
        check(m_sheet.get());
    }
    m_ribs->show();
    check(m_ribs);
    m_ribs->hide();

    // The name is the drawing's shown: another drawing, another name; none, none.
    PictureWidget picture;
    picture.SetPicture(QStringLiteral(":/sphere/orangepeel.svg"));
    const QString first = picture.accessibleName();
    picture.SetPicture(QStringLiteral(":/sphere/soccerball.svg"));
    QVERIFY(!picture.accessibleName().isEmpty());
    QVERIFY(picture.accessibleName() != first);
    picture.SetPicture(QString());
    QVERIFY(picture.accessibleName().isEmpty());
}

void TestHelp::formulaUsesSymbol_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<bool>("uses");
    QTest::newRow("superscript after") << QStringLiteral("Vt = π·D²·L/4·10⁻⁹") << QStringLiteral("D") << true;
    QTest::newRow("joined to a digit") << QStringLiteral("V = π·D2²") << QStringLiteral("D") << false;
    QTest::newRow("longer symbol") << QStringLiteral("V = π·D2²") << QStringLiteral("D2") << true;
    QTest::newRow("after a Greek letter") << QStringLiteral("V = 2πR³/3") << QStringLiteral("R") << true;
    QTest::newRow("part of a name") << QStringLiteral("Rn·sin φ") << QStringLiteral("R") << false;
    QTest::newRow("Greek symbol") << QStringLiteral("G = V(h)·ρ") << QStringLiteral("ρ") << true;
    QTest::newRow("bracketed") << QStringLiteral("S = p·D/(2[σ]φ − p)") << QStringLiteral("[σ]") << true;
    QTest::newRow("no symbol") << QStringLiteral("V = a") << QString() << false;
    QTest::newRow("after its factor") << QStringLiteral("θ1 = arcsin((D − 2a)/2/Rn)") << QStringLiteral("a") << true;
    QTest::newRow("a subscript makes another symbol")
        << QStringLiteral("J1 = te³ + 12·(h1·b1/a₁)") << QStringLiteral("a") << false;
    QTest::newRow("a prime makes another symbol")
        << QStringLiteral("DC = √(C² + RC·RC′)") << QStringLiteral("RC") << true;
    QTest::newRow("only the primed one") << QStringLiteral("x = RC′·2") << QStringLiteral("RC") << false;
}

void TestHelp::formulaUsesSymbol()
{
    QFETCH(QString, formula);
    QFETCH(QString, symbol);
    QFETCH(bool, uses);
    QCOMPARE(FormulaUses(formula.toStdString(), symbol.toStdString()), uses);
}

void TestHelp::statements_data()
{
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("stated");
    const auto row = [](const char *tag, const char *chapter, const char *statement, bool stated) {
        QTest::newRow(tag) << QString::fromLatin1(chapter) << QString::fromUtf8(statement) << stated;
    };
    // What an engineer would enter wrongly after reading the old texts, and what they say now.
    row("mixed belts: not the equator belt's angle", "sphere", "混合瓣：赤道带的带角 β", false);
    row("mixed belts: the caps' strip angle", "sphere", "赤道带的带角为 E = 180° − 5β", true);
    row("head outer surface: not a + t, b + t", "head", "approximated by the ellipsoid", false);
    row("head outer surface: the parallel surface", "head", "内椭球面在板厚处的精确平行曲面", true);
    row("head: EHB by the diameter's digits", "head", "没有数字“0”的", true);
    row("pad row: a position, not a length", "pad", "取的是行的位置（第一行为 0），不是直径", true);
    row("pad thickness: a position, not a length", "pad", "取的是列的位置 i（第一列为 0），不是厚度", true);
    row("insertion cases by the page's pictures", "pad", "0：1.接管与筒体、1：2.偏心接管与筒体", true);
    row("insertion cases not by number alone", "pad", "可取值：0 至 5", false);
    row("pipe list by its entries", "parts", "5（Φ45x4）", true);
    row("pipe list not by number alone", "parts", "可取值：0 至 17", false);
    row("stairway: 45 degrees branch", "stairway", "外侧板展开长度（A = 45° 时）", true);
    row("stairway: other angles branch", "stairway", "外侧板展开长度（A ≠ 45° 时）", true);
    row("stairway: bracket step by the whole l3", "stairway", "(i − 1)·[l3]", true);
    row("stairway: not the raw l3", "stairway", "(i − 1)·l3，", false);
    row("stairway: H1 is not the height climbed", "stairway", "即盘梯要升到的高度", false);
    row("stairway: the height climbed", "stairway", "盘梯升到平台高度 Hp = H1 + t", true);
    row("roof example: the ribs' own e1 and e2", "roof", "14794.4", true);
    row("roof example: not the opening e1 and e2", "roof", "14511.8", false);
    row("rib spacing: one name", "roof", "加强筋对话框中标为 L1，davaro-calc 中为 S1", true);
    row("departure names a file that exists", "flange", "data/standards/README.md", true);
    row("no file that does not exist", "flange", "SOURCES.md", false);
    row("table page: what it opens on", "flange", "页面打开时为 ", true);
    row("table page: not unpicked", "flange", "（未选）", false);
    row("angle list: empty, not unpicked", "sphere", "（未选）", false);
    row("heading of a table page", "flange", "flange (flange)", false);
    row("heading of the pad lookup", "pad", "pad (pad)", false);
    row("departures in Chinese", "flange", "找不到公开的 HG 20592-97 表", true);
    row("departures not in English", "flange", "No public copy", false);
    row("secondary result: an arc", "sphere", "A1 = D·arcsin(C1/D)", true);
    row("secondary result: the gauging weight", "fill", "G = V(h)·ρ", true);
    row("secondary result: the reducer's small end", "parts", "R2 = D2/2", true);
}

// Each statement as davaro-calc help prints it and as the manual's HTML holds it (its text, the
// markup taken out).
void TestHelp::statements()
{
    QFETCH(QString, chapter);
    QFETCH(QString, statement);
    QFETCH(bool, stated);
    const HelpChapter *declared = Manual().Find(chapter.toStdString());
    QVERIFY(declared);
    const QString text = QString::fromStdString(ChapterText(*declared));
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    const QString html = ChapterHtml(QString::fromStdString(ManualHtml(Manual())), chapter).remove(markup);
    QCOMPARE(text.contains(statement), stated);
    QCOMPARE(html.contains(statement.toHtmlEscaped()), stated);
}

// The roof's gap a is in the formulas that take a (2a), not in those of the spacings a₁ and a₂.
void TestHelp::inputsListTheFormulasOfTheirSymbol()
{
    const HelpInput *gap = Manual().FindInput("roof", "a");
    QVERIFY(gap);
    const auto lists = [&](const char *start) {
        return std::any_of(gap->formulas.begin(), gap->formulas.end(),
            [&](const std::string &line) { return line.find(start) != std::string::npos; });
    };
    QVERIFY(lists("θ1 = arcsin((D − 2a)/2/Rn)"));
    QVERIFY(lists("AB = (D − 2a)·π/n + s"));
    QVERIFY(lists("L2 = 2·R1·sin"));
    for (const char *other : { "J1 = ", "J2 = ", "e1 = ", "e2 = " })
        QVERIFY2(!lists(other), other);
}

void TestHelp::chaptersHoldEveryInputAndCase_data()
{
    QTest::addColumn<QString>("id");
    for (const HelpChapter &chapter : Manual().chapters)
        QTest::newRow(chapter.id.c_str()) << QString::fromStdString(chapter.id);
}

void TestHelp::chaptersHoldEveryInputAndCase()
{
    QFETCH(QString, id);
    QVERIFY2(Manual().problems.empty(), Manual().problems.empty() ? "" : Manual().problems.front().c_str());
    // The manual the build wrote, as the program shows it.
    QFile built(QStringLiteral(":/help/manual.html"));
    QVERIFY(built.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(built.readAll());
    QCOMPARE(html, QString::fromStdString(ManualHtml(Manual())));
    const QString chapter = ChapterHtml(html, id);
    QVERIFY(!chapter.isEmpty());

    const HelpChapter *declared = Manual().Find(id.toStdString());
    for (const HelpCalculation &calculation : declared->calculations) {
        for (const HelpInput &input : calculation.inputs) {
            const QString anchor = QStringLiteral("input-%1-%2")
                                       .arg(QString::fromStdString(input.jobPage), QString::fromStdString(input.name));
            QVERIFY2(chapter.contains(anchor), qPrintable(anchor));
        }
    }

    // Every case of the register on this page, read apart from the manual's own reading.
    CsvReader reader;
    reader.SetData(SourceFile(QStringLiteral("verification/register.csv")));
    QStringList header, row;
    QVERIFY(reader.Next(header));
    const qsizetype idColumn = header.indexOf(QStringLiteral("id"));
    const qsizetype pageColumn = header.indexOf(QStringLiteral("page"));
    int cases = 0;
    while (reader.Next(row)) {
        if (row.at(pageColumn) != id)
            continue;
        ++cases;
        QVERIFY2(chapter.contains(QStringLiteral("<td>%1</td>").arg(row.at(idColumn).toHtmlEscaped())),
            qPrintable(row.at(idColumn)));
    }
    QVERIFY(reader.error().isEmpty());
    QCOMPARE(static_cast<int>(declared->cases.size()), cases);

    // Every result each worked example's sheet names, its own and the further ones of a step, with its
    // formula, its numbers and its value: in the manual and in davaro-calc help's text.
    const QString text = QString::fromStdString(ChapterText(*declared));
    for (const HelpCalculation &calculation : declared->calculations) {
        const HelpSheetMaker make = HelpSheetOf(calculation.jobPage);
        if (!make)
            continue;
        for (const QString &example : QString::fromStdString(calculation.example).split(QStringLiteral("；"))) {
            std::vector<std::string> words;
            if (example != QStringLiteral("默认值")) {
                for (const QString &word : example.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    words.push_back(word.toStdString());
            }
            for (const CalcStep &step : make(words).steps) {
                std::vector<CalcResult> results { { step.formula, step.substituted, step.value, step.unit } };
                results.insert(results.end(), step.more.begin(), step.more.end());
                for (const CalcResult &result : results) {
                    const QString formula = QString::fromStdString(result.formula);
                    const QString line = QString::fromStdString(result.substituted + " = " + result.value);
                    QVERIFY2(chapter.contains(formula.toHtmlEscaped()), qPrintable(formula));
                    QVERIFY2(
                        chapter.contains(QString::fromStdString(result.substituted).toHtmlEscaped()), qPrintable(line));
                    QVERIFY2(text.contains(formula), qPrintable(formula));
                    QVERIFY2(text.contains(line), qPrintable(line));
                }
            }
        }
    }
}

void TestHelp::linkOpensItsChapter()
{
    HelpWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.index()->count(), static_cast<int>(Manual().chapters.size()));
    // The index's own links, as a click on one sends them.
    emit window.browser()->anchorClicked(QUrl(QStringLiteral("#fill")));
    QCOMPARE(window.currentChapter(), QStringLiteral("fill"));
    QCOMPARE(window.index()->currentItem()->text(), QStringLiteral("充满系数"));
    const int fillTop = window.browser()->verticalScrollBar()->value();
    QVERIFY(fillTop > 0);
    // A chapter further on lies further down; the index leads there as well.
    QListWidgetItem *sphere = window.index()->findItems(QStringLiteral("球罐设计"), Qt::MatchExactly).value(0);
    QVERIFY(sphere);
    emit window.index()->itemClicked(sphere);
    QCOMPARE(window.currentChapter(), QStringLiteral("sphere"));
    QVERIFY(window.browser()->verticalScrollBar()->value() > fillTop);
}

void TestHelp::searchFindsAndSaysWhenNot()
{
    HelpWindow window;
    QVERIFY(window.FindNext(QStringLiteral("液位表")));
    QCOMPARE(window.browser()->textCursor().selectedText(), QStringLiteral("液位表"));
    const int first = window.browser()->textCursor().position();
    QVERIFY(window.FindNext(QStringLiteral("液位表")));
    QVERIFY(window.browser()->textCursor().position() > first);
    QVERIFY(!window.FindNext(QStringLiteral("没有这样的字")));
}

void TestHelp::f1WithoutInputOpensThePagesChapter()
{
    CAll sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    for (int i = 0; i < sheet.pageCount(); ++i) {
        if (sheet.page(i)->caption() == QStringLiteral("充满系数"))
            sheet.SetActivePage(i);
    }
    sheet.tabs()->tabBar()->setFocus();
    QTest::keyClick(sheet.tabs()->tabBar(), Qt::Key_F1);
    HelpWindow *manual = sheet.help()->manualWindow();
    QVERIFY(manual && manual->isVisible());
    QCOMPARE(manual->currentChapter(), QStringLiteral("fill"));
}

void TestHelp::escapeClosesTheHelpOnly()
{
    CAll sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    sheet.help()->manualAction()->trigger();
    HelpWindow *manual = sheet.help()->manualWindow();
    QVERIFY(manual && manual->isVisible());
    manual->activateWindow();
    QTest::keyClick(manual->searchBox(), Qt::Key_Escape);
    QVERIFY(!manual->isVisible());
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.result(), 0);
}

void TestHelp::calcHelpPrintsTheChapter()
{
    const CalcProcessRun fill = RunCalcProcess({ QStringLiteral("help"), QStringLiteral("fill") });
    QCOMPARE(fill.status, 0);
    const QString text = QString::fromUtf8(fill.out);
    QVERIFY(text.startsWith(QStringLiteral("充满系数 (fill)\n")));
    QVERIFY(text.contains(QStringLiteral("Vt = π·D²·L/4·10⁻⁹")));
    QVERIFY(text.contains(QStringLiteral("fill-default-rows")));
    QCOMPARE(text.toStdString(), ChapterText(*Manual().Find("fill")));

    const CalcProcessRun index = RunCalcProcess({ QStringLiteral("help") });
    QCOMPARE(index.status, 0);
    QVERIFY(QString::fromUtf8(index.out).contains(QStringLiteral("sphere")));
    const CalcProcessRun unknown = RunCalcProcess({ QStringLiteral("help"), QStringLiteral("nopage") });
    QCOMPARE(unknown.status, 2);
    QVERIFY(unknown.out.isEmpty());
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
