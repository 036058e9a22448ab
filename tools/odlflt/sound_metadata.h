// What a sound file holds besides its samples and that libsndfile can carry from one file to
// another: texts (title, artist and the like), cue points, the instrument chunk with its sampler
// loops, broadcast and cart information and the channel map.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

struct sf_private_tag;  // libsndfile's SNDFILE

class SoundMetadata {
public:
    void Read(sf_private_tag* file, int channels);
    // Before any sample is written. A format that takes no such chunk simply goes without it.
    void Write(sf_private_tag* file) const;
    // True when there is nothing to carry over (as for a file that was not read through libsndfile).
    bool Empty() const
    {
        return texts_.empty() && cues_.empty() && instrument_.empty() && broadcast_.empty() && cart_.empty() &&
               channelMap_.empty();
    }

private:
    std::vector<std::pair<int, std::string>> texts_;
    std::vector<uint32_t> cues_;       // an SF_CUES_VAR of the file's count, empty for none
    std::vector<uint8_t> instrument_;  // an SF_INSTRUMENT, empty for none
    std::vector<uint8_t> broadcast_;   // an SF_BROADCAST_INFO_VAR, empty for none
    std::vector<uint8_t> cart_;        // an SF_CART_INFO_VAR, empty for none
    std::vector<int> channelMap_;
};
