#include "test_sound_file.h"

#include <sndfile.h>

TestSoundFile ReadTestSoundFile(const std::string& path)
{
    TestSoundFile sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return sound;
    sound.channels = info.channels;
    sound.rate = info.samplerate;
    // In chunks to the end: a header's frame count is not always what the file holds.
    std::vector<int16_t> chunk(4096 * static_cast<size_t>(info.channels));
    for (sf_count_t got; (got = sf_readf_short(file, chunk.data(), 4096)) > 0;)
        sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    sf_close(file);
    return sound;
}

bool WriteTestSoundFile(const std::string& path, const TestSoundFile& sound)
{
    SF_INFO info{};
    info.channels = sound.channels;
    info.samplerate = sound.rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = static_cast<sf_count_t>(sound.samples.size()) / sound.channels;
    const bool written = sf_writef_short(file, sound.samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}
