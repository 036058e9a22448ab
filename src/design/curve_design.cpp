// The Graphic EQ's curve by the window method [Rabiner:1975b]: the wanted response is sampled
// densely, turned into an impulse response by the inverse FFT, and cut to length under a
// window (kernel_quantize.cpp).
//
// Names:  F, H the curve's points (cycles per sample, linear gain); S(0..M-1) its samples from 0
//         to just below 0.5; L = 2M the transform's length; A the spectrum, then the response.
//
// [Rabiner:1975b]  L. R. Rabiner, B. Gold, "Theory and Application of Digital Signal
//                  Processing", Prentice-Hall, 1975, chapter 3.

#include "curve_design.h"

#include "curve_tables.h"
#include "design_codes.h"
#include "design_progress.h"
#include "design_state.h"
#include "base/heap_block.h"
#include "inverse_fft.h"
#include "kernel_quantize.h"

namespace {

struct CurvePoints {
    double F[CURVE_POINTS];  // cycles per sample
    double H[CURVE_POINTS];  // linear gain
};

int32_t WindowLengthFor(int32_t accuracy)
{
    switch (accuracy) {
    case 0:
        return 500;
    case 1:
        return 1000;
    default:
        return 2000;
    }
}

int32_t CountBandsBelowNyquist(const FilterDesignSpec* spec, double nyquist)
{
    int32_t count = 0;
    for (const EqBand& band : spec->bands[0])
        if (band.enabled && band.frequency < nyquist)
            ++count;
    return count;
}

void LoadFrequencyPoints(CurvePoints& points, int32_t gridTable, float sampleRate)
{
    // Only 0, 1 and 2 are ever asked for; anything else gets the Graphic EQ's table.
    const double* table =
        kCurveFrequencyTables[gridTable >= 0 && gridTable < CURVE_TABLES ? gridTable : CURVE_GRAPHIC_TABLE];
    points.F[0] = table[0];
    for (int32_t k = 1; k < CURVE_POINTS - 1; ++k)
        points.F[k] = table[k] / sampleRate;
    points.F[CURVE_POINTS - 1] = 0.5;
}

// The two lowest bands cut at twice the requested depth; the doubled gains stay in the request.
void DeepenLowCuts(FilterDesignSpec* spec)
{
    for (int32_t b = 0; b < 2; ++b)
        if (spec->bands[0][b].gainDb < 0.0)
            spec->bands[0][b].gainDb *= 2.0;
}

// Each active band gets a flat top at its gain between edge points halfway to its neighbours'.
void SetBandGains(CurvePoints& points, const FilterDesignSpec* spec, int32_t activeBands)
{
    double* H = points.H;
    for (int32_t k = 1; k < CURVE_POINTS; ++k)
        H[k] = 1.0;
    for (int32_t i = 0; i < activeBands; ++i) {
        const double g = DbToLinear(spec->bands[0][i].gainDb);
        H[5 * i + 2] = (g + H[5 * i + 1]) / 2;
        H[5 * i + 3] = H[5 * i + 4] = H[5 * i + 5] = g;
        H[5 * i + 6] = i + 1 < activeBands ? (g + DbToLinear(spec->bands[0][i + 1].gainDb)) / 2 : g;
    }
    H[0] = H[1] = H[2] = H[3];
    const int32_t last = 5 * activeBands;
    for (int32_t k = last + 1; k < CURVE_POINTS; ++k)
        H[k] = H[last];
}

// The piecewise-linear curve at j * 0.5 / M for j < M - 1, clamped at each segment's end; the
// sample just below Nyquist is left at zero.
void SampleCurve(const CurvePoints& points, double* S, int32_t M)
{
    const double* F = points.F;
    const double* H = points.H;
    const double step = 0.5 / M;
    double x = 0.0;
    int32_t k = 1;
    S[M - 1] = 0.0;
    for (int32_t j = 0; j <= M - 2; ++j) {
        if (H[k] == H[k + 1]) {
            S[j] = H[k];
        } else {
            const double slope = (H[k + 1] - H[k]) / (F[k + 1] - F[k]);
            double v = H[k] + slope * (x - F[k]);
            if ((slope >= 0.0 && v > H[k + 1]) || (slope < 0.0 && v < H[k + 1]))
                v = H[k + 1];
            S[j] = v;
        }
        x += step;
        if (x > F[k + 1])
            ++k;
    }
}

}  // namespace

int32_t CountGainBands(const FilterDesignSpec* spec)
{
    int32_t count = 0;
    for (const EqBand& band : spec->bands[0])
        if (band.enabled && band.gainDb != 0.0)
            ++count;
    return count;
}

int32_t DesignEqCurve(FilterDesignSpec* spec, FirKernel** kernelSlot, SignalFormat format)
{
    if (CountGainBands(spec) == 0)
        return DESIGN_ALL_BANDS_ZERO;
    gDesignState.windowLength = WindowLengthFor(spec->accuracy);
    gDesignState.curveMode = 1;
    const int32_t activeBands = CountBandsBelowNyquist(spec, NyquistOf(format));
    gDesignState.activeBands = activeBands;

    const int32_t M = format.sampleRate > 16000.0f ? 4096 : 2048;
    double* S = static_cast<double*>(AllocHeapBlock(sizeof(double) * M));
    if (!S)
        return DESIGN_NO_MEMORY;

    CurvePoints points;
    LoadFrequencyPoints(points, spec->gridTable, format.sampleRate);
    DeepenLowCuts(spec);
    SetBandGains(points, spec, activeBands);
    SampleCurve(points, S, M);

    const int32_t budget = gDesignState.progressBudget;
    int32_t code = ReportDesignProgress(budget / 3) ? BuildCurveKernel(2 * M, S, *kernelSlot) : DESIGN_CANCELLED;
    if (code == DESIGN_OK) {
        (*kernelSlot)->tapCount = gDesignState.windowLength;
        if (!ReportDesignProgress(budget))
            code = DESIGN_CANCELLED;
    }
    FreeHeapBlock(S);
    return code;
}

int32_t BuildCurveKernel(int32_t L, const double* S, FirKernel* kernel)
{
    const int32_t M = L / 2;
    ComplexValue* A = static_cast<ComplexValue*>(AllocHeapBlock(sizeof(ComplexValue) * L));
    if (!A)
        return DESIGN_NO_MEMORY;
    // Mirrored about M - 1/2, so that A[L-1-i] = A[i]: a real, even spectrum.
    for (int32_t i = 0; i < M; ++i)
        A[i] = {S[i], 0.0};
    for (int32_t i = 0; i < M; ++i)
        A[M + i] = A[M - 1 - i];

    int32_t code = InverseFft(A, L);
    const int32_t budget = gDesignState.progressBudget;
    if (code == DESIGN_OK && !ReportDesignProgress(2 * budget / 3))
        code = DESIGN_CANCELLED;
    if (code == DESIGN_OK) {
        kernel->quantBits = KERNEL_QUANT_BITS;
        kernel->floatTaps = static_cast<float*>(AllocHeapBlock(sizeof(float) * L));
        code = kernel->floatTaps ? DESIGN_OK : DESIGN_NO_MEMORY;
    }
    if (code == DESIGN_OK) {
        kernel->tapCount = L;
        // The response is folded onto its first half: every tap but the two ends carries its twin.
        for (int32_t i = 0; i < L; ++i) {
            const bool end = i == 0 || i == L - 1;
            kernel->floatTaps[i] = static_cast<float>(end ? A[i].re : 2.0 * A[i].re);
        }
        code = QuantizeKernel(kernel, 1.0f);
    }
    if (code == DESIGN_OK && !ReportDesignProgress(budget))
        code = DESIGN_CANCELLED;
    FreeHeapBlock(A);
    return code;
}
