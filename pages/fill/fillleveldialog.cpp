// davaro2000 - engineering calculator for process plant design.
#include "pages/fill/fillleveldialog.h"

#include "core/textformat.h"
#include "platform/backgroundwork.h"
#include "platform/message.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QString Shortest(double value)
{
    return QString::fromStdString(FormatShortest(value));
}

const char *const kTitles[] = { "液面高度(mm)", "充满系数", "容积(m³)", "液体重量(kg)" };

} // namespace

void ExportFillTable(QWidget *parent, const FillFileChooser &choose, FillFileFormat format, const FillRowSource &rows,
    const std::vector<FillInputCell> &inputs)
{
    const bool xlsx = format == FillFileFormat::Xlsx;
    if (xlsx && rows.rows > kMaxXlsxDataRows) {
        ShowMessage(QString::fromStdString(XlsxRowLimitMessage(rows.rows)));
        return;
    }
    QString path = choose(parent, xlsx ? QStringLiteral("导出 Excel") : QStringLiteral("导出 CSV"),
        xlsx ? QStringLiteral("Excel 工作簿 (*.xlsx)") : QStringLiteral("CSV 文件 (*.csv)"),
        xlsx ? QStringLiteral("容积表.xlsx") : QStringLiteral("容积表.csv"));
    if (path.isEmpty())
        return;
    const QString suffix = xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    const std::string file = QFile::encodeName(path).toStdString();
    std::string reason;
    const bool done = RunInBackground(parent, xlsx ? QStringLiteral("正在导出 Excel") : QStringLiteral("正在导出 CSV"),
        QStringLiteral("行"), [&](WorkProgress &progress) {
            progress.SetTotal(rows.rows);
            reason = WriteFillFile(file, format, rows, inputs, &progress);
        });
    if (done && !reason.empty())
        ShowMessage(QStringLiteral("文件未能写出：%1").arg(QString::fromStdString(reason)));
}

void FillVolumeModel::SetTable(const FillVolumeTable &table)
{
    beginResetModel();
    m_table = table;
    endResetModel();
}

int FillVolumeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(std::min(m_table.rowCount(), FillLevelDialog::kMaxListedRows));
}

int FillVolumeModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant FillVolumeModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return QVariant();
    const FillRow row = m_table.Row(index.row());
    const std::string *texts[] = { &row.level, &row.coefficient, &row.volume, &row.weight };
    return QString::fromStdString(*texts[index.column()]);
}

QVariant FillVolumeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 4)
        return QVariant();
    return QString::fromUtf8(kTitles[section]);
}

FillLevelDialog::FillLevelDialog(const FillInput &input, FillFileChooser chooser, QWidget *parent)
    : QDialog(parent)
    , m_input(input)
    , m_vessel(input)
    , m_choose(std::move(chooser))
    , m_quantity(new QComboBox(this))
    , m_value(new QLineEdit(this))
    , m_level(new QLabel(this))
    , m_step(new QLineEdit(this))
    , m_view(new QTableView(this))
    , m_model(new FillVolumeModel(this))
{
    setWindowTitle(QStringLiteral("由容积求液位"));
    m_quantity->setObjectName(QStringLiteral("comboQuantity"));
    m_value->setObjectName(QStringLiteral("editQuantity"));
    m_level->setObjectName(QStringLiteral("labelLevel"));
    m_step->setObjectName(QStringLiteral("editVolumeStep"));
    m_view->setObjectName(QStringLiteral("listVolumeTable"));
    m_quantity->addItems({ QStringLiteral("容积V[m³]"), QStringLiteral("液体重量W[kg]") });
    m_value->setText(Shortest(m_vessel.fullVolumeM3() / 2 >= 1 ? std::round(m_vessel.fullVolumeM3() / 2) : 0));
    m_step->setText(Shortest(input.volumeStepM3));
    m_level->setMinimumWidth(m_level->fontMetrics().horizontalAdvance(QStringLiteral("液面高度h：0000000000.00 mm")));

    auto *solve = new QPushButton(QStringLiteral("求液位"), this);
    solve->setObjectName(QStringLiteral("buttonSolve"));
    solve->setDefault(true);
    auto *list = new QPushButton(QStringLiteral("列表"), this);
    list->setObjectName(QStringLiteral("buttonList"));
    auto *grid = new QGridLayout;
    grid->addWidget(m_quantity, 0, 0);
    grid->addWidget(m_value, 0, 1);
    grid->addWidget(solve, 0, 2);
    grid->addWidget(m_level, 1, 0, 1, 3);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 2, 0, 1, 3);
    auto *stepLabel = new QLabel(QStringLiteral("容积间隔[m³]:"), this);
    stepLabel->setBuddy(m_step);
    grid->addWidget(stepLabel, 3, 0, Qt::AlignRight);
    grid->addWidget(m_step, 3, 1);
    grid->addWidget(list, 3, 2);
    grid->setColumnStretch(1, 1);

    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_view->setMinimumSize(440, 200);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *csv = buttons->addButton(QStringLiteral("导出 CSV…"), QDialogButtonBox::ActionRole);
    QPushButton *xlsx = buttons->addButton(QStringLiteral("导出 Excel…"), QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    csv->setObjectName(QStringLiteral("buttonExportCsv"));
    xlsx->setObjectName(QStringLiteral("buttonExportXlsx"));
    close->setObjectName(QStringLiteral("buttonClose"));
    for (QPushButton *button : { csv, xlsx, close })
        button->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);

    connect(solve, &QPushButton::clicked, this, &FillLevelDialog::OnSolve);
    connect(list, &QPushButton::clicked, this, &FillLevelDialog::OnList);
    connect(csv, &QPushButton::clicked, this, [this]() { OnExport(FillFileFormat::Csv); });
    connect(xlsx, &QPushButton::clicked, this, [this]() { OnExport(FillFileFormat::Xlsx); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_quantity, &QComboBox::currentIndexChanged, this, [this]() { m_level->clear(); });
}

void FillLevelDialog::OnSolve()
{
    m_levelText.clear();
    m_level->clear();
    const bool byWeight = m_quantity->currentIndex() == 1;
    double value = 0;
    if (!ParseDouble(m_value->text().trimmed().toStdString(), value)) {
        ShowMessage(QString::fromUtf8(kNotANumberMessage));
        m_value->setFocus();
        m_value->selectAll();
        return;
    }
    const double density = m_input.densityKgPerM3;
    if (byWeight && !(density > 0 && std::isfinite(density))) {
        ShowMessage(QStringLiteral("由液体重量求液位需要大于 0 的流体密度。"));
        return;
    }
    // The range the message states is the one taken.
    const double most = m_vessel.MostAccepted(byWeight ? density : 1);
    const double volume = byWeight ? std::min(value / density, m_vessel.MostAccepted()) : value;
    if (!(value >= 0 && value <= most) || !m_vessel.Holds(volume)) {
        const double full = m_vessel.fullVolumeM3() * (byWeight ? density : 1);
        ShowMessage(
            (byWeight ? QStringLiteral("液体重量应在 0 至 %1 kg 之间（满罐 %2 kg，另加液位表六位有效数字的舍入）。")
                      : QStringLiteral("容积应在 0 至 %1 m³ 之间（满罐 %2 m³，另加液位表六位有效数字的舍入）。"))
                .arg(QString::number(most, 'g', 9), QString::number(full, 'g', 9)));
        m_value->setFocus();
        m_value->selectAll();
        return;
    }
    m_levelText = QString::number(m_vessel.LevelFor(volume), 'f', 2);
    m_level->setText(QStringLiteral("液面高度h：%1 mm").arg(m_levelText));
}

bool FillLevelDialog::TakeTable()
{
    double step = 0;
    if (!ParseDouble(m_step->text().trimmed().toStdString(), step)) {
        ShowMessage(QString::fromUtf8(kNotANumberMessage));
        m_step->setFocus();
        m_step->selectAll();
        return false;
    }
    const FillVolumeTable table = FillVolumeTable::Make(m_input, step);
    switch (table.status()) {
    case FillVolumeTable::Status::Ok:
        m_input.volumeStepM3 = step;
        m_table = table;
        return true;
    case FillVolumeTable::Status::NotAVessel:
        ShowMessage(QStringLiteral("容器的尺寸不能构成容积表。"));
        return false;
    case FillVolumeTable::Status::BadStep:
        ShowMessage(QStringLiteral("容积间隔应大于 0。"));
        break;
    case FillVolumeTable::Status::TooManyRows:
        ShowMessage(QStringLiteral("容积间隔 %1 m³ 得出的行数超过 %2 行，请加大容积间隔。")
                        .arg(m_step->text().trimmed())
                        .arg(FillVolumeTable::kMaxRows));
        break;
    }
    m_step->setFocus();
    m_step->selectAll();
    return false;
}

void FillLevelDialog::OnList()
{
    if (!TakeTable())
        return;
    m_model->SetTable(m_table);
    if (m_table.rowCount() > kMaxListedRows) {
        ShowMessage(QStringLiteral("容积表有 %1 行，列表只显示前 %2 行；导出的文件包含全部行。")
                        .arg(m_table.rowCount())
                        .arg(kMaxListedRows));
    }
}

void FillLevelDialog::OnExport(FillFileFormat format)
{
    if (!TakeTable())
        return;
    m_model->SetTable(m_table);
    ExportFillTable(this, m_choose, format, RowsOf(m_table), FillInputCells(m_input, true));
}
