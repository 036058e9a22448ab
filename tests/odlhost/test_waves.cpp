#include "test_waves.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutId(std::vector<uint8_t>& out, const char* id)
{
    out.insert(out.end(), id, id + 4);
}

uint32_t Get32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

void WriteWaveBytes(const std::string& path, int channels, uint32_t sampleRate, int bits,
                    const std::vector<uint8_t>& data, int64_t dataBytesClaimed, uint16_t formatTag)
{
    const uint32_t claimed =
        dataBytesClaimed < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(dataBytesClaimed);
    const uint16_t block = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    std::vector<uint8_t> file;
    PutId(file, "RIFF");
    Put32(file, 4 + 8 + 16 + 8 + claimed);
    PutId(file, "WAVE");
    PutId(file, "fmt ");
    Put32(file, 16);
    Put16(file, formatTag);
    Put16(file, static_cast<uint16_t>(channels));
    Put32(file, sampleRate);
    Put32(file, sampleRate * block);
    Put16(file, block);
    Put16(file, static_cast<uint16_t>(bits));
    PutId(file, "data");
    Put32(file, claimed);
    file.insert(file.end(), data.begin(), data.end());
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return;
    fwrite(file.data(), 1, file.size(), out);
    fclose(out);
}

void WriteWave(const std::string& path, const WaveData& wave)
{
    std::vector<uint8_t> data;
    for (int16_t sample : wave.samples)
        Put16(data, static_cast<uint16_t>(sample));
    WriteWaveBytes(path, wave.channels, wave.sampleRate, 16, data);
}

bool ReadWave(const std::string& path, WaveData* wave)
{
    FILE* in = fopen(path.c_str(), "rb");
    if (!in)
        return false;
    std::vector<uint8_t> file;
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0)
        file.insert(file.end(), buffer, buffer + got);
    fclose(in);
    if (file.size() < 12 || memcmp(file.data(), "RIFF", 4) != 0 || memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = Get32(&file[at + 4]);
        const uint8_t* body = &file[at + 8];
        if (at + 8 + size > file.size())
            return false;
        if (memcmp(&file[at], "fmt ", 4) == 0 && size >= 16) {
            if (Get16(body) != 1 || Get16(body + 14) != 16)
                return false;
            wave->channels = Get16(body + 2);
            wave->sampleRate = Get32(body + 4);
            haveFormat = true;
        } else if (memcmp(&file[at], "data", 4) == 0 && haveFormat) {
            wave->samples.resize(size / 2);
            for (size_t i = 0; i < wave->samples.size(); ++i)
                wave->samples[i] = static_cast<int16_t>(Get16(body + 2 * i));
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

WaveData TestSound(int channels, uint32_t sampleRate, int frames)
{
    WaveData wave{channels, sampleRate, {}};
    uint32_t noise = 12345;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1664525u + 1013904223u;
            const double t = static_cast<double>(i) / sampleRate;
            const double tones = 0.35 * sin(2 * pi * (220.0 + 110 * c) * t) + 0.2 * sin(2 * pi * 2500.0 * t) +
                                 0.12 * sin(2 * pi * (7000.0 - 1500 * c) * t);
            const double hiss = 0.08 * (static_cast<double>(noise >> 8) / (1 << 24) - 0.5);
            const double swell = 0.55 + 0.45 * sin(2 * pi * 1.5 * t + c);
            wave.samples.push_back(static_cast<int16_t>(lrint(32767 * swell * (tones + hiss))));
        }
    }
    return wave;
}
