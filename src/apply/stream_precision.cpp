/*
 * Converts host samples to the 16-bit scale and back, passing through SaturateSample only for
 * Sixteen.
 */
#include "stream_precision.h"

#include "saturate_sample.h"

namespace {

constexpr double kSixteenBitScale = 32768.0;

}  // namespace

double StreamInputSample(float sample, StreamPrecision precision)
{
    const double scaled = static_cast<double>(sample) * kSixteenBitScale;
    // A sample of 1.0 scales to 32768: Sixteen clips it to 32767, Float keeps it.
    return precision == StreamPrecision::Sixteen ? SaturateSample(scaled) : scaled;
}

float StreamOutputSample(double value, StreamPrecision precision)
{
    if (precision == StreamPrecision::Sixteen)
        return static_cast<float>(SaturateSample(value) / kSixteenBitScale);
    return static_cast<float>(value / kSixteenBitScale);
}
