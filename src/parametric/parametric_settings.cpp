#include "parametric_settings.h"

namespace {

// Lowest values of f2, f3 and f4: the band styles need room for the edges below each.
const uint32_t kLowestF2 = 15;
const uint32_t kLowestF3 = 30;
const uint32_t kLowestF4 = 45;

// Headroom below the Nyquist frequency for each edge.
const uint32_t kF1Headroom = 300;
const uint32_t kF2BandHeadroom = 200;
const uint32_t kF3Headroom = 100;
const uint32_t kF4Headroom = 1;

uint32_t Smaller(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

void LiftTo(uint32_t& value, uint32_t lowest)
{
    if (value < lowest)
        value = lowest;
}

void CapAt(uint32_t& value, uint32_t highest)
{
    if (value > highest)
        value = highest;
}

void ClampLevel(int32_t& value, int32_t lowest, int32_t highest)
{
    if (value < lowest)
        value = lowest;
    else if (value > highest)
        value = highest;
}

// An edge above its lower neighbour: raised to one above it, else kept at most `upper`. All in
// unsigned arithmetic, as the edges are unsigned words.
uint32_t AboveNeighbour(uint32_t value, uint32_t below, uint32_t upper)
{
    return value < below + 1 ? below + 1 : Smaller(value, upper);
}

// f1: 0 becomes 1, otherwise at most one below f2.
uint32_t FirstEdge(uint32_t f1, uint32_t f2)
{
    return f1 == 0 ? 1 : Smaller(f1, f2 - 1);
}

void OrderTwoEdges(ParametricSettings& s, uint32_t nyquist)
{
    s.f1 = FirstEdge(s.f1, s.f2);
    s.f2 = AboveNeighbour(s.f2, s.f1, nyquist - 1);
    CapAt(s.f1, nyquist - kF1Headroom);
    CapAt(s.f2, nyquist - kF4Headroom);
}

void OrderFourEdges(ParametricSettings& s, uint32_t nyquist)
{
    s.f1 = FirstEdge(s.f1, s.f2);
    s.f2 = AboveNeighbour(s.f2, s.f1, s.f3 - 1);
    s.f3 = AboveNeighbour(s.f3, s.f2, s.f4 - 1);
    s.f4 = AboveNeighbour(s.f4, s.f3, nyquist - 1);
    CapAt(s.f1, nyquist - kF1Headroom);
    CapAt(s.f2, nyquist - kF2BandHeadroom);
    CapAt(s.f3, nyquist - kF3Headroom);
    CapAt(s.f4, nyquist - kF4Headroom);
}

}  // namespace

uint32_t& ParametricFrequency(ParametricSettings* settings, int k)
{
    switch (k) {
    case 1:
        return settings->f1;
    case 2:
        return settings->f2;
    case 3:
        return settings->f3;
    default:
        return settings->f4;
    }
}

int32_t NormaliseParametric(uint32_t sampleRate, ParametricSettings* settings)
{
    ParametricSettings& s = *settings;
    const uint32_t nyquist = sampleRate >> 1;
    CapAt(s.style, PARAMETRIC_BAND_REJECT);
    LiftTo(s.f2, kLowestF2);
    LiftTo(s.f3, kLowestF3);
    LiftTo(s.f4, kLowestF4);
    if (IsParametricBandStyle(s.style))
        OrderFourEdges(s, nyquist);
    else
        OrderTwoEdges(s, nyquist);
    ClampLevel(s.reject, -600, 0);
    ClampLevel(s.gain, -600, 200);
    ClampLevel(s.accuracy, PARAMETRIC_ACCURACY_LOW, PARAMETRIC_ACCURACY_HIGH);
    return 1;
}
