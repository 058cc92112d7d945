// davaro2000 - engineering calculator for process plant design.
#include "pages/parts/partspage.h"

#include "core/textformat.h"

#include "pages/parts/partscalc.h"
#include "pages/parts/partsfields.h"
#include "pages/parts/partssheet.h"
#include "platform/dataexchange.h"
#include "ui_partspage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <array>

namespace {

QString Text(const std::string &text)
{
    return QString::fromStdString(text);
}

// The entry the user picked; a list can have a current row without a selection.
int SelectedRow(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

void SelectRow(QListWidget *list, int row)
{
    // Choosing an entry from the program is no choice of the user's: the handler runs when called.
    const QSignalBlocker blocker(list);
    list->setCurrentRow(row);
}

void AppendSection(SectionKind kind, QStringList &names, QList<double> *weights)
{
    for (const std::string &name : SectionNames(kind))
        names.append(Text(name));
    if (weights) {
        for (const double weight : SectionWeights(kind))
            weights->append(weight);
    }
}

const PartsInput kOpening;

} // namespace

CTube::CTube(QWidget *parent)
    : PropertyPage(104, QStringLiteral("零件"), parent)
    , m_dOuterDiameter(kOpening.outerDiameter)
    , m_dLength(kOpening.length)
    , m_dWallThickness(kOpening.wallThickness)
    , m_strVolume(QString())
    , m_dBigEnd(kOpening.bigEnd)
    , m_dSmallEnd(kOpening.smallEnd)
    , m_dReducerLength(kOpening.reducerLength)
    , m_dReducerThickness(kOpening.reducerThickness)
    , m_nSectionLength(kOpening.sectionLength)
    , m_dWallOuterDiameter(OpeningParts().wallOuterDiameter)
    , m_dWallPipeThickness(OpeningParts().wallPipeThickness)
    , m_ui(new Ui::CTube)
{
    BuildWhenShown(QSize(476, 336), QSize(469, 329));
}

void CTube::BuildControls()
{
    m_ui->setupUi(this);
    // The lists get the height the user gives the window; the columns keep their widths.
    GrowWithSheet(m_ui->listPipe, Qt::Vertical);
    GrowWithSheet(m_ui->listSection, Qt::Vertical);
    m_listPipe = m_ui->listPipe;

    // These three boxes take digits only, as typed; the program may still write any number there.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    for (QLineEdit *box : { m_ui->editLength, m_ui->editReducerLength, m_ui->editSectionLength })
        box->setValidator(new QRegularExpressionValidator(digits, box));

    // Enter in a box of one calculator presses that calculator's button.
    for (QWidget *box : { m_ui->editOuterDiameter, m_ui->editLength, m_ui->editWallThickness })
        m_enterButtons.insert(box, m_ui->buttonCalcPipe);
    for (QWidget *box : { m_ui->editBigEnd, m_ui->editSmallEnd, m_ui->editReducerLength, m_ui->editReducerThickness })
        m_enterButtons.insert(box, m_ui->buttonCalcReducer);
    for (QWidget *box : { m_ui->editPressure, m_ui->editJointFactor, m_ui->editStress })
        m_enterButtons.insert(box, m_ui->buttonCalcWallThickness);

    // Message map.
    connect(m_ui->listPipe, &QListWidget::itemSelectionChanged, this, &CTube::OnSelchangePipeList);
    connect(m_ui->editOuterDiameter, &QLineEdit::textChanged, this, &CTube::OnChangePipeInput);
    connect(m_ui->buttonCalcPipe, &QPushButton::clicked, this, &CTube::OnCalcPipe);
    connect(m_ui->editWallThickness, &QLineEdit::textChanged, this, &CTube::OnChangePipeInput);
    connect(m_ui->editLength, &QLineEdit::textChanged, this, &CTube::OnChangePipeInput);
    connect(m_ui->buttonCalcReducer, &QPushButton::clicked, this, &CTube::OnCalcReducer);
    connect(m_ui->listSection, &QListWidget::itemSelectionChanged, this, &CTube::OnSelchangeSectionList);
    connect(m_ui->editSectionLength, &QLineEdit::textChanged, this, &CTube::OnChangeSectionLength);
    connect(m_ui->comboSectionKind, &QComboBox::currentIndexChanged, this, &CTube::OnSelchangeSectionKind);
    connect(m_ui->comboMaterial, &QComboBox::currentIndexChanged, this, &CTube::OnSelchangeMaterial);
    connect(m_ui->buttonCalcWallThickness, &QPushButton::clicked, this, &CTube::OnCalcWallThickness);
}

CTube::~CTube() = default;

void CTube::keyPressEvent(QKeyEvent *event)
{
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier);
    if (!enter) {
        PropertyPage::keyPressEvent(event);
        return;
    }
    // The sheet would press the first of the three default buttons, whichever box has the focus.
    if (QPushButton *button = m_enterButtons.value(QApplication::focusWidget())) {
        button->click();
        return;
    }
    // Elsewhere on the page Enter is the sheet's, as on the other pages: its own default button.
    for (QPushButton *button : window()->findChildren<QPushButton *>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled() && !isAncestorOf(button)) {
            button->click();
            return;
        }
    }
    event->ignore();
}

void CTube::DoDataExchange(DataExchange &dx)
{
    // m_listPipe is bound as a control: nothing to exchange.
    dx.Double(m_ui->editOuterDiameter, m_dOuterDiameter);
    dx.Double(m_ui->editLength, m_dLength);
    dx.Text(m_ui->editWeight, m_strWeight);
    dx.Double(m_ui->editWallThickness, m_dWallThickness);
    dx.Text(m_ui->editVolume, m_strVolume);
    dx.Double(m_ui->editBigEnd, m_dBigEnd);
    dx.Double(m_ui->editSmallEnd, m_dSmallEnd);
    dx.Double(m_ui->editReducerLength, m_dReducerLength);
    dx.Double(m_ui->editReducerThickness, m_dReducerThickness);
    dx.Int(m_ui->editSectionLength, m_nSectionLength);
}

void CTube::OnInitDialog()
{
    PropertyPage::OnInitDialog();

    for (const std::string &name : PipeNames())
        m_pipeNames.append(Text(name));
    m_listPipe->addItems(m_pipeNames);
    SelectRow(m_listPipe, kOpening.openingPipe); // Φ45x4
    OnSelchangePipeList();

    AppendSection(SectionKind::EqualAngle, m_angleNames, &m_angleWeights);
    AppendSection(SectionKind::Elbow, m_elbowNames, &m_elbowWeights);
    {
        const QSignalBlocker blocker(m_ui->comboSectionKind);
        m_ui->comboSectionKind->setCurrentIndex(kOpening.sectionKind);
    }
    AppendSection(SectionKind::Channel, m_channelNames, &m_channelWeights);

    m_ui->editStress->setText(Text(FormatShortest(kOpening.allowableStressMpa)));
    {
        const QSignalBlocker blocker(m_ui->comboMaterial);
        for (const Material &material : Materials()) {
            m_ui->comboMaterial->addItem(Text(material.name));
            m_stresses.append(material.allowableStressMpa);
        }
    }

    AppendSection(SectionKind::FlatBar, m_flatNames, nullptr);
    AppendSection(SectionKind::RoundBar, m_roundNames, nullptr);

    {
        const QSignalBlocker blocker(m_ui->comboMaterial);
        m_ui->comboMaterial->setCurrentIndex(kOpening.material);
    }
    m_ui->editJointFactor->setText(Text(FormatShortest(kOpening.jointFactor)));
    m_ui->editPressure->setText(Text(FormatShortest(kOpening.pressureMpa)));

    OnSelchangeSectionKind();

    // As a dialog opens: the first control in tab order has the focus.
    m_ui->editSmallEnd->setFocus(Qt::OtherFocusReason);
}

void CTube::OnSelchangePipeList()
{
    const int row = SelectedRow(m_listPipe);
    if (row < 0 || row >= m_pipeNames.size())
        return;
    const SizePair size = ParseSizeText(m_pipeNames.at(row).toStdString());
    m_dOuterDiameter = size.first;
    m_dWallThickness = size.second;
    UpdateData(false);
}

void CTube::OnChangePipeInput()
{
    // OnCalcPipe works on the fields as they stand, so they follow every keystroke.
    UpdateData(true);
}

void CTube::OnCalcPipe()
{
    const WeightVolumeTexts texts = FormatPipeResult(ComputePipe(m_dOuterDiameter, m_dWallThickness, m_dLength));
    m_strWeight = Text(texts.weight);
    m_strVolume = Text(texts.volume);
    UpdateData(false);
    SetLastCalcSheet([D = m_dOuterDiameter, t = m_dWallThickness, L = m_dLength] { return PipeSheet(D, t, L); });
}

void CTube::OnCalcReducer()
{
    UpdateData(true);
    const WeightVolumeTexts texts
        = FormatReducerResult(ComputeReducer(m_dBigEnd, m_dSmallEnd, m_dReducerLength, m_dReducerThickness));
    m_strWeight = Text(texts.weight);
    m_strVolume = Text(texts.volume);
    UpdateData(false);
    SetLastCalcSheet([D1 = m_dBigEnd, D2 = m_dSmallEnd, Lr = m_dReducerLength, tr = m_dReducerThickness] {
        return ReducerSheet(D1, D2, Lr, tr);
    });
}

void CTube::OnSelchangeSectionList()
{
    UpdateData(true);
    const int row = SelectedRow(m_ui->listSection);
    if (row < 0)
        return;
    const auto kind = static_cast<SectionKind>(m_ui->comboSectionKind->currentIndex());
    const std::string entry = m_ui->listSection->item(row)->text().toStdString();
    m_strWeight = Text(FormatSectionWeight(ComputeSectionWeight(kind, row, entry, m_nSectionLength)));
    m_strVolume.clear();
    UpdateData(false);
    if (row < static_cast<int>(SectionNames(kind).size()))
        SetLastCalcSheet([kind, row, Ls = m_nSectionLength] { return SectionSheet(kind, row, Ls); });
}

void CTube::OnChangeSectionLength()
{
    // The weight follows each keystroke.
    OnSelchangeSectionList();
}

void CTube::OnSelchangeSectionKind()
{
    const QStringList *names = nullptr;
    switch (m_ui->comboSectionKind->currentIndex()) {
    case 0:
        names = &m_angleNames;
        break;
    case 1:
        names = &m_channelNames;
        break;
    case 2:
        names = &m_elbowNames;
        break;
    case 3:
        names = &m_flatNames;
        break;
    case 4:
        names = &m_roundNames;
        break;
    default:
        break;
    }
    {
        const QSignalBlocker blocker(m_ui->listSection);
        m_ui->listSection->clear();
        if (names)
            m_ui->listSection->addItems(*names);
    }
    // Nothing is selected in the new list: this only takes the fields from the screen.
    OnSelchangeSectionList();
}

void CTube::OnSelchangeMaterial()
{
    const int index = m_ui->comboMaterial->currentIndex();
    if (index < 0 || index >= m_stresses.size())
        return;
    m_ui->editStress->setText(Text(FormatStress(m_stresses.at(index))));
}

void CTube::OnCalcWallThickness()
{
    UpdateData(true);
    OnCalcPipe();
    ShowWallThickness(m_dOuterDiameter, m_dWallThickness);
}

void CTube::ShowWallThickness(double outerDiameter, double wallThickness)
{
    const double p = LeadingNumber(m_ui->editPressure->text().toStdString());
    const double phi = LeadingNumber(m_ui->editJointFactor->text().toStdString());
    const double sigma = LeadingNumber(m_ui->editStress->text().toStdString());
    const WallThicknessTexts texts
        = FormatWallThicknessResult(ComputeWallThickness(p, phi, sigma, outerDiameter, wallThickness));
    m_ui->editShell->setText(Text(texts.shell));
    m_ui->editHead->setText(Text(texts.head));
    m_dWallOuterDiameter = outerDiameter;
    m_dWallPipeThickness = wallThickness;
    // The wall thickness's sheet, the stress as the box holds it (davaro-calc has no material, and
    // both give the same sheet).
    SetLastCalcSheet([=] { return WallThicknessSheet(p, phi, sigma, outerDiameter, wallThickness); });
}

void CTube::CalculateQuietly()
{
    // None of the four calculations refuses its inputs. The weight and volume boxes, which the
    // pipe, the reducer and the section share, show the section's weight where an entry is chosen
    // (as choosing it shows it), else the pipe's, as the wall thickness's button leaves them; the
    // wall thickness is the one worked out for the pipe size the job keeps with it.
    ReadControlsQuietly();
    if (SelectedRow(m_ui->listSection) >= 0)
        OnSelchangeSectionList();
    else
        OnCalcPipe();
    ShowWallThickness(m_dWallOuterDiameter, m_dWallPipeThickness);
}

namespace {

// A box's number as the calculation takes it: the number typed, else its leading number.
double BoxNumber(const QLineEdit *box)
{
    const std::string text = box->text().toStdString();
    double value = 0;
    return ParseDouble(text, value) ? value : LeadingNumber(text);
}

// The page's four field tables under their job names.
using NamedTable = std::pair<const char *, const FieldTable<PartsInput> *>;

const std::array<NamedTable, 4> &PartsTables()
{
    static const std::array<NamedTable, 4> tables { { { "pipe", &PipeFields() }, { "reducer", &ReducerFields() },
        { "section", &SectionFields() }, { "wall", &WallFields() } } };
    return tables;
}

} // namespace

PartsInput CTube::ShownInputs() const
{
    PartsInput in;
    in.outerDiameter = m_dOuterDiameter;
    in.wallThickness = m_dWallThickness;
    in.length = m_dLength;
    in.pipeRow = SelectedRow(m_listPipe);
    in.bigEnd = m_dBigEnd;
    in.smallEnd = m_dSmallEnd;
    in.reducerLength = m_dReducerLength;
    in.reducerThickness = m_dReducerThickness;
    in.sectionKind = m_ui->comboSectionKind->currentIndex();
    in.sectionIndex = SelectedRow(m_ui->listSection);
    in.sectionLength = m_nSectionLength;
    in.material = m_ui->comboMaterial->currentIndex();
    in.pressureMpa = BoxNumber(m_ui->editPressure);
    in.jointFactor = BoxNumber(m_ui->editJointFactor);
    in.allowableStressMpa = BoxNumber(m_ui->editStress);
    in.wallOuterDiameter = m_dWallOuterDiameter;
    in.wallPipeThickness = m_dWallPipeThickness;
    return in;
}

void CTube::SaveInputs(PageInputs &into)
{
    PartsInput in = OpeningParts();
    if (initialized()) {
        ReadControlsQuietly();
        in = ShownInputs();
    }
    for (const auto &[name, table] : PartsTables())
        into[name] = table->Write(in);
}

QStringList CTube::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "pipe", "reducer", "section", "wall" }))
        return {};
    PartsInput in = ShownInputs();
    // The section list is filled for the job's kind below.
    in.sectionIndex = -1;
    QStringList problems;
    for (const auto &[name, table] : PartsTables()) {
        if (from.count(name))
            problems += Named(name, table->Read(from.at(name), in));
    }

    // A pipe picked from the list gives D and t, unless the job holds its own.
    if (in.pipeRow >= 0 && in.pipeRow < m_listPipe->count()) {
        SelectRow(m_listPipe, in.pipeRow);
        const FieldValues none;
        const FieldValues &pipe = from.count("pipe") ? from.at("pipe") : none;
        const SizePair size = ParseSizeText(m_pipeNames.at(in.pipeRow).toStdString());
        if (!pipe.count("D"))
            in.outerDiameter = size.first;
        if (!pipe.count("t"))
            in.wallThickness = size.second;
    }
    m_dOuterDiameter = in.outerDiameter;
    m_dWallThickness = in.wallThickness;
    m_dLength = in.length;
    m_dBigEnd = in.bigEnd;
    m_dSmallEnd = in.smallEnd;
    m_dReducerLength = in.reducerLength;
    m_dReducerThickness = in.reducerThickness;
    m_nSectionLength = in.sectionLength;
    m_dWallOuterDiameter = in.wallOuterDiameter;
    m_dWallPipeThickness = in.wallPipeThickness;
    UpdateData(false);
    {
        const QSignalBlocker blocker(m_ui->comboMaterial);
        m_ui->comboMaterial->setCurrentIndex(in.material);
    }
    m_ui->editPressure->setText(Text(FormatShortest(in.pressureMpa)));
    m_ui->editJointFactor->setText(Text(FormatShortest(in.jointFactor)));
    m_ui->editStress->setText(Text(FormatShortest(in.allowableStressMpa)));
    if (m_ui->comboSectionKind->currentIndex() != in.sectionKind) {
        {
            const QSignalBlocker blocker(m_ui->comboSectionKind);
            m_ui->comboSectionKind->setCurrentIndex(in.sectionKind);
        }
        OnSelchangeSectionKind();
    }
    if (in.sectionIndex >= m_ui->listSection->count()) {
        problems << QStringLiteral("section.index：没有第 %1 项（共 %2 项）")
                        .arg(in.sectionIndex)
                        .arg(m_ui->listSection->count());
    } else if (in.sectionIndex >= 0) {
        SelectRow(m_ui->listSection, in.sectionIndex);
        OnSelchangeSectionList();
    }
    return problems;
}
