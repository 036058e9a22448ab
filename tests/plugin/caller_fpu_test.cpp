// A 32-bit caller's x87 control word: whatever precision it sets, every process gives the same
// samples, and the caller gets its control word back.
#include <gtest/gtest.h>

#include <vector>

#include "host_scripts.h"
#include "loaded_plugin.h"
#include "odl_host_sound.h"

#if defined(__i386__)
namespace {

uint16_t ControlWord()
{
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetControlWord(uint16_t word)
{
    asm volatile("fldcw %0" : : "m"(word));
}

// Control words a host may leave behind, every exception masked as Windows starts a thread:
// 24-bit mantissas (a host that works in single precision), 64-bit ones, and 53-bit ones that
// round toward zero.
constexpr uint16_t kCallerWords[] = {0x007F, 0x037F, 0x0E7F};

struct ProcessCase {
    const char* name;
    int row;     // in the process table
    int preset;  // built-in
};

// Parametric preset 3 has 39 taps (the direct path); Graphic designs its curve; the Paragraphic
// EQ has its levels and its coefficients computed.
const ProcessCase kCases[] = {
    {"Parametric", 0, 3},
    {"Paragraphic", 1, 6},
    {"Graphic", 2, 3},
};

// Half a second of full-scale noise and tones in stereo.
std::vector<int16_t> LoudSound()
{
    std::vector<int16_t> samples(2 * 22050);
    uint32_t noise = 2463534242u;
    for (size_t k = 0; k < samples.size(); ++k) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        samples[k] = static_cast<int16_t>(static_cast<int32_t>(noise % 40000) - 20000 + (k % 97) * 100);
    }
    return samples;
}

class CallerFpu : public ::testing::TestWithParam<ProcessCase> {
protected:
    void SetUp() override { ASSERT_TRUE(plugin.Loaded()) << plugin.Error(); }

    // The process run over the whole sound with `controlWord` set by the caller; the samples,
    // and the control word the caller has afterwards.
    std::vector<int16_t> Run(uint16_t controlWord, uint16_t* after)
    {
        ResetHostScripts();
        const std::vector<int16_t> input = LoudSound();
        OdHostSound* sound = OdHostSound_Create(2, 44100, static_cast<int32_t>(input.size() / 2), input.data());
        OdUiScript_PresetChooseBuiltin(GetParam().preset);
        const ProcessEntry& entry = plugin.Descriptor()->processes[GetParam().row];
        const uint16_t callerWord = ControlWord();
        SetControlWord(controlWord);
        const int32_t result = entry.process(OdHostSound_Context(sound));
        *after = ControlWord();
        SetControlWord(callerWord);
        EXPECT_EQ(result, 0);

        const int16_t* data = OdHostSound_Data(sound);
        std::vector<int16_t> output(data, data + input.size());
        OdHostSound_Destroy(sound);
        return output;
    }

    LoadedPlugin plugin;
};

TEST_P(CallerFpu, AnyPrecisionLeavesTheSamplesAsTheyAreAndIsGivenBack)
{
    uint16_t after = 0;
    const std::vector<int16_t> usual = Run(ControlWord(), &after);
    EXPECT_NE(usual, LoudSound()) << "the process changed nothing";
    for (uint16_t word : kCallerWords) {
        SCOPED_TRACE(testing::Message() << "control word 0x" << std::hex << word);
        const std::vector<int16_t> other = Run(word, &after);
        EXPECT_EQ(after, word);
        ASSERT_EQ(other.size(), usual.size());
        size_t differing = 0;
        for (size_t k = 0; k < usual.size(); ++k)
            differing += usual[k] != other[k];
        EXPECT_EQ(differing, 0u) << "samples that differ";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProcess, CallerFpu, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProcessCase>& info) { return info.param.name; });

}  // namespace
#endif
