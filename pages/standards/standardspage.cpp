// davaro2000 - engineering calculator for process plant design.
#include "pages/standards/standardspage.h"

#include "pages/standards/standardsfields.h"

#include "pages/standards/standardscalc.h"
#include "platform/gridctrl.h"
#include "tablegrid/tablegrid.h"

#include "ui_standardspage.h"

#include <QSignalBlocker>

CStandardDlg::CStandardDlg(QWidget *parent)
    : PropertyPage(184, QStringLiteral("标准大全"), parent)
    , ui(std::make_unique<Ui::CStandardDlg>())
{
    BuildWhenShown(QSize(468, 329));
}

void CStandardDlg::BuildControls()
{
    ui->setupUi(this);
    m_grid = ui->gridTable;
    SetUpTableGrid(m_grid, &m_loader, [this](bool tableChanged) {
        if (initialized())
            ReloadTables(tableChanged);
    });
    m_grid->SetFindElsewhere(
        [this](const QString &pattern, bool forward) { return FindInOtherGroups(pattern, forward); });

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
    ReloadTables();
}

void CStandardDlg::ReloadTables(bool tableChanged)
{
    m_loader.PresentTablesInto([this](TablePresence presence) {
        m_presence = std::move(presence);
        MarkMissingTables(ui->comboStandard, [this](int i) { return m_presence.Missing(TableOfGroup(i)); });
    });
    if (tableChanged)
        OnSelchangeStandard();
}

void CStandardDlg::OnSelchangeStandard()
{
    m_loader.LoadInto(TableOfGroup(ui->comboStandard->currentIndex()),
        [this](TableLoad loaded) { ShowTableLoad(m_grid, std::move(loaded)); });
}

QString CStandardDlg::TableOfGroup(int index) const
{
    return QString::fromStdString(StandardTableName(ui->comboStandard->itemText(index).toStdString()));
}

bool CStandardDlg::FindInOtherGroups(const QString &pattern, bool forward)
{
    // The groups after (or before) the one shown, round to it again; the first with a match is shown.
    const int count = ui->comboStandard->count();
    const int current = ui->comboStandard->currentIndex();
    for (int step = 1; step < count; ++step) {
        const int group = ((forward ? current + step : current - step) % count + count) % count;
        // A group whose table the database lacks has nothing to find.
        if (m_presence.Missing(TableOfGroup(group)))
            continue;
        LoadFailure failure = LoadFailure::None;
        const std::optional<GridTable> table = m_loader.Read(TableOfGroup(group), &failure);
        // A server that does not answer one group answers none: the find ends instead of waiting on
        // every group in turn.
        if (failure == LoadFailure::ServerUnreachable)
            return false;
        if (!table || FindInGridTable(*table, pattern).empty())
            continue;
        // Shown before the find goes on, also where tables otherwise come later (the office server).
        {
            const QSignalBlocker blocker(ui->comboStandard);
            ui->comboStandard->setCurrentIndex(group);
        }
        ShowTableLoad(m_grid, m_loader.Load(TableOfGroup(group)));
        return true;
    }
    return false;
}

void CStandardDlg::SaveInputs(PageInputs &into)
{
    // A page not yet shown has loaded no table: it holds no choice.
    if (!initialized())
        return;
    StandardsChoice in;
    in.group = ChoiceText(ui->comboStandard);
    into["standards"] = StandardsFields().Write(in);
}

QStringList CStandardDlg::LoadInputs(const PageInputs &from)
{
    if (!OpenFor(from, { "standards" }))
        return {};
    StandardsChoice in;
    QStringList problems = Named("standards", StandardsFields().Read(from.at("standards"), in));
    if (const QString problem = ChooseText(ui->comboStandard, in.group, "standards.group"); !problem.isEmpty())
        problems << problem;
    return problems;
}
