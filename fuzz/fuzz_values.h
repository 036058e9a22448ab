// Values for a fuzz target's records: mostly inside the range a process would hand over, so that
// the input reaches far into the code, and now and then anything a process could make of any
// 32-bit payload word (huge and negative values), so that the checks on the way in are tried too.
#pragma once

#include <stdint.h>

#include <type_traits>

#include <fuzzer/FuzzedDataProvider.h>

// Any value a process could put into a record from a 32-bit payload word, normalised or not:
// the word itself or a tenth of it, read as signed or unsigned.
template <typename Real>
Real AnyWordValue(FuzzedDataProvider& input)
{
    const uint32_t word = input.ConsumeIntegral<uint32_t>();
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return static_cast<Real>(word);
    case 1:
        return static_cast<Real>(static_cast<int32_t>(word));
    case 2:
        return static_cast<Real>(word * 0.1);
    default:
        return static_cast<Real>(static_cast<int32_t>(word) * 0.1);
    }
}

template <typename Real>
Real MostlyIn(FuzzedDataProvider& input, Real low, Real high)
{
    // A range drawn from a value that was itself any word may be empty.
    if (input.ConsumeIntegralInRange<int>(0, 15) == 0 || !(low <= high))
        return AnyWordValue<Real>(input);
    return input.ConsumeFloatingPointInRange<Real>(low, high);
}

inline int32_t MostlyIn(FuzzedDataProvider& input, int32_t low, int32_t high)
{
    if (input.ConsumeIntegralInRange<int>(0, 15) == 0)
        return input.ConsumeIntegral<int32_t>();
    return input.ConsumeIntegralInRange<int32_t>(low, high);
}

// A sample rate: mostly one of the common ones, else any rate from `lowest` to `highest`.
template <typename Rate>
Rate SampleRateFrom(FuzzedDataProvider& input, Rate lowest, Rate highest)
{
    static const uint32_t kCommon[] = {8000, 11025, 16000, 16001, 22050, 32000, 44100, 48000, 96000};
    if (input.ConsumeIntegralInRange<int>(0, 3) != 0)
        return static_cast<Rate>(input.PickValueInArray(kCommon));
    if constexpr (std::is_floating_point<Rate>::value)
        return input.ConsumeFloatingPointInRange<Rate>(lowest, highest);
    else
        return input.ConsumeIntegralInRange<Rate>(lowest, highest);
}
