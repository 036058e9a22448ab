// WAV files for the editor's tests: written plainly here, byte by byte, and read back the same way.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct WaveData {
    int channels = 0;
    uint32_t sampleRate = 0;
    std::vector<int16_t> samples;  // interleaved
};

// A RIFF WAVE file with a PCM format chunk of `bits` bits and the given data bytes; `dataBytesClaimed`
// (when not negative) is what the data chunk's header says, for files cut short.
void WriteWaveBytes(const std::string& path, int channels, uint32_t sampleRate, int bits,
                    const std::vector<uint8_t>& data, int64_t dataBytesClaimed = -1, uint16_t formatTag = 1);
void WriteWave(const std::string& path, const WaveData& wave);
// False when the file is no 16-bit PCM WAV file.
bool ReadWave(const std::string& path, WaveData* wave);

// A stereo or mono test sound: a few tones and some noise in each channel, different per channel.
WaveData TestSound(int channels, uint32_t sampleRate, int frames);
