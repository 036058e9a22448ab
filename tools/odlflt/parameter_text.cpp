/*
 * Turns typed text into a control's payload integer and back. ParseParameterValue tries the
 * control's words first, then reads a number as digits, a count of decimals and a unit, scales it
 * to payload units and checks grid and range. All of it is integer arithmetic, so a step of 0.1 is
 * tested exactly. The formatting functions go the other way from the same ParameterSpec, and the
 * refusals use them to show what would be accepted.
 */
#include "parameter_text.h"

#include <ctype.h>
#include <strings.h>

namespace {

// A decimal number as it was typed: digits * 10^-decimals, with its sign.
struct TypedNumber {
    // "-4.5 dB" becomes negative, digits 45, decimals 1 and unit "db". The sign is kept apart so
    // that digits and the division made from them stay non-negative.
    bool negative = false;
    int64_t digits = 0;
    int decimals = 0;
    std::string unit;  // what follows the number, blanks around it dropped, lower case
};

// More digits than any control needs: beyond this the value is out of range anyway.
constexpr int kMostDigits = 15;

// Takes ".5" and "5." but not a text without digits, such as "-". It does not judge the unit: a
// second point ends the number, so "1.2.3" leaves the unit ".3", which UnitScale then turns down.
bool ReadNumber(const std::string& text, TypedNumber& number)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';
    int digitCount = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (isdigit(static_cast<unsigned char>(c))) {
            // The limit also keeps the later arithmetic within int64_t: 15 digits times the
            // largest scale, 1000, stay below 10^18. Leading zeros count towards it.
            if (++digitCount > kMostDigits)
                return false;
            number.digits = number.digits * 10 + (c - '0');
            number.decimals += point ? 1 : 0;
        } else {
            break;
        }
    }
    if (digitCount == 0)
        return false;
    while (i < text.size() && text[i] == ' ')
        ++i;
    for (; i < text.size(); ++i)
        number.unit += static_cast<char>(tolower(static_cast<unsigned char>(text[i])));
    return true;
}

// The exponent is a count of decimals, at most 15 from ReadNumber, so the result fits. An exponent
// of 0 gives 1.
int64_t PowerOfTen(int exponent)
{
    int64_t power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// Payload units per typed unit, or 0 when the control does not take that unit.
int64_t UnitScale(ParameterUnit unit, const std::string& typed)
{
    // Levels and widths are stored in tenths, so one typed dB is 10 payload units. Frequencies are
    // stored in hertz, so "k" is 1000. Choices and toggles take a bare number only.
    switch (unit) {
    case PARAMETER_HERTZ:
        if (typed.empty() || typed == "hz")
            return 1;
        return typed == "k" || typed == "khz" ? 1000 : 0;
    case PARAMETER_TENTH_DB:
        return typed.empty() || typed == "db" ? 10 : 0;
    case PARAMETER_TENTH_OCTAVE:
        return typed.empty() || typed == "oct" || typed == "octave" || typed == "octaves" ? 10 : 0;
    case PARAMETER_CHOICE:
    case PARAMETER_TOGGLE:
        return typed.empty() ? 1 : 0;
    }
    return 0;
}

// How a value of the unit is written: "1000, 1k, 1000Hz" for a frequency.
const char* UnitForms(ParameterUnit unit)
{
    switch (unit) {
    case PARAMETER_HERTZ:
        return "a frequency in whole hertz (1000, 1000Hz, 1k, 1.5kHz)";
    case PARAMETER_TENTH_DB:
        return "a level in dB in steps of 0.1 (-4.5, +6dB)";
    case PARAMETER_TENTH_OCTAVE:
        return "a width in octaves in steps of 0.1 (1.5, 1.5oct)";
    case PARAMETER_CHOICE:
    case PARAMETER_TOGGLE:
        return "one of its words";
    }
    return "";
}

// Choices and toggles need no text: ParseParameterValue refuses their off-grid numbers in an
// earlier branch.
const char* GridText(ParameterUnit unit)
{
    switch (unit) {
    case PARAMETER_HERTZ:
        return "takes whole hertz";
    case PARAMETER_TENTH_DB:
        return "goes in steps of 0.1 dB";
    case PARAMETER_TENTH_OCTAVE:
        return "goes in steps of 0.1 octave";
    default:
        return "";
    }
}

// The control's words: "a, b or c" with `between` ", " and `last` " or ".
std::string WordList(const ParameterSpec& control, const char* between, const char* last)
{
    // Two words give "a or b", a single word stands without a separator, and a control without
    // words gives an empty list.
    std::string list;
    for (uint32_t k = 0; k < control.wordCount; ++k) {
        if (k > 0)
            list += k + 1 == control.wordCount ? last : between;
        list += control.words[k].word;
    }
    return list;
}

// Leaves `value` untouched when no word matches.
bool FindWordIgnoringCase(const ParameterSpec& control, const std::string& text, int32_t* value)
{
    for (uint32_t k = 0; k < control.wordCount; ++k) {
        if (strcasecmp(control.words[k].word, text.c_str()) == 0) {
            *value = control.words[k].value;
            return true;
        }
    }
    return false;
}

// A number in tenths as "-4.5", with a plus sign for levels above 0 when `signed` is set.
std::string Tenths(int32_t value, bool showPlus)
{
    // Widened before the sign is changed, since the lowest int32_t has no positive counterpart.
    // The sign is written separately because -5 / 10 is 0: "-0.5" would otherwise lose its minus.
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    std::string text = value < 0 ? "-" : (showPlus && value > 0 ? "+" : "");
    return text + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

// FormatParameterRange cuts this text at its first blank to drop the unit, so the number itself
// must hold no blank.
std::string PlainNumber(const ParameterSpec& control, int32_t value)
{
    switch (control.unit) {
    case PARAMETER_HERTZ:
        return std::to_string(value) + " Hz";
    case PARAMETER_TENTH_DB:
        return Tenths(value, true) + " dB";
    case PARAMETER_TENTH_OCTAVE:
        return Tenths(value, false) + " oct";
    default:
        return std::to_string(value);
    }
}

std::string Refusal(const ParameterSpec& control, const std::string& text, const std::string& why)
{
    return std::string(control.name) + "=" + text + ": " + control.name + " " + why;
}

}  // namespace

bool ParseParameterValue(const ParameterSpec& control, const std::string& text, int32_t* value, std::string& error)
{
    if (text.empty()) {
        error = std::string(control.name) + "= needs a value (" + FormatParameterRange(control) + ")";
        return false;
    }
    // A word's value is not held against minimum and maximum, so a word such as "off" can stand
    // for a value outside the numeric range.
    if (FindWordIgnoringCase(control, text, value))
        return true;
    const bool wordsOnly = control.unit == PARAMETER_CHOICE || control.unit == PARAMETER_TOGGLE;
    TypedNumber number;
    // An unreadable number and a unit the control does not take both end as 0 and share one
    // refusal.
    const int64_t scale = ReadNumber(text, number) ? UnitScale(control.unit, number.unit) : 0;
    if (scale == 0) {
        error = Refusal(control, text,
                        wordsOnly ? "takes " + WordList(control, ", ", " or ")
                                  : std::string("wants ") + UnitForms(control.unit) +
                                        (control.wordCount ? " or " + WordList(control, ", ", " or ") : ""));
        return false;
    }
    // "1.5kHz" gives 15 * 1000 / 10 = 1500 with no remainder. "-4.55" as a level gives 455 * 10 =
    // 4550, and 4550 / 100 leaves 50, so it is off the grid; "-4.50" divides evenly and becomes
    // -45.
    const int64_t divisor = PowerOfTen(number.decimals);
    const int64_t scaled = number.digits * scale;
    const int64_t payload = (number.negative ? -1 : 1) * (scaled / divisor);
    const bool offGrid = scaled % divisor != 0;
    // Handled before the two general refusals, so that the message lists the words beside the
    // numbers.
    if (wordsOnly && (offGrid || payload < control.minimum || payload > control.maximum)) {
        error = Refusal(control, text,
                        "takes " + WordList(control, ", ", " or ") + " (or " + std::to_string(control.minimum) +
                            " to " + std::to_string(control.maximum) + ")");
        return false;
    }
    if (offGrid) {
        error = Refusal(control, text, GridText(control.unit));
        return false;
    }
    // Compared while still 64 bits wide, so a number too large for int32_t is refused here instead
    // of wrapping in the cast.
    if (payload < control.minimum || payload > control.maximum) {
        error = Refusal(control, text, "goes from " + FormatParameterRange(control));
        return false;
    }
    *value = static_cast<int32_t>(payload);
    return true;
}

std::string FormatParameterValue(const ParameterSpec& control, int32_t value)
{
    // A word wins over the number, which is how a level with a named value is shown as "off".
    if (const char* word = ParameterWordFor(control, value))
        return word;
    return PlainNumber(control, value);
}

const char* ParameterUnitName(ParameterUnit unit)
{
    switch (unit) {
    case PARAMETER_HERTZ:
        return "Hz";
    case PARAMETER_TENTH_DB:
        return "dB";
    case PARAMETER_TENTH_OCTAVE:
        return "oct";
    case PARAMETER_CHOICE:
        return "choice";
    case PARAMETER_TOGGLE:
        return "on/off";
    }
    return "";
}

std::string FormatParameterRange(const ParameterSpec& control)
{
    if (control.unit == PARAMETER_CHOICE || control.unit == PARAMETER_TOGGLE)
        return WordList(control, " | ", " | ");
    std::string range = PlainNumber(control, control.minimum);
    // The lower limit loses its unit so that it is shown once: "-60.0 dB" is cut to "-60.0" and
    // joined to "0.0 dB".
    range = range.substr(0, range.find(' ')) + " to " + PlainNumber(control, control.maximum);
    if (control.wordCount)
        range += ", or " + WordList(control, ", ", " or ");
    return range;
}
