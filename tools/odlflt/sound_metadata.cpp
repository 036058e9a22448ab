#include "sound_metadata.h"

#include <sndfile.h>

#include <cstring>

namespace {

// Room for the variable parts libsndfile hands out: coding history and cart tag text. Records
// of 16 KB and more it refuses to take back.
constexpr size_t kVariableTextBytes = 8192;
typedef SF_BROADCAST_INFO_VAR(kVariableTextBytes) BroadcastRecord;
typedef SF_CART_INFO_VAR(kVariableTextBytes) CartRecord;

// One record libsndfile fills on `get`: its bytes, or nothing when the file has none.
template <typename Record>
std::vector<uint8_t> ReadRecord(SNDFILE* file, int get)
{
    std::vector<uint8_t> bytes(sizeof(Record));
    if (sf_command(file, get, bytes.data(), static_cast<int>(bytes.size())) != SF_TRUE)
        bytes.clear();
    return bytes;
}

void WriteRecord(SNDFILE* file, int set, const std::vector<uint8_t>& bytes)
{
    if (!bytes.empty())
        sf_command(file, set, const_cast<uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
}

}  // namespace

void SoundMetadata::read(SNDFILE* file, int channels)
{
    texts_.clear();
    for (int kind = SF_STR_FIRST; kind <= SF_STR_LAST; ++kind) {
        if (const char* text = sf_get_string(file, kind))
            texts_.emplace_back(kind, text);
    }
    cues_.clear();
    uint32_t cueCount = 0;
    if (sf_command(file, SFC_GET_CUE_COUNT, &cueCount, sizeof cueCount) == SF_TRUE && cueCount > 0) {
        // The count, then the points: as SF_CUES_VAR (count) lays them out.
        const size_t bytes = sizeof(uint32_t) + cueCount * sizeof(SF_CUE_POINT);
        cues_.assign((bytes + sizeof(uint32_t) - 1) / sizeof(uint32_t), 0);
        if (sf_command(file, SFC_GET_CUE, cues_.data(), static_cast<int>(bytes)) != SF_TRUE)
            cues_.clear();
    }
    instrument_ = ReadRecord<SF_INSTRUMENT>(file, SFC_GET_INSTRUMENT);
    broadcast_ = ReadRecord<BroadcastRecord>(file, SFC_GET_BROADCAST_INFO);
    cart_ = ReadRecord<CartRecord>(file, SFC_GET_CART_INFO);
    channelMap_.assign(static_cast<size_t>(channels), 0);
    if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, channelMap_.data(),
                   static_cast<int>(channelMap_.size() * sizeof(int))) != SF_TRUE)
        channelMap_.clear();
}

void SoundMetadata::write(SNDFILE* file) const
{
    for (const auto& [kind, text] : texts_)
        sf_set_string(file, kind, text.c_str());
    if (!cues_.empty())
        sf_command(file, SFC_SET_CUE, const_cast<uint32_t*>(cues_.data()),
                   static_cast<int>(cues_.size() * sizeof(uint32_t)));
    WriteRecord(file, SFC_SET_INSTRUMENT, instrument_);
    WriteRecord(file, SFC_SET_BROADCAST_INFO, broadcast_);
    WriteRecord(file, SFC_SET_CART_INFO, cart_);
    if (!channelMap_.empty())
        sf_command(file, SFC_SET_CHANNEL_MAP_INFO, const_cast<int*>(channelMap_.data()),
                   static_cast<int>(channelMap_.size() * sizeof(int)));
}
