// How the Paragraphic EQ mixes its filtered signal with the unfiltered input.
#pragma once

#include <stdint.h>

#include "biquad_kernel.h"
#include "paragraphic_settings.h"

// The linear factor of a level in tenths of a dB: 10^(tenths / 200).
double LevelToFactor(int32_t tenthsDb);

// The wet and dry factors of the settings; a dry level of exactly -250 switches the dry path off.
OutputMix ParagraphicOutputMix(const ParagraphicSettings& settings);
