// davaro2000 - engineering calculator for process plant design.
// Every step of every calculator's sheet, redone as a checker redoes it: the numbers the step puts
// into its formula, as shown, must give the result it prints to its last digit (and so must each
// further result a step names); every input the
// command was given stands in the inputs table with that value; each result in the result block
// shows the number and unit of the step that computed it; what the calculation says is among the
// notes, and the roof's verdict follows from its loads. The sheets are taken as values
// (davaro-calc's commands with a sheet collector), over the worked examples and random inputs.
#include "cli/command.h"
#include "cli/sheetout.h"
#include "data/datasource.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// The arithmetic of a substituted formula as the sheets write it: + − × · / ^, ² ³ and ⁻ⁿ as powers,
// √, sin cos tan arcsin arccos arctan (with or without parentheses, cos² for the square), π, [x]
// for the integer part, numbers in plain or e notation.
class Evaluator
{
public:
    explicit Evaluator(const QString &text)
        : m_text(text)
    {
    }

    // nullopt when the text is not such an expression; *error then says where it stops.
    std::optional<double> Evaluate(QString *error)
    {
        m_pos = 0;
        m_error.clear();
        const double value = Sum();
        Blanks();
        if (m_error.isEmpty() && m_pos < m_text.size())
            Fail(QStringLiteral("unexpected text"));
        if (!m_error.isEmpty()) {
            *error = m_error;
            return std::nullopt;
        }
        return value;
    }

private:
    static int Superscript(QChar c)
    {
        static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
        return static_cast<int>(digits.indexOf(c));
    }
    void Fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why + QStringLiteral(" at \"") + m_text.mid(m_pos) + QLatin1Char('"');
    }
    void Blanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool Take(const QString &token)
    {
        Blanks();
        if (!m_text.mid(m_pos).startsWith(token))
            return false;
        m_pos += static_cast<int>(token.size());
        return true;
    }
    bool TakeAny(std::initializer_list<const char *> tokens)
    {
        for (const char *token : tokens) {
            if (Take(QString::fromUtf8(token)))
                return true;
        }
        return false;
    }
    double Sum()
    {
        double value = Product();
        while (m_error.isEmpty()) {
            if (Take(QStringLiteral("+")))
                value += Product();
            else if (TakeAny({ "−", "-" }))
                value -= Product();
            else
                break;
        }
        return value;
    }
    double Product()
    {
        double value = Signed();
        while (m_error.isEmpty()) {
            if (TakeAny({ "×", "·", "*" }))
                value *= Signed();
            else if (Take(QStringLiteral("/")))
                value /= Signed();
            else
                break;
        }
        return value;
    }
    double Signed()
    {
        if (TakeAny({ "−", "-" }))
            return -Signed();
        const double base = Powered();
        if (Take(QStringLiteral("^")))
            return std::pow(base, Signed());
        return base;
    }
    // A primary and the superscript powers written after it.
    double Powered()
    {
        double value = Primary();
        while (m_error.isEmpty()) {
            const std::optional<int> power = SuperscriptPower();
            if (!power)
                break;
            value = std::pow(value, *power);
        }
        return value;
    }
    std::optional<int> SuperscriptPower()
    {
        Blanks();
        int pos = m_pos;
        const bool negative = pos < m_text.size() && m_text[pos] == QChar(0x207B);
        if (negative)
            ++pos;
        int power = 0;
        const int start = pos;
        while (pos < m_text.size() && Superscript(m_text[pos]) >= 0)
            power = power * 10 + Superscript(m_text[pos++]);
        if (pos == start)
            return std::nullopt;
        m_pos = pos;
        return negative ? -power : power;
    }
    double Primary()
    {
        Blanks();
        if (m_pos >= m_text.size()) {
            Fail(QStringLiteral("expression ends"));
            return 0;
        }
        if (Take(QStringLiteral("("))) {
            const double value = Sum();
            if (!Take(QStringLiteral(")")))
                Fail(QStringLiteral("no closing parenthesis"));
            return value;
        }
        if (Take(QStringLiteral("["))) {
            const double value = std::trunc(Sum());
            if (!Take(QStringLiteral("]")))
                Fail(QStringLiteral("no closing bracket"));
            return value;
        }
        if (Take(QStringLiteral("π")))
            return M_PI;
        if (Take(QStringLiteral("√")))
            return std::sqrt(Powered());
        static const std::vector<std::pair<QString, std::function<double(double)>>> functions {
            { QStringLiteral("arcsin"), [](double x) { return std::asin(x); } },
            { QStringLiteral("arccos"), [](double x) { return std::acos(x); } },
            { QStringLiteral("arctan"), [](double x) { return std::atan(x); } },
            { QStringLiteral("sin"), [](double x) { return std::sin(x); } },
            { QStringLiteral("cos"), [](double x) { return std::cos(x); } },
            { QStringLiteral("tan"), [](double x) { return std::tan(x); } },
        };
        for (const auto &[name, function] : functions) {
            if (Take(name)) {
                // cos²(x) is the square of cos(x); without parentheses the function takes the next
                // number: "tan 0.45×9000" is tan(0.45)×9000.
                const std::optional<int> power = SuperscriptPower();
                const double value = function(Powered());
                return power ? std::pow(value, *power) : value;
            }
        }
        return Number();
    }
    double Number()
    {
        static const QRegularExpression pattern(QStringLiteral("^(\\d+)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?"));
        const QRegularExpressionMatch m = pattern.match(m_text.mid(m_pos));
        if (!m.hasMatch()) {
            Fail(QStringLiteral("not a number"));
            return 0;
        }
        m_pos += static_cast<int>(m.capturedLength());
        return m.captured(0).toDouble();
    }

    QString m_text;
    int m_pos = 0;
    QString m_error;
};

// A printed result the step's expression gives: the value and the half unit of its last digit.
struct Printed
{
    double value;
    double halfUnit;
};

// The results a step prints: one number, several separated by "，" (one per named result), each
// perhaps followed by a bracketed remark ("5299.389（DA = 5405.558）"), or degrees, minutes and
// seconds cut to the second. Anything else (a table's name, a text) is no formula's result.
std::optional<std::vector<Printed>> PrintedResults(const QString &value)
{
    static const QRegularExpression dms(QStringLiteral("^(\\d+)度(\\d+)分(\\d+)秒$"));
    const QRegularExpressionMatch angle = dms.match(value.trimmed());
    if (angle.hasMatch()) {
        const double degrees
            = angle.captured(1).toDouble() + angle.captured(2).toDouble() / 60 + angle.captured(3).toDouble() / 3600;
        // Cut, not rounded: the value lies in [printed, printed + 1″).
        return std::vector<Printed> { { degrees + 0.5 / 3600, 0.5 / 3600 } };
    }
    static const QRegularExpression number(
        QStringLiteral("^\\s*([−-]?)(\\d+(?:\\.(\\d+))?(?:[eE]([+-]?\\d+))?)\\s*(?:（[^）]*）)?\\s*$"));
    std::vector<Printed> results;
    for (const QString &part : value.split(QStringLiteral("，"))) {
        const QRegularExpressionMatch m = number.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        const double magnitude = m.captured(2).toDouble();
        const int lastDigit = m.captured(4).toInt() - static_cast<int>(m.capturedLength(3));
        results.push_back({ m.captured(1).isEmpty() ? magnitude : -magnitude, 0.5 * std::pow(10.0, lastDigit) });
    }
    return results;
}

// The parts of a substituted text, split at the "，" that separate named results (not inside
// brackets).
QStringList Parts(const QString &substituted)
{
    QStringList parts;
    int depth = 0;
    QString current;
    for (const QChar c : substituted) {
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']'))
            --depth;
        if (depth == 0 && c == QChar(0xFF0C)) {
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts.append(current);
    return parts;
}

// Checks one step; returns an empty text when its numbers give its results, else why not. *checked
// says whether the step is a formula at all.
QString CheckStep(const CalcStep &step, bool *checked)
{
    *checked = false;
    const std::optional<std::vector<Printed>> printed = PrintedResults(QString::fromStdString(step.value));
    if (!printed)
        return {};
    // A step that puts no number in ("q", a value read from a table) is a lookup, not a formula.
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (!QString::fromStdString(step.substituted).contains(digit))
        return {};
    *checked = true;
    const QStringList parts = Parts(QString::fromStdString(step.substituted));
    const QString line = QString::fromStdString(step.substituted + " = " + step.value);
    const qsizetype count = std::min<qsizetype>(parts.size(), static_cast<qsizetype>(printed->size()));
    for (qsizetype i = 0; i < count; ++i) {
        // The expression is what stands between the first "=" and the result; a step that names no
        // result ("16×148.78") is all expression.
        const QString &part = parts[i];
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const QString expression = equals < 0 ? part : part.mid(equals + 1);
        Evaluator evaluator(expression);
        QString error;
        const std::optional<double> value = evaluator.Evaluate(&error);
        if (!value)
            return QStringLiteral("\"%1\": %2").arg(line, error);
        // The numbers as shown, no allowance for their rounding: the half unit of the printed result's
        // last digit, and the double arithmetic's own error.
        const double tolerance = (*printed)[static_cast<size_t>(i)].halfUnit + 1e-9 * std::fabs(*value);
        const double wanted = (*printed)[static_cast<size_t>(i)].value;
        if (!(std::fabs(*value - wanted) <= tolerance)) {
            return QStringLiteral("\"%1\": the numbers give %2, printed %3 (within %4)")
                .arg(line)
                .arg(*value, 0, 'g', 10)
                .arg(wanted, 0, 'g', 10)
                .arg(tolerance, 0, 'g', 3);
        }
    }
    return {};
}

// The inputs whose symbol on the sheet is not the command's name for them.
QString SheetSymbol(const std::string &input)
{
    static const std::map<std::string, QString> symbols { { "phi", QStringLiteral("φ") },
        { "sigma", QStringLiteral("[σ]") }, { "density", QStringLiteral("ρ") }, { "step", QStringLiteral("Δh") },
        { "angles", QStringLiteral("B") }, { "S1", QStringLiteral("a₁") }, { "S2", QStringLiteral("a₂") } };
    const auto it = symbols.find(input);
    return it != symbols.end() ? it->second : QString::fromStdString(input);
}

const CliCommand *Command(const QString &name)
{
    for (const CliCommand &command : CliCommands()) {
        if (QString::fromStdString(command.name) == name)
            return &command;
    }
    return nullptr;
}

// A random input: a range, drawn as a number with at most one decimal (an integer for Int inputs).
struct Range
{
    const char *name;
    double low, high;
};

} // namespace

class TestSheetSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void everyStep_data();
    void everyStep();
    void evaluator_data();
    void evaluator();
};

void TestSheetSteps::everyStep_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("args");
    // The calculation says that a part of it cannot be computed: exit 1, the sheet written all the same.
    QTest::addColumn<bool>("said");

    // The worked examples of the pages.
    const QList<QPair<const char *, QStringList>> examples {
        { "pipe", { "D=45", "t=4", "L=1000" } },
        { "reducer", { "D1=300", "D2=200", "Lr=300", "tr=4" } },
        { "section", { "kind=0", "index=0", "Ls=1000" } },
        { "section", { "kind=1", "index=3", "Ls=2000" } },
        { "section", { "kind=2", "index=3" } },
        { "section", { "kind=3", "index=3", "Ls=2000" } },
        { "section", { "kind=4", "index=3", "Ls=2000" } },
        { "wall", { "p=1.6", "phi=0.85", "sigma=170", "D=1016", "t=8" } },
        { "insertion", { "case=0", "Di=1000", "d=200" } },
        { "insertion", { "case=1", "Di=1000", "d=200", "e=100" } },
        { "insertion", { "case=2", "Di=1000", "d=200" } },
        { "insertion", { "case=3", "Di=1000", "d=200", "e=100" } },
        { "insertion", { "case=4", "Di=1000", "d=200" } },
        { "pad", { "row=5", "thickness=5" } },
        { "head", { "DN=1000", "thickness=10" } },
        { "head", { "mode=file", "DN=1000", "thickness=8" } },
        { "fill", {} },
        { "fill", { "heads=hemispherical", "step=100" } },
        { "fill", { "vessel=1", "D=2000", "density=1000", "step=100" } },
        { "roof", {} },
        { "roof", { "check=1" } },
        { "roof",
            { "check=1", "Rn=16000", "D=12000", "t=8", "S1=2000", "S2=2000", "h1=20", "h2=20", "te=3", "b1=5",
                "b2=5" } },
        { "roof-ribs", {} },
        { "stairway", {} },
        { "stairway", { "A=40" } },
        { "sphere", { "D=15700", "belts=5", "N=20", "angles=0,22,38,60" } },
        { "sphere", { "D=15700", "belts=5", "N=20", "angles=14,22,38,60" } },
        { "sphere", { "D=15700", "belts=5", "N=20", "layout=1", "angles=0,12,24,36,48" } },
        { "sphere", { "scheme=1", "D=12300" } },
        { "sphere", { "scheme=2", "D=12300", "belts=18", "N=16" } },
    };
    QHash<QString, int> seen;
    for (const auto &[command, args] : examples) {
        const QString name = QString::fromLatin1(command);
        QTest::newRow(qPrintable(name + QLatin1Char(' ') + QString::number(++seen[name]))) << name << args << false;
    }
    // The stairway's brackets past counting and beyond the list, and a platform that cannot be placed.
    QTest::newRow("stairway, l3 too small")
        << QStringLiteral("stairway") << QStringList { QStringLiteral("l3=1") } << true;
    QTest::newRow("stairway, no platform")
        << QStringLiteral("stairway") << QStringList { QStringLiteral("R=1000") } << true;

    // Random inputs in each calculator's working range; the seed is fixed so a failure repeats.
    const QList<QPair<const char *, QList<Range>>> ranges {
        { "pipe", { { "D", 20, 1200 }, { "t", 2, 19 }, { "L", 100, 12000 } } },
        { "reducer", { { "D1", 200, 1200 }, { "D2", 50, 199 }, { "Lr", 100, 1500 }, { "tr", 2, 20 } } },
        { "section", { { "kind", 0, 4 }, { "index", 0, 3 }, { "Ls", 100, 9000 } } },
        { "wall", { { "p", 0.1, 10 }, { "phi", 0.6, 1 }, { "sigma", 80, 250 }, { "D", 100, 4000 }, { "t", 3, 40 } } },
        { "insertion", { { "case", 0, 4 }, { "Di", 600, 4000 }, { "d", 20, 290 }, { "e", 0, 150 } } },
        { "pad", { { "row", 0, 6 }, { "thickness", 0, 6 } } },
        { "fill",
            { { "vessel", 0, 1 }, { "D", 800, 4000 }, { "L", 1000, 15000 }, { "density", 500, 1600 },
                { "step", 50, 400 } } },
        { "roof",
            { { "check", 0, 1 }, { "Rn", 8000, 16000 }, { "D", 4000, 12000 }, { "D2", 600, 2000 }, { "a", 0, 50 },
                { "n", 8, 32 }, { "t", 3, 8 }, { "s", 20, 60 }, { "te", 3, 6 }, { "h1", 30, 80 }, { "b1", 5, 12 },
                { "S1", 1000, 2000 }, { "h2", 30, 80 }, { "b2", 5, 12 }, { "S2", 1000, 2000 }, { "e1", 0.5, 3 },
                { "e2", 0.5, 3 } } },
        { "roof-ribs",
            { { "te", 3, 6 }, { "h1", 30, 80 }, { "b1", 5, 12 }, { "S1", 1000, 2000 }, { "h2", 30, 80 },
                { "b2", 5, 12 }, { "S2", 1000, 2000 } } },
        { "stairway",
            { { "H1", 5000, 15000 }, { "Ro", 2000, 6000 }, { "B", 600, 900 }, { "A", 30, 50 }, { "l", 500, 1000 },
                { "l3", 1000, 2000 }, { "b1", 100, 200 } } },
        { "sphere", { { "D", 8000, 20000 }, { "N", 12, 24 }, { "belts", 5, 5 } } },
        { "sphere", { { "scheme", 1, 1 }, { "D", 8000, 20000 } } },
        { "sphere", { { "scheme", 2, 2 }, { "D", 8000, 20000 }, { "belts", 15, 22 }, { "N", 12, 20 } } },
    };
    QRandomGenerator random(20240611);
    for (const auto &[command, list] : ranges) {
        const CliCommand *declared = Command(QString::fromLatin1(command));
        QVERIFY2(declared, command);
        for (int draw = 1; draw <= 4; ++draw) {
            QStringList args;
            for (const Range &range : list) {
                bool integer = false;
                for (const CliInput &input : declared->inputs)
                    integer |= input.name == range.name && input.kind == CliInput::Int;
                const double x = range.low + random.generateDouble() * (range.high - range.low);
                const double value = integer ? std::round(x) : std::round(x * 10) / 10;
                args << QString::fromLatin1(range.name) + QLatin1Char('=') + QString::number(value, 'g', 15);
            }
            if (QLatin1String(command) == QLatin1String("sphere") && !args[0].startsWith(QLatin1String("scheme")))
                args << QStringLiteral("angles=0,22,38,60");
            // The stairway's radii follow the tank's.
            if (QLatin1String(command) == QLatin1String("stairway")) {
                const double Ro = args[1].section(QLatin1Char('='), 1).toDouble();
                args << QStringLiteral("R1=%1").arg(Ro + 206) << QStringLiteral("R2=%1").arg(Ro + 6)
                     << QStringLiteral("R=%1").arg(Ro * 2.4) << QStringLiteral("h=%1").arg(std::round(Ro * 0.22));
            }
            QTest::newRow(qPrintable(QStringLiteral("%1 random %2").arg(QLatin1String(command)).arg(++seen[command])))
                << QString::fromLatin1(command) << args << false;
        }
    }
}

void TestSheetSteps::everyStep()
{
    QFETCH(QString, command);
    QFETCH(QStringList, args);
    QFETCH(bool, said);
    // ring.lib is the users' own file: the pad lookup reads the tests' one.
    const bool pad = command == QLatin1String("pad");
    if (pad)
        SetDataFolderOverride(SourceFolder() + QStringLiteral("/tests/pad/fixtures"));
    const auto restore = qScopeGuard([pad] {
        if (pad)
            SetDataFolderOverride(BuildBinFolder());
    });
    CliSheetCollector collector;
    const CliRun run = RunCli(command, args + QStringList { QStringLiteral("pdf=sheet.pdf") });
    QVERIFY2(run.status == (said ? 1 : 0), qPrintable(run.err));
    QCOMPARE(collector.sheets.size(), size_t(1));
    const CalcSheet &sheet = collector.sheets.front();
    QVERIFY2(run.err.isEmpty() != said, qPrintable(run.err));

    // What the calculation says stands among the sheet's notes, word for word.
    QStringList notes;
    for (const std::string &note : sheet.notes)
        notes << QString::fromStdString(note);
    const QString prefix = QStringLiteral("davaro-calc: %1: ").arg(command);
    for (const QString &line : run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QVERIFY2(line.startsWith(prefix), qPrintable(line));
        QVERIFY2(
            notes.contains(line.mid(prefix.size())), qPrintable(line + QStringLiteral("\nnotes: ") + notes.join(u'|')));
    }

    // Each step's result by its symbol, as the calculation printed it.
    QHash<QString, CalcResult> bySymbol;
    for (const CalcStep &step : sheet.steps) {
        std::vector<CalcResult> all { { step.formula, step.substituted, step.value, step.unit } };
        all.insert(all.end(), step.more.begin(), step.more.end());
        for (const CalcResult &result : all) {
            const QString formula = QString::fromStdString(result.formula);
            const qsizetype equals = formula.indexOf(QStringLiteral(" = "));
            if (equals > 0 && !result.value.empty())
                bySymbol.insert(formula.left(equals), result);
        }
    }
    // The result block: each result that a step computed shows that step's number (to the result's
    // own digits) in that step's unit.
    for (const SheetField &field : sheet.results) {
        const auto step = bySymbol.constFind(QString::fromStdString(field.symbol));
        if (field.symbol.empty() || step == bySymbol.constEnd())
            continue;
        const QString name = QString::fromStdString(field.name) + QStringLiteral(": ");
        QCOMPARE(name + QString::fromStdString(field.unit), name + QString::fromStdString(step->unit));
        const auto shown = PrintedResults(QString::fromStdString(field.value));
        const auto computed = PrintedResults(QString::fromStdString(step->value));
        if (shown && computed && shown->size() == 1 && computed->size() == 1) {
            QVERIFY2(std::fabs(shown->front().value - computed->front().value)
                    <= shown->front().halfUnit + computed->front().halfUnit,
                qPrintable(name + QString::fromStdString(field.value + " / " + step->value)));
        }
    }
    // The roof's verdict follows from its allowable and design loads.
    const auto allowable = bySymbol.constFind(QStringLiteral("[P]"));
    const auto design = bySymbol.constFind(QStringLiteral("P"));
    if (command == QLatin1String("roof") && allowable != bySymbol.constEnd() && design != bySymbol.constEnd()) {
        const double a = QString::fromStdString(allowable->value).toDouble();
        const double p = QString::fromStdString(design->value).toDouble();
        const QString verdict = a >= p ? QStringLiteral("[P] ≥ P，满足要求") : QStringLiteral("[P] < P，不满足要求");
        const QString other = a >= p ? QStringLiteral("不满足要求") : QStringLiteral("，满足要求");
        const QString all = notes.join(u'|');
        QVERIFY2(all.contains(verdict) && !all.contains(other), qPrintable(all));
    }

    // The inputs table shows what the command was given (else the declared default), or that value in
    // the digits the page shows it with.
    const CliCommand *declared = Command(command);
    QVERIFY(declared);
    for (const CliInput &input : declared->inputs) {
        QString value = QString::fromStdString(input.defaultText);
        for (const QString &arg : args) {
            if (arg.section(QLatin1Char('='), 0, 0) == QString::fromStdString(input.name))
                value = arg.section(QLatin1Char('='), 1);
        }
        const QString symbol = SheetSymbol(input.name);
        for (const SheetField &field : sheet.inputs) {
            if (QString::fromStdString(field.symbol) != symbol)
                continue;
            const QString shown = QString::fromStdString(field.value);
            const std::optional<std::vector<Printed>> digits = PrintedResults(shown);
            bool given = false;
            const double number = value.toDouble(&given);
            if (given && digits && digits->size() == 1 && shown != value
                && std::fabs(number - digits->front().value) <= digits->front().halfUnit)
                continue;
            const QString name = QString::fromStdString(field.name) + QStringLiteral(": ");
            QCOMPARE(name + shown, name + value);
        }
    }

    int formulas = 0;
    bool numbersPutIn = false;
    static const QRegularExpression digit(QStringLiteral("\\d"));
    QStringList faults;
    for (const CalcStep &step : sheet.steps) {
        // The step's own result, then each further result it names, as written on lines of their own.
        std::vector<CalcStep> results { step };
        for (const CalcResult &more : step.more)
            results.push_back({ step.description, more.formula, more.substituted, more.value, more.unit });
        for (const CalcStep &result : results) {
            // A platform that cannot be placed leaves the later steps with no number to redo.
            if (said && QString::fromStdString(result.substituted).contains(QLatin1String("nan")))
                continue;
            bool checked = false;
            const QString fault = CheckStep(result, &checked);
            if (!fault.isEmpty())
                faults << QString::fromStdString(step.description) + QStringLiteral(": ") + fault;
            formulas += checked ? 1 : 0;
            numbersPutIn |= QString::fromStdString(result.substituted).contains(digit);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The rule that leaves texts and lookups out leaves the formulas in.
    if (numbersPutIn)
        QVERIFY2(formulas > 0, "no step of the sheet was checked");
}

void TestSheetSteps::evaluator_data()
{
    QTest::addColumn<QString>("substituted");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("holds");

    QTest::newRow("powers") << "W = (45 − 4)×3.1416×4×1000×7850×10⁻⁹"
                            << "4.04" << true;
    QTest::newRow("powers wrong") << "W = (45 − 4)×3.1416×4×1000×7850×10⁻⁹"
                                  << "4.06" << false;
    QTest::newRow("function without parentheses") << "R1 = tan 0.458075×9000"
                                                  << "4437.5" << true;
    QTest::newRow("square of a function") << "h = 6150×√((1 − cos²(2.5×0.314159))/2)"
                                          << "3075" << true;
    QTest::newRow("integer part") << "m = [(7316.75 − 1100)/1500] + 1"
                                  << "5" << true;
    QTest::newRow("integer part wrong") << "n = [7316.75/250]"
                                        << "28" << false;
    QTest::newRow("cube root") << "tm = ((2×4.5³ + 1683.23 + 1466.14)/4)^(1/3)"
                               << "9.40875" << true;
    QTest::newRow("two results") << "R1 = 300/2，R2 = 200/2"
                                 << "150，100" << true;
    QTest::newRow("two results, second wrong") << "R1 = 300/2，R2 = 200/2"
                                               << "150，101" << false;
    QTest::newRow("remark after the result") << "C1 = 2×1144.8645"
                                             << "2289.729（A1 = 2303.164）" << true;
    QTest::newRow("no result named") << "16×148.78"
                                     << "2380.5" << true;
    QTest::newRow("degrees minutes seconds") << "φo = 0.458075×180/3.141593"
                                             << "26度14分44秒" << true;
    QTest::newRow("degrees one second off") << "φo = 0.458075×180/3.141593"
                                            << "26度14分46秒" << false;
    // An operand rounded to fewer digits than the result needs gives another last digit.
    QTest::newRow("operand too short") << "A₃ = 15700/2×1.0472"
                                       << "8220.502" << false;
    QTest::newRow("operand long enough") << "A₃ = 15700/2×1.04719767"
                                         << "8220.502" << true;
    QTest::newRow("symbol left in") << "J1 = te³ + 1"
                                    << "92.1" << false;
}

void TestSheetSteps::evaluator()
{
    QFETCH(QString, substituted);
    QFETCH(QString, value);
    QFETCH(bool, holds);
    bool checked = false;
    const QString fault = CheckStep({ "", "", substituted.toStdString(), value.toStdString(), "" }, &checked);
    QVERIFY(checked);
    QVERIFY2(fault.isEmpty() == holds, qPrintable(fault));
}

QTEST_GUILESS_MAIN(TestSheetSteps)
#include "test_sheetsteps.moc"
