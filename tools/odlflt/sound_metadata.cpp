#include "sound_metadata.h"

#include "sndfile_library.h"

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
    if (Sndfile()->command(file, get, bytes.data(), static_cast<int>(bytes.size())) != SF_TRUE)
        bytes.clear();
    return bytes;
}

void WriteRecord(SNDFILE* file, int set, const std::vector<uint8_t>& bytes)
{
    if (!bytes.empty())
        Sndfile()->command(file, set, const_cast<uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no truncated, overlong or
// surrogate sequences, nothing above U+10FFFF.
bool IsUtf8(const std::string& text)
{
    const auto* byte = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = byte + text.size();
    while (byte < end) {
        const unsigned char lead = *byte++;
        int more = 0;
        uint32_t code = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1F;
        } else if (lead >= 0x80) {
            return false;
        }
        if (end - byte < more)
            return false;
        for (int i = 0; i < more; ++i, ++byte) {
            if ((*byte & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (*byte & 0x3F);
        }
        if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (more == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
    }
    return true;
}

// FLAC and Ogg keep texts as UTF-8 comments, and libsndfile hands libFLAC a comment it could not
// make from a malformed text anyway, which crashes it: such a text is left out there.
bool TakesText(SNDFILE* file, const std::string& text)
{
    SF_INFO info{};
    Sndfile()->command(file, SFC_GET_CURRENT_SF_INFO, &info, sizeof info);
    const int container = info.format & SF_FORMAT_TYPEMASK;
    return (container != SF_FORMAT_FLAC && container != SF_FORMAT_OGG) || IsUtf8(text);
}

}  // namespace

void SoundMetadata::Read(SNDFILE* file, int channels)
{
    texts_.clear();
    for (int kind = SF_STR_FIRST; kind <= SF_STR_LAST; ++kind) {
        if (const char* text = Sndfile()->getString(file, kind))
            texts_.emplace_back(kind, text);
    }
    cues_.clear();
    uint32_t cueCount = 0;
    if (Sndfile()->command(file, SFC_GET_CUE_COUNT, &cueCount, sizeof cueCount) == SF_TRUE && cueCount > 0) {
        // The count, then the points: as SF_CUES_VAR (count) lays them out.
        const size_t bytes = sizeof(uint32_t) + cueCount * sizeof(SF_CUE_POINT);
        cues_.assign((bytes + sizeof(uint32_t) - 1) / sizeof(uint32_t), 0);
        if (Sndfile()->command(file, SFC_GET_CUE, cues_.data(), static_cast<int>(bytes)) != SF_TRUE)
            cues_.clear();
    }
    instrument_ = ReadRecord<SF_INSTRUMENT>(file, SFC_GET_INSTRUMENT);
    broadcast_ = ReadRecord<BroadcastRecord>(file, SFC_GET_BROADCAST_INFO);
    cart_ = ReadRecord<CartRecord>(file, SFC_GET_CART_INFO);
    channelMap_.assign(static_cast<size_t>(channels), 0);
    if (Sndfile()->command(file, SFC_GET_CHANNEL_MAP_INFO, channelMap_.data(),
                           static_cast<int>(channelMap_.size() * sizeof(int))) != SF_TRUE)
        channelMap_.clear();
}

void SoundMetadata::Write(SNDFILE* file) const
{
    for (const auto& [kind, text] : texts_) {
        if (TakesText(file, text))
            Sndfile()->setString(file, kind, text.c_str());
    }
    if (!cues_.empty())
        Sndfile()->command(file, SFC_SET_CUE, const_cast<uint32_t*>(cues_.data()),
                           static_cast<int>(cues_.size() * sizeof(uint32_t)));
    WriteRecord(file, SFC_SET_INSTRUMENT, instrument_);
    WriteRecord(file, SFC_SET_BROADCAST_INFO, broadcast_);
    WriteRecord(file, SFC_SET_CART_INFO, cart_);
    if (!channelMap_.empty())
        Sndfile()->command(file, SFC_SET_CHANNEL_MAP_INFO, const_cast<int*>(channelMap_.data()),
                           static_cast<int>(channelMap_.size() * sizeof(int)));
}
