// davaro2000 - engineering calculator for process plant design.
// The sheet's two entries for calculation sheets: print through Qt's print preview (and its print
// dialog), or export as PDF through a save dialog. Both act on the page in front with the values of
// its last calculation, and both paint it alike.
#include "app/call.h"

#include "app/jobcontroller.h"

#include "core/calcsheetsource.h"
#include "platform/backgroundwork.h"
#include "platform/filedialogs.h"
#include "platform/message.h"
#include "platform/propertypage.h"
#include "sheet/sheetwriter.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// The page's calculation source, or nothing (with the reason shown) when it has no sheet to give.
const CalcSheetSource *SheetSourceOf(PropertyPage *page)
{
    const auto *source = dynamic_cast<const CalcSheetSource *>(page);
    if (!source) {
        ShowMessage(QStringLiteral("本页没有计算，没有计算书可打印或导出。"));
        return nullptr;
    }
    if (!source->hasCalcSheet()) {
        ShowMessage(QStringLiteral("本页还没有计算：请先计算，再打印或导出计算书。"));
        return nullptr;
    }
    return source;
}

} // namespace

SheetHeader CAll::SheetHeaderOfJob()
{
    // The open job's project and equipment tag; blank lines for the engineer's hand without one.
    SheetHeader header;
    if (m_jobs) {
        header.projectName = m_jobs->job().project;
        header.equipmentTag = m_jobs->job().tag;
    }
    return header;
}

void CAll::AddSheetMenu()
{
    m_menu->addSeparator();
    m_printSheet = m_menu->addAction(QStringLiteral("打印计算书…"));
    m_printSheet->setObjectName(QStringLiteral("actionPrintSheet"));
    m_printSheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_exportSheet = m_menu->addAction(QStringLiteral("导出计算书 PDF…"));
    m_exportSheet->setObjectName(QStringLiteral("actionExportSheet"));
    m_exportSheet->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    // The shortcuts work wherever the focus is in the sheet, the menu closed.
    addAction(m_printSheet);
    addAction(m_exportSheet);
    connect(m_printSheet, &QAction::triggered, this, &CAll::OnPrintSheet);
    connect(m_exportSheet, &QAction::triggered, this, &CAll::OnExportSheet);

    m_chooseSheetPath = [](QWidget *parent, const QString &proposed) {
        return ChooseSaveFile(parent, QStringLiteral("导出计算书 PDF"), proposed, QStringLiteral("PDF 文件 (*.pdf)"));
    };
    m_choosePrinter = [](QPrintPreviewDialog &preview) { return preview.exec() == QDialog::Accepted; };
}

void CAll::OnExportSheet()
{
    if (BackgroundWorkRunning())
        return;
    const CalcSheetSource *source = SheetSourceOf(activePage());
    if (!source)
        return;
    const CalcSheet sheet = source->LastCalcSheet();
    QString path = m_chooseSheetPath(this, InFileDialogFolder(SheetFileName(sheet, QDate::currentDate())));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    bool written = false;
    const SheetHeader header = SheetHeaderOfJob();
    const bool done = RunInBackground(activePage(), QStringLiteral("正在导出计算书"), QStringLiteral("页"),
        [&](WorkProgress &progress) { written = WriteSheetPdf(sheet, header, path, &error, &progress); });
    if (done && !written)
        ShowMessage(QStringLiteral("计算书没有写成：%1").arg(error));
}

void CAll::OnPrintSheet()
{
    if (BackgroundWorkRunning())
        return;
    const CalcSheetSource *source = SheetSourceOf(activePage());
    if (!source)
        return;
    const CalcSheet sheet = source->LastCalcSheet();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("计算书 %1").arg(QString::fromStdString(sheet.page)));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("打印计算书"));
    const SheetHeader header = SheetHeaderOfJob();
    // The preview asks for the pages whenever it lays them out again, the printer once printing.
    bool painted = false;
    int pages = 0;
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        pages = 0;
        painted = RunInBackground(
            &preview, QStringLiteral("正在打印计算书"), QStringLiteral("页"), [&](WorkProgress &progress) {
                pages = PaintSheet(sheet, header, target, &progress);
                // A cancelled print job is taken back from the spooler.
                if (progress.cancelled())
                    target->abort();
            });
    });
    if (m_choosePrinter(preview) && painted && pages == 0)
        ShowMessage(QStringLiteral("计算书没有打印：打印机不可用。"));
}
