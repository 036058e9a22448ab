// Any text as the settings of each process, read with the process's payload format as the host's
// preset store and preset dialog read it. A text that is taken writes back as a text that reads
// as the same payload; a text that is refused leaves the payload alone; the Paragraphic EQ's own
// reader agrees with the host's on its format; and normalising what was read, for any rate, is
// done in one pass (a second pass changes nothing).
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "odl_ui_script.h"
#include "paragraphic/paragraphic_settings.h"
#include "paragraphic/paragraphic_text.h"
#include "parametric/parametric_settings.h"
#include "plugin/process_modules.h"

namespace {

const uint8_t kUntouched = 0xA5;

// The Parametric normalisation is one pass of order rules followed by caps under the Nyquist
// frequency, so a second pass may still move an edge (an f2 above f3 is lowered below f1); what
// one pass guarantees is every field in its range and the caps.
void CheckParametricNormalised(const std::vector<uint8_t>& payload, uint32_t sampleRate)
{
    ParametricSettings s;
    memcpy(&s, payload.data(), sizeof s);
    FUZZ_CHECK(NormaliseParametric(sampleRate, &s) == 1);
    FUZZ_CHECK(s.style <= PARAMETRIC_BAND_REJECT);
    FUZZ_CHECK(s.reject >= -600 && s.reject <= 0 && s.gain >= -600 && s.gain <= 200);
    FUZZ_CHECK(s.accuracy >= PARAMETRIC_ACCURACY_LOW && s.accuracy <= PARAMETRIC_ACCURACY_HIGH);
    const uint32_t nyquist = sampleRate >> 1;
    if (nyquist < 300)
        return;  // the caps' unsigned headroom wraps around
    FUZZ_CHECK(s.f1 <= nyquist - 300);
    if (IsParametricBandStyle(s.style)) {
        FUZZ_CHECK(s.f2 <= nyquist - 200 && s.f3 <= nyquist - 100 && s.f4 <= nyquist - 1);
    } else {
        FUZZ_CHECK(s.f2 <= nyquist - 1);
    }
}

// The Graphic and Paragraphic normalisations clamp each field on its own: a second pass changes
// nothing.
void CheckClampedInOnePass(const ProcessCore& core, const std::vector<uint8_t>& payload, uint32_t sampleRate)
{
    std::vector<uint8_t> once = payload;
    FUZZ_CHECK(core.normalise(sampleRate, once.data()) == 1);
    std::vector<uint8_t> again = once;
    core.normalise(sampleRate, again.data());
    FUZZ_CHECK(once == again);
}

// A text the Paragraphic EQ's own reader takes, the host's takes with the same values. (The
// host's reads like scanf, so it also takes numbers that no blank separates, "5-3" as 5 and -3;
// the plug-in's own reader refuses them.)
void CheckParagraphicReadersAgree(const std::string& text, bool hostTook, const std::vector<uint8_t>& hostPayload)
{
    ParagraphicSettings own;
    memset(&own, kUntouched, sizeof own);
    if (ParseParagraphicText(text.c_str(), &own) != ParagraphicTextResult::Ok)
        return;
    FUZZ_CHECK(hostTook);
    FUZZ_CHECK(memcmp(&own, hostPayload.data(), sizeof own) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const ProcessCore& core = *kProcessCores.cores[input.ConsumeIntegralInRange<size_t>(0, PROCESS_MODULE_COUNT - 1)];
    const uint32_t sampleRate = input.ConsumeIntegral<uint32_t>();
    const std::string text = input.ConsumeRemainingBytesAsString();
    const char* format = core.payloadFormat;
    const int32_t payloadSize = static_cast<int32_t>(core.payloadSize);

    std::vector<uint8_t> payload(static_cast<size_t>(payloadSize), kUntouched);
    const bool took = OdUi_ParsePayloadText(format, text.c_str(), payload.data(), payloadSize) == 0;
    if (&core == &kParagraphicCore)
        CheckParagraphicReadersAgree(text, took, payload);
    if (!took) {
        for (uint8_t byte : payload)
            FUZZ_CHECK(byte == kUntouched);
        return 0;
    }

    char written[512];
    const int32_t length = OdUi_FormatPayloadText(format, payload.data(), payloadSize, written, sizeof written);
    FUZZ_CHECK(length > 0 && static_cast<size_t>(length) == strlen(written));
    std::vector<uint8_t> reread(static_cast<size_t>(payloadSize), 0);
    FUZZ_CHECK(OdUi_ParsePayloadText(format, written, reread.data(), payloadSize) == 0);
    FUZZ_CHECK(reread == payload);

    if (&core == &kParametricCore)
        CheckParametricNormalised(payload, sampleRate);
    else
        CheckClampedInOnePass(core, payload, sampleRate);
    return 0;
}
