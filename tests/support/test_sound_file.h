// Sound files as the native tests write and read them, through libsndfile: 16-bit samples,
// channels interleaved.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct TestSoundFile {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
};

// The file's samples as 16-bit values, whatever format libsndfile reads it in; no channels and no
// samples when it cannot be read.
TestSoundFile ReadTestSoundFile(const std::string& path);

// `sound` as a 16-bit PCM WAV file; false when it could not be written whole.
bool WriteTestSoundFile(const std::string& path, const TestSoundFile& sound);
