// Levels as text, the way a gain control labels itself: "-15.0 dB", "0.0 dB", "+3.5 dB".
//
// A boost carries a plus sign so that it never reads like a cut whose minus got lost; exactly
// 0 dB has no sign. Controls whose bottom position means silence pass that position as the floor,
// and every level at or below it reads "-Inf. dB". A floor of 0 means there is none.
#include <stdio.h>

#include "kernel_state.h"

namespace {

const char kMinusInfinity[] = "-Inf.";
const char kUnit[] = " dB";
// Styles below this one show whole decibels ("-25 dB"); it and above show tenths.
const int32_t kTenthsStyle = 2;

char DecimalSeparator()
{
    const char named = odl_kernel::State().decimalSeparator;
    return named != 0 ? named : '.';
}

const char* SignOf(uint32_t shownMagnitude, bool negative)
{
    if (shownMagnitude == 0)
        return "";
    return negative ? "-" : "+";
}

void FormatLevel(char* out, int64_t tenths, int32_t style, const char* unit)
{
    const bool negative = tenths < 0;
    // Every int32_t's magnitude, even INT_MIN's, fits an unsigned 32-bit word.
    const auto magnitude = static_cast<uint32_t>(negative ? -tenths : tenths);
    if (style >= kTenthsStyle) {
        sprintf(out, "%s%u%c%u%s", SignOf(magnitude, negative), magnitude / 10, DecimalSeparator(), magnitude % 10,
                unit);
        return;
    }
    const uint32_t whole = static_cast<uint32_t>((static_cast<uint64_t>(magnitude) + 5) / 10);  // halves away from zero
    sprintf(out, "%s%u%s", SignOf(whole, negative), whole, unit);
}

}  // namespace

extern "C" {

void ODLAPI OdFormatdBPercent(char* out, int32_t tenthsDb, int32_t decimals, int32_t withUnit, int32_t floorTenths)
{
    const char* unit = withUnit != 0 ? kUnit : "";
    if (floorTenths != 0 && tenthsDb <= floorTenths) {
        sprintf(out, "%s%s", kMinusInfinity, unit);
        return;
    }
    FormatLevel(out, tenthsDb, decimals, unit);
}

}  // extern "C"
