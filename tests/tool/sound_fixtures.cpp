#include "sound_fixtures.h"

#include <sndfile.h>

#include "test_sound_file.h"

uint32_t SignificantBits(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 0xFF000000u;
    case SF_FORMAT_PCM_24:
        return 0xFFFFFF00u;
    case SF_FORMAT_PCM_32:
        return 0xFFFFFFFFu;
    default:
        return 0xFFFF0000u;
    }
}

SoundFixture MakeFixture(int format, int channels, int32_t frames)
{
    SoundFixture fixture;
    fixture.format = format;
    fixture.channels = channels;
    uint32_t state = 12345;
    uint32_t mask = SignificantBits(format);
    for (int32_t i = 0; i < frames * channels; ++i) {
        state = state * 1664525u + 1013904223u;
        fixture.samples.push_back(static_cast<int32_t>(state & mask));
    }
    // Full scale both ways, so that no extreme is lost on the way.
    if (frames * channels >= 2) {
        fixture.samples[0] = static_cast<int32_t>(0x7FFFFFFFu & mask);
        fixture.samples[1] = INT32_MIN;
    }
    return fixture;
}

bool WriteFixture(const std::string& path, const SoundFixture& fixture)
{
    SF_INFO info{};
    info.format = fixture.format;
    info.channels = fixture.channels;
    info.samplerate = fixture.sampleRate;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    sf_count_t frames = static_cast<sf_count_t>(fixture.samples.size()) / fixture.channels;
    bool complete = sf_writef_int(file, fixture.samples.data(), frames) == frames;
    return sf_close(file) == 0 && complete;
}

SoundFixture ReadFixture(const std::string& path)
{
    SoundFixture fixture;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return fixture;
    fixture.format = info.format;
    fixture.channels = info.channels;
    fixture.sampleRate = info.samplerate;
    fixture.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_count_t got = sf_readf_int(file, fixture.samples.data(), info.frames);
    fixture.samples.resize(static_cast<size_t>(got) * info.channels);
    sf_close(file);
    return fixture;
}

std::vector<int16_t> ReadShorts(const std::string& path)
{
    return ReadTestSoundFile(path).samples;
}
