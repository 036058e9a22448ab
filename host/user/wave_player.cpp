#include "wave_player.h"

bool WavePlayer::Play(HWND window, const int16_t* samples, uint32_t frames, uint32_t channels, uint32_t sampleRate)
{
    Stop();
    if (frames == 0 || channels == 0 || waveOutGetNumDevs() == 0)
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
    samples_.assign(samples, samples + static_cast<size_t>(frames) * channels);
    header_ = {};
    header_.lpData = reinterpret_cast<LPSTR>(samples_.data());
    header_.dwBufferLength = static_cast<DWORD>(samples_.size() * sizeof(int16_t));
    if (waveOutPrepareHeader(out, &header_, sizeof header_) != MMSYSERR_NOERROR) {
        waveOutClose(out);
        return false;
    }
    out_ = out;
    bytesPerFrame_ = format.nBlockAlign;
    if (waveOutWrite(out_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
        Stop();
        return false;
    }
    return true;
}

void WavePlayer::Stop()
{
    if (!out_)
        return;
    waveOutReset(out_);
    waveOutUnprepareHeader(out_, &header_, sizeof header_);
    waveOutClose(out_);
    out_ = nullptr;
    samples_.clear();
}

bool WavePlayer::Done(WPARAM device)
{
    if (!out_ || reinterpret_cast<HWAVEOUT>(device) != out_)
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
