#include "aiff_frame_count.h"

#include <cstdio>
#include <cstring>

namespace {

uint32_t BigEndian32(const unsigned char* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

void PutBigEndian32(unsigned char* bytes, uint32_t value)
{
    bytes[0] = static_cast<unsigned char>(value >> 24);
    bytes[1] = static_cast<unsigned char>(value >> 16);
    bytes[2] = static_cast<unsigned char>(value >> 8);
    bytes[3] = static_cast<unsigned char>(value);
}

// Where the two counts sit in the file: the COMM frame count and the SSND chunk size.
struct CountPlaces {
    long commFrames = -1;
    long ssndSize = -1;
};

// Walks the FORM's chunks (each padded to an even length) for COMM and SSND.
bool FindCountPlaces(FILE* file, CountPlaces& places)
{
    unsigned char header[12];
    if (fread(header, 1, sizeof header, file) != sizeof header || memcmp(header, "FORM", 4) != 0 ||
        (memcmp(header + 8, "AIFF", 4) != 0 && memcmp(header + 8, "AIFC", 4) != 0))
        return false;
    long offset = 12;
    unsigned char chunk[8];
    while (fseek(file, offset, SEEK_SET) == 0 && fread(chunk, 1, sizeof chunk, file) == sizeof chunk) {
        const uint32_t size = BigEndian32(chunk + 4);
        if (memcmp(chunk, "COMM", 4) == 0 && size >= 6)
            places.commFrames = offset + 8 + 2;  // after the channel count
        else if (memcmp(chunk, "SSND", 4) == 0)
            places.ssndSize = offset + 4;
        offset += 8 + static_cast<long>(size) + (size & 1);
    }
    return places.commFrames >= 0 && places.ssndSize >= 0;
}

bool ReadWord(FILE* file, long at, uint32_t& value)
{
    unsigned char bytes[4];
    if (fseek(file, at, SEEK_SET) != 0 || fread(bytes, 1, 4, file) != 4)
        return false;
    value = BigEndian32(bytes);
    return true;
}

bool WriteWord(FILE* file, long at, uint32_t value)
{
    unsigned char bytes[4];
    PutBigEndian32(bytes, value);
    return fseek(file, at, SEEK_SET) == 0 && fwrite(bytes, 1, 4, file) == 4;
}

}  // namespace

bool MendAiffPaddedFrameCount(const std::string& path, int64_t frames)
{
    if (frames <= 0 || frames % 2 == 0 || frames >= UINT32_MAX - 16)
        return true;
    FILE* file = fopen(path.c_str(), "r+b");
    if (!file)
        return false;
    CountPlaces places;
    uint32_t commFrames = 0, ssndSize = 0;
    bool ok = true;
    // The SSND chunk holds an offset and a block size (8 bytes) before the sound data.
    const auto expected = static_cast<uint32_t>(frames);
    if (FindCountPlaces(file, places) && ReadWord(file, places.commFrames, commFrames) &&
        ReadWord(file, places.ssndSize, ssndSize) && commFrames == expected + 1 && ssndSize == 8 + expected + 1)
        ok = WriteWord(file, places.commFrames, expected) && WriteWord(file, places.ssndSize, 8 + expected);
    return fclose(file) == 0 && ok;
}
