// What the tool knows of each libsndfile subtype, in one table: how its samples are held, what
// writing it does to them, and which subtypes hold its values exactly.
#pragma once

#include <stdint.h>

#include <vector>

struct SubtypeTraits {
    // Bytes a sample takes in the file; 0 for codecs, whose samples have no fixed size.
    int64_t bytesPerSample;
    // Floating-point data and lossy codecs have no exact integer form: they are kept as doubles.
    bool realSamples;
    // libsndfile's 16-bit reading gives its every value exactly and its 16-bit writing takes them
    // back unchanged: the host's samples are all there is to keep.
    bool exactlySixteenBit;
    // Its writing re-encodes every sample, so that even samples a process left alone come back
    // changed (lossy codecs, and ADPCM whose encoder does not reproduce its input).
    bool reencodesEverySample;
    // The subtypes that hold its every value exactly, nearest first.
    const std::vector<int>* exactSubtypes;
};

// The traits of the subtype of `format` (its other bits are ignored). A subtype the table does
// not name is taken as a 16-bit codec: no fixed size, held exactly by 16 bits and up.
const SubtypeTraits& TraitsOfSubtype(int format);
