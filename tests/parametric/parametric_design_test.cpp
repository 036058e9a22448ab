// Parametric settings through the whole design road (normalised as the dialog keeps them, made a
// request as the process makes it, designed): settings the process takes are designed, and
// equiripple, held on a dense grid in double precision.
#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <random>

#include "design/design_codes.h"
#include "design/design_filter.h"
#include "design/design_validation.h"
#include "design/remez_design.h"
#include "base/heap_block.h"
#include "design/fir_kernel.h"
#include "equiripple_check.h"
#include "fir/fir_pipeline.h"
#include "glue/host_design_progress.h"
#include "odl_ui_script.h"
#include "parametric/parametric_edge_rules.h"
#include "parametric/parametric_request.h"

namespace {

const uint32_t kRate = 22050;
// The exchange levels the error on its own grid; between its points the error may rise a little
// above the level, most near the steep edge of a heavily weighted stop band. An extremal counts
// from half the largest error; the peaks at the level lie within 15 % of it.
const double kLevelTolerance = 0.5;
const double kPeakTolerance = 0.15;
const double kStrictTolerance = 0.05;
// Below this weighted error the taps' rounding to float makes the ripple, not the design.
const double kRoundingLevel = 1e-4;

class ParametricDesign : public testing::Test {
protected:
    void SetUp() override
    {
        OdUiScript_Reset();
        OdUi_SetProgressBarMode(OD_PROGRESS_BAR_NEVER);
        BindHostDesignProgress();
    }
    void TearDown() override { ReleaseKernel(&kernel_); }

    // The request of settings as the dialog keeps them and the process builds it, for a stereo
    // sound at kRate.
    static FilterDesignSpec RequestOf(ParametricSettings settings, SignalFormat& format)
    {
        NormaliseParametric(kRate, &settings);
        for (int k = 1; k <= 4; ++k)
            KeepParametricEdgeApart(&settings, k, kRate >> 1);
        FilterDesignSpec spec{};
        BuildParametricRequest(settings, kRate, 2, 2, &spec, &format);
        spec.passRippleDb = FIR_PASS_RIPPLE_DB;
        return spec;
    }

    enum class Outcome { Equiripple, RoundingLevel, Unsettled, Refused };

    // Designs the request as the process does. A design is either refused by the exchange (its
    // own "cannot be designed") or is what the exchange reached: its bands are designed again at
    // the length the process came to, straight from the exchange (the taps before the gain and
    // their 16-bit quantisation, which hide the ripple of a design better than they are), and held
    // to the equiripple property with the stop bands weighted as the design weights them.
    // Strictly: every one of the r + 1 extremals within 5 % of the largest.
    Outcome DesignAndCheck(FilterDesignSpec spec, SignalFormat format, const std::string& what, bool strictly = false)
    {
        ReleaseKernel(&kernel_);
        const int32_t code = DesignFilter(&spec, format, &kernel_);
        // The exchange's own refusal, or its retry's (about a tenth longer) beyond the limit.
        if (code == DESIGN_REMEZ_FAILED || code == DESIGN_BAD_LENGTH)
            return Outcome::Refused;
        EXPECT_EQ(code, DESIGN_OK) << what;
        if (!kernel_)
            return Outcome::Refused;
        const int32_t n = kernel_->tapCount;
        const std::vector<TargetBand> bands = BandsOf(spec, format);
        const BandArrays arrays = ArraysOf(bands);
        OdUiScript_Reset();
        FirKernel* exchange = static_cast<FirKernel*>(AllocHeapBlock(sizeof(FirKernel)));
        EXPECT_EQ(DesignRemezFilter(n, static_cast<int32_t>(bands.size()), REMEZ_DEFAULT_DENSITY, exchange,
                                    arrays.edges.data(), arrays.desired.data(), arrays.weights.data()),
                  DESIGN_OK)
            << what << ", " << n << " taps";
        std::vector<int32_t> positions(256);
        positions.resize(static_cast<size_t>(OdUiScript_GetProgressPositions(0, positions.data(), 256)));
        Outcome outcome = Outcome::Unsettled;
        if (exchange->floatTaps && positions.size() >= 2 && positions[positions.size() - 2] <= 25) {
            outcome = ExpectEquiripple(exchange->floatTaps, n, bands, what, strictly);
        }
        ReleaseKernel(&exchange);
        return outcome;
    }

    // r + 1 alternating extremals of the weighted error at its level (of r cosine terms), and no
    // peak far above the others: at least half of them within kPeakTolerance of the largest.
    // Designs whose error is down at the taps' float rounding are not held to it.
    static Outcome ExpectEquiripple(const float* taps, int32_t n, const std::vector<TargetBand>& bands,
                                    const std::string& what, bool strictly)
    {
        const RippleMeasure level = MeasureRipple(taps, n, bands, kLevelTolerance);
        if (level.largest <= kRoundingLevel)
            return Outcome::RoundingLevel;
        const RippleMeasure top = MeasureRipple(taps, n, bands, strictly ? kStrictTolerance : kPeakTolerance);
        const int32_t r = n / 2 + (n % 2 == 1 ? 1 : 0);
        EXPECT_GE(level.alternations, r + 1) << what << ", " << n << " taps";
        EXPECT_GE((strictly ? 1 : 2) * top.alternations, r + 1) << what << ", " << n << " taps: peaks above the rest";
        return Outcome::Equiripple;
    }

    static std::vector<TargetBand> BandsOf(const FilterDesignSpec& spec, SignalFormat format)
    {
        const double fs = format.sampleRate;
        const double e1 = spec.f1 / fs, e2 = spec.f2 / fs, e3 = spec.f3 / fs, e4 = spec.f4 / fs;
        const double passDeviation = 1.0 - pow(10.0, -0.025 * spec.passRippleDb);
        const double k = passDeviation / pow(10.0, 0.05 * spec.rejectDb);
        switch (spec.style) {
        case STYLE_BAND_PASS:
            return {{0, e1, 0, k}, {e2, e3, 1, 1}, {e4, 0.5, 0, k}};
        case STYLE_BAND_REJECT:
            return {{0, e1, 1, 1}, {e2, e3, 0, k}, {e4, 0.5, 1, 1}};
        case STYLE_LOW_PASS:
            return {{0, e1, 1, 1}, {e2, 0.5, 0, k}};
        default:
            return {{0, e1, 0, k}, {e2, 0.5, 1, 1}};
        }
    }

    FirKernel* kernel_ = nullptr;
};

ParametricSettings Parse(const char* text)
{
    ParametricSettings settings{};
    EXPECT_EQ(OdUi_ParsePayloadText(PARAMETRIC_PAYLOAD_FORMAT, text, &settings, sizeof settings), 0) << text;
    return settings;
}

// Settings that a fault in the search for extremals above the last one made "cannot be
// designed": two band-pass filters, and two band-reject filters whose top pass band, a few hertz
// below Nyquist, is one or two grid points wide, so that the last extremal sits next to the
// band's end (a search above it that stops one point short, or starts one point low, refuses
// them).
TEST_F(ParametricDesign, SettingsOnceRefusedAreDesigned)
{
    for (const char* text : {"2, 5758 7625 9939 10844, -387 -48 2", "2, 6582 7989 9161 10492, -294 92 1",
                             "3, 6294 8243 8374 11017, -409 0 0", "3, 6243 8503 9599 11011, -343 0 2"}) {
        SignalFormat format{};
        const FilterDesignSpec spec = RequestOf(Parse(text), format);
        ASSERT_EQ(ValidateDesignSpec(&spec, format), 0) << text;
        EXPECT_EQ(DesignAndCheck(spec, format, text, true), Outcome::Equiripple) << text;
    }
}

// Random settings of every style and accuracy, kept apart as the dialog keeps its edges: every
// one the validation takes is designed, settles and is equiripple, but for the few the design
// refuses itself: long three-band filters whose wider transition is many times the narrower one
// that set their length. The best filter of that length rises far above its bands there (to
// 4e10 for "2, 831 1021 5335 7370, -441 0 2"), and its taps cannot be computed in double
// precision (delivered, they erred by up to 1e8 in the bands). A design is checked unless its error is down at the
// taps' float rounding.
TEST_F(ParametricDesign, EveryValidRandomSettingIsDesignedEquiripple)
{
    std::mt19937 random(18);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double nyquist = kRate / 2.0;
    int32_t valid = 0, equiripple = 0, refused = 0;
    for (int32_t trial = 0; trial < 200; ++trial) {
        ParametricSettings settings{};
        settings.style = trial % 4;
        // Edges as a person sets them: the lowest from 300 Hz up, transitions of 10 to 40 % of
        // their lower edge, the top one anywhere up to Nyquist (where the last extremal lies).
        const double f1 = 300.0 + (0.6 * nyquist - 300.0) * unit(random);
        const double f2 = f1 * (1.1 + 0.3 * unit(random));
        const double f3 = f2 + (nyquist - f2) * unit(random) * 0.8;
        const double f4 = f3 * (1.1 + 0.3 * unit(random));
        const bool bandStyle = settings.style >= PARAMETRIC_BAND_PASS;
        if ((bandStyle ? f4 : f2) >= nyquist)
            continue;
        settings.f1 = static_cast<uint32_t>(f1);
        settings.f2 = static_cast<uint32_t>(f2);
        settings.f3 = static_cast<uint32_t>(bandStyle ? f3 : nyquist - 50);
        settings.f4 = static_cast<uint32_t>(bandStyle ? f4 : nyquist - 10);
        settings.reject = -200 - static_cast<int32_t>(400 * unit(random));
        settings.gain = 0;  // the gain only scales the taps afterwards
        settings.accuracy = static_cast<int32_t>(trial / 4 % 3);
        SignalFormat format{};
        const FilterDesignSpec spec = RequestOf(settings, format);
        if (ValidateDesignSpec(&spec, format) != 0)
            continue;  // refused with its own message before any design
        ++valid;
        char text[96];
        snprintf(text, sizeof text, "trial %d: %u, %u %u %u %u, %d %d %d", trial, settings.style, settings.f1,
                 settings.f2, settings.f3, settings.f4, settings.reject, settings.gain, settings.accuracy);
        const Outcome outcome = DesignAndCheck(spec, format, text);
        equiripple += outcome == Outcome::Equiripple;
        refused += outcome == Outcome::Refused;
    }
    printf("[ parametric ] %d of 200 random settings valid: %d designed and checked equiripple, %d refused\n", valid,
           equiripple, refused);
    EXPECT_GE(valid, 150);
    EXPECT_EQ(equiripple + refused, valid) << "designs that did not settle, or erred only at the float rounding";
    EXPECT_LE(refused, valid / 30);
}

}  // namespace
