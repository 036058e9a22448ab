// make_sample_sound OUT.wav [SECONDS]: writes the sample sound as a 16-bit stereo 44.1 kHz WAV.
#include <sndfile.h>

#include <cstdio>
#include <cstdlib>

#include "sample_sound.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_sample_sound OUT.wav [SECONDS]\n");
        return 2;
    }
    const int32_t rate = 44100;
    double seconds = argc == 3 ? std::atof(argv[2]) : 3.0;
    if (!(seconds > 0.0 && seconds <= 600.0)) {
        std::fprintf(stderr, "make_sample_sound: SECONDS wants a length from 0 to 600\n");
        return 2;
    }
    auto frames = static_cast<int32_t>(seconds * rate);
    std::vector<int16_t> samples = MakeSampleSound(rate, frames);

    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "make_sample_sound: %s: %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    bool complete = sf_writef_short(file, samples.data(), frames) == frames;
    if (sf_close(file) != 0 || !complete) {
        std::fprintf(stderr, "make_sample_sound: %s: writing failed\n", argv[1]);
        return 1;
    }
    return 0;
}
