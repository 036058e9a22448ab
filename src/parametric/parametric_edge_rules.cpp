#include "parametric_edge_rules.h"

namespace {

// value x num / den as the dialog computes it: a signed 32-bit product taken in 64 bits, then a
// truncating division, read back as the unsigned edge word.
uint32_t Scaled(uint32_t value, int32_t num, int32_t den)
{
    const int64_t product = static_cast<int64_t>(static_cast<int32_t>(value)) * num;
    return static_cast<uint32_t>(static_cast<int32_t>(product / den));
}

uint32_t Smaller(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

// Below `lowest` the edge becomes `lowest`, otherwise it is kept at most `upper`.
uint32_t AtLeastElseAtMost(uint32_t value, uint32_t lowest, uint32_t upper)
{
    return value < lowest ? lowest : Smaller(value, upper);
}

uint32_t AdjustF1(const ParametricSettings& s, uint32_t nyquist)
{
    uint32_t f1 = s.f1 == 0 ? 1 : Smaller(s.f1, Scaled(s.f2, 9, 10));
    return f1 > nyquist - 300 ? nyquist - 300 : f1;
}

uint32_t AdjustF2(const ParametricSettings& s, uint32_t nyquist)
{
    const uint32_t lowest = Scaled(s.f1, 10, 9) + 1;
    if (!IsParametricBandStyle(s.style)) {
        // The two-edge styles let f2 reach the top: past n - 300 it jumps to n - 1.
        uint32_t f2 = AtLeastElseAtMost(s.f2, lowest, nyquist - 1);
        return f2 > nyquist - 300 ? nyquist - 1 : f2;
    }
    uint32_t f2 = AtLeastElseAtMost(s.f2, lowest, s.f3 - 1);
    return f2 > nyquist - 200 ? nyquist - 200 : f2;
}

uint32_t AdjustF3(const ParametricSettings& s, uint32_t nyquist)
{
    uint32_t f3 = AtLeastElseAtMost(s.f3, s.f2 + 1, Scaled(s.f4, 9, 10));
    return f3 > nyquist - 100 ? nyquist - 100 : f3;
}

uint32_t AdjustF4(const ParametricSettings& s, uint32_t nyquist)
{
    uint32_t f4 = AtLeastElseAtMost(s.f4, Scaled(s.f3, 10, 9) + 1, PARAMETRIC_HIGHEST_F4);
    return f4 > nyquist - 1 ? nyquist - 1 : f4;
}

}  // namespace

void KeepParametricEdgeApart(ParametricSettings* settings, int k, uint32_t nyquist)
{
    switch (k) {
    case 1:
        settings->f1 = AdjustF1(*settings, nyquist);
        break;
    case 2:
        settings->f2 = AdjustF2(*settings, nyquist);
        break;
    case 3:
        settings->f3 = AdjustF3(*settings, nyquist);
        break;
    case 4:
        settings->f4 = AdjustF4(*settings, nyquist);
        break;
    default:
        break;
    }
}

void SettleParametricAsDialog(ParametricSettings* settings, uint32_t sampleRate)
{
    NormaliseParametric(sampleRate, settings);
    for (int k = 1; k <= 4; ++k)
        KeepParametricEdgeApart(settings, k, sampleRate >> 1);
    NormaliseParametric(sampleRate, settings);
}
