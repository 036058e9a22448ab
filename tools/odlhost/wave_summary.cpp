/*
 * Keeps the lowest and highest sample of each channel per block of 1024 frames and answers range
 * questions from them. Reset sizes the tables, Take fills them from samples passing by, and
 * Refresh feeds Take from the sound after an edit. Extremes merges stored blocks with samples read
 * at the two ends of the range. Reset comes first, since its channel count drives the indexing.
 */
#include "wave_summary.h"

#include <algorithm>
#include <new>

namespace {

// Frames read from the sound per step when blocks are summed again.
constexpr int32_t kRefreshFrames = 256 * WaveSummary::kBlockFrames;

// Rounds up, since a part block at the end needs its own entry: 1024 frames make 1 block, 1025
// make 2. The 64-bit sum cannot overflow for counts near INT32_MAX.
int32_t BlocksOf(int32_t frames)
{
    return static_cast<int32_t>((static_cast<int64_t>(frames) + WaveSummary::kBlockFrames - 1) /
                                WaveSummary::kBlockFrames);
}

}  // namespace

bool WaveSummary::Reset(int32_t channels, int32_t frames)
{
    channels_ = channels;
    const size_t values = static_cast<size_t>(BlocksOf(frames)) * channels;
    try {
        // An unfilled block has its low above its high, so it changes nothing when Extremes merges
        // it.
        lows_.assign(values, 32767);
        highs_.assign(values, -32768);
    } catch (const std::bad_alloc&) {
        lows_.clear();
        highs_.clear();
        return false;
    }
    return true;
}

void WaveSummary::Take(int32_t firstFrame, const int16_t* samples, int32_t frames)
{
    for (int32_t at = 0; at < frames; at += kBlockFrames) {
        const size_t block = static_cast<size_t>((firstFrame + at) / kBlockFrames);
        const int32_t end = std::min(at + kBlockFrames, frames);
        for (int32_t c = 0; c < channels_; ++c) {
            const size_t slot = block * channels_ + c;
            // Frames beyond the tables Reset made are dropped.
            if (slot >= lows_.size())
                return;
            int16_t lo = 32767, hi = -32768;
            for (int32_t frame = at; frame < end; ++frame) {
                const int16_t value = samples[static_cast<size_t>(frame) * channels_ + c];
                lo = std::min(lo, value);
                hi = std::max(hi, value);
            }
            lows_[slot] = lo;
            highs_[slot] = hi;
        }
    }
}

bool WaveSummary::Refresh(OdHostSound* sound, int32_t firstFrame, int32_t frames)
{
    const int32_t soundFrames = OdHostSound_Frames(sound);
    // Take counts from a block's first frame, so the start moves back to one: 1500 becomes 1024.
    const int32_t from = std::max(firstFrame, 0) / kBlockFrames * kBlockFrames;
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(firstFrame) + frames, soundFrames));
    std::vector<int16_t> samples;
    try {
        samples.resize(static_cast<size_t>(std::min(kRefreshFrames, std::max(end - from, 0))) * channels_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t at = from; at < end; at += kRefreshFrames) {
        const int32_t n = std::min(kRefreshFrames, end - at);
        if (OdHostSound_ReadSamples(sound, at * channels_, n * channels_, samples.data()) != 0)
            return false;
        Take(at, samples.data(), n);
    }
    return true;
}

void WaveSummary::ReadExtremes(OdHostSound* sound, int32_t channel, int32_t first, int32_t end, int* low,
                               int* high) const
{
    // Low and high are merged into, not set, so an empty range or a failed read leaves them as
    // they were.
    if (end <= first)
        return;
    frames_.resize(static_cast<size_t>(end - first) * channels_);
    if (OdHostSound_ReadSamples(sound, first * channels_, (end - first) * channels_, frames_.data()) != 0)
        return;
    for (size_t k = static_cast<size_t>(channel); k < frames_.size(); k += channels_) {
        *low = std::min<int>(*low, frames_[k]);
        *high = std::max<int>(*high, frames_[k]);
    }
}

void WaveSummary::Extremes(OdHostSound* sound, int32_t channel, int32_t first, int32_t end, int* low, int* high) const
{
    *low = 32767;
    *high = -32768;
    // The start rounds up and the end down to whole blocks. For the range [1000, 5000), frames
    // 1000..1023 are read, blocks 1 to 3 come from the summary, and frames 4096..4999 are read.
    const int32_t firstWhole = (first + kBlockFrames - 1) / kBlockFrames;
    const int32_t endWhole = end / kBlockFrames;
    // No whole block lies inside, as for [100, 900), so the samples are read directly.
    if (endWhole <= firstWhole) {
        ReadExtremes(sound, channel, first, end, low, high);
        return;
    }
    ReadExtremes(sound, channel, first, firstWhole * kBlockFrames, low, high);
    for (int32_t block = firstWhole; block < endWhole; ++block) {
        const size_t slot = static_cast<size_t>(block) * channels_ + channel;
        if (slot >= lows_.size())
            break;
        *low = std::min<int>(*low, lows_[slot]);
        *high = std::max<int>(*high, highs_[slot]);
    }
    ReadExtremes(sound, channel, endWhole * kBlockFrames, end, low, high);
}
