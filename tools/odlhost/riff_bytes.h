// The little-endian words and four-letter ids of a RIFF file.
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

namespace riff {

constexpr size_t kChunkHeaderBytes = 8;  // id and 32-bit size
constexpr size_t kFileHeaderBytes = 12;  // "RIFF", size, "WAVE"

inline uint32_t Get32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutId(std::vector<uint8_t>& out, const char* id)
{
    out.insert(out.end(), id, id + 4);
}

inline bool IsId(const uint8_t* p, const char* id)
{
    return memcmp(p, id, 4) == 0;
}

}  // namespace riff
