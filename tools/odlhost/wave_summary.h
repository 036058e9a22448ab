// What the wave view draws from: the lowest and highest sample of each channel over every block
// of frames, kept beside the sound, so that a column of many frames is drawn without reading
// them and a long sound on disk is read once when it opens, not at every paint.
#pragma once

#include <stdint.h>

#include <vector>

#include "odl_host_sound.h"

class WaveSummary {
public:
    static constexpr int32_t kBlockFrames = 1024;

    // A summary of nothing yet for a sound of `frames` frames; false when memory has no room.
    bool Reset(int32_t channels, int32_t frames);
    // Takes in `frames` interleaved frames from `firstFrame`, a block's first frame.
    void Take(int32_t firstFrame, const int16_t* samples, int32_t frames);
    // Reads the blocks that frames firstFrame..firstFrame+frames-1 lie in from the sound again,
    // after they changed. False when the store cannot be read (those blocks keep what they had).
    bool Refresh(OdHostSound* sound, int32_t firstFrame, int32_t frames);
    // The lowest and highest sample of one channel over frames [first, end) of the sound; the
    // frames of blocks the range covers only in part are read from the sound itself.
    void Extremes(OdHostSound* sound, int32_t channel, int32_t first, int32_t end, int* low, int* high) const;

private:
    void ReadExtremes(OdHostSound* sound, int32_t channel, int32_t first, int32_t end, int* low, int* high) const;

    int32_t channels_ = 1;
    std::vector<int16_t> lows_;  // per block and channel, interleaved as the samples are
    std::vector<int16_t> highs_;
    mutable std::vector<int16_t> frames_;  // samples read for a part block
};
