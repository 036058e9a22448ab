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

// One chunk of a RIFF WAVE file; `claimedSize` (when not negative) is what its header says in
// place of the body's size, for files cut short or left by a recorder that stopped.
struct RiffChunk {
    std::string id;
    std::vector<uint8_t> body;
    int64_t claimedSize = -1;
};

// "RIFF", its size (`riffSizeClaimed` when not negative), "WAVE" and the chunks in order.
void WriteRiffFile(const std::string& path, const std::vector<RiffChunk>& chunks, int64_t riffSizeClaimed = -1);
// The chunks of a RIFF WAVE file as its headers give them; false when it is none, or when its
// RIFF size or a chunk runs past its end.
bool ReadRiffChunks(const std::string& path, std::vector<RiffChunk>* chunks);
RiffChunk FormatChunk(int channels, uint32_t sampleRate, int bits, uint16_t formatTag = 1);
RiffChunk DataChunk(const std::vector<int16_t>& samples);

// A RIFF WAVE file with a PCM format chunk of `bits` bits and the given data bytes; `dataBytesClaimed`
// (when not negative) is what the data chunk's header says, for files cut short.
void WriteWaveBytes(const std::string& path, int channels, uint32_t sampleRate, int bits,
                    const std::vector<uint8_t>& data, int64_t dataBytesClaimed = -1, uint16_t formatTag = 1);
void WriteWave(const std::string& path, const WaveData& wave);
// False when the file is no 16-bit PCM WAV file whose sizes, block size and byte rate agree.
bool ReadWave(const std::string& path, WaveData* wave);

// A stereo or mono test sound: a few tones and some noise in each channel, different per channel.
WaveData TestSound(int channels, uint32_t sampleRate, int frames);
