// davaro2000 - engineering calculator for process plant design.
#include "pages/support/supportpage.h"

#include "pages/support/supportfields.h"

#include "pages/support/supportcalc.h"
#include "platform/gridctrl.h"
#include "tablegrid/tablegrid.h"

#include "ui_supportpage.h"

#include <QSignalBlocker>

CBrase::CBrase(QWidget *parent)
    : PropertyPage(158, QStringLiteral("容器支座"), parent)
    , ui(std::make_unique<Ui::CBrase>())
{
    BuildWhenShown(QSize(468, 329));
}

void CBrase::BuildControls()
{
    ui->setupUi(this);
    m_grid = ui->gridTable;
    SetUpTableGrid(m_grid, &m_loader, [this](bool tableChanged) {
        if (initialized())
            ReloadTables(tableChanged);
    });
    // The blanks in the saddle model texts line their columns up in a font whose Latin letters are
    // half as wide as its Chinese ones; a pixel smaller, the longest text fits the box.
    QFont aligned = ui->comboModel->font();
    aligned.setPixelSize(11);
    aligned.setFamilies({ QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("Noto Sans Mono CJK SC"),
        QStringLiteral("NSimSun"), QStringLiteral("SimSun") });
    ui->comboModel->setFont(aligned);

    connect(ui->comboKind, &QComboBox::currentIndexChanged, this, &CBrase::OnSelchangeType);
    connect(ui->comboModel, &QComboBox::currentIndexChanged, this, &CBrase::OnSelchangeModel);
}

CBrase::~CBrase() = default;

void CBrase::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    {
        const QSignalBlocker blocker(ui->comboKind);
        for (const std::string &text : SupportKinds())
            ui->comboKind->addItem(QString::fromStdString(text));
        ui->comboKind->setCurrentIndex(0);
    }
    MarkTables();
    OnSelchangeType();
}

void CBrase::ReloadTables(bool tableChanged)
{
    MarkTables();
    if (tableChanged)
        OnSelchangeModel();
}

void CBrase::MarkTables()
{
    m_loader.PresentTablesInto([this](TablePresence presence) {
        m_presence = std::move(presence);
        MarkMissingTables(ui->comboKind, [this](int i) {
            const std::string kind = ui->comboKind->itemText(i).toStdString();
            for (const std::string &model : SupportModelsOf(kind)) {
                if (!m_presence.Missing(QString::fromStdString(SupportTableName(kind, model))))
                    return false;
            }
            return true;
        });
        MarkModels();
    });
}

void CBrase::OnSelchangeType()
{
    {
        const QSignalBlocker blocker(ui->comboModel);
        ui->comboModel->clear();
        for (const std::string &text : SupportModelsOf(ui->comboKind->currentText().toStdString()))
            ui->comboModel->addItem(QString::fromStdString(text));
        ui->comboModel->setCurrentIndex(0);
    }
    MarkModels();
    OnSelchangeModel();
}

void CBrase::MarkModels()
{
    const std::string kind = ui->comboKind->currentText().toStdString();
    MarkMissingTables(ui->comboModel, [this, &kind](int i) {
        return m_presence.Missing(
            QString::fromStdString(SupportTableName(kind, ui->comboModel->itemText(i).toStdString())));
    });
}

void CBrase::OnSelchangeModel()
{
    const std::string table
        = SupportTableName(ui->comboKind->currentText().toStdString(), ui->comboModel->currentText().toStdString());
    m_loader.LoadInto(
        QString::fromStdString(table), [this](TableLoad loaded) { ShowTableLoad(m_grid, std::move(loaded)); });
}

void CBrase::SaveInputs(PageInputs &into)
{
    // A page not yet shown has loaded no table: it holds no choice.
    if (!initialized())
        return;
    SupportChoice in;
    in.kind = ChoiceText(ui->comboKind);
    in.model = ChoiceText(ui->comboModel);
    into["support"] = SupportFields().Write(in);
}

QStringList CBrase::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "support" }))
        return {};
    SupportChoice in;
    QStringList problems = Named("support", SupportFields().Read(from.at("support"), in));
    if (const QString problem = ChooseText(ui->comboKind, in.kind, "support.kind"); !problem.isEmpty())
        problems << problem;
    if (const QString problem = ChooseText(ui->comboModel, in.model, "support.model"); !problem.isEmpty())
        problems << problem;
    return problems;
}
