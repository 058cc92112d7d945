// davaro2000 - engineering calculator for process plant design.
#include "tableimport/importdialog.h"

#include "core/filewritedevice.h"

#include "data/connection.h"
#include "data/datasource.h"
#include "data/rowreader.h"
#include "data/tableloader.h"
#include "data/tablesource.h"
#include "data/tablewriter.h"
#include "pages/flange/flangecalc.h"
#include "pages/pad/padcalc.h"
#include "pages/tablenames.h"
#include "platform/gridctrl.h"
#include "platform/message.h"
#include "platform/settings.h"
#include "tablegrid/tablegrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The reader's "line N: reason" in the dialog's words.
QString CsvFault(const QString &reason)
{
    static const QRegularExpression line(QStringLiteral("^(?:.*: )?line (\\d+): (.*)$"));
    const QRegularExpressionMatch match = line.match(reason);
    if (match.hasMatch())
        return QStringLiteral("CSV 文件第 %1 行无法读取：%2").arg(match.captured(1), match.captured(2));
    return QStringLiteral("CSV 文件无法读取：%1").arg(reason);
}

bool IsValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// The flange type code ("PL", "SO", "WN", "BL") a table name belongs to; empty for another table.
QString FlangeCodeOf(const QString &table)
{
    for (const std::string &type : FlangeTypes()) {
        const QString code = QString::fromStdString(FlangeCode(type));
        if (table.startsWith(code + QStringLiteral("PN"), Qt::CaseInsensitive))
            return code;
    }
    return {};
}

// The column names of the shipped tables, read from the shipped file whatever the user holds.
QStringList ShippedHeader(const QString &table)
{
    const QString connection = QStringLiteral("davaro-import-shipped");
    QStringList header;
    {
        QSqlDatabase db = OpenConnection(
            connection, EmbeddedConnectionString(DataFilePath(QString::fromLatin1(kDatabaseFileName))));
        if (db.isOpen() && db.tables().contains(table, Qt::CaseInsensitive)) {
            QSqlQuery query(db);
            if (query.exec(TableLoader::SelectAllStatement(table) + QStringLiteral(" where 1 = 0"))) {
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i)
                    header.append(CleanColumnName(record.fieldName(i)));
            }
        }
    }
    CloseConnection(connection);
    return header;
}

// Writes bytes by the program's one rule for files: beside the target, synced, renamed over it.
bool WriteFileInPlace(const QString &target, const QByteArray &bytes, QString &error)
{
    FileWriteDevice file(target);
    if (file.opened() && file.write(bytes) == bytes.size() && file.Commit())
        return true;
    error = file.reason();
    return false;
}

} // namespace

QString TableNameOfFile(const QString &path)
{
    const auto folded = [](QString text) {
        text.replace(QLatin1Char('-'), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
        return text.toCaseFolded();
    };
    const QString base = folded(QFileInfo(path).completeBaseName());
    QString found;
    for (const std::string &name : PageTableNames()) {
        const QString table = QString::fromStdString(name);
        const QString key = folded(table);
        if (table.size() <= found.size() || !base.startsWith(key))
            continue;
        // "PLPN1_6" is not the start of "PLPN1_60", nor "JB_T4712_92_表2" of "JB_T4712_92_表20".
        const QChar next = base.size() > key.size() ? base.at(key.size()) : QChar();
        const bool sameWord = next.unicode() < 0x80 && next.isLetterOrNumber();
        if (!sameWord)
            found = table;
    }
    return found;
}

CsvPreview ReadCsvPreview(const QString &path)
{
    CsvPreview preview;
    // A regular file of bounded size: a FIFO or a device is refused before it is read.
    QByteArray bytes;
    QString reason;
    if (!ReadRegularFile(path, qint64 { 256 } << 20, bytes, &reason)) {
        preview.error = QStringLiteral("无法打开文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
        return preview;
    }
    // UTF-8 first: a GBK text of Chinese names is almost never valid UTF-8.
    if (IsValidUtf8(bytes)) {
        preview.encoding = CsvEncoding::Utf8;
        preview.encodingText = bytes.startsWith(kUtf8Bom) ? QStringLiteral("UTF-8（带 BOM）") : QStringLiteral("UTF-8");
    } else {
        preview.encoding = CsvEncoding::Gbk;
        preview.encodingText = QStringLiteral("GBK");
    }
    CsvReader reader(preview.encoding);
    reader.SetData(bytes);
    if (!reader.Next(preview.header)) {
        preview.error = CsvFault(reader.error().isEmpty() ? QStringLiteral("no header row") : reader.error());
        return preview;
    }
    const QString headerProblem = HeaderProblem(preview.header);
    if (!headerProblem.isEmpty()) {
        preview.error = QStringLiteral("CSV 文件%1").arg(headerProblem);
        return preview;
    }
    QStringList record;
    while (reader.Next(record)) {
        if (preview.rows.size() < kPreviewRows)
            preview.rows.append(record);
        ++preview.rowCount;
    }
    if (!reader.error().isEmpty()) {
        preview.error = CsvFault(reader.error());
        return preview;
    }
    preview.ok = true;
    return preview;
}

QString FlangeColumnDifference(const QString &table, const QStringList &header)
{
    const QString code = FlangeCodeOf(table);
    if (code.isEmpty())
        return {};
    // The shipped table of that name when there is one, else the first shipped class of the type.
    QString reference = table;
    QStringList shipped = ShippedHeader(table);
    const FlangePressureRange range = FlangeRangeOf(code.toStdString());
    for (int k = range.first; k <= range.last && shipped.isEmpty(); ++k) {
        reference = QString::fromStdString(FlangeTableName(code.toStdString(), FlangePressures().at(k)));
        shipped = ShippedHeader(reference);
    }
    if (shipped.isEmpty())
        return {};
    QStringList missing;
    QStringList extra;
    for (const QString &column : shipped) {
        if (!header.contains(column))
            missing.append(column);
    }
    for (const QString &column : header) {
        if (!shipped.contains(column))
            extra.append(column);
    }
    if (missing.isEmpty() && extra.isEmpty())
        return {};
    QStringList parts;
    if (!missing.isEmpty())
        parts.append(QStringLiteral("缺少 %1").arg(missing.join(QStringLiteral("、"))));
    if (!extra.isEmpty())
        parts.append(QStringLiteral("多出 %1").arg(extra.join(QStringLiteral("、"))));
    return QStringLiteral("与随程序的 %1 型法兰表 %2 的列不同：%3。仍可导入。")
        .arg(code, reference, parts.join(QStringLiteral("；")));
}

TableImportDialog::TableImportDialog(const QString &table, QWidget *parent)
    : QDialog(parent)
    , m_file(new QLineEdit(this))
    , m_table(new QComboBox(this))
    , m_source(new QLineEdit(this))
    , m_encoding(new QLabel(this))
    , m_warning(new QLabel(this))
    , m_grid(new GridCtrl(this))
    , m_import(nullptr)
    , m_pageTable(table)
    , m_proposedTable(table)
{
    setObjectName(QStringLiteral("TableImportDialog"));
    setWindowTitle(QStringLiteral("导入标准表"));
    m_file->setObjectName(QStringLiteral("editFile"));
    m_table->setObjectName(QStringLiteral("comboTable"));
    m_source->setObjectName(QStringLiteral("editSource"));
    m_encoding->setObjectName(QStringLiteral("labelEncoding"));
    m_warning->setObjectName(QStringLiteral("labelWarning"));
    m_grid->setObjectName(QStringLiteral("gridPreview"));

    m_table->setEditable(true);
    m_table->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string &name : PageTableNames())
        m_table->addItem(QString::fromStdString(name));
    m_table->setCurrentIndex(-1);
    m_table->setEditText(table);
    m_file->setPlaceholderText(QStringLiteral("CSV 文件（首行为列名；UTF-8 或 GBK）"));
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: #a00000"));
    m_warning->hide();
    m_grid->SetEditable(false);
    m_grid->SetListMode(true);
    m_grid->SetTextBkColor(QColor::fromRgba(kGridTextBk));
    m_grid->setMinimumSize(480, 200);

    auto *browse = new QPushButton(QStringLiteral("浏览…"), this);
    browse->setObjectName(QStringLiteral("buttonBrowse"));
    browse->setAutoDefault(false);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("CSV 文件："), fileRow);
    form->addRow(QStringLiteral("编码："), m_encoding);
    form->addRow(QStringLiteral("表名："), m_table);
    form->addRow(QStringLiteral("出处："), m_source);

    // No default button (a button box would make "导入" one): Enter in the path shows the preview,
    // importing is a deliberate click.
    m_import = new QPushButton(QStringLiteral("导入"), this);
    m_import->setObjectName(QStringLiteral("buttonImport"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("buttonCancel"));
    m_import->setEnabled(false);
    for (QPushButton *button : { m_import, cancel })
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_import);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto *caption = new QLabel(QStringLiteral("预览（表头和前 %1 行，如表格所示）：").arg(kPreviewRows), this);
    layout->addWidget(caption);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_warning);
    auto *where = new QLabel(
        QStringLiteral("导入到本机的数据库 %1，随程序的数据不变。").arg(QDir::toNativeSeparators(UserDatabasePath())),
        this);
    where->setWordWrap(true);
    layout->addWidget(where);
    layout->addLayout(buttons);

    // Room for a warning of several lines beside a preview of some rows.
    resize(680, 620);

    connect(browse, &QPushButton::clicked, this, &TableImportDialog::Browse);
    connect(m_file, &QLineEdit::editingFinished, this, [this]() { SetFile(m_file->text()); });
    connect(m_file, &QLineEdit::returnPressed, this, [this]() { SetFile(m_file->text()); });
    connect(m_table, &QComboBox::currentTextChanged, this, &TableImportDialog::UpdateWarning);
    connect(m_import, &QPushButton::clicked, this, &TableImportDialog::Import);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdatePreview();
}

TableImportDialog::~TableImportDialog() = default;

QString TableImportDialog::tableName() const
{
    return QString::fromStdString(PageTableSpelling(m_table->currentText().trimmed().toStdString()));
}

void TableImportDialog::Browse()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择 CSV 文件"),
        m_file->text().isEmpty() ? QDir::homePath() : QFileInfo(m_file->text()).absolutePath(),
        QStringLiteral("CSV 文件 (*.csv *.txt);;所有文件 (*)"));
    if (!path.isEmpty())
        SetFile(path);
}

void TableImportDialog::SetFile(const QString &path)
{
    if (m_file->text() != path)
        m_file->setText(path);
    const QString trimmed = path.trimmed();
    m_preview = trimmed.isEmpty() ? CsvPreview() : ReadCsvPreview(trimmed);
    if (!trimmed.isEmpty() && m_table->currentText() == m_proposedTable) {
        const QString named = TableNameOfFile(trimmed);
        m_proposedTable = named.isEmpty() ? m_pageTable : named;
        m_table->setEditText(m_proposedTable);
    }
    // The source names the file and the day, until the user writes one of his own.
    if (!trimmed.isEmpty() && (m_source->text().isEmpty() || m_source->text() == m_proposedSource)) {
        m_proposedSource
            = QStringLiteral("%1，%2").arg(QFileInfo(trimmed).fileName(), QDate::currentDate().toString(Qt::ISODate));
        m_source->setText(m_proposedSource);
    }
    UpdatePreview();
}

void TableImportDialog::UpdatePreview()
{
    if (m_preview.ok) {
        TextRows rows;
        rows.ok = true;
        rows.columns = m_preview.header;
        for (const QStringList &row : std::as_const(m_preview.rows))
            rows.values.append(row);
        const SwitchSettings &switches = CurrentSwitches();
        GridTable table = FillGrid(rows, switches.m_bAutoCellSize);
        if (switches.m_bFillColor)
            ColorRuns(table);
        m_grid->SetTable(std::move(table));
        m_encoding->setText(QStringLiteral("%1，%2 行").arg(m_preview.encodingText).arg(m_preview.rowCount));
    } else {
        m_grid->Clear(m_preview.error);
        m_encoding->setText(m_preview.encodingText);
    }
    UpdateWarning();
}

void TableImportDialog::FitWarning()
{
    // A wrapped label gets the height of its hint's width from the layout, which cut the first
    // line of a long warning off: it is given the height of the width it has.
    const QMargins margins = layout()->contentsMargins();
    const int width = std::max(this->width() - margins.left() - margins.right(), 100);
    m_warning->setMinimumHeight(m_warning->text().isEmpty() ? 0 : m_warning->heightForWidth(width));
}

void TableImportDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FitWarning();
}

void TableImportDialog::UpdateWarning()
{
    QString text;
    if (!m_preview.ok)
        text = m_preview.error;
    else
        text = FlangeColumnDifference(tableName(), m_preview.header);
    m_warning->setText(text);
    m_warning->setVisible(!text.isEmpty());
    FitWarning();
    m_import->setEnabled(m_preview.ok && !tableName().isEmpty());
}

bool TableImportDialog::Import()
{
    if (!m_preview.ok) {
        ShowMessage(m_preview.error.isEmpty() ? QStringLiteral("请选择 CSV 文件。") : m_preview.error);
        return false;
    }
    const QString table = tableName();
    const QString nameProblem = TableNameProblem(table);
    if (!nameProblem.isEmpty()) {
        ShowMessage(nameProblem);
        return false;
    }
    // davaro-calc import replaces as a script expects; here the user is asked.
    if (UserTables().contains(table, Qt::CaseInsensitive)
        && !AskYesNo(QStringLiteral("本机已有表 %1，替换吗？").arg(table)))
        return false;
    QString error;
    const QString database = UserDatabasePath();
    if (!MakeUserDataFolder(&error) || !CreateTablesFile(database, error)) {
        ShowMessage(QStringLiteral("无法建立本机的数据库 %1：%2").arg(QDir::toNativeSeparators(database), error));
        return false;
    }
    CsvImport import;
    import.databaseFile = database;
    import.table = table;
    import.csvPath = m_file->text().trimmed();
    import.encoding = m_preview.encoding;
    import.source = m_source->text().trimmed();
    qsizetype rows = 0;
    TableWriteFailure failure;
    if (!ImportCsvIntoFile(import, rows, failure)) {
        ShowMessage(failure.inCsv ? CsvFault(failure.reason) + QStringLiteral("（未作改动）")
                                  : QStringLiteral("无法写入本机的数据库 %1，未作改动：%2")
                                        .arg(QDir::toNativeSeparators(database), failure.reason));
        return false;
    }
    accept();
    return true;
}

bool RunTableImport(QWidget *parent, const QString &table)
{
    TableImportDialog dialog(table, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ReloadTablePages(dialog.tableName());
    return true;
}

QStringList UserTables()
{
    QStringList tables;
    if (!QFileInfo(UserDatabasePath()).isFile())
        return tables;
    const QString connection = QStringLiteral("davaro-user-tables");
    {
        QSqlDatabase db = OpenConnection(connection, EmbeddedConnectionString(UserDatabasePath()));
        if (db.isOpen())
            tables = db.tables();
    }
    CloseConnection(connection);
    tables.removeIf([](const QString &name) {
        return name.compare(QString::fromLatin1(kProvenanceTable), Qt::CaseInsensitive) == 0;
    });
    tables.sort();
    return tables;
}

bool RunTableRemoval(QWidget *parent)
{
    const QStringList tables = UserTables();
    if (tables.isEmpty()) {
        ShowMessage(QStringLiteral("本机没有导入的表。"));
        return false;
    }
    bool chosen = false;
    const QString table = QInputDialog::getItem(parent, QStringLiteral("移除本机导入的表"),
        QStringLiteral("移除后显示单位服务器或随程序的同名表（若有）："), tables, 0, false, &chosen);
    if (!chosen || table.isEmpty())
        return false;
    return RemoveUserTable(table);
}

bool RemoveUserTable(const QString &table)
{
    if (!AskYesNo(QStringLiteral("从本机移除表 %1？随程序或单位服务器的表（如有）将重新显示。").arg(table)))
        return false;
    bool absent = false;
    TableWriteFailure failure;
    if (!RemoveTableFromFile(UserDatabasePath(), table, absent, failure)) {
        ShowMessage(QStringLiteral("无法移除表 %1，未作改动：%2").arg(table, failure.reason));
        return false;
    }
    // The pages first, so the word on it stands over what they show now.
    ReloadTablePages(table, TableChange::Removed);
    ShowMessage(absent ? QStringLiteral("本机的数据库中已没有表 %1，未作改动。").arg(table)
                       : QStringLiteral("已从本机移除表 %1。").arg(table));
    return !absent;
}

bool ImportRingFile(const QString &path, QString &error)
{
    QByteArray bytes;
    QString reason;
    if (!ReadRegularFile(path, kSideFileMaxBytes, bytes, &reason)) {
        error = QStringLiteral("无法打开文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    }
    // The page's own reader decides: the header line and at least one row in the fixed columns.
    const RingReadResult read = ReadRingTable(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!read.ok || read.table.rows.empty()) {
        error = read.message.empty() ? QStringLiteral("%1 中没有补强圈数据行").arg(QDir::toNativeSeparators(path))
                                     : QString::fromStdString(read.message);
        return false;
    }
    if (!MakeUserDataFolder(&error))
        return false;
    const QString target = QDir(UserDataFolder()).absoluteFilePath(QString::fromLatin1(kRingFileName));
    if (!WriteFileInPlace(target, bytes, error)) {
        error = QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(target), error);
        return false;
    }
    return true;
}

bool RunRingImport(QWidget *parent)
{
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("导入补强圈数据"), QDir::homePath(), QStringLiteral("补强圈数据 (*.lib);;所有文件 (*)"));
    if (path.isEmpty())
        return false;
    QString error;
    if (!ImportRingFile(path, error)) {
        ShowMessage(QStringLiteral("补强圈数据未导入：%1").arg(error));
        return false;
    }
    return true;
}
