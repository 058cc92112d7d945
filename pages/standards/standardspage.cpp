// davaro2000 - engineering calculator for process plant design.
#include "pages/standards/standardspage.h"

#include "data/datasource.h"
#include "pages/standards/standardscalc.h"
#include "platform/gridctrl.h"

#include "ui_standardspage.h"

#include <QSignalBlocker>

CStandardDlg::CStandardDlg(QWidget *parent)
    : PropertyPage(184, QStringLiteral("标准大全"), parent)
    , ui(std::make_unique<Ui::CStandardDlg>())
{
    ui->setupUi(this);
    m_grid = ui->gridTable;
    m_grid->KeepMarginsInParent();

    connect(ui->comboStandard, &QComboBox::currentIndexChanged, this, &CStandardDlg::OnSelchangeStandard);
}

CStandardDlg::~CStandardDlg() = default;

void CStandardDlg::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    {
        const QSignalBlocker blocker(ui->comboStandard);
        for (const std::string &text : StandardGroups())
            ui->comboStandard->addItem(QString::fromStdString(text));
        ui->comboStandard->setCurrentIndex(0);
    }
    m_loader.SetPassword(DatabasePassword());
    m_loader.SetDsn(QString::fromLatin1(kDataSourceName));
    m_loader.Connect();
    m_loader.SetGrid(m_grid);
    OnSelchangeStandard();
}

void CStandardDlg::OnSelchangeStandard()
{
    const std::string table = StandardTableName(ui->comboStandard->currentText().toStdString());
    m_loader.SetSql(QString::fromLatin1(kSelectAllPrefix) + QString::fromStdString(table));
    m_loader.Load();
}
