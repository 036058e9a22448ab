#include "wave_player.h"

#include <algorithm>
#include <new>

bool WavePlayer::Queue(Buffer& buffer)
{
    const int32_t frames = static_cast<int32_t>(std::min<int64_t>(bufferFrames_, end_ - next_));
    if (frames <= 0 ||
        OdHostSound_ReadSamples(sound_, next_ * channels_, frames * channels_, buffer.samples.data()) != 0)
        return false;
    buffer.header.dwBufferLength = static_cast<DWORD>(frames) * bytesPerFrame_;
    buffer.header.dwFlags &= ~WHDR_DONE;
    if (waveOutWrite(out_, &buffer.header, sizeof buffer.header) != MMSYSERR_NOERROR)
        return false;
    next_ += frames;
    buffer.queued = true;
    return true;
}

bool WavePlayer::Play(HWND window, OdHostSound* sound, int32_t firstFrame, uint32_t frames)
{
    Stop();
    const int32_t channels = OdHostSound_Channels(sound);
    const uint32_t sampleRate = OdHostSound_SampleRate(sound);
    if (frames == 0 || waveOutGetNumDevs() == 0)
        return false;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = sampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * channels);
    format.nAvgBytesPerSec = sampleRate * format.nBlockAlign;
    HWAVEOUT out = nullptr;
    if (waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(window), 0, CALLBACK_WINDOW) !=
        MMSYSERR_NOERROR)
        return false;
    out_ = out;
    sound_ = sound;
    channels_ = channels;
    next_ = firstFrame;
    end_ = static_cast<int32_t>(std::min<int64_t>(int64_t{firstFrame} + frames, OdHostSound_Frames(sound)));
    // A quarter of a second a buffer: short enough to start at once, long enough not to gap.
    bufferFrames_ = std::max<uint32_t>(sampleRate / 4, 1);
    bytesPerFrame_ = format.nBlockAlign;
    try {
        for (Buffer& buffer : buffers_) {
            buffer.samples.resize(static_cast<size_t>(bufferFrames_) * channels);
            buffer.header = {};
            buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.samples.data());
            buffer.header.dwBufferLength = static_cast<DWORD>(buffer.samples.size() * sizeof(int16_t));
            if (waveOutPrepareHeader(out_, &buffer.header, sizeof buffer.header) != MMSYSERR_NOERROR)
                throw std::bad_alloc();
        }
    } catch (const std::bad_alloc&) {
        Stop();
        return false;
    }
    if (!Queue(buffers_[0])) {
        Stop();
        return false;
    }
    for (int k = 1; k < kBuffers && Queue(buffers_[k]);)
        ++k;
    return true;
}

void WavePlayer::Stop()
{
    if (!out_)
        return;
    waveOutReset(out_);
    for (Buffer& buffer : buffers_) {
        if (buffer.header.lpData)
            waveOutUnprepareHeader(out_, &buffer.header, sizeof buffer.header);
        buffer = Buffer{};
    }
    waveOutClose(out_);
    out_ = nullptr;
    sound_ = nullptr;
}

bool WavePlayer::Done(WPARAM device, LPARAM header)
{
    if (!out_ || reinterpret_cast<HWAVEOUT>(device) != out_)
        return false;
    for (Buffer& buffer : buffers_) {
        if (reinterpret_cast<LPARAM>(&buffer.header) == header) {
            buffer.queued = false;
            Queue(buffer);
        }
    }
    const bool playing =
        std::any_of(std::begin(buffers_), std::end(buffers_), [](const Buffer& b) { return b.queued; });
    if (playing)
        return false;
    Stop();
    return true;
}

uint32_t WavePlayer::PlayedFrames() const
{
    if (!out_ || bytesPerFrame_ == 0)
        return 0;
    MMTIME time = {};
    time.wType = TIME_BYTES;
    if (waveOutGetPosition(out_, &time, sizeof time) != MMSYSERR_NOERROR)
        return 0;
    if (time.wType == TIME_SAMPLES)
        return time.u.sample;
    return time.wType == TIME_BYTES ? time.u.cb / bytesPerFrame_ : 0;
}
