/*
 * Recognises and builds the single 44-byte WAV header that needs no library. ReadPlainWavLayout
 * accepts a file only when every header field agrees with the others and with the file's size,
 * then reduces it to channels, rate and frames. PlainWavHeader turns such a layout back into bytes
 * in the same field order, so a changed field or offset has to change in both.
 */
#include "plain_wav.h"

#include <unistd.h>

#include <cstring>

#include "riff_bytes.h"

namespace {

constexpr uint32_t kPcmTag = 1;
constexpr uint32_t kFmtBytes = 16;
constexpr uint32_t kBitsPerSample = 16;
constexpr int64_t kLargestRiff = 0xFFFFFFFFLL;

}  // namespace

bool ReadPlainWavLayout(int fd, int64_t fileBytes, PlainWavLayout& layout)
{
    uint8_t header[kPlainWavHeaderBytes];
    // A file of exactly 44 bytes has no frame and is refused here. The RIFF size field has 32 bits
    // and counts everything after its first 8 bytes, which sets the upper limit. pread leaves the
    // descriptor's own position where it was.
    if (fileBytes <= kPlainWavHeaderBytes || fileBytes - 8 > kLargestRiff ||
        pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
        return false;
    const uint32_t channels = Little(header + 22, 2);
    const uint32_t rate = Little(header + 24, 4);
    const uint32_t blockAlign = Little(header + 32, 2);
    const int64_t dataBytes = Little(header + 40, 4);
    // The order matters: channels is known to be 1 or 2 and blockAlign to be channels * 2 before
    // the last term divides by blockAlign, so it cannot be zero there. The byte rate is multiplied
    // in 64 bits because a large rate times 4 exceeds 32. A stereo file of 1044 bytes must say
    // 1036 at offset 4 and 1000 at offset 40, which gives 250 frames.
    const bool plain = memcmp(header, "RIFF", 4) == 0 && Little(header + 4, 4) == fileBytes - 8 &&
                       memcmp(header + 8, "WAVEfmt ", 8) == 0 && Little(header + 16, 4) == kFmtBytes &&
                       Little(header + 20, 2) == kPcmTag && (channels == 1 || channels == 2) && rate > 0 &&
                       rate <= static_cast<uint32_t>(INT32_MAX) && blockAlign == channels * 2 &&
                       Little(header + 28, 4) == static_cast<uint64_t>(rate) * blockAlign &&
                       Little(header + 34, 2) == kBitsPerSample && memcmp(header + 36, "data", 4) == 0 &&
                       dataBytes == fileBytes - kPlainWavHeaderBytes && dataBytes % blockAlign == 0;
    if (!plain)
        return false;
    layout.channels = static_cast<int>(channels);
    layout.sampleRate = static_cast<int>(rate);
    layout.frames = dataBytes / blockAlign;
    return true;
}

std::vector<uint8_t> PlainWavHeader(const PlainWavLayout& layout)
{
    const uint32_t blockAlign = static_cast<uint32_t>(layout.channels) * 2;
    // Narrowed to the 32 bits of the field, so the samples and the 36 header bytes counted with
    // them must fit in 0xFFFFFFFF; each layout that ReadPlainWavLayout accepted does.
    const uint32_t dataBytes = static_cast<uint32_t>(layout.frames * blockAlign);
    std::vector<uint8_t> header;
    header.reserve(kPlainWavHeaderBytes);
    PutTag(header, "RIFF");
    PutLittle(header, static_cast<uint32_t>(kPlainWavHeaderBytes - 8) + dataBytes, 4);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    PutLittle(header, kFmtBytes, 4);
    PutLittle(header, kPcmTag, 2);
    PutLittle(header, static_cast<uint32_t>(layout.channels), 2);
    PutLittle(header, static_cast<uint32_t>(layout.sampleRate), 4);
    PutLittle(header, static_cast<uint32_t>(layout.sampleRate) * blockAlign, 4);
    PutLittle(header, blockAlign, 2);
    PutLittle(header, kBitsPerSample, 2);
    PutTag(header, "data");
    PutLittle(header, dataBytes, 4);
    return header;
}
