// davaro2000 - engineering calculator for process plant design.
#include "pages/stairway/stairwaypage.h"

#include "pages/stairway/stairwaycalc.h"
#include "pages/stairway/stairwayfields.h"
#include "pages/stairway/stairwaysheet.h"
#include "platform/dataexchange.h"
#include "platform/message.h"
#include "ui_stairwaypage.h"

#include <QApplication>
#include <QEvent>

CPanTi::CPanTi(QWidget *parent)
    : PropertyPage(182, QStringLiteral("盘梯"), parent)
    , m_ui(new Ui::CPanTi)
{
    const StairwayInput defaults;
    m_dShellHeight = defaults.shellHeight;
    m_dTankRadius = defaults.tankRadius;
    m_dStairWidth = defaults.stairWidth;
    m_dRoofRadius = defaults.roofRadius;
    m_dRoofHeight = defaults.roofHeight;
    m_dRiseAngle = defaults.riseAngleDeg;
    m_dInnerRadius = defaults.innerRadius;
    m_dPlatformDistance = defaults.platformDistance;
    m_dBracketSpacing = defaults.bracketSpacing;
    m_nPlateWidth = defaults.plateWidth;
    m_dBottomShellRadius = defaults.bottomShellRadius;

    BuildWhenShown(QSize(466, 315), QSize(469, 329));
}

void CPanTi::BuildControls()
{
    m_ui->setupUi(this);
    GrowWithSheet(m_ui->editResult);

    // Message map.
    connect(m_ui->buttonCalculate, &QPushButton::clicked, this, &CPanTi::OnCalculate);
}

CPanTi::~CPanTi()
{
    // The balloon goes before the page: no event may reach it while it is being destroyed.
    qApp->removeEventFilter(this);
}

void CPanTi::DoDataExchange(DataExchange &dx)
{
    dx.Double(m_ui->editRiseAngle, m_dRiseAngle);
    dx.Double(m_ui->editStairWidth, m_dStairWidth);
    dx.Double(m_ui->editInnerRadius, m_dInnerRadius);
    dx.Double(m_ui->editShellHeight, m_dShellHeight);
    dx.Double(m_ui->editRoofRadius, m_dRoofRadius);
    dx.Double(m_ui->editTankRadius, m_dTankRadius);
    dx.Double(m_ui->editRoofHeight, m_dRoofHeight);
    dx.Double(m_ui->editPlatformDistance, m_dPlatformDistance);
    dx.Double(m_ui->editBracketSpacing, m_dBracketSpacing);
    dx.Int(m_ui->editPlateWidth, m_nPlateWidth);
    dx.Double(m_ui->editBottomShellRadius, m_dBottomShellRadius);
}

void CPanTi::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    if (m_tip.Create(this)) {
        m_tip.m_bFollowCursor = true;
        m_tip.AddTool(m_ui->editBracketSpacing, QStringLiteral("一般取1500~2000mm"), QColor(0, 0, 255));
        m_tip.AddTool(m_ui->editPlatformDistance, QStringLiteral("一般取800~1000mm"), QColor(0, 0, 255));
    }
    // Events reach a page's controls directly; the page looks at them first through the
    // application, as a dialog's message loop would let it.
    qApp->installEventFilter(this);
    m_ui->editShellHeight->setFocus(Qt::OtherFocusReason);
}

bool CPanTi::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Leave:
        break;
    default:
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    const bool ours = widget == this || isAncestorOf(widget) || widget == &m_tip || m_tip.isAncestorOf(widget);
    return ours ? PreTranslateMessage(watched, event) : false;
}

bool CPanTi::PreTranslateMessage(QObject *receiver, QEvent *event)
{
    if (m_tip.created())
        m_tip.RelayEvent(receiver, event);
    return false;
}

void CPanTi::OnCalculate()
{
    Calculate(false);
}

void CPanTi::CalculateQuietly()
{
    Calculate(true);
}

void CPanTi::Calculate(bool quiet)
{
    TakeControls(quiet);
    const StairwayInput in = Inputs();
    const StairwayResult result = ComputeStairway(in);
    if (quiet && result.tooManyBrackets) {
        m_ui->editResult->clear();
        SetLastCalcSheet({});
        return;
    }
    m_ui->editResult->setPlainText(QString::fromStdString(FormatStairwayReport(result)));
    SetLastCalcSheet([in] { return StairwaySheet(in); });
    if (result.tooManyBrackets)
        ShowMessage(QString::fromStdString(StairwayBracketLimitMessage(result)));
}

StairwayInput CPanTi::Inputs() const
{
    StairwayInput in;
    in.shellHeight = m_dShellHeight;
    in.tankRadius = m_dTankRadius;
    in.stairWidth = m_dStairWidth;
    in.roofRadius = m_dRoofRadius;
    in.roofHeight = m_dRoofHeight;
    in.riseAngleDeg = m_dRiseAngle;
    in.innerRadius = m_dInnerRadius;
    in.platformDistance = m_dPlatformDistance;
    in.bracketSpacing = m_dBracketSpacing;
    in.plateWidth = m_nPlateWidth;
    in.bottomShellRadius = m_dBottomShellRadius;
    return in;
}

void CPanTi::SaveInputs(PageInputs &into)
{
    if (initialized())
        ReadControlsQuietly();
    into["stairway"] = StairwayFields().Write(Inputs());
}

QStringList CPanTi::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "stairway" }))
        return {};
    StairwayInput in = Inputs();
    const QStringList problems = Named("stairway", StairwayFields().Read(from.at("stairway"), in));
    m_dShellHeight = in.shellHeight;
    m_dTankRadius = in.tankRadius;
    m_dStairWidth = in.stairWidth;
    m_dRoofRadius = in.roofRadius;
    m_dRoofHeight = in.roofHeight;
    m_dRiseAngle = in.riseAngleDeg;
    m_dInnerRadius = in.innerRadius;
    m_dPlatformDistance = in.platformDistance;
    m_dBracketSpacing = in.bracketSpacing;
    m_nPlateWidth = in.plateWidth;
    m_dBottomShellRadius = in.bottomShellRadius;
    UpdateData(false);
    return problems;
}
