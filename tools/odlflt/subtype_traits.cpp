#include "subtype_traits.h"

#include <sndfile.h>

namespace {

// Subtypes that hold every value of a precision exactly, nearest first.
const std::vector<int> kHoldEightBits = {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,
                                         SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,  SF_FORMAT_DOUBLE};
const std::vector<int> kHoldSixteenBits = {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,
                                           SF_FORMAT_DOUBLE};
const std::vector<int> kHoldTwentyFourBits = {SF_FORMAT_PCM_24, SF_FORMAT_PCM_32, SF_FORMAT_FLOAT, SF_FORMAT_DOUBLE};
const std::vector<int> kHoldThirtyTwoBits = {SF_FORMAT_PCM_32, SF_FORMAT_DOUBLE};
const std::vector<int> kHoldFloats = {SF_FORMAT_FLOAT, SF_FORMAT_DOUBLE};
const std::vector<int> kHoldDoubles = {SF_FORMAT_DOUBLE};

struct SubtypeRow {
    int subtype;
    SubtypeTraits traits;
};

// Columns: bytes per sample, real samples, exactly 16-bit, re-encodes every sample, exact holders.
const SubtypeRow kSubtypes[] = {
    {SF_FORMAT_PCM_S8, {1, false, true, false, &kHoldEightBits}},
    {SF_FORMAT_PCM_U8, {1, false, true, false, &kHoldEightBits}},
    {SF_FORMAT_DPCM_8, {0, false, false, false, &kHoldEightBits}},
    {SF_FORMAT_PCM_16, {2, false, true, false, &kHoldSixteenBits}},
    {SF_FORMAT_ULAW, {1, false, false, false, &kHoldSixteenBits}},
    {SF_FORMAT_ALAW, {1, false, false, false, &kHoldSixteenBits}},
    // IMA ADPCM is exact only where libsndfile's own block size is the file's.
    {SF_FORMAT_IMA_ADPCM, {0, false, false, true, &kHoldSixteenBits}},
    {SF_FORMAT_MS_ADPCM, {0, false, false, true, &kHoldSixteenBits}},
    {SF_FORMAT_GSM610, {0, false, false, true, &kHoldSixteenBits}},
    {SF_FORMAT_NMS_ADPCM_16, {0, false, false, true, &kHoldSixteenBits}},
    {SF_FORMAT_NMS_ADPCM_24, {0, false, false, true, &kHoldSixteenBits}},
    {SF_FORMAT_NMS_ADPCM_32, {0, false, false, true, &kHoldSixteenBits}},
    {SF_FORMAT_PCM_24, {3, false, false, false, &kHoldTwentyFourBits}},
    {SF_FORMAT_DWVW_24, {0, false, false, false, &kHoldTwentyFourBits}},
    {SF_FORMAT_ALAC_20, {0, false, false, false, &kHoldTwentyFourBits}},
    {SF_FORMAT_ALAC_24, {0, false, false, false, &kHoldTwentyFourBits}},
    {SF_FORMAT_PCM_32, {4, false, false, false, &kHoldThirtyTwoBits}},
    {SF_FORMAT_ALAC_32, {0, false, false, false, &kHoldThirtyTwoBits}},
    {SF_FORMAT_DWVW_N, {0, false, false, false, &kHoldThirtyTwoBits}},
    {SF_FORMAT_FLOAT, {4, true, false, false, &kHoldFloats}},
    {SF_FORMAT_VORBIS, {0, true, false, true, &kHoldFloats}},
    {SF_FORMAT_OPUS, {0, true, false, true, &kHoldFloats}},
    {SF_FORMAT_MPEG_LAYER_I, {0, true, false, true, &kHoldFloats}},
    {SF_FORMAT_MPEG_LAYER_II, {0, true, false, true, &kHoldFloats}},
    {SF_FORMAT_MPEG_LAYER_III, {0, true, false, true, &kHoldFloats}},
    {SF_FORMAT_DOUBLE, {8, true, false, false, &kHoldDoubles}},
};

const SubtypeTraits kOtherCodec = {0, false, false, false, &kHoldSixteenBits};

}  // namespace

const SubtypeTraits& TraitsOfSubtype(int format)
{
    const int subtype = format & SF_FORMAT_SUBMASK;
    for (const SubtypeRow& row : kSubtypes)
        if (row.subtype == subtype)
            return row.traits;
    return kOtherCodec;
}
