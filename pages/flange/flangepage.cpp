// davaro2000 - engineering calculator for process plant design.
#include "pages/flange/flangepage.h"

#include "pages/flange/flangefields.h"

#include "pages/flange/flangecalc.h"
#include "platform/gridctrl.h"
#include "tablegrid/tablegrid.h"

#include "ui_flangepage.h"

#include <QSignalBlocker>

CFlange::CFlange(QWidget *parent)
    : PropertyPage(152, QStringLiteral("管法兰  "), parent)
    , ui(std::make_unique<Ui::CFlange>())
{
    BuildWhenShown(QSize(468, 329));
}

void CFlange::BuildControls()
{
    ui->setupUi(this);
    m_comboPressure = ui->comboPressure;
    m_comboType = ui->comboType;
    m_grid = ui->gridTable;
    SetUpTableGrid(m_grid, &m_loader, [this](bool tableChanged) {
        if (initialized())
            ReloadTables(tableChanged);
    });

    connect(m_comboType, &QComboBox::currentIndexChanged, this, &CFlange::OnSelchangeType);
    connect(m_comboPressure, &QComboBox::currentIndexChanged, this, &CFlange::OnSelchangePressure);
}

CFlange::~CFlange() = default;

void CFlange::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    for (const std::string &text : FlangeTypes())
        m_types.append(QString::fromStdString(text));
    for (const std::string &text : FlangePressures())
        m_pressures.append(QString::fromStdString(text));
    {
        const QSignalBlocker typeBlocker(m_comboType);
        const QSignalBlocker pressureBlocker(m_comboPressure);
        m_comboType->addItems(m_types);
        m_comboPressure->addItems(m_pressures);
        m_comboType->setCurrentIndex(0);
        m_comboPressure->setCurrentIndex(0);
    }
    MarkTables();
    OnSelchangeType();
}

void CFlange::ReloadTables(bool tableChanged)
{
    MarkTables();
    if (tableChanged)
        LoadTable();
}

void CFlange::MarkTables()
{
    m_loader.PresentTablesInto([this](TablePresence presence) {
        m_presence = std::move(presence);
        MarkMissingTables(m_comboType, [this](int i) {
            const std::string code = FlangeCode(m_comboType->itemText(i).toStdString());
            const FlangePressureRange range = FlangeRangeOf(code);
            for (int k = range.first; k <= range.last; ++k) {
                if (!m_presence.Missing(
                        QString::fromStdString(FlangeTableName(code, m_pressures.value(k).toStdString()))))
                    return false;
            }
            return true;
        });
        MarkPressures();
    });
}

void CFlange::OnSelchangeType()
{
    const std::string previous = m_comboPressure->currentText().toStdString();
    const FlangePressureRange range = FlangeRangeOf(FlangeCode(m_comboType->currentText().toStdString()));
    {
        const QSignalBlocker blocker(m_comboPressure);
        m_comboPressure->clear();
        for (int i = range.first; i <= range.last; ++i)
            m_comboPressure->addItem(m_pressures.value(i));
        m_comboPressure->setCurrentIndex(CarriedPressureEntry(previous, range));
    }
    MarkPressures();
    LoadTable();
}

void CFlange::MarkPressures()
{
    const std::string code = FlangeCode(m_comboType->currentText().toStdString());
    MarkMissingTables(m_comboPressure, [this, &code](int i) {
        return m_presence.Missing(
            QString::fromStdString(FlangeTableName(code, m_comboPressure->itemText(i).toStdString())));
    });
}

void CFlange::OnSelchangePressure()
{
    LoadTable();
}

void CFlange::LoadTable()
{
    const std::string code = FlangeCode(m_comboType->currentText().toStdString());
    const std::string table = FlangeTableName(code, m_comboPressure->currentText().toStdString());
    m_loader.LoadInto(
        QString::fromStdString(table), [this](TableLoad loaded) { ShowTableLoad(m_grid, std::move(loaded)); });
}

void CFlange::SaveInputs(PageInputs &into)
{
    // A page not yet shown has loaded no table: it holds no choice.
    if (!initialized())
        return;
    FlangeChoice in;
    in.type = ChoiceText(ui->comboType);
    in.pressure = ChoiceText(ui->comboPressure);
    into["flange"] = FlangeFields().Write(in);
}

QStringList CFlange::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "flange" }))
        return {};
    FlangeChoice in;
    QStringList problems = Named("flange", FlangeFields().Read(from.at("flange"), in));
    if (const QString problem = ChooseText(ui->comboType, in.type, "flange.type"); !problem.isEmpty())
        problems << problem;
    if (const QString problem = ChooseText(ui->comboPressure, in.pressure, "flange.pressure"); !problem.isEmpty())
        problems << problem;
    return problems;
}
