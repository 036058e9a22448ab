// Every band and both shelves of a Paragraphic setting in use, each far enough from the others to
// change the sound: what the process tests filter and the benchmarks time (bench/paragraphic_vs_sox.sh
// sets the same).
#pragma once

#include "paragraphic/paragraphic_settings.h"

inline void TurnEverySectionOn(ParagraphicSettings& s)
{
    const int32_t gains[4] = {60, -90, 120, -45};
    const int32_t frequencies[4] = {150, 700, 2500, 9000};
    const int32_t widths[4] = {10, 5, 20, 14};
    for (int k = 0; k < 4; ++k) {
        s.bandGain[k] = gains[k];
        s.bandFrequency[k] = frequencies[k];
        s.bandWidth[k] = widths[k];
    }
    s.lowShelfOn = 1;
    s.lowShelfFrequency = 120;
    s.lowShelfGain = 50;
    s.highShelfOn = 1;
    s.highShelfFrequency = 6000;
    s.highShelfGain = -70;
}
