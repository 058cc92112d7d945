// davaro2000 - engineering calculator for process plant design.
#include "pages/support/supportpage.h"

#include "data/datasource.h"
#include "pages/support/supportcalc.h"
#include "platform/gridctrl.h"

#include "ui_supportpage.h"

#include <QSignalBlocker>

CBrase::CBrase(QWidget *parent)
    : PropertyPage(158, QStringLiteral("容器支座"), parent)
    , ui(std::make_unique<Ui::CBrase>())
{
    ui->setupUi(this);
    m_grid = ui->gridTable;
    m_grid->KeepMarginsInParent();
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
    m_loader.SetPassword(DatabasePassword());
    m_loader.SetDsn(QString::fromLatin1(kDataSourceName));
    m_loader.Connect();
    m_loader.SetGrid(m_grid);
    OnSelchangeType();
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
    OnSelchangeModel();
}

void CBrase::OnSelchangeModel()
{
    const std::string table
        = SupportTableName(ui->comboKind->currentText().toStdString(), ui->comboModel->currentText().toStdString());
    m_loader.SetSql(QString::fromLatin1(kSelectAllPrefix) + QString::fromStdString(table));
    m_loader.Load();
}
