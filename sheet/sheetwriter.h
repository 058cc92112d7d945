// davaro2000 - engineering calculator for process plant design.
// Lays a calculation sheet out on A4 pages (margins 20 mm): the header with the program, the page,
// date and time and the line for the project and the equipment tag; inputs, steps, results,
// lookups, drawings and a long table paged with its column titles on every page; on every page the
// boxes for 设计 / 校核 / 审核 and "第 n 页 共 m 页". The same painting serves a PDF file and a printer.
#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

struct CalcSheet;
class QPagedPaintDevice;
class WorkProgress;

struct SheetHeader
{
    QString program; // program and version; empty: this program's
    QDateTime when; // invalid: now
    // Left blank for the engineer to fill in by hand when empty.
    QString projectName; // 工程名称
    QString equipmentTag; // 设备位号
};

// Paints the sheet on device, from its first page on; the device's page layout is set to A4 with
// 20 mm margins. Returns the number of pages, 0 when the device could not be painted on or progress
// (told the pages painted) was cancelled. Any thread may paint (a worker prints or writes a PDF).
int PaintSheet(
    const CalcSheet &sheet, const SheetHeader &header, QPagedPaintDevice *device, WorkProgress *progress = nullptr);

// Writes the sheet as a PDF file: into a file beside path that replaces path only once complete, so
// a failure or a cancellation leaves no file behind (and an older one as it was). On failure, error
// holds one line.
bool WriteSheetPdf(const CalcSheet &sheet, const SheetHeader &header, const QString &path, QString *error,
    WorkProgress *progress = nullptr);

// Several sheets one after another in one PDF file (a saved job's pages), each numbering its own
// pages; written as WriteSheetPdf writes one.
bool WriteSheetsPdf(const std::vector<CalcSheet> &sheets, const SheetHeader &header, const QString &path,
    QString *error, WorkProgress *progress = nullptr);

// The name a save dialog proposes: "<page>-<yyyy-MM-dd>.pdf".
QString SheetFileName(const CalcSheet &sheet, const QDate &date);
