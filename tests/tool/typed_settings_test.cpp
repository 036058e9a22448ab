// Settings typed by name: every control at both ends of its range and one step beyond, in every
// unit form it takes, against the payload value it must give; and the refusals.
#include <gtest/gtest.h>

#include "parameter_text.h"
#include "typed_settings.h"
#include "plugin/process_parameters.h"

namespace {

struct Form {
    std::string text;
    int32_t value;  // the payload value the text names
};

// "-4.5" for -45 tenths, with a plus sign above 0 when asked.
std::string Tenths(int32_t tenths, bool plus)
{
    const int32_t magnitude = tenths < 0 ? -tenths : tenths;
    const std::string sign = tenths < 0 ? "-" : (plus && tenths > 0 ? "+" : "");
    return sign + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

// A whole number of hertz in kilohertz, as few digits as it needs: 15000 -> 15, 20 -> 0.02.
std::string Kilohertz(int32_t hertz)
{
    std::string text = std::to_string(hertz / 1000);
    const int32_t rest = hertz % 1000;
    if (rest != 0) {
        std::string fraction = std::to_string(1000 + rest).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text;
}

// Every way a person may write `value` for a control of this unit.
std::vector<std::string> UnitForms(ParameterUnit unit, int32_t value)
{
    switch (unit) {
    case PARAMETER_HERTZ: {
        const std::string n = std::to_string(value), k = Kilohertz(value);
        return {n, n + "Hz", n + "hz", n + " Hz", k + "k", k + "kHz", k + "KHZ"};
    }
    case PARAMETER_TENTH_DB: {
        std::vector<std::string> forms = {Tenths(value, false), Tenths(value, true), Tenths(value, true) + "dB",
                                          Tenths(value, false) + " dB", Tenths(value, false) + "DB"};
        if (value % 10 == 0)
            forms.push_back(std::to_string(value / 10) + "dB");
        return forms;
    }
    case PARAMETER_TENTH_OCTAVE:
        return {Tenths(value, false), Tenths(value, false) + "oct", Tenths(value, false) + " octaves"};
    case PARAMETER_CHOICE:
    case PARAMETER_TOGGLE:
        return {std::to_string(value)};
    }
    return {};
}

std::vector<Form> FormsOf(const ParameterSpec& control, int32_t value)
{
    std::vector<Form> forms;
    for (const std::string& text : UnitForms(control.unit, value))
        forms.push_back({text, value});
    return forms;
}

class EveryControl : public testing::TestWithParam<int> {
protected:
    const ParameterTable& Table() const { return *ParameterTableAt(GetParam()); }
};

TEST_P(EveryControl, TakesBothEndsOfItsRangeInEveryUnitForm)
{
    for (uint32_t k = 0; k < Table().controlCount; ++k) {
        const ParameterSpec& control = Table().controls[k];
        std::vector<Form> forms = FormsOf(control, control.minimum);
        for (const Form& form : FormsOf(control, control.maximum))
            forms.push_back(form);
        for (uint32_t w = 0; w < control.wordCount; ++w)
            forms.push_back({control.words[w].word, control.words[w].value});
        for (const Form& form : forms) {
            int32_t value = 0;
            std::string error;
            EXPECT_TRUE(ParseParameterValue(control, form.text, &value, error))
                << control.name << "=" << form.text << ": " << error;
            EXPECT_EQ(value, form.value) << control.name << "=" << form.text;
        }
    }
}

TEST_P(EveryControl, RefusesOneStepBeyondEitherEndWithTheRangeAndUnit)
{
    for (uint32_t k = 0; k < Table().controlCount; ++k) {
        const ParameterSpec& control = Table().controls[k];
        std::vector<Form> beyond = FormsOf(control, control.minimum - 1);
        for (const Form& form : FormsOf(control, control.maximum + 1))
            beyond.push_back(form);
        for (const Form& form : beyond) {
            int32_t value = 12345;
            std::string error;
            EXPECT_FALSE(ParseParameterValue(control, form.text, &value, error)) << control.name << "=" << form.text;
            EXPECT_EQ(value, 12345) << "a refused value is not stored";
            EXPECT_EQ(error.rfind(std::string(control.name) + "=" + form.text + ": ", 0), 0u) << error;
            // The range as the table gives it, in the control's unit or words.
            const std::string lowest = FormatParameterValue(control, control.minimum);
            EXPECT_NE(error.find(lowest.substr(0, lowest.find(' '))), std::string::npos) << error;
            if (control.unit != PARAMETER_CHOICE && control.unit != PARAMETER_TOGGLE)
                EXPECT_NE(error.find(std::string(" ") + ParameterUnitName(control.unit)), std::string::npos) << error;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, EveryControl, testing::Range(0, int{PARAMETER_TABLE_COUNT}),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(ParameterTableAt(info.param)->process);
                         });

struct TypedCase {
    const char* process;
    const char* word;   // NAME=VALUE
    int32_t value;      // the payload value, when taken
    const char* error;  // a part of the refusal, or null when it is taken
};

class TypedWord : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedWord, GivesItsPayloadOrItsRefusal)
{
    const TypedCase& c = GetParam();
    std::vector<ParameterAssignment> assignments;
    std::string error;
    const bool taken = ParseAssignments(c.process, {c.word}, assignments, error);
    if (!c.error) {
        ASSERT_TRUE(taken) << error;
        ASSERT_EQ(assignments.size(), 1u);
        EXPECT_EQ(assignments[0].value, c.value);
    } else {
        EXPECT_FALSE(taken);
        EXPECT_TRUE(assignments.empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, TypedWord,
    testing::Values(
        TypedCase{"parametric", "f1=1k", 1000, nullptr}, TypedCase{"parametric", "f2=1.5kHz", 1500, nullptr},
        TypedCase{"parametric", "F4=48k", 48000, nullptr}, TypedCase{"parametric", "style=Band-Reject", 3, nullptr},
        TypedCase{"parametric", "style=high-pass", 0, nullptr}, TypedCase{"parametric", "accuracy=low", 0, nullptr},
        TypedCase{"parametric", "reject=-4.5", -45, nullptr}, TypedCase{"parametric", "gain=+6dB", 60, nullptr},
        TypedCase{"parametric", "gain=-0.5", -5, nullptr}, TypedCase{"parametric", "gain=.5", 5, nullptr},
        TypedCase{"graphic", "band10=-60", -600, nullptr}, TypedCase{"graphic", "accuracy=2", 2, nullptr},
        TypedCase{"paragraphic", "dry=off", -250, nullptr}, TypedCase{"paragraphic", "dry=-25", -250, nullptr},
        TypedCase{"paragraphic", "lowshelf.gain=-inf", -250, nullptr},
        TypedCase{"paragraphic", "highshelf.gain=-INF", -250, nullptr},
        TypedCase{"paragraphic", "band2.width=1.5oct", 15, nullptr},
        TypedCase{"paragraphic", "lowshelf=on", 1, nullptr}, TypedCase{"paragraphic", "highshelf=0", 0, nullptr},
        TypedCase{"paragraphic", "band4.freq=15k", 15000, nullptr},
        // Off the grid: refused, not rounded.
        TypedCase{"parametric", "f1=1000.5", 0, "f1 takes whole hertz"},
        TypedCase{"parametric", "f1=1.0005k", 0, "f1 takes whole hertz"},
        TypedCase{"parametric", "gain=+6.05dB", 0, "gain goes in steps of 0.1 dB"},
        TypedCase{"graphic", "band3=0.01", 0, "band3 goes in steps of 0.1 dB"},
        TypedCase{"paragraphic", "band1.width=1.25", 0, "band1.width goes in steps of 0.1 octave"},
        TypedCase{"paragraphic", "lowshelf=0.5", 0, "lowshelf takes off or on"},
        // A unit or a word the control does not take.
        TypedCase{"parametric", "f1=6dB", 0, "f1 wants a frequency in whole hertz"},
        TypedCase{"parametric", "gain=1k", 0, "gain wants a level in dB"},
        TypedCase{"paragraphic", "band1.gain=-inf", 0, "band1.gain wants a level in dB"},
        TypedCase{"paragraphic", "lowshelf.gain=off", 0, "or -inf"}, TypedCase{"paragraphic", "dry=-inf", 0, "or off"},
        TypedCase{"parametric", "style=notch", 0, "style takes high-pass, low-pass, band-pass or band-reject"},
        TypedCase{"parametric", "accuracy=3", 0, "accuracy takes low, medium or high (or 0 to 2)"},
        TypedCase{"parametric", "gain=", 0, "gain= needs a value (-60.0 to +20.0 dB)"},
        TypedCase{"parametric", "gain=6 dB dB", 0, "gain wants a level"},
        TypedCase{"parametric", "gain=99999999999999999", 0, "gain wants a level"},
        // Unknown names, with the nearest ones.
        TypedCase{"parametric", "fl=100", 0, "parametric has no control 'fl' (nearest: f1, f2, f3)"},
        TypedCase{"paragraphic", "band1.gian=3", 0, "(nearest: band1.gain"},
        TypedCase{"paragraphic", "band5.gain=3", 0, "no control 'band5.gain'"},
        TypedCase{"graphic", "1k=+6", 0, "odlflt params graphic lists them all"},
        TypedCase{"eq", "gain=3", 0, "'eq' has no controls to set by name"}));

TEST(TypedSettings, RefusesAControlSetTwice)
{
    std::vector<ParameterAssignment> assignments;
    std::string error;
    EXPECT_FALSE(ParseAssignments("graphic", {"band1=3", "band2=3", "BAND1=4"}, assignments, error));
    EXPECT_EQ(error, "band1 is set twice; give each control once");
}

TEST(TypedSettings, TellsAssignmentsFromFiles)
{
    EXPECT_TRUE(LooksLikeAssignment("band1.gain=-3"));
    EXPECT_TRUE(LooksLikeAssignment("gain="));
    EXPECT_FALSE(LooksLikeAssignment("./a=b.wav"));
    EXPECT_FALSE(LooksLikeAssignment("=3"));
    EXPECT_FALSE(LooksLikeAssignment("in.wav"));
}

TEST(TypedSettings, SetsTheWordsOfThePayload)
{
    std::vector<ParameterAssignment> assignments;
    std::string error;
    ASSERT_TRUE(ParseAssignments("paragraphic", {"dry=off", "highshelf.gain=-3.5"}, assignments, error)) << error;
    std::vector<uint8_t> payload(80, 0);
    ApplyAssignments(assignments, payload);
    const auto word = [&](size_t k) {
        int32_t value;
        memcpy(&value, payload.data() + 4 * k, 4);
        return value;
    };
    EXPECT_EQ(word(1), -250);
    EXPECT_EQ(word(19), -35);
    EXPECT_EQ(word(0), 0);
}

}  // namespace
