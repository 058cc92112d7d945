// davaro2000 - engineering calculator for process plant design.
#include "cli/sheetout.h"

#include "cli/jsonout.h"
#include "cli/progressline.h"
#include "cli/sheetmodule.h"

#include "core/calcsheet.h"
#include "sheet/sheetwriter.h"

#include <QCoreApplication>

#include <cstring>
#include <ostream>

CliInput PdfInput()
{
    return { "pdf", CliInput::Text, "", "the calculation sheet as a PDF file, besides the usual output" };
}

std::vector<CliInput> WithPdf(std::vector<CliInput> inputs)
{
    inputs.push_back(PdfInput());
    return inputs;
}

namespace {
CliSheetCollector *g_collector = nullptr;
} // namespace

CliSheetCollector::CliSheetCollector()
{
    g_collector = this;
}

CliSheetCollector::~CliSheetCollector()
{
    g_collector = nullptr;
}

int CliWriteSheet(const CliValues &in, const std::function<CalcSheet()> &sheet, std::ostream &err)
{
    if (in.json())
        in.json()->sheets.push_back(sheet());
    const std::string &path = in.s("pdf");
    if (path.empty())
        return 0;
    if (g_collector) {
        g_collector->sheets.push_back(sheet());
        return 0;
    }
    const CliSheetModule *module = CliLoadSheetModule(err);
    if (!module)
        return 1;
    if (!QCoreApplication::instance() || !QCoreApplication::instance()->inherits("QGuiApplication")) {
        err << "davaro-calc: pdf: no Qt Gui application to lay the sheet out\n";
        return 1;
    }
    QString error;
    bool written = false;
    const CalcSheet content = sheet();
    RunWithProgressLine(err, "davaro-calc: pdf:", "pages", [&](WorkProgress &progress) {
        written = module->writeSheetPdf(content, SheetHeader(), QString::fromStdString(path), &error, &progress);
    });
    if (!written) {
        err << "davaro-calc: pdf: " << CliQuotePath(error.toStdString()) << '\n';
        return 1;
    }
    return 0;
}

bool CliWantsSheet(int argc, char *argv[])
{
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], "pdf=", 4) == 0)
            return true;
    }
    return false;
}
