// IMA ADPCM WAV files written block by block against their input, so that what the process left
// alone comes back exactly, and the file keeps its own block size and length.
//
// Each block of an IMA ADPCM file starts every channel afresh (its first sample and step index
// are in the block's header), so a channel's part of a block holding no touched frame is copied
// byte for byte from the input, and only the parts that hold touched frames are encoded again.
// libsndfile's own writer would re-encode every block, in a block size of its choosing.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct ImaWavLayout {
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;       // bytes of one block, all channels
    int samplesPerBlock = 0;  // frames of one block
    int64_t dataOffset = 0;   // of the data chunk's bytes in the file
    int64_t dataBytes = 0;
    int64_t factFrames = -1;  // the fact chunk's count of frames (the frames that are sound,
                              // without the last block's padding); -1 when there is none
};

// An IMA ADPCM WAV input as it was read: its layout and its data chunk's bytes (those the file
// really holds), kept with its samples so that the write never opens the input again (which may
// have been replaced by then: editors save by rename, recorders rotate their files).
struct ImaWavInput {
    ImaWavLayout layout;
    std::vector<uint8_t> blocks;
};

// Reads the layout and blocks of the open file `fd` by position, leaving the file's own offset
// where it was; false for any file that is no IMA ADPCM WAV.
bool ReadImaWavInput(int fd, ImaWavInput& input);

struct ImaWavWrite {
    const int16_t* samples = nullptr;  // the sound, interleaved
    int64_t frames = 0;
    // Frames firstTouched..lastTouched of the channels channelSelect names (0, 1, 2: both).
    int64_t firstTouched = 0;
    int64_t lastTouched = -1;
    uint32_t channelSelect = 2;
    bool (*stopRequested)() = nullptr;  // asked between blocks: true stops the write
};

// Writes `path` in the input's layout, untouched parts of blocks copied from the input's blocks.
// False with errno set when the file fails.
bool WriteImaWav(const std::string& path, const ImaWavInput& input, const ImaWavWrite& sound);
