// davaro2000 - engineering calculator for process plant design.
#include "pages/sphere/spherepage.h"

#include "pages/sphere/spherecalc.h"
#include "pages/sphere/spherefields.h"
#include "pages/sphere/spheresheet.h"
#include "platform/dataexchange.h"
#include "platform/message.h"
#include "ui_spherepage.h"

#include <initializer_list>

namespace {

const char *const kOrangePeelPicture = ":/sphere/orangepeel.svg";
const char *const kSoccerBallPicture = ":/sphere/soccerball.svg";

} // namespace

CQTKDLG::CQTKDLG(QWidget *parent)
    : PropertyPage(157, QStringLiteral("球罐设计"), parent)
    , m_ui(new Ui::CQTKDLG)
{
    const OrangePeelInput defaults;
    m_dDiameter = defaults.diameter;
    m_dBelts = defaults.belts;
    m_nPetals = defaults.petalsPerBelt;
    m_nLayout = defaults.layout;

    BuildWhenShown(QSize(472, 325), QSize(471, 329));
}

void CQTKDLG::BuildControls()
{
    m_ui->setupUi(this);
    GrowWithSheet(m_ui->editResult);
    // The drop-down's and the radio buttons' texts are their fields' entries.
    for (const std::string &text : SphereFields().Find("scheme")->info.entries)
        m_ui->comboScheme->addItem(QString::fromStdString(text));
    const std::vector<std::string> &layouts = SphereFields().Find("layout")->info.entries;
    m_ui->radioSymmetric->setText(QString::fromStdString(layouts.at(0)));
    m_ui->radioAsymmetric->setText(QString::fromStdString(layouts.at(1)));
    m_ui->editAngles->setText(QString::fromStdString(OrangePeelInput().angles));
    m_ui->pictureScheme->SetPicture(QString::fromLatin1(kOrangePeelPicture));

    // Message map.
    connect(m_ui->buttonCalculate, &QPushButton::clicked, this, &CQTKDLG::OnCalculate);
    // activated: the user's choice only, as a selection-change notification is.
    connect(m_ui->comboScheme, &QComboBox::activated, this, &CQTKDLG::OnSchemeChanged);
}

CQTKDLG::~CQTKDLG() = default;

void CQTKDLG::DoDataExchange(DataExchange &dx)
{
    dx.Double(m_ui->editDiameter, m_dDiameter);
    dx.Double(m_ui->editBelts, m_dBelts);
    dx.Int(m_ui->editPetals, m_nPetals);
    // The radio group: the index of the checked button, -1 for none.
    if (!dx.ok())
        return;
    if (dx.saving()) {
        m_nLayout = m_ui->radioSymmetric->isChecked() ? 0 : m_ui->radioAsymmetric->isChecked() ? 1 : -1;
    } else {
        // Both off needs the group's exclusivity lifted for a moment.
        m_ui->radioSymmetric->setAutoExclusive(false);
        m_ui->radioAsymmetric->setAutoExclusive(false);
        m_ui->radioSymmetric->setChecked(m_nLayout == 0);
        m_ui->radioAsymmetric->setChecked(m_nLayout == 1);
        m_ui->radioSymmetric->setAutoExclusive(true);
        m_ui->radioAsymmetric->setAutoExclusive(true);
    }
}

void CQTKDLG::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    // The template's texts and visibility are the orange-peel scheme's, so the handler is not run.
    m_ui->comboScheme->setCurrentIndex(static_cast<int>(kOpeningPetalScheme));
    m_ui->buttonCalculate->setFocus(Qt::OtherFocusReason);
}

void CQTKDLG::OnSchemeChanged()
{
    const int scheme = m_ui->comboScheme->currentIndex();
    const bool orangePeel = scheme == static_cast<int>(PetalScheme::OrangePeel);
    const bool mixed = scheme == static_cast<int>(PetalScheme::Mixed);
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_ui->radioSymmetric, m_ui->radioAsymmetric, m_ui->editAngles, m_ui->labelAngles, m_ui->labelAnglesHint })
        w->setVisible(orangePeel);
    for (QWidget *w :
        std::initializer_list<QWidget *> { m_ui->editBelts, m_ui->labelBelts, m_ui->editPetals, m_ui->labelPetals })
        w->setVisible(orangePeel || mixed);
    if (orangePeel) {
        m_ui->labelBelts->setText(QStringLiteral("带数"));
        m_ui->labelPetals->setText(QStringLiteral("每带瓣数"));
        m_ui->pictureScheme->SetPicture(QString::fromLatin1(kOrangePeelPicture));
    } else {
        if (mixed) {
            m_ui->labelBelts->setText(QStringLiteral("夹角"));
            m_ui->labelPetals->setText(QStringLiteral("赤道带瓣数"));
        }
        m_ui->pictureScheme->SetPicture(QString::fromLatin1(kSoccerBallPicture));
    }
}

void CQTKDLG::OnCalculate()
{
    Calculate(false);
}

void CQTKDLG::CalculateQuietly()
{
    Calculate(true);
}

void CQTKDLG::Calculate(bool quiet)
{
    const int scheme = m_ui->comboScheme->currentIndex();
    TakeControls(quiet);
    if (scheme == static_cast<int>(PetalScheme::OrangePeel)) {
        OrangePeelInput in;
        in.diameter = m_dDiameter;
        in.belts = m_dBelts;
        in.petalsPerBelt = m_nPetals;
        in.layout = m_nLayout;
        in.angles = m_ui->editAngles->text().toStdString();
        const OrangePeelResult result = ComputeOrangePeel(in);
        if (result.error != AngleListError::None && quiet) {
            m_ui->editResult->clear();
            SetLastCalcSheet({});
            return;
        }
        if (result.error != AngleListError::None) {
            // The report of the last good calculation stays; the list is not read past its end.
            ShowMessage(QString::fromStdString(AngleListMessage(result)));
            m_ui->editAngles->setFocus(Qt::OtherFocusReason);
            m_ui->editAngles->selectAll();
            return;
        }
        m_ui->editResult->setPlainText(QString::fromStdString(FormatOrangePeelReport(result)));
        SetLastCalcSheet([in] { return OrangePeelSheet(in); });
        return;
    }
    SoccerBallInput in;
    in.diameter = m_dDiameter;
    in.scheme = scheme == static_cast<int>(PetalScheme::Mixed) ? PetalScheme::Mixed : PetalScheme::SoccerBall;
    in.stripAngleDeg = m_dBelts;
    in.equatorPetals = m_nPetals;
    m_ui->editResult->setPlainText(QString::fromStdString(FormatSoccerBallReport(ComputeSoccerBall(in))));
    SetLastCalcSheet([in] { return SoccerBallSheet(in); });
}

void CQTKDLG::SaveInputs(PageInputs &into)
{
    SphereInputs in;
    if (initialized()) {
        ReadControlsQuietly();
        in.scheme = m_ui->comboScheme->currentIndex();
        in.peel.diameter = m_dDiameter;
        in.peel.belts = m_dBelts;
        in.peel.petalsPerBelt = m_nPetals;
        in.peel.layout = m_nLayout;
        in.peel.angles = m_ui->editAngles->text().toStdString();
    }
    into["sphere"] = SphereFields().Write(in);
}

QStringList CQTKDLG::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "sphere" }))
        return {};
    SphereInputs in;
    in.scheme = m_ui->comboScheme->currentIndex();
    in.peel.diameter = m_dDiameter;
    in.peel.belts = m_dBelts;
    in.peel.petalsPerBelt = m_nPetals;
    in.peel.layout = m_nLayout;
    in.peel.angles = m_ui->editAngles->text().toStdString();
    QStringList problems = Named("sphere", SphereFields().Read(from.at("sphere"), in));
    if (in.scheme < 0 || in.scheme >= m_ui->comboScheme->count()) {
        problems
            << QStringLiteral("sphere.scheme：没有第 %1 项（共 %2 项）").arg(in.scheme).arg(m_ui->comboScheme->count());
        in.scheme = m_ui->comboScheme->currentIndex();
    }
    m_dDiameter = in.peel.diameter;
    m_dBelts = in.peel.belts;
    m_nPetals = in.peel.petalsPerBelt;
    m_nLayout = in.peel.layout;
    m_ui->editAngles->setText(QString::fromStdString(in.peel.angles));
    if (m_ui->comboScheme->currentIndex() != in.scheme) {
        m_ui->comboScheme->setCurrentIndex(in.scheme);
        OnSchemeChanged();
    }
    UpdateData(false);
    return problems;
}
