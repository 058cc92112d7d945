// davaro2000 - engineering calculator for process plant design.
#include "pages/manhole/manholepage.h"

#include "pages/manhole/manholefields.h"

#include "pages/manhole/manholecalc.h"
#include "platform/gridctrl.h"
#include "tablegrid/tablegrid.h"

#include "ui_manholepage.h"

#include <QSignalBlocker>

CMan::CMan(QWidget *parent)
    : PropertyPage(183, QStringLiteral("人 孔"), parent)
    , ui(std::make_unique<Ui::CMan>())
{
    BuildWhenShown(QSize(468, 329));
}

void CMan::BuildControls()
{
    ui->setupUi(this);
    m_grid = ui->gridTable;
    SetUpTableGrid(m_grid, &m_loader, [this](bool tableChanged) {
        if (initialized())
            ReloadTables(tableChanged);
    });

    connect(ui->comboManhole, &QComboBox::currentIndexChanged, this, &CMan::OnSelchangeType);
    connect(ui->buttonAnd, &QPushButton::clicked, this, &CMan::OnButtonAnd);
}

CMan::~CMan() = default;

void CMan::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    {
        const QSignalBlocker blocker(ui->comboManhole);
        for (const std::string &text : ManholeKinds())
            ui->comboManhole->addItem(QString::fromStdString(text));
        ui->comboManhole->setCurrentIndex(0);
    }
    for (const std::string &text : ManholePressures())
        m_pressures.append(QString::fromStdString(text));
    MarkTables();
    OnSelchangeType();
}

void CMan::MarkTables()
{
    m_loader.PresentTablesInto([this](TablePresence presence) {
        m_presence = std::move(presence);
        MarkMissingTables(ui->comboManhole, [this](int i) {
            return m_presence.Missing(
                QString::fromStdString(ManholeTableName(ui->comboManhole->itemText(i).toStdString())));
        });
    });
}

void CMan::LoadTable()
{
    const std::string table = ManholeTableName(ui->comboManhole->currentText().toStdString());
    m_loader.LoadInto(
        QString::fromStdString(table), [this](TableLoad loaded) { ShowTableLoad(m_grid, std::move(loaded)); });
}

void CMan::ReloadTables(bool tableChanged)
{
    MarkTables();
    if (tableChanged)
        LoadTable();
}

void CMan::OnSelchangeType()
{
    const ManholePressureRange range = ManholeRangeOf(ui->comboManhole->currentIndex());
    {
        const QSignalBlocker blocker(ui->comboPressure);
        ui->comboPressure->clear();
        for (int i = range.first; i <= range.last; ++i)
            ui->comboPressure->addItem(m_pressures.value(i));
        ui->comboPressure->setCurrentIndex(0);
    }
    LoadTable();
}

void CMan::OnButtonAnd()
{
}

void CMan::SaveInputs(PageInputs &into)
{
    // A page not yet shown has loaded no table: it holds no choice.
    if (!initialized())
        return;
    ManholeChoice in;
    in.name = ChoiceText(ui->comboManhole);
    in.pressure = ChoiceText(ui->comboPressure);
    into["manhole"] = ManholeFields().Write(in);
}

QStringList CMan::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "manhole" }))
        return {};
    ManholeChoice in;
    QStringList problems = Named("manhole", ManholeFields().Read(from.at("manhole"), in));
    if (const QString problem = ChooseText(ui->comboManhole, in.name, "manhole.name"); !problem.isEmpty())
        problems << problem;
    if (const QString problem = ChooseText(ui->comboPressure, in.pressure, "manhole.pressure"); !problem.isEmpty())
        problems << problem;
    return problems;
}
