// davaro2000 - engineering calculator for process plant design.
#include "pages/roof/roofpage.h"

#include "pages/roof/rooffields.h"
#include "pages/roof/roofribdlg.h"
#include "pages/roof/roofsheet.h"
#include "platform/dataexchange.h"
#include "ui_roofpage.h"

CTankTopDlg::CTankTopDlg(QWidget *parent)
    : PropertyPage(156, QStringLiteral("罐顶设计"), parent)
    , m_ui(new Ui::CTankTopDlg)
{
    const TankRoofInput defaults;
    m_dDomeRadius = defaults.domeRadius;
    m_dTankDiameter = defaults.tankDiameter;
    m_dHoleDiameter = defaults.holeDiameter;
    m_dEdgeGap = defaults.edgeGap;
    m_nPlates = defaults.plates;
    m_dThickness = defaults.thickness;
    m_dOverlap = defaults.overlap;

    BuildWhenShown(QSize(470, 328), QSize(469, 329));
}

void CTankTopDlg::BuildControls()
{
    m_ui->setupUi(this);
    GrowWithSheet(m_ui->editResult);
    m_ui->pictureRoof->SetPicture(QStringLiteral(":/roof/roof.svg"));

    // Message map.
    connect(m_ui->buttonCalculate, &QPushButton::clicked, this, &CTankTopDlg::OnCalculate);
    connect(m_ui->buttonStiffenerInput, &QPushButton::clicked, this, &CTankTopDlg::OnStiffenerInput);
    connect(m_ui->checkStiffener, &QCheckBox::clicked, this, &CTankTopDlg::OnStiffenerCheck);
}

CTankTopDlg::~CTankTopDlg() = default;

void CTankTopDlg::DoDataExchange(DataExchange &dx)
{
    dx.Double(m_ui->editDomeRadius, m_dDomeRadius);
    dx.Double(m_ui->editTankDiameter, m_dTankDiameter);
    dx.Double(m_ui->editHoleDiameter, m_dHoleDiameter);
    dx.Double(m_ui->editEdgeGap, m_dEdgeGap);
    dx.Int(m_ui->editPlates, m_nPlates);
    dx.Double(m_ui->editThickness, m_dThickness);
    dx.Double(m_ui->editOverlap, m_dOverlap);
}

void CTankTopDlg::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    m_stiffener = RoofStiffenerInput();
    OnStiffenerCheck();
    m_ui->editDomeRadius->setFocus(Qt::OtherFocusReason);
}

void CTankTopDlg::OnStiffenerCheck()
{
    m_ui->buttonStiffenerInput->setEnabled(m_ui->checkStiffener->isChecked());
}

void CTankTopDlg::OnStiffenerInput()
{
    CRoofRibDlg dialog(window());
    dialog.m_values = m_stiffener;
    // Escape has not taken the boxes: the page keeps its values then.
    if (dialog.exec() == QDialog::Accepted)
        m_stiffener = dialog.m_values;
}

void CTankTopDlg::OnCalculate()
{
    Calculate(false);
}

void CTankTopDlg::CalculateQuietly()
{
    Calculate(true);
}

void CTankTopDlg::Calculate(bool quiet)
{
    // The roof's calculation refuses nothing: quietly, only the boxes are read without a message.
    TakeControls(quiet);
    const bool check = m_ui->checkStiffener->isChecked();
    const TankRoofInput in = Inputs().roof;
    const TankRoofResult result = ComputeTankRoof(in, m_stiffener, check);
    m_ui->editResult->setPlainText(QString::fromStdString(FormatTankRoofReport(result)));
    SetLastCalcSheet([in, ribs = m_stiffener, check] { return TankRoofSheet(in, ribs, check); });
}

RoofInputs CTankTopDlg::Inputs() const
{
    RoofInputs in;
    in.roof.domeRadius = m_dDomeRadius;
    in.roof.tankDiameter = m_dTankDiameter;
    in.roof.holeDiameter = m_dHoleDiameter;
    in.roof.edgeGap = m_dEdgeGap;
    in.roof.plates = m_nPlates;
    in.roof.thickness = m_dThickness;
    in.roof.overlap = m_dOverlap;
    in.ribs = m_stiffener;
    in.check = m_ui->checkStiffener->isChecked() ? 1 : 0;
    return in;
}

void CTankTopDlg::SaveInputs(PageInputs &into)
{
    if (initialized())
        ReadControlsQuietly();
    into["roof"] = RoofFields().Write(initialized() ? Inputs() : RoofInputs());
}

QStringList CTankTopDlg::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "roof" }))
        return {};
    RoofInputs in = Inputs();
    const QStringList problems = Named("roof", RoofFields().Read(from.at("roof"), in));
    m_dDomeRadius = in.roof.domeRadius;
    m_dTankDiameter = in.roof.tankDiameter;
    m_dHoleDiameter = in.roof.holeDiameter;
    m_dEdgeGap = in.roof.edgeGap;
    m_nPlates = in.roof.plates;
    m_dThickness = in.roof.thickness;
    m_dOverlap = in.roof.overlap;
    m_stiffener = in.ribs;
    m_ui->checkStiffener->setChecked(in.check != 0);
    OnStiffenerCheck();
    UpdateData(false);
    return problems;
}
