// davaro2000 - engineering calculator for process plant design.
// Writes the start-up sound: PCM, mono, 11025 samples per second, 8 bits, 33907 samples (about
// 3.1 s): three rising bell tones that ring out.
//
//     davaro-makewav OUTPUT.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void PutU32(std::vector<uint8_t> &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutU16(std::vector<uint8_t> &out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: davaro-makewav OUTPUT.wav\n");
        return 2;
    }
    const uint32_t rate = 11025;
    const uint32_t samples = 33907;
    const double pi = 3.14159265358979323846;
    // Start time (s) and pitch (Hz) of each tone: C5, E5, G5.
    const double tones[][2] = { { 0.0, 523.25 }, { 0.35, 659.25 }, { 0.70, 783.99 } };
    std::vector<uint8_t> data;
    data.reserve(samples);
    for (uint32_t n = 0; n < samples; ++n) {
        const double t = static_cast<double>(n) / rate;
        double value = 0;
        for (const auto &tone : tones) {
            const double local = t - tone[0];
            if (local < 0)
                continue;
            const double attack = std::fmin(1.0, local / 0.01);
            const double envelope = attack * std::exp(-local * 1.6);
            value += envelope * (std::sin(2 * pi * tone[1] * local) + 0.3 * std::sin(4 * pi * tone[1] * local));
        }
        // Fade the last 0.2 s to silence so the end does not click.
        const double end = static_cast<double>(samples - n) / rate;
        if (end < 0.2)
            value *= end / 0.2;
        const double scaled = 128.0 + 40.0 * value;
        data.push_back(static_cast<uint8_t>(std::lround(std::fmax(0.0, std::fmin(255.0, scaled)))));
    }
    std::vector<uint8_t> file;
    file.insert(file.end(), { 'R', 'I', 'F', 'F' });
    PutU32(file, 36 + samples + (samples & 1));
    file.insert(file.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    PutU32(file, 16);
    PutU16(file, 1); // PCM
    PutU16(file, 1); // mono
    PutU32(file, rate);
    PutU32(file, rate); // bytes per second
    PutU16(file, 1); // block align
    PutU16(file, 8); // bits per sample
    file.insert(file.end(), { 'd', 'a', 't', 'a' });
    PutU32(file, samples);
    file.insert(file.end(), data.begin(), data.end());
    if (samples & 1)
        file.push_back(0);
    FILE *out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size()) {
        std::fprintf(stderr, "davaro-makewav: cannot write %s\n", argv[1]);
        return 1;
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
