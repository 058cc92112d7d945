// davaro2000 - engineering calculator for process plant design.
#include "pages/head/headpage.h"

#include "pages/head/headfields.h"

#include "core/filewritedevice.h"
#include "data/headdata.h"
#include "data/sidefile.h"
#include "data/tableloader.h"
#include "pages/head/headcalc.h"
#include "pages/head/headsheet.h"
#include "platform/dataexchange.h"
#include "platform/message.h"
#include "ui_headpage.h"

#include <QDir>
#include <QFile>
#include <QSignalBlocker>

namespace {

int SelectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

QString SelectedText(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// Selects row, or the last entry of a shorter list, without the selection-change notification (a
// selection made by the page never notified).
void SelectQuietly(QListWidget *list, int row)
{
    const QSignalBlocker blocker(list);
    if (list->count() > 0)
        list->setCurrentRow(std::min(row, list->count() - 1));
}

void ClearQuietly(QListWidget *list)
{
    const QSignalBlocker blocker(list);
    list->clear();
}

// source, when given, says which file was read.
bool ReadFtLib(QByteArray &bytes, std::string *source = nullptr)
{
    const QString path = SideFilePath(QString::fromLatin1(kFtFileName));
    if (!ReadRegularFile(path, kSideFileMaxBytes, bytes))
        return false;
    if (source)
        *source = DescribeDataFile(path);
    return true;
}

std::string_view View(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

CEllipse::CEllipse(QWidget *parent)
    : PropertyPage(106, QStringLiteral("椭圆封头"), parent)
    , m_ui(new Ui::CEllipse)
{
    BuildWhenShown(QSize(452, 310), QSize(469, 329));
}

void CEllipse::BuildControls()
{
    m_ui->setupUi(this);

    // Message map. clicked, not toggled: a second click on the chosen edition loads again.
    connect(m_ui->listDiameter, &QListWidget::itemSelectionChanged, this, [this]() {
        if (SelectedRow(m_ui->listDiameter) >= 0)
            OnSelchangeDiameter();
    });
    connect(m_ui->listThickness, &QListWidget::itemSelectionChanged, this, [this]() {
        if (SelectedRow(m_ui->listThickness) >= 0)
            OnSelchangeThickness();
    });
    connect(m_ui->radioNew, &QRadioButton::clicked, this, &CEllipse::OnStandardNew);
    connect(m_ui->radioOld, &QRadioButton::clicked, this, &CEllipse::OnStandardOld);
}

CEllipse::~CEllipse() = default;

QListWidget *CEllipse::diameterList() const
{
    return m_ui->listDiameter;
}

QListWidget *CEllipse::thicknessList() const
{
    return m_ui->listThickness;
}

QString CEllipse::depthLabel() const
{
    return m_ui->labelDepth->text();
}

bool CEllipse::databaseMode() const
{
    return m_ui->radioNew->isChecked();
}

void CEllipse::DoDataExchange(DataExchange &dx)
{
    dx.Text(m_ui->editDepth, m_strDepth);
    dx.Text(m_ui->editWeight, m_strWeight);
    dx.Text(m_ui->editVolume, m_strVolume);
    dx.Text(m_ui->editArea, m_strArea);
}

void CEllipse::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    const HeadInput defaults;
    if (defaults.fileMode) {
        m_ui->radioOld->setChecked(true);
        OnStandardOld();
    } else {
        m_ui->radioNew->setChecked(true);
        OnStandardNew();
    }
}

void CEllipse::ClearResults()
{
    m_strDepth.clear();
    m_strWeight.clear();
    m_strVolume.clear();
    m_strArea.clear();
    UpdateData(false);
}

void CEllipse::OnStandardNew()
{
    ClearResults();
    m_ui->labelDepth->setText(QStringLiteral("总深度H:"));
    LoadThicknessListDb();
}

void CEllipse::OnStandardOld()
{
    ClearResults();
    m_ui->labelDepth->setText(QStringLiteral("直边(mm):"));
    LoadDiameterList();
}

int CEllipse::LoadDiameterList()
{
    ClearQuietly(m_ui->listDiameter);
    m_astrDiameterLine.clear();
    QByteArray bytes;
    if (!ReadFtLib(bytes)) {
        ShowMessage(
            QStringLiteral("库文件呢 ?\n（在 %1 中找不到 ft.lib。）").arg(QDir::toNativeSeparators(DataFolder())));
        return 0;
    }
    const FtDiameters read = ReadFtDiameters(View(bytes));
    if (!read.message.empty())
        ShowMessage(QString::fromStdString(read.message));
    if (!read.ok)
        return 0;
    m_astrDiameterLine = read.diameterLines;
    {
        const QSignalBlocker blocker(m_ui->listDiameter);
        for (const std::string &diameter : read.diameters)
            m_ui->listDiameter->addItem(DecodeGbk(diameter));
    }
    // A file of fewer than six diameters opens on its last one. Without any there is nothing to load
    // (and the loading would come back here for a diameter).
    SelectQuietly(m_ui->listDiameter, 5);
    if (SelectedRow(m_ui->listDiameter) >= 0)
        OnSelchangeDiameter();
    SelectQuietly(m_ui->listThickness, 5);
    return 1;
}

void CEllipse::OnSelchangeDiameter()
{
    // The values shown belong to the diameter and thickness chosen before.
    ClearResults();
    if (databaseMode()) {
        LoadThicknessListDb();
        return;
    }
    ClearQuietly(m_ui->listThickness);
    m_section = FtSection();
    QByteArray bytes;
    if (!ReadFtLib(bytes, &m_ftSource)) {
        ShowMessage(QStringLiteral("file not found!"));
        return;
    }
    const int row = SelectedRow(m_ui->listDiameter);
    if (row < 0 || row >= static_cast<int>(m_astrDiameterLine.size()))
        return;
    m_section = ReadFtSection(View(bytes), m_astrDiameterLine[static_cast<size_t>(row)]);
    if (!m_section.message.empty())
        ShowMessage(QString::fromStdString(m_section.message));
    {
        const QSignalBlocker blocker(m_ui->listThickness);
        for (const std::string &thickness : m_section.thicknesses)
            m_ui->listThickness->addItem(DecodeGbk(thickness));
    }
    UpdateData(false);
}

void CEllipse::LoadThicknessListDb()
{
    if (SelectedRow(m_ui->listDiameter) < 0) {
        LoadDiameterList();
        SelectQuietly(m_ui->listDiameter, HeadInput().diameterRow);
    }
    const HeadThicknessRows rows = QueryHeadThicknesses(SelectedText(m_ui->listDiameter));
    if (!rows.ok) {
        ShowMessage(rows.serverFailure.isEmpty() ? QString::fromUtf8(kNoSuchDataMessage) : rows.serverFailure);
        return;
    }
    m_astrWeight = rows.weights;
    ClearQuietly(m_ui->listThickness);
    const QSignalBlocker blocker(m_ui->listThickness);
    m_ui->listThickness->addItems(rows.thicknesses);
}

void CEllipse::OnSelchangeThickness()
{
    const int k0 = SelectedRow(m_ui->listThickness);
    if (databaseMode()) {
        const QString diameter = SelectedText(m_ui->listDiameter);
        const HeadDbValues values = QueryHeadValues(diameter, SelectedText(m_ui->listThickness));
        if (!values.ok) {
            ShowMessage(values.serverFailure.isEmpty() ? QString::fromUtf8(kNoSuchDataMessage) : values.serverFailure);
            ClearResults();
            return;
        }
        if (values.depthLabel)
            m_ui->labelDepth->setText(*values.depthLabel);
        m_strDepth = values.depth.value_or(m_strDepth);
        m_strArea = values.area.value_or(m_strArea);
        m_strVolume = values.volume.value_or(m_strVolume);
        m_strWeight = values.weight.value_or(m_strWeight);
        if (!IsEhbSeries(diameter.toStdString()))
            m_strWeight = m_astrWeight.value(k0);
        UpdateData(false);
        RecordSheet(true);
        return;
    }
    if (k0 < 0)
        return;
    const FtHeadValues values = LookUpFtHead(m_section, static_cast<size_t>(k0));
    if (!values.message.empty())
        ShowMessage(QString::fromStdString(values.message));
    m_strDepth = DecodeGbk(values.depth);
    m_strWeight = DecodeGbk(values.weight);
    m_strVolume = DecodeGbk(values.volume);
    m_strArea = DecodeGbk(values.area);
    UpdateData(false);
    if (values.ok)
        RecordSheet(false);
}

void CEllipse::RecordSheet(bool database)
{
    HeadLookupTexts texts;
    texts.database = database;
    texts.diameter = SelectedText(m_ui->listDiameter).toStdString();
    texts.thickness = SelectedText(m_ui->listThickness).toStdString();
    texts.depthLabel = m_ui->labelDepth->text().toStdString();
    texts.depth = m_strDepth.toStdString();
    texts.weight = m_strWeight.toStdString();
    texts.volume = m_strVolume.toStdString();
    texts.area = m_strArea.toStdString();
    // The tables' sources are asked for only when a sheet is made.
    if (!database)
        texts.source = m_ftSource;
    SetLastCalcSheet([texts]() mutable {
        if (texts.database) {
            texts.source = DescribeDatabase();
            for (const QString &line : QueryHeadProvenance(QString::fromStdString(texts.diameter)))
                texts.provenance.push_back(line.toStdString());
        }
        return HeadSheet(texts);
    });
}

void CEllipse::SaveInputs(PageInputs &into)
{
    HeadChoice in;
    if (initialized()) {
        in.fileMode = m_ui->radioOld->isChecked() ? 1 : 0;
        in.diameter = SelectedText(m_ui->listDiameter).toStdString();
        in.thickness = SelectedText(m_ui->listThickness).toStdString();
    }
    into["head"] = HeadFields().Write(in);
}

QStringList CEllipse::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "head" }))
        return {};
    HeadChoice in;
    in.fileMode = m_ui->radioOld->isChecked() ? 1 : 0;
    QStringList problems = Named("head", HeadFields().Read(from.at("head"), in));
    QRadioButton *radio = in.fileMode ? m_ui->radioOld : m_ui->radioNew;
    if (!radio->isChecked())
        radio->click();
    // Entries as the list shows them; "8 " of a file matches "8".
    const auto choose = [&problems](QListWidget *list, const char *where, const std::string &entry) {
        if (entry.empty())
            return;
        const QString text = QString::fromStdString(entry);
        for (int r = 0; r < list->count(); ++r) {
            if (list->item(r)->text() == text || list->item(r)->text().trimmed() == text.trimmed()) {
                if (SelectedRow(list) != r)
                    list->setCurrentRow(r);
                return;
            }
        }
        problems << QStringLiteral("%1：列表中没有“%2”").arg(QLatin1String(where), text);
    };
    choose(m_ui->listDiameter, "head.DN", in.diameter);
    choose(m_ui->listThickness, "head.thickness", in.thickness);
    return problems;
}
