#include "test_waves.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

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

void WriteRiffFile(const std::string& path, const std::vector<RiffChunk>& chunks, int64_t riffSizeClaimed)
{
    std::vector<uint8_t> file;
    PutId(file, "RIFF");
    Put32(file, 0);
    PutId(file, "WAVE");
    for (const RiffChunk& chunk : chunks) {
        PutId(file, chunk.id.c_str());
        Put32(file, static_cast<uint32_t>(chunk.claimedSize < 0 ? chunk.body.size() : chunk.claimedSize));
        file.insert(file.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() & 1)
            file.push_back(0);
    }
    const uint32_t riffSize =
        static_cast<uint32_t>(riffSizeClaimed < 0 ? static_cast<int64_t>(file.size()) - 8 : riffSizeClaimed);
    std::vector<uint8_t> size;
    Put32(size, riffSize);
    std::copy(size.begin(), size.end(), file.begin() + 4);
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return;
    fwrite(file.data(), 1, file.size(), out);
    fclose(out);
}

bool ReadRiffChunks(const std::string& path, std::vector<RiffChunk>* chunks)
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
    if (file.size() < 12 || memcmp(file.data(), "RIFF", 4) != 0 || memcmp(file.data() + 8, "WAVE", 4) != 0 ||
        Get32(&file[4]) != file.size() - 8)
        return false;
    chunks->clear();
    for (size_t at = 12; at < file.size();) {
        if (at + 8 > file.size())
            return false;
        const uint32_t size = Get32(&file[at + 4]);
        if (at + 8 + size > file.size())
            return false;
        RiffChunk chunk;
        chunk.id.assign(reinterpret_cast<const char*>(&file[at]), 4);
        chunk.body.assign(file.begin() + at + 8, file.begin() + at + 8 + size);
        chunks->push_back(chunk);
        at += 8 + size + (size & 1);
    }
    return true;
}

RiffChunk FormatChunk(int channels, uint32_t sampleRate, int bits, uint16_t formatTag)
{
    const uint16_t block = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    RiffChunk chunk{"fmt ", {}, -1};
    Put16(chunk.body, formatTag);
    Put16(chunk.body, static_cast<uint16_t>(channels));
    Put32(chunk.body, sampleRate);
    Put32(chunk.body, sampleRate * block);
    Put16(chunk.body, block);
    Put16(chunk.body, static_cast<uint16_t>(bits));
    return chunk;
}

RiffChunk DataChunk(const std::vector<int16_t>& samples)
{
    RiffChunk chunk{"data", {}, -1};
    for (int16_t sample : samples)
        Put16(chunk.body, static_cast<uint16_t>(sample));
    return chunk;
}

void WriteWaveBytes(const std::string& path, int channels, uint32_t sampleRate, int bits,
                    const std::vector<uint8_t>& data, int64_t dataBytesClaimed, uint16_t formatTag)
{
    const int64_t claimed = dataBytesClaimed < 0 ? static_cast<int64_t>(data.size()) : dataBytesClaimed;
    WriteRiffFile(path, {FormatChunk(channels, sampleRate, bits, formatTag), RiffChunk{"data", data, claimed}},
                  4 + 8 + 16 + 8 + claimed);
}

void WriteWave(const std::string& path, const WaveData& wave)
{
    WriteRiffFile(path, {FormatChunk(wave.channels, wave.sampleRate, 16), DataChunk(wave.samples)});
}

bool ReadWave(const std::string& path, WaveData* wave)
{
    std::vector<RiffChunk> chunks;
    if (!ReadRiffChunks(path, &chunks))
        return false;
    bool haveFormat = false;
    for (const RiffChunk& chunk : chunks) {
        const uint8_t* body = chunk.body.data();
        if (chunk.id == "fmt " && chunk.body.size() >= 16) {
            wave->channels = Get16(body + 2);
            wave->sampleRate = Get32(body + 4);
            const uint32_t blockAlign = 2u * wave->channels;
            if (Get16(body) != 1 || Get16(body + 14) != 16 || Get16(body + 12) != blockAlign ||
                Get32(body + 8) != wave->sampleRate * blockAlign)
                return false;
            haveFormat = true;
        } else if (chunk.id == "data" && haveFormat) {
            wave->samples.resize(chunk.body.size() / 2);
            for (size_t i = 0; i < wave->samples.size(); ++i)
                wave->samples[i] = static_cast<int16_t>(Get16(body + 2 * i));
            return true;
        }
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
