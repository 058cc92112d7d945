// davaro2000 - engineering calculator for process plant design.
#include "pages/manhole/manholepage.h"

#include "data/datasource.h"
#include "pages/manhole/manholecalc.h"
#include "platform/gridctrl.h"

#include "ui_manholepage.h"

#include <QSignalBlocker>

CMan::CMan(QWidget *parent)
    : PropertyPage(183, QStringLiteral("人 孔"), parent)
    , ui(std::make_unique<Ui::CMan>())
{
    ui->setupUi(this);
    m_grid = ui->gridTable;
    m_grid->KeepMarginsInParent();

    connect(ui->comboManhole, &QComboBox::currentIndexChanged, this, &CMan::OnSelchangeType);
    connect(ui->buttonAnd, &QPushButton::clicked, this, &CMan::OnButtonAnd);
}

CMan::~CMan() = default;

void CMan::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    {
        const QSignalBlocker blocker(ui->comboManhole);
        for (const std::string &text : ManholeKinds())
            ui->comboManhole->addItem(QString::fromStdString(text));
        ui->comboManhole->setCurrentIndex(0);
    }
    for (const std::string &text : ManholePressures())
        m_pressures.append(QString::fromStdString(text));
    m_loader.SetPassword(DatabasePassword());
    m_loader.SetDsn(QString::fromLatin1(kDataSourceName));
    m_loader.Connect();
    m_loader.SetGrid(m_grid);
    OnSelchangeType();
}

void CMan::OnSelchangeType()
{
    const ManholePressureRange range = ManholeRangeOf(ui->comboManhole->currentIndex());
    {
        const QSignalBlocker blocker(ui->comboPressure);
        ui->comboPressure->clear();
        for (int i = range.first; i <= range.last; ++i)
            ui->comboPressure->addItem(m_pressures.value(i));
        ui->comboPressure->setCurrentIndex(0);
    }
    const std::string table = ManholeTableName(ui->comboManhole->currentText().toStdString());
    m_loader.SetSql(QString::fromLatin1(kSelectAllPrefix) + QString::fromStdString(table));
    m_loader.Load();
}

void CMan::OnButtonAnd()
{
}
