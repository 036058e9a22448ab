// Windows only: 16-bit PCM of a host sound played through the system's wave output, stoppable,
// with the place it has reached, and a message to a window when it is done. The sound is read a
// few buffers ahead as it plays, so that playing a long stretch needs no memory for all of it.
#pragma once

#include <windows.h>

#include <mmsystem.h>
#include <stdint.h>

#include <vector>

#include "odl_host_sound.h"

class WavePlayer {
public:
    WavePlayer() = default;
    ~WavePlayer() { Stop(); }
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Starts playing `frames` frames of `sound` from `firstFrame`; the sound must stay until the
    // playing stops. `window` gets MM_WOM_DONE as each buffer has been played, to be handed to
    // Done(). False when no output device takes them or the sound cannot be read.
    bool Play(HWND window, OdHostSound* sound, int32_t firstFrame, uint32_t frames);
    void Stop();
    // For MM_WOM_DONE: true when it was this playing that ended (a stopped one's message is
    // late); a buffer played otherwise is filled with what comes next and queued again.
    bool Done(WPARAM device, LPARAM header);
    bool Playing() const { return out_ != nullptr; }
    // Frames played so far of the sound last started.
    uint32_t PlayedFrames() const;

private:
    static constexpr int kBuffers = 4;

    struct Buffer {
        WAVEHDR header = {};
        std::vector<int16_t> samples;
        bool queued = false;
    };
    // The next stretch into the buffer, queued; false when nothing is left or it cannot be.
    bool Queue(Buffer& buffer);

    HWAVEOUT out_ = nullptr;
    OdHostSound* sound_ = nullptr;
    int32_t channels_ = 0;
    int32_t next_ = 0;  // the first frame not yet queued
    int32_t end_ = 0;
    uint32_t bufferFrames_ = 0;
    uint32_t bytesPerFrame_ = 0;
    Buffer buffers_[kBuffers];
};
