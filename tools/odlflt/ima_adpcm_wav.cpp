#include "ima_adpcm_wav.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "riff_bytes.h"

namespace {

constexpr uint16_t kImaAdpcmTag = 0x0011;
constexpr int kHeaderBytesPerChannel = 4;
constexpr int kWordBytes = 4;  // eight samples of one channel

// The IMA ADPCM tables: how the step index moves per code, and the step sizes.
constexpr int kIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kStepSize[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
                               25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
                               88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
                               307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
                               1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
                               3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
                               12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// One channel's IMA ADPCM encoder state.
struct ImaEncoder {
    int predictor = 0;
    int index = 0;

    uint8_t Encode(int sample)
    {
        int step = kStepSize[index];
        int difference = sample - predictor;
        uint8_t code = 0;
        if (difference < 0) {
            code = 8;
            difference = -difference;
        }
        // The decoder adds step/8 and the halves of the step that the code's bits name.
        int change = step >> 3;
        for (uint8_t bit = 4; bit != 0; bit >>= 1, step >>= 1) {
            if (difference >= step) {
                code |= bit;
                difference -= step;
                change += step;
            }
        }
        predictor = std::clamp(predictor + ((code & 8) ? -change : change), -32768, 32767);
        index = std::clamp(index + kIndexAdjust[code], 0, 88);
        return code;
    }
};

// The bytes of one channel's part of a block: its header, then its words between the others'.
struct ChannelPart {
    int channels;
    int blockAlign;

    int Words() const { return (blockAlign / channels - kHeaderBytesPerChannel) / kWordBytes; }
    size_t HeaderAt(int channel) const { return static_cast<size_t>(channel) * kHeaderBytesPerChannel; }
    size_t WordAt(int channel, int word) const
    {
        return static_cast<size_t>(channels) * kHeaderBytesPerChannel +
               (static_cast<size_t>(word) * channels + channel) * kWordBytes;
    }
};

// Channel `channel` of block frames [first, first + samplesPerBlock) encoded into `block`,
// starting at the step index the block had in the input.
void EncodeChannel(const ImaWavWrite& sound, const ChannelPart& part, int64_t first, int channel, int startIndex,
                   uint8_t* block)
{
    auto sampleAt = [&](int64_t frame) {
        return frame < sound.frames ? sound.samples[frame * part.channels + channel] : 0;
    };
    ImaEncoder encoder;
    encoder.predictor = sampleAt(first);
    encoder.index = std::clamp(startIndex, 0, 88);
    uint8_t* header = block + part.HeaderAt(channel);
    header[0] = static_cast<uint8_t>(encoder.predictor & 0xFF);
    header[1] = static_cast<uint8_t>((encoder.predictor >> 8) & 0xFF);
    header[2] = static_cast<uint8_t>(encoder.index);
    header[3] = 0;
    for (int word = 0; word < part.Words(); ++word) {
        uint8_t* bytes = block + part.WordAt(channel, word);
        for (int k = 0; k < 8; ++k) {
            const uint8_t code = encoder.Encode(sampleAt(first + 1 + word * 8 + k));
            bytes[k / 2] = k % 2 == 0 ? code : static_cast<uint8_t>(bytes[k / 2] | code << 4);
        }
    }
}

bool ChannelTouched(const ImaWavWrite& sound, int64_t first, int64_t last, int channel)
{
    const bool selected = sound.channelSelect == 2 || static_cast<int>(sound.channelSelect) == channel;
    return selected && first <= sound.lastTouched && last >= sound.firstTouched;
}

std::vector<uint8_t> Header(const ImaWavLayout& layout, int64_t frames, int64_t dataBytes)
{
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    PutLittle(out, static_cast<uint32_t>(4 + (8 + 20) + (8 + 4) + 8 + dataBytes), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLittle(out, 20, 4);
    PutLittle(out, kImaAdpcmTag, 2);
    PutLittle(out, static_cast<uint32_t>(layout.channels), 2);
    PutLittle(out, static_cast<uint32_t>(layout.sampleRate), 4);
    PutLittle(
        out,
        static_cast<uint32_t>(static_cast<int64_t>(layout.sampleRate) * layout.blockAlign / layout.samplesPerBlock), 4);
    PutLittle(out, static_cast<uint32_t>(layout.blockAlign), 2);
    PutLittle(out, 4, 2);  // bits per sample
    PutLittle(out, 2, 2);  // extra bytes: the frames per block
    PutLittle(out, static_cast<uint32_t>(layout.samplesPerBlock), 2);
    PutTag(out, "fact");
    PutLittle(out, 4, 4);
    PutLittle(out, static_cast<uint32_t>(frames), 4);
    PutTag(out, "data");
    PutLittle(out, static_cast<uint32_t>(dataBytes), 4);
    return out;
}

// Reads `count` bytes at `offset` of the file; false when it holds fewer.
bool ReadAt(int fd, int64_t offset, void* into, size_t count)
{
    auto* bytes = static_cast<uint8_t*>(into);
    while (count > 0) {
        const ssize_t got = pread(fd, bytes, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        offset += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

bool ReadFormatChunk(int fd, int64_t at, uint32_t size, ImaWavLayout& layout)
{
    uint8_t fmt[20] = {};
    if (size < sizeof fmt || !ReadAt(fd, at, fmt, sizeof fmt))
        return false;
    if (Little(fmt, 2) != kImaAdpcmTag || Little(fmt + 14, 2) != 4)
        return false;
    layout.channels = static_cast<int>(Little(fmt + 2, 2));
    layout.sampleRate = static_cast<int>(Little(fmt + 4, 4));
    layout.blockAlign = static_cast<int>(Little(fmt + 12, 2));
    layout.samplesPerBlock = static_cast<int>(Little(fmt + 18, 2));
    const ChannelPart part{layout.channels, layout.blockAlign};
    return (layout.channels == 1 || layout.channels == 2) && layout.blockAlign % (kWordBytes * layout.channels) == 0 &&
           part.Words() > 0 && layout.samplesPerBlock == part.Words() * 8 + 1;
}

bool ReadImaWavLayout(int fd, ImaWavLayout& layout)
{
    uint8_t riff[12] = {};
    if (!ReadAt(fd, 0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    int64_t at = sizeof riff;
    for (uint8_t chunk[8]; ReadAt(fd, at, chunk, sizeof chunk);) {
        const uint32_t size = Little(chunk + 4, 4);
        const int64_t body = at + static_cast<int64_t>(sizeof chunk);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadFormatChunk(fd, body, size, layout))
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4) {
            uint8_t count[4] = {};
            if (!ReadAt(fd, body, count, sizeof count))
                return false;
            layout.factFrames = Little(count, 4);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            layout.dataOffset = body;
            layout.dataBytes = size;
            return haveFormat;
        }
        at = body + size + (size & 1);
    }
    return false;
}

}  // namespace

bool ReadImaWavInput(int fd, ImaWavInput& input)
{
    ImaWavLayout layout;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !ReadImaWavLayout(fd, layout))
        return false;
    // What the file really holds of the data its header claims.
    const int64_t held = std::clamp<int64_t>(status.st_size - layout.dataOffset, 0, layout.dataBytes);
    input.blocks.resize(static_cast<size_t>(held));
    if (!ReadAt(fd, layout.dataOffset, input.blocks.data(), input.blocks.size()))
        return false;
    input.layout = layout;
    return true;
}

bool WriteImaWav(const std::string& path, const ImaWavInput& input, const ImaWavWrite& sound)
{
    const ImaWavLayout& layout = input.layout;
    File output(std::fopen(path.c_str(), "wb"));
    if (!output)
        return false;
    const ChannelPart part{layout.channels, layout.blockAlign};
    const int64_t blocks = (sound.frames + layout.samplesPerBlock - 1) / layout.samplesPerBlock;
    // The input's own count of the frames that are sound stays, when it fits the frames written.
    const int64_t soundFrames =
        layout.factFrames >= 0 && layout.factFrames <= sound.frames ? layout.factFrames : sound.frames;
    const std::vector<uint8_t> header = Header(layout, soundFrames, blocks * layout.blockAlign);
    if (std::fwrite(header.data(), 1, header.size(), output.get()) != header.size())
        return false;
    std::vector<uint8_t> block(static_cast<size_t>(layout.blockAlign));
    for (int64_t b = 0; b < blocks; ++b) {
        if (sound.stopRequested && sound.stopRequested())
            return false;
        // An input block cut short is no block to copy from: it is encoded whole.
        const size_t begin = static_cast<size_t>(b * layout.blockAlign);
        const bool whole = begin + block.size() <= input.blocks.size();
        if (whole)
            std::copy_n(input.blocks.begin() + static_cast<std::ptrdiff_t>(begin), block.size(), block.begin());
        const int64_t first = b * layout.samplesPerBlock;
        const int64_t last = first + layout.samplesPerBlock - 1;
        for (int channel = 0; channel < layout.channels; ++channel) {
            if (whole && !ChannelTouched(sound, first, last, channel))
                continue;
            const int startIndex = whole ? block[part.HeaderAt(channel) + 2] : 0;
            EncodeChannel(sound, part, first, channel, startIndex, block.data());
        }
        if (std::fwrite(block.data(), 1, block.size(), output.get()) != block.size())
            return false;
    }
    return std::fflush(output.get()) == 0 && std::fclose(output.release()) == 0;
}
