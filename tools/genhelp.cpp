// davaro2000 - engineering calculator for process plant design.
// Writes the manual's HTML from the pages' declarations: davaro-genhelp REGISTER.csv DEPARTURES.csv
// OUT.html. Fails, naming each, when an input has no description or a register case no page, so
// nothing ships undescribed.
#include "help/helpmanual.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool ReadFile(const char *path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::cerr << "usage: davaro-genhelp REGISTER.csv DEPARTURES.csv OUT.html\n";
        return 2;
    }
    std::string registerCsv, departuresCsv;
    if (!ReadFile(argv[1], registerCsv) || !ReadFile(argv[2], departuresCsv)) {
        std::cerr << "davaro-genhelp: cannot read " << argv[1] << " or " << argv[2] << '\n';
        return 1;
    }
    const HelpManual manual = BuildHelpManual(registerCsv, departuresCsv);
    if (!manual.problems.empty()) {
        for (const std::string &problem : manual.problems)
            std::cerr << "davaro-genhelp: " << problem << '\n';
        return 1;
    }
    const std::string out = std::string(argv[3]) + ".part";
    {
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << ManualHtml(manual);
        if (!file.flush()) {
            std::cerr << "davaro-genhelp: cannot write " << out << '\n';
            return 1;
        }
    }
    if (std::rename(out.c_str(), argv[3]) != 0) {
        std::cerr << "davaro-genhelp: cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
