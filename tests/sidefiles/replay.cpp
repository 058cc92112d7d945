// davaro2000 - engineering calculator for process plant design.
// Feeds every file of the given folders to the fuzz target it is linked with, as libFuzzer would
// replay a corpus. A reader that breaks its promises traps; the count goes to stdout.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char *argv[])
{
    int replayed = 0;
    for (int a = 1; a < argc; ++a) {
        std::error_code error;
        for (const auto &entry : std::filesystem::directory_iterator(argv[a], error)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
            // Every prefix as well: a file cut short anywhere is what a reader meets on a full disk.
            for (size_t n = 0; n < bytes.size(); ++n)
                LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), n);
            ++replayed;
        }
        if (error) {
            std::fprintf(stderr, "replay: cannot read %s\n", argv[a]);
            return 1;
        }
    }
    std::printf("replayed %d files and their prefixes\n", replayed);
    return replayed > 0 ? 0 : 1;
}
