// Sound files for the tests, written and read with libsndfile itself as the independent side.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct SoundFixture {
    int format = 0;  // libsndfile major format | subtype
    int channels = 2;
    int sampleRate = 44100;
    std::vector<int32_t> samples;  // interleaved, left-justified 32-bit as libsndfile's int read gives
};

// Bits that carry data in a left-justified int sample of this subtype (the top 16 for codecs).
uint32_t SignificantBits(int format);

// Samples that use every bit the subtype holds (the low byte of 24-bit data included).
SoundFixture MakeFixture(int format, int channels, int32_t frames);

// False when libsndfile refuses; the file is written with sf_writef_int.
bool WriteFixture(const std::string& path, const SoundFixture& fixture);
// Reads a file back completely with sf_readf_int; format 0 when libsndfile cannot open it.
SoundFixture ReadFixture(const std::string& path);
// libsndfile's own 16-bit reading of the whole file, read to its end; empty when it cannot open it.
std::vector<int16_t> ReadShorts(const std::string& path);
