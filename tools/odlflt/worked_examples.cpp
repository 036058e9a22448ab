#include "worked_examples.h"

namespace {

// Every value here is one the dialog keeps as it is at 44100 Hz, so that a plot shows the
// settings as typed.
const WorkedExample kExamples[] = {
    {"parametric", "style=high-pass f1=60 f2=100 reject=-40dB accuracy=high",
     "remove rumble: 40 dB down below 60 Hz, untouched above 100 Hz"},
    {"parametric", "style=band-reject f1=800 f2=950 f3=1050 f4=1250 reject=-30dB accuracy=high",
     "notch out a whistle between 950 and 1050 Hz by 30 dB"},
    {"parametric", "--preset 3 gain=+3dB", "built-in preset 3 (Phone line effect), 3 dB louder"},
    {"graphic", "band2=+3dB band3=+6dB band4=+3dB accuracy=high", "warm up the bass around 125 Hz by 6 dB"},
    {"graphic", "band8=-3 band9=-6 band10=-9", "tame harsh highs: 3, 6 and 9 dB down at 4, 8 and 16 kHz"},
    {"graphic", "--preset 4 band6=+3dB", "built-in preset 4 (mid-range boost) with half the 1 kHz boost"},
    {"paragraphic", "band1.gain=-20dB band1.freq=60 band1.width=0.3oct band2.gain=-15 band2.freq=120 band2.width=0.3",
     "cut 60 Hz hum and its first harmonic with two narrow bands"},
    {"paragraphic", "highshelf=on highshelf.freq=8k highshelf.gain=-9dB", "cut hiss: 9 dB down above 8 kHz"},
    {"paragraphic",
     "lowshelf=on lowshelf.freq=300 lowshelf.gain=-inf highshelf=on highshelf.freq=3.4k highshelf.gain=-inf "
     "band3.gain=+6dB band3.freq=1.5k",
     "a telephone voice: both ends cut away, a lift at 1.5 kHz"},
};

}  // namespace

std::vector<WorkedExample> WorkedExamples(const std::string& process)
{
    std::vector<WorkedExample> examples;
    for (const WorkedExample& example : kExamples)
        if (process == example.process)
            examples.push_back(example);
    return examples;
}
