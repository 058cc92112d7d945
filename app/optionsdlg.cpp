// davaro2000 - engineering calculator for process plant design.
#include "app/optionsdlg.h"

#include "platform/dataexchange.h"
#include "platform/message.h"
#include "platform/settings.h"
#include "ui_optionsdlg.h"

#include <QPushButton>

COptionsDlg::COptionsDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::COptionsDlg>())
{
    m_ui->setupUi(this);
    setFixedSize(size());
    connect(m_ui->buttonOk, &QPushButton::clicked, this, &COptionsDlg::accept);
    connect(m_ui->buttonSave, &QPushButton::clicked, this, &COptionsDlg::OnSave);
    OnInitDialog();
}

COptionsDlg::~COptionsDlg() = default;

void COptionsDlg::OnInitDialog()
{
    // The switches in force, not the stored ones.
    const SwitchSettings &current = CurrentSwitches();
    m_checkSound = current.m_bSound;
    m_checkAutoCellSize = current.m_bAutoCellSize;
    m_checkFillColor = current.m_bFillColor;
    Exchange(false);
}

void COptionsDlg::Exchange(bool save)
{
    DataExchange dx(this, save);
    dx.Check(m_ui->checkSound, m_checkSound);
    dx.Check(m_ui->checkAutoCellSize, m_checkAutoCellSize);
    dx.Check(m_ui->checkFillColor, m_checkFillColor);
}

void COptionsDlg::accept()
{
    Exchange(true);
    SwitchSettings &current = CurrentSwitches();
    current.m_bSound = m_checkSound;
    current.m_bFillColor = m_checkFillColor;
    current.m_bAutoCellSize = m_checkAutoCellSize;
    QDialog::accept();
}

bool COptionsDlg::OnSave()
{
    Exchange(true);
    const QList<QPair<const char *, bool>> values { { kKeyAutoCellSize, m_checkAutoCellSize },
        { kKeyFillColor, m_checkFillColor }, { kKeySound, m_checkSound } };
    // Nothing is written unless the whole store can be.
    if (!SettingsWritable()) {
        ShowMessage(QString::fromLatin1(kCannotSaveMessage));
        return false;
    }
    for (const auto &[key, on] : values) {
        if (!WriteSwitchSetting(QString::fromLatin1(key), on)) {
            ShowMessage(QString::fromLatin1(kCannotSaveMessage));
            return false;
        }
    }
    return true;
}
