// Windows only: 16-bit PCM played through the system's wave output, stoppable, with the place
// it has reached, and a message to a window when it is done.
#pragma once

#include <windows.h>

#include <mmsystem.h>
#include <stdint.h>

#include <vector>

class WavePlayer {
public:
    WavePlayer() = default;
    ~WavePlayer() { Stop(); }
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Starts playing a copy of `frames` frames of interleaved samples; `window` gets MM_WOM_DONE
    // when they have been played, to be handed to Done(). False when no output device takes them.
    bool Play(HWND window, const int16_t* samples, uint32_t frames, uint32_t channels, uint32_t sampleRate);
    void Stop();
    // For MM_WOM_DONE: true when it was this playing that ended (a stopped one's message is late).
    bool Done(WPARAM device);
    bool Playing() const { return out_ != nullptr; }
    // Frames played so far of the sound last started.
    uint32_t PlayedFrames() const;

private:
    HWAVEOUT out_ = nullptr;
    WAVEHDR header_ = {};
    uint32_t bytesPerFrame_ = 0;
    std::vector<int16_t> samples_;
};
