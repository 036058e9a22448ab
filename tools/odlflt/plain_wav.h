// The plainest WAV file, read and written by the tool itself: RIFF WAVE with a 16-byte PCM "fmt "
// chunk and a "data" chunk of 16-bit samples in one or two channels, and nothing else: the
// 44-byte header most programs write. Its samples lie in the file as the host keeps them, and
// libsndfile writes such a sound in exactly this layout, so that a run from and to such files
// never needs to load libsndfile. Any other file (one chunk more, another sample size, a length
// that disagrees with the file's size) is left to libsndfile.
#pragma once

#include <sndfile.h>
#include <stdint.h>

#include <vector>

constexpr int kPlainWavFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int64_t kPlainWavHeaderBytes = 44;

struct PlainWavLayout {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
};

// The layout of the open regular file `fd` of `fileBytes` bytes, read by position; false for any
// file that is not a plain WAV file with at least one frame.
bool ReadPlainWavLayout(int fd, int64_t fileBytes, PlainWavLayout& layout);

// The header of a plain WAV file of this layout, as libsndfile writes it.
std::vector<uint8_t> PlainWavHeader(const PlainWavLayout& layout);
