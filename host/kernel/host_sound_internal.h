// The sound record and the links between sounds, contexts, streams and undo entries.
#pragma once

#include <string>

#include "odl_host_sound.h"
#include "sample_store.h"

struct OdHostSound {
    int32_t channels;
    uint32_t sampleRate;
    int32_t frames;
    odl_kernel::SampleStore samples;
    EditContext* context;
    OdHostSound* preview;
    bool cacheOnFirstAccess;  // OdHostSound_CacheSelectionOnFirstAccess: the window still to place
    std::string name;         // what the host's messages call the sound ("" for none)
};

namespace odl_kernel {

// The sound whose context this is, or null for a record the kernel did not make.
OdHostSound* FindSound(const EditContext* context);

// Places the selection's window where the sound waits for its first sample call to do so.
void PlaceWindowOnFirstAccess(OdHostSound& sound);

// Index into the interleaved samples, or -1 when frame or channel lies outside the sound.
int32_t SampleIndex(const OdHostSound& sound, int32_t frame, int32_t channel);

// What a 16-bit sample can hold of `value`.
inline int16_t ClampToSample(int32_t value)
{
    if (value > 32767)
        return 32767;
    if (value < -32768)
        return -32768;
    return static_cast<int16_t>(value);
}

// A sound about to be destroyed: its open streams fail from now on and its undo entries can
// no longer be restored.
void DetachStreams(const OdHostSound* sound);
void ForgetUndoEntries(const OdHostSound* sound);

}  // namespace odl_kernel
