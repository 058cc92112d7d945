// davaro2000 - engineering calculator for process plant design.
#include "pages/fill/fillpage.h"

#include "pages/fill/fillfields.h"

#include "pages/fill/fillcalc.h"
#include "pages/fill/fillcurve.h"
#include "pages/fill/fillexport.h"
#include "pages/fill/fillleveldialog.h"
#include "pages/fill/filllist.h"
#include "pages/fill/fillsheet.h"
#include "platform/dataexchange.h"
#include "platform/filedialogs.h"
#include "platform/message.h"
#include "ui_fillpage.h"

#include <QColorDialog>
#include <QMenu>

namespace {

constexpr int kMinStep = 1;
constexpr int kMaxStep = 1000;

const char *const kEllipticalHeads = "椭圆形封头";
const char *const kShellDiameterLabel = "筒体内径D[mm]:";
const char *const kSphereDiameterLabel = "罐体内径D[mm]:";
const char *const kHorizontalPicture = ":/fill/horizontal.svg";
const char *const kSpherePicture = ":/fill/sphere.svg";

} // namespace

CVolumn::CVolumn(QWidget *parent)
    : PropertyPage(141, QStringLiteral("充满系数"), parent)
    , ui(std::make_unique<Ui::CVolumn>())
{
    BuildWhenShown(QSize(488, 328), QSize(469, 333));
}

void CVolumn::BuildControls()
{
    ui->setupUi(this);
    // The vessel drop-down's texts are its field's entries.
    for (const std::string &text : FillFields().Find("vessel")->info.entries)
        ui->comboVesselKind->addItem(QString::fromStdString(text));
    GrowWithSheet(ui->listTable);
    m_list = ui->listTable;
    m_chooseColor = [](QWidget *owner, const QColor &initial) { return QColorDialog::getColor(initial, owner); };
    m_chooseFile = [](QWidget *owner, const QString &caption, const QString &filter, const QString &suggested) {
        return ChooseSaveFile(owner, caption, suggested, filter);
    };
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(ui->buttonCompute, &QPushButton::clicked, this, &CVolumn::OnCompute);
    connect(ui->buttonTextColor, &QPushButton::clicked, this, &CVolumn::OnTextColor);
    connect(ui->buttonBackColor, &QPushButton::clicked, this, &CVolumn::OnBackColor);
    connect(ui->comboVesselKind, &QComboBox::currentIndexChanged, this, &CVolumn::OnVesselTypeChange);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CVolumn::OnListMenu);
}

CVolumn::~CVolumn() = default;

void CVolumn::DoDataExchange(DataExchange &dx)
{
    // The list is bound as a control: nothing to exchange.
    dx.Int(ui->editDiameter, m_nDiameter);
    dx.Int(ui->editLength, m_nLength);
    dx.Double(ui->editDensity, m_dDensity);
    dx.IntRange(ui->editStep, m_nStep, kMinStep, kMaxStep);
}

void CVolumn::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    m_bTableShown = false;

    // Four equal columns that fit beside the vertical scroll bar, which long tables always have.
    const int width = m_list->EqualColumnWidth(4);
    m_list->SetBkColor(QColor(255, 0, 255));
    m_list->SetTextBkColor(QColor(0, 255, 255));
    m_list->SetTextColor(QColor(255, 0, 0));
    m_list->SetColumns(
        { QStringLiteral("液面高度"), QStringLiteral("充满系数"), QStringLiteral("容积"), QStringLiteral("液体重量") },
        width);

    {
        const QSignalBlocker blockVessel(ui->comboVesselKind);
        const QSignalBlocker blockHead(ui->comboHeadKind);
        ui->comboVesselKind->setCurrentIndex(0);
        ui->comboHeadKind->setCurrentIndex(0);
    }
    OnVesselTypeChange();
}

void CVolumn::OnCompute()
{
    Compute(false);
}

void CVolumn::CalculateQuietly()
{
    Compute(true);
}

void CVolumn::Compute(bool quiet)
{
    switch (ui->comboVesselKind->currentIndex()) {
    case 0:
        ComputeHorizontal(quiet);
        break;
    case 1:
        ComputeSphere(quiet);
        break;
    default:
        break;
    }
}

void CVolumn::ComputeHorizontal(bool quiet)
{
    m_bTableShown = true;
    TakeControls(quiet);
    m_list->DeleteAllItems();
    if (m_nStep == 0)
        return;
    FillInput input;
    input.vessel = FillInput::Horizontal;
    input.diameterMm = m_nDiameter;
    input.lengthMm = m_nLength;
    input.densityKgPerM3 = m_dDensity;
    input.stepMm = m_nStep;
    input.elliptical = ui->comboHeadKind->currentText() == QString::fromUtf8(kEllipticalHeads);
    ShowTable(input, quiet);
}

void CVolumn::ComputeSphere(bool quiet)
{
    TakeControls(quiet);
    m_list->DeleteAllItems();
    if (m_nStep == 0)
        return;
    FillInput input;
    input.vessel = FillInput::Sphere;
    input.diameterMm = m_nDiameter;
    input.densityKgPerM3 = m_dDensity;
    input.stepMm = m_nStep;
    ShowTable(input, quiet);
}

void CVolumn::ShowTable(const FillInput &input, bool quiet)
{
    // One computation for the list and the sheet.
    CalcTrace trace;
    const FillTable table = MakeFillTable(input, &trace);
    // Only a diameter of -2^31 with a step of -1 gets here (2^31 rows), but it must not wrap.
    if (table.rowCount() > FillListView::kMaxRows && quiet) {
        SetLastCalcSheet({});
        return;
    }
    if (table.rowCount() > FillListView::kMaxRows) {
        ShowMessage(QStringLiteral("液面高度的行数（%1 行）超过列表所能显示的 %2 行，请加大液位高度间隔。")
                        .arg(table.rowCount())
                        .arg(FillListView::kMaxRows));
        return;
    }
    m_listed = input;
    m_list->SetTable(table);
    SetLastCalcSheet([input, table, steps = std::move(trace.steps)] { return FillSheet(input, table, steps); });
}

QMenu *CVolumn::CreateListMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const bool rows = m_list->itemCount() > 0;
    menu->addAction(QStringLiteral("导出 CSV…"), this, [this]() { OnExport(false); })->setEnabled(rows);
    menu->addAction(QStringLiteral("导出 Excel…"), this, [this]() { OnExport(true); })->setEnabled(rows);
    menu->addAction(QStringLiteral("复制"), m_list, &FillListView::Copy)->setEnabled(rows);
    menu->addSeparator();
    menu->addAction(QStringLiteral("由容积求液位…"), this, &CVolumn::OnLevelFromVolume)->setEnabled(rows);
    menu->addAction(QStringLiteral("曲线图…"), this, &CVolumn::OnCurve)->setEnabled(rows);
    return menu;
}

void CVolumn::OnListMenu(const QPoint &position)
{
    QMenu *menu = CreateListMenu(this);
    menu->exec(m_list->viewport()->mapToGlobal(position));
    menu->deleteLater();
}

void CVolumn::OnExport(bool xlsx)
{
    ExportFillTable(this, m_chooseFile, xlsx ? FillFileFormat::Xlsx : FillFileFormat::Csv, RowsOf(m_list->table()),
        FillInputCells(m_listed, false));
}

void CVolumn::OnLevelFromVolume()
{
    FillLevelDialog dialog(m_listed, m_chooseFile, this);
    dialog.exec();
}

void CVolumn::OnCurve()
{
    FillCurveDialog dialog(m_listed, m_chooseFile, this);
    dialog.resize(dialog.sizeHint());
    dialog.exec();
}

void CVolumn::OnTextColor()
{
    const QColor color = m_chooseColor(this, Qt::black);
    if (color.isValid())
        m_list->SetTextColor(color);
    if (m_bTableShown)
        OnCompute();
}

void CVolumn::OnBackColor()
{
    const QColor color = m_chooseColor(this, Qt::black);
    if (color.isValid())
        m_list->SetTextBkColor(color);
    if (m_bTableShown)
        OnCompute();
}

void CVolumn::OnVesselTypeChange()
{
    const int kind = ui->comboVesselKind->currentIndex();
    if (kind != 0 && kind != 1)
        return;
    const bool horizontal = kind == 0;
    m_list->DeleteAllItems();
    ui->labelDiameter->setText(QString::fromUtf8(horizontal ? kShellDiameterLabel : kSphereDiameterLabel));
    ui->labelLength->setVisible(horizontal);
    ui->editLength->setVisible(horizontal);
    ui->labelHeadKind->setVisible(horizontal);
    ui->comboHeadKind->setVisible(horizontal);
    ui->pictureVessel->SetPicture(QString::fromLatin1(horizontal ? kHorizontalPicture : kSpherePicture));
}

void CVolumn::SaveInputs(PageInputs &into)
{
    FillInput in;
    if (initialized()) {
        ReadControlsQuietly();
        in.vessel = ui->comboVesselKind->currentIndex();
        in.elliptical = ui->comboHeadKind->currentIndex() != 1;
        in.diameterMm = m_nDiameter;
        in.lengthMm = m_nLength;
        in.densityKgPerM3 = m_dDensity;
        in.stepMm = m_nStep;
    }
    into["fill"] = FillFields().Write(in);
}

QStringList CVolumn::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "fill" }))
        return {};
    FillInput in;
    in.vessel = ui->comboVesselKind->currentIndex();
    in.elliptical = ui->comboHeadKind->currentIndex() != 1;
    in.diameterMm = m_nDiameter;
    in.lengthMm = m_nLength;
    in.densityKgPerM3 = m_dDensity;
    in.stepMm = m_nStep;
    QStringList problems = Named("fill", FillFields().Read(from.at("fill"), in));
    if (in.vessel < 0 || in.vessel >= ui->comboVesselKind->count()) {
        problems
            << QStringLiteral("fill.vessel：没有第 %1 项（共 %2 项）").arg(in.vessel).arg(ui->comboVesselKind->count());
        in.vessel = ui->comboVesselKind->currentIndex();
    }
    m_nDiameter = in.diameterMm;
    m_nLength = in.lengthMm;
    m_dDensity = in.densityKgPerM3;
    m_nStep = in.stepMm;
    {
        const QSignalBlocker blockVessel(ui->comboVesselKind);
        const QSignalBlocker blockHead(ui->comboHeadKind);
        ui->comboVesselKind->setCurrentIndex(in.vessel);
        ui->comboHeadKind->setCurrentIndex(in.elliptical ? 0 : 1);
    }
    OnVesselTypeChange();
    UpdateData(false);
    return problems;
}
