// davaro2000 - engineering calculator for process plant design.
#include "pages/roof/roofribdlg.h"

#include "platform/dataexchange.h"
#include "ui_roofribdlg.h"

namespace {

RoofStiffenerInput Zeros()
{
    RoofStiffenerInput v;
    v.elasticModulusMPa = 0;
    v.effectiveThickness = 0;
    v.latitudinalHeight = 0;
    v.latitudinalThickness = 0;
    v.latitudinalSpacing = 0;
    v.meridionalHeight = 0;
    v.meridionalThickness = 0;
    v.meridionalSpacing = 0;
    v.latitudinalCentroid = 0;
    v.meridionalCentroid = 0;
    return v;
}

} // namespace

CRoofRibDlg::CRoofRibDlg(QWidget *parent)
    : QDialog(parent)
    , m_values(Zeros())
    , m_ui(new Ui::CRoofRibDlg)
{
    m_ui->setupUi(this);
    m_ui->pictureRib->SetPicture(QStringLiteral(":/roof/rib.svg"));
    // Message map.
    connect(m_ui->buttonOk, &QPushButton::clicked, this, &CRoofRibDlg::OnOK);
}

CRoofRibDlg::~CRoofRibDlg() = default;

void CRoofRibDlg::DoDataExchange(DataExchange &dx)
{
    dx.Int(m_ui->editElasticModulus, m_values.elasticModulusMPa);
    dx.Double(m_ui->editLatitudinalThickness, m_values.latitudinalThickness);
    dx.Double(m_ui->editMeridionalThickness, m_values.meridionalThickness);
    dx.Double(m_ui->editLatitudinalHeight, m_values.latitudinalHeight);
    dx.Double(m_ui->editMeridionalHeight, m_values.meridionalHeight);
    dx.Int(m_ui->editLatitudinalSpacing, m_values.latitudinalSpacing);
    dx.Int(m_ui->editMeridionalSpacing, m_values.meridionalSpacing);
    dx.Double(m_ui->editEffectiveThickness, m_values.effectiveThickness);
}

bool CRoofRibDlg::UpdateData(bool saveAndValidate)
{
    DataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    return dx.ok();
}

int CRoofRibDlg::exec()
{
    UpdateData(false);
    m_ui->editElasticModulus->setFocus(Qt::OtherFocusReason);
    return QDialog::exec();
}

void CRoofRibDlg::OnOK()
{
    // A refused box has shown its message once and keeps the dialog open.
    if (!UpdateData(true))
        return;
    const RibCentroids e = ComputeRibCentroids(m_values);
    m_values.latitudinalCentroid = e.latitudinal;
    m_values.meridionalCentroid = e.meridional;
    accept();
}
