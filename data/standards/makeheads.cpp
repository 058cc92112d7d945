// davaro2000 - engineering calculator for process plant design.
// Writes the elliptical head tables EHA1.csv, EHA2.csv and EHB.csv (sources of flange.dat), or the
// side file ft.lib, all computed by headgen:
//
//     davaro-makeheads tables CSV_FOLDER
//     davaro-makeheads ftlib FILE
#include "data/standards/headgen.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

namespace {

bool WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) {
        std::fprintf(stderr, "davaro-makeheads: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool tablesMode = argc == 3 && std::strcmp(argv[1], "tables") == 0;
    const bool ftMode = argc == 3 && std::strcmp(argv[1], "ftlib") == 0;
    if (!tablesMode && !ftMode) {
        std::fprintf(stderr, "usage: davaro-makeheads tables CSV_FOLDER | ftlib FILE\n");
        return 1;
    }
    const std::string target = argv[2];
    try {
        const HeadTables tables = BuildHeadTables();
        if (ftMode)
            return WriteFile(target, tables.ftLib) ? 0 : 1;
        const bool written = WriteFile(target + "/EHA1.csv", tables.eha1Csv)
            && WriteFile(target + "/EHA2.csv", tables.eha2Csv) && WriteFile(target + "/EHB.csv", tables.ehbCsv);
        return written ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "davaro-makeheads: %s\n", error.what());
        return 1;
    }
}
