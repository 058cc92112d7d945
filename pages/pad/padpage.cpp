// davaro2000 - engineering calculator for process plant design.
#include "pages/pad/padpage.h"

#include "pages/pad/padfields.h"

#include "core/filewritedevice.h"
#include "data/sidefile.h"
#include "pages/pad/padcalc.h"
#include "pages/pad/padsheet.h"
#include "platform/dataexchange.h"
#include "platform/message.h"
#include "ui_padpage.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStringDecoder>
#include <QSvgRenderer>

namespace {

const QSize kCasePictureSize(100, 85);

QString Gbk(const std::string &bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QPixmap CasePicture(int index, qreal ratio)
{
    QSvgRenderer renderer(QStringLiteral(":/pad/case%1.svg").arg(index + 1));
    QPixmap pixmap(kCasePictureSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(kCasePictureSize)));
    return pixmap;
}

// The selected entry of a list box, -1 for none.
int SelectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// Selects row (or the last one when the list is shorter) without the selection-change notification,
// as selecting from code never notified.
void SelectQuietly(QListWidget *list, int row)
{
    const QSignalBlocker blocker(list);
    if (list->count() == 0)
        return;
    list->setCurrentRow(std::min(row, list->count() - 1));
}

} // namespace

CRing::CRing(QWidget *parent)
    : PropertyPage(105, QStringLiteral("补强圈 "), parent)
    , m_ui(new Ui::CRing)
{
    const PadInput defaults;
    m_dShellDiameter = defaults.shellDiameter;
    m_dNozzleDiameter = defaults.nozzleDiameter;
    m_nEccentricity = defaults.eccentricity;

    BuildWhenShown(QSize(467, 323), QSize(469, 329));
}

void CRing::BuildControls()
{
    m_ui->setupUi(this);

    QListWidget *cases = m_ui->listCase;
    cases->setViewMode(QListView::IconMode);
    cases->setFlow(QListView::TopToBottom);
    cases->setWrapping(true);
    cases->setMovement(QListView::Static);
    cases->setResizeMode(QListView::Adjust);
    cases->setIconSize(kCasePictureSize);
    cases->setGridSize(QSize(112, 104));
    cases->setSelectionMode(QAbstractItemView::SingleSelection);
    cases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cases->setFrameShape(QFrame::StyledPanel);
    // The list notifies a click wherever it lands, also beside the items.
    cases->viewport()->installEventFilter(this);

    // Message map.
    connect(m_ui->listDiameter, &QListWidget::itemSelectionChanged, this, &CRing::OnSelchangeDiameterList);
    connect(m_ui->listThickness, &QListWidget::itemSelectionChanged, this, &CRing::OnSelchangeThicknessList);
    connect(m_ui->buttonCalculate, &QPushButton::clicked, this, &CRing::OnCalcInsertionDepth);
}

CRing::~CRing() = default;

QListWidget *CRing::caseList() const
{
    return m_ui->listCase;
}

void CRing::DoDataExchange(DataExchange &dx)
{
    dx.Text(m_ui->editPadDiameter, m_strPadDiameter);
    dx.Text(m_ui->editPadWeight, m_strPadWeight);
    dx.Double(m_ui->editShellDiameter, m_dShellDiameter);
    dx.Double(m_ui->editNozzleDiameter, m_dNozzleDiameter);
    dx.Int(m_ui->editEccentricity, m_nEccentricity);
}

void CRing::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    // The depth calculation needs no pad table: the case list is there whether ring.lib is or not.
    m_ui->editNozzleDiameter->setToolTip(QStringLiteral("外径"));
    FillCaseList();
    ShowRingTable();
}

void CRing::ReloadRingTable()
{
    if (!initialized())
        return;
    {
        const QSignalBlocker thicknessBlocker(m_ui->listThickness);
        const QSignalBlocker diameterBlocker(m_ui->listDiameter);
        m_ui->listThickness->clear();
        m_ui->listDiameter->clear();
    }
    m_rows.clear();
    m_nDiameterIndex = -1;
    m_nThicknessIndex = -1;
    ShowRingTable();
}

void CRing::ShowRingTable()
{
    if (!LoadRingTable())
        return;
    const PadInput defaults;
    SelectQuietly(m_ui->listDiameter, defaults.nozzleRow);
    m_nThicknessIndex = defaults.thicknessIndex;
    SelectQuietly(m_ui->listThickness, m_nThicknessIndex);
    m_nThicknessIndex = SelectedRow(m_ui->listThickness);
    UpdateData(true);
    OnSelchangeDiameterList();
    OnSelchangeThicknessList();
}

bool CRing::LoadRingTable()
{
    const QString path = SideFilePath(QString::fromLatin1(kRingFileName));
    QByteArray bytes;
    if (!ReadRegularFile(path, kSideFileMaxBytes, bytes)) {
        ShowMessage(QString::fromUtf8(kRingMissingMessage)
            + QStringLiteral("\n（在 %1 和 %2 中找不到补强圈数据文件，补强圈查询不可用；最小插入深度照常计算。"
                             "可用菜单“导入补强圈数据…”加入本单位的 ring.lib。）")
                  .arg(QDir::toNativeSeparators(UserDataFolder()), QDir::toNativeSeparators(DataFolder())));
        return false;
    }
    const RingReadResult read = ReadRingTable(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!read.message.empty())
        ShowMessage(QString::fromStdString(read.message));
    if (!read.ok)
        return false;
    {
        const QSignalBlocker thicknessBlocker(m_ui->listThickness);
        const QSignalBlocker diameterBlocker(m_ui->listDiameter);
        for (const std::string &label : read.table.thicknessLabels)
            m_ui->listThickness->addItem(Gbk(label));
        for (const std::string &token : read.table.sizeTokens)
            m_ui->listDiameter->addItem(Gbk(token));
    }
    m_rows = read.table.rows;
    m_ringSource = DescribeDataFile(path);
    return true;
}

void CRing::FillCaseList()
{
    const std::vector<std::string> &texts = InsertionCaseTexts();
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        auto *item
            = new QListWidgetItem(QIcon(CasePicture(i, ratio)), QString::fromStdString(texts[static_cast<size_t>(i)]));
        item->setForeground(QColor(255, 0, 255));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_ui->listCase->addItem(item);
    }
    m_nCase = PadInput().insertionCase;
    m_ui->labelEccentricity->hide();
    m_ui->editEccentricity->hide();
}

void CRing::OnSelchangeDiameterList()
{
    m_nDiameterIndex = SelectedRow(m_ui->listDiameter);
    if (m_nDiameterIndex < 0 || m_nDiameterIndex >= static_cast<int>(m_rows.size()))
        return;
    const std::string &row = m_rows[static_cast<size_t>(m_nDiameterIndex)];
    m_strPadDiameter = Gbk(RingPadDiameter(row));
    m_strPadWeight = Gbk(RingPadWeight(row, m_nThicknessIndex));
    UpdateData(false);
    m_strDN = RingNozzleSize(row);
    ShowDesignation();
}

void CRing::OnSelchangeThicknessList()
{
    m_nThicknessIndex = SelectedRow(m_ui->listThickness);
    if (m_nThicknessIndex < 0)
        return;
    if (m_nDiameterIndex >= 0 && m_nDiameterIndex < static_cast<int>(m_rows.size()))
        m_strPadWeight = Gbk(RingPadWeight(m_rows[static_cast<size_t>(m_nDiameterIndex)], m_nThicknessIndex));
    UpdateData(false);
    m_nPadThickness = RingPadThicknessMm(m_nThicknessIndex);
    ShowDesignation();
}

void CRing::ShowDesignation()
{
    m_ui->labelDesignation->setText(Gbk(RingDesignation(m_strDN, m_nPadThickness)));
    // A pad looked up: the row and the thickness it was read for.
    const int thickness = SelectedRow(m_ui->listThickness);
    if (m_nDiameterIndex < 0 || m_nDiameterIndex >= static_cast<int>(m_rows.size()) || thickness < 0)
        return;
    SetLastCalcSheet([row = m_rows[static_cast<size_t>(m_nDiameterIndex)], thickness,
                         label = m_ui->listThickness->item(thickness)->text().toStdString(), source = m_ringSource] {
        return PadSheet(
            row, thickness, label, [](const std::string &bytes) { return Gbk(bytes).toStdString(); }, source);
    });
}

bool CRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->listCase->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // After the view has moved its selection on the press.
        OnClickCaseList();
    }
    return PropertyPage::eventFilter(watched, event);
}

void CRing::OnClickCaseList()
{
    const QList<QListWidgetItem *> selected = m_ui->listCase->selectedItems();
    QListWidgetItem *item = selected.isEmpty() ? nullptr : selected.first();
    m_nCase = SelectedRow(m_ui->listCase);
    m_ui->labelCase->setText(item ? item->text() : QString());
    switch (m_nCase) {
    case kNozzleShell:
    case kNozzleHead:
        m_ui->labelShellDiameter->setText(QStringLiteral("筒体内径："));
        m_ui->labelNozzleDiameter->setText(QStringLiteral("接管外径："));
        m_ui->labelEccentricity->hide();
        m_ui->editEccentricity->hide();
        break;
    case kEccentricNozzleShell:
    case kEccentricNozzleHead:
        m_ui->labelShellDiameter->setText(QStringLiteral("筒体内径："));
        m_ui->labelNozzleDiameter->setText(QStringLiteral("接管外径："));
        m_ui->labelEccentricity->setText(QStringLiteral("偏心距："));
        m_ui->labelEccentricity->show();
        m_ui->editEccentricity->show();
        break;
    case kSkirtHead:
        m_ui->labelShellDiameter->setText(QStringLiteral("筒体内径："));
        m_ui->labelNozzleDiameter->setText(QStringLiteral("封头厚度："));
        m_ui->labelEccentricity->hide();
        m_ui->editEccentricity->hide();
        break;
    default:
        break;
    }
}

void CRing::OnCalcInsertionDepth()
{
    CalcInsertionDepth(false);
}

void CRing::CalculateQuietly()
{
    // The pad's own figures follow its lists; the depth is the button's.
    CalcInsertionDepth(true);
}

void CRing::CalcInsertionDepth(bool quiet)
{
    // The depth refuses nothing: without a case it is empty, and nothing is said.
    TakeControls(quiet);
    const std::optional<double> depth
        = ComputeInsertionDepth(m_nCase, m_dShellDiameter, m_dNozzleDiameter, m_nEccentricity);
    m_ui->labelDepth->setText(QString::fromStdString(FormatInsertionDepth(depth)));
    if (depth) {
        SetLastCalcSheet([c = m_nCase, Di = m_dShellDiameter, d = m_dNozzleDiameter, e = m_nEccentricity] {
            return InsertionSheet(c, Di, d, e);
        });
    }
}

void CRing::SaveInputs(PageInputs &into)
{
    // A page not yet shown holds nothing of the user's; opening the job would read ring.lib for it.
    if (!initialized())
        return;
    ReadControlsQuietly();
    PadInput in;
    in.insertionCase = SelectedRow(m_ui->listCase);
    in.shellDiameter = m_dShellDiameter;
    in.nozzleDiameter = m_dNozzleDiameter;
    in.eccentricity = m_nEccentricity;
    in.nozzleRow = SelectedRow(m_ui->listDiameter);
    in.thicknessIndex = SelectedRow(m_ui->listThickness);
    into["insertion"] = InsertionFields().Write(in);
    into["pad"] = PadFields().Write(in);
}

QStringList CRing::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "insertion", "pad" }))
        return {};
    PadInput in;
    in.insertionCase = -1;
    in.nozzleRow = -1;
    in.thicknessIndex = -1;
    in.shellDiameter = m_dShellDiameter;
    in.nozzleDiameter = m_dNozzleDiameter;
    in.eccentricity = m_nEccentricity;
    QStringList problems;
    if (from.count("insertion"))
        problems += Named("insertion", InsertionFields().Read(from.at("insertion"), in));
    if (from.count("pad"))
        problems += Named("pad", PadFields().Read(from.at("pad"), in));
    m_dShellDiameter = in.shellDiameter;
    m_dNozzleDiameter = in.nozzleDiameter;
    m_nEccentricity = in.eccentricity;
    UpdateData(false);
    // A position the list does not have is named; -1 is nothing chosen.
    const auto choose = [&problems](QListWidget *list, const char *where, int row) {
        if (row < 0)
            return false;
        if (row >= list->count()) {
            problems
                << QStringLiteral("%1：没有第 %2 项（共 %3 项）").arg(QLatin1String(where)).arg(row).arg(list->count());
            return false;
        }
        SelectQuietly(list, row);
        return true;
    };
    if (choose(m_ui->listCase, "insertion.case", in.insertionCase))
        OnClickCaseList();
    const bool diameter = choose(m_ui->listDiameter, "pad.row", in.nozzleRow);
    const bool thickness = choose(m_ui->listThickness, "pad.thickness", in.thicknessIndex);
    if (diameter || thickness) {
        m_nThicknessIndex = SelectedRow(m_ui->listThickness);
        OnSelchangeDiameterList();
        OnSelchangeThicknessList();
    }
    return problems;
}
