// The passes of our own complex FFT, written once for any register width (`Lanes`, see
// fft_split_complex.h) and instantiated by each encoding's file (base/instruction_encoding.h):
// fft_own_passes_sse2.cpp and fft_own_passes_avx.cpp.
//
// The forward complex FFT is a decimation in frequency: natural order in, the spectrum in
// bit-reversed order out. The inverse is a decimation in time, which takes its input in
// bit-reversed order and leaves natural order. Neither needs a reordering pass of its own (the
// half-spectrum split reads and writes through the bit-reversal table).
//
// Both go two stages at a time: a radix-4 pass takes three twiddle products per four points,
// where two radix-2 stages would take four, and passes over the data half as often. A length
// that is an odd power of two takes one radix-2 pass as well (first forward, last inverse).
// The forward passes are the inverse ones transposed in reverse order (the DFT matrix is
// symmetric), so both share one twiddle table. The first forward pass parts the interleaved
// samples as it reads them and the last inverse pass joins them as it writes, so neither takes
// a pass over memory of its own.
#pragma once

#include "fft_own_plan.h"
#include "fft_split_complex.h"

// Each file that instantiates the passes keeps its own copy (the namespace gives them internal
// linkage): no pass compiled for AVX can stand in for an SSE2 one, and none is exported.
namespace {

template <typename Lanes>
struct OwnPassesOf {
    using Complex = SplitComplex<Lanes>;
    static constexpr int32_t kWidth = Lanes::kWidth;

    // One transform of length 4h into four of length h (outputs at offsets 0, h, 2h, 3h), with
    // the twiddles W^2j, W^j, W^3j on outputs 1, 2 and 3: the transpose of the inverse butterfly.
    template <bool twiddled>
    static void ForwardButterfly(Complex& y0, Complex& y1, Complex& y2, Complex& y3, const Complex* w = nullptr)
    {
        const Complex s0 = y0 + y2, s1 = y0 - y2;
        const Complex s2 = y1 + y3, d = y1 - y3;
        y0 = s0 + s2;
        y1 = s0 - s2;
        AddSubQuarterTurn<false>(s1, d, y2, y3);
        if (twiddled) {
            y1 = Rotate<false>(y1, w[1]);
            y2 = Rotate<false>(y2, w[0]);
            y3 = Rotate<false>(y3, w[2]);
        }
    }

    // Four transforms of length h (in the bit-reversed order: residues 0, 2, 1, 3) into one of
    // length 4h, the conjugate twiddles applied to inputs 1, 2 and 3 first.
    template <bool twiddled>
    static void InverseButterfly(Complex& y0, Complex& y1, Complex& y2, Complex& y3, const Complex* w = nullptr)
    {
        if (twiddled) {
            y1 = Rotate<true>(y1, w[1]);
            y2 = Rotate<true>(y2, w[0]);
            y3 = Rotate<true>(y3, w[2]);
        }
        const Complex t0 = y0 + y1, t1 = y0 - y1;
        const Complex t2 = y2 + y3, d = y2 - y3;
        y0 = t0 + t2;
        y2 = t0 - t2;
        AddSubQuarterTurn<true>(t1, d, y1, y3);
    }

    // kWidth neighbouring complex values at `at`, from the parts or the interleaved samples.
    template <bool interleaved>
    static Complex LoadAt(const OwnFftBuffers& b, int32_t at)
    {
        if (!interleaved)
            return LoadSplit<Lanes>(b.re + at, b.im + at);
        Complex v;
        Lanes::LoadInterleaved(b.interleaved + 2 * at, v.re, v.im);
        return v;
    }
    template <bool interleaved>
    static void StoreAt(const OwnFftBuffers& b, int32_t at, Complex v)
    {
        if (interleaved)
            Lanes::StoreInterleaved(b.interleaved + 2 * at, v.re, v.im);
        else
            StoreSplit<Lanes>(b.re + at, b.im + at, v);
    }

    // The twiddles of neighbours j to j + kWidth - 1 in a pass's table of 2 * count doubles per
    // root.
    static void LoadTwiddles(const double* table, int32_t count, int32_t j, int32_t roots, Complex* w)
    {
        for (int32_t r = 0; r < roots; ++r)
            w[r] = LoadSplit<Lanes>(table + 2 * r * count + j, table + (2 * r + 1) * count + j);
    }

    // A 32-bit build has 8 vector registers, too few for a butterfly's four inputs and three
    // twiddles at once: written as RadixFourPass is, the compiler spills most of them around
    // every butterfly. There each block of a radix-4 pass goes through the lean butterflies
    // below instead: the same operations on the same values, in an order that keeps few of them
    // alive, each output stored as soon as it is known and each twiddle read where it is used.
    static constexpr bool kFewRegisters = sizeof(void*) == 4;

    // ForwardButterfly<true> on the points j, j + h, j + 2h, j + 3h of `re` and `im` (which never
    // overlap, so storing one part before reading the other changes nothing) with the twiddles
    // of a pass's table from `w` on.
    static void LeanForwardButterfly(double* re, double* im, int32_t h, const double* w)
    {
        const Complex y0 = LoadSplit<Lanes>(re, im), y2 = LoadSplit<Lanes>(re + 2 * h, im + 2 * h);
        const Complex s0 = y0 + y2, s1 = y0 - y2;
        const Complex y1 = LoadSplit<Lanes>(re + h, im + h), y3 = LoadSplit<Lanes>(re + 3 * h, im + 3 * h);
        const Complex s2 = y1 + y3, d = y1 - y3;
        StoreSplit<Lanes>(re, im, s0 + s2);
        StoreSplit<Lanes>(re + h, im + h, Rotate<false>(s0 - s2, LoadSplit<Lanes>(w + 2 * h, w + 3 * h)));
        Complex z2, z3;
        AddSubQuarterTurn<false>(s1, d, z2, z3);
        StoreSplit<Lanes>(re + 2 * h, im + 2 * h, Rotate<false>(z2, LoadSplit<Lanes>(w, w + h)));
        StoreSplit<Lanes>(re + 3 * h, im + 3 * h, Rotate<false>(z3, LoadSplit<Lanes>(w + 4 * h, w + 5 * h)));
    }

    // InverseButterfly<true>, likewise.
    static void LeanInverseButterfly(double* re, double* im, int32_t h, const double* w)
    {
        const Complex r2 = Rotate<true>(LoadSplit<Lanes>(re + 2 * h, im + 2 * h), LoadSplit<Lanes>(w, w + h));
        const Complex r3 =
            Rotate<true>(LoadSplit<Lanes>(re + 3 * h, im + 3 * h), LoadSplit<Lanes>(w + 4 * h, w + 5 * h));
        const Complex t2 = r2 + r3, d = r2 - r3;
        const Complex r1 = Rotate<true>(LoadSplit<Lanes>(re + h, im + h), LoadSplit<Lanes>(w + 2 * h, w + 3 * h));
        const Complex y0 = LoadSplit<Lanes>(re, im);
        const Complex t0 = y0 + r1, t1 = y0 - r1;
        StoreSplit<Lanes>(re, im, t0 + t2);
        StoreSplit<Lanes>(re + 2 * h, im + 2 * h, t0 - t2);
        Complex z1, z3;
        AddSubQuarterTurn<true>(t1, d, z1, z3);
        StoreSplit<Lanes>(re + h, im + h, z1);
        StoreSplit<Lanes>(re + 3 * h, im + 3 * h, z3);
    }

    template <bool inverse>
    static void LeanRadixFourBlock(double* re, double* im, int32_t h, const double* table)
    {
        for (int32_t j = 0; j < h; j += kWidth) {
            if (inverse)
                LeanInverseButterfly(re + j, im + j, h, table + j);
            else
                LeanForwardButterfly(re + j, im + j, h, table + j);
        }
    }

    // `from` and `to` say whether the pass reads or writes the interleaved samples.
    template <bool inverse, bool from = false, bool to = false>
    static void RadixFourPass(const OwnFftBuffers b, int32_t begin, int32_t end, int32_t h, const double* table)
    {
        if (kFewRegisters && !from && !to) {
            for (int32_t block = begin; block < end; block += 4 * h)
                LeanRadixFourBlock<inverse>(b.re + block, b.im + block, h, table);
            return;
        }
        for (int32_t block = begin; block < end; block += 4 * h)
            for (int32_t j = 0; j < h; j += kWidth) {
                const int32_t at = block + j;
                Complex w[3];
                LoadTwiddles(table, h, j, 3, w);
                Complex y0 = LoadAt<from>(b, at), y1 = LoadAt<from>(b, at + h);
                Complex y2 = LoadAt<from>(b, at + 2 * h), y3 = LoadAt<from>(b, at + 3 * h);
                if (inverse)
                    InverseButterfly<true>(y0, y1, y2, y3, w);
                else
                    ForwardButterfly<true>(y0, y1, y2, y3, w);
                StoreAt<to>(b, at, y0);
                StoreAt<to>(b, at + h, y1);
                StoreAt<to>(b, at + 2 * h, y2);
                StoreAt<to>(b, at + 3 * h, y3);
            }
    }

    // Four runs of neighbouring values, each a register wide, into one register per point of
    // kWidth butterflies, and back.
    static void ToPoints(const Complex* runs, Complex* points)
    {
        typename Lanes::V r[4], i[4], pr[4], pi[4];
        for (int32_t k = 0; k < 4; ++k) {
            r[k] = runs[k].re;
            i[k] = runs[k].im;
        }
        Lanes::ToPoints(r, pr);
        Lanes::ToPoints(i, pi);
        for (int32_t k = 0; k < 4; ++k)
            points[k] = {pr[k], pi[k]};
    }
    static void FromPoints(const Complex* points, Complex* runs)
    {
        typename Lanes::V pr[4], pi[4], r[4], i[4];
        for (int32_t k = 0; k < 4; ++k) {
            pr[k] = points[k].re;
            pi[k] = points[k].im;
        }
        Lanes::FromPoints(pr, r);
        Lanes::FromPoints(pi, i);
        for (int32_t k = 0; k < 4; ++k)
            runs[k] = {r[k], i[k]};
    }
    static void LoadPoints(const double* re, const double* im, Complex* points)
    {
        Complex runs[4];
        for (int32_t k = 0; k < 4; ++k)
            runs[k] = LoadSplit<Lanes>(re + k * kWidth, im + k * kWidth);
        ToPoints(runs, points);
    }
    static void StorePoints(double* re, double* im, const Complex* points)
    {
        Complex runs[4];
        FromPoints(points, runs);
        for (int32_t k = 0; k < 4; ++k)
            StoreSplit<Lanes>(re + k * kWidth, im + k * kWidth, runs[k]);
    }

    // The spectrum's layout (OwnSpectrumOffset): the four points of kWidth butterflies as
    // (re, im) pairs, PairsLow's in the block's real parts, PairsHigh's in its imaginary parts.
    // The same shuffles part them again.
    static void StoreSpectrum(double* low, double* high, const Complex* y)
    {
        for (int32_t k = 0; k < 4; ++k) {
            Lanes::Store(low + k * kWidth, Lanes::PairsLow(y[k].re, y[k].im));
            Lanes::Store(high + k * kWidth, Lanes::PairsHigh(y[k].re, y[k].im));
        }
    }
    static void LoadSpectrum(const double* low, const double* high, Complex* y)
    {
        for (int32_t k = 0; k < 4; ++k) {
            const typename Lanes::V pairsLow = Lanes::Load(low + k * kWidth),
                                    pairsHigh = Lanes::Load(high + k * kWidth);
            y[k] = {Lanes::PairsLow(pairsLow, pairsHigh), Lanes::PairsHigh(pairsLow, pairsHigh)};
        }
    }

    // The pass over transforms of length 1, whose four points are neighbours: kWidth
    // butterflies are loaded so that each register holds one point of each. Forward, it is the
    // last pass and leaves the spectrum in its layout; inverse, the first, and takes it so.
    template <bool inverse>
    static void UnitRadixFourPass(double* re, double* im, int32_t m)
    {
        for (int32_t block = 0; block < m; block += 4 * kWidth) {
            Complex y[4];
            if (inverse) {
                LoadSpectrum(re + block, im + block, y);
                InverseButterfly<false>(y[0], y[1], y[2], y[3]);
                StorePoints(re + block, im + block, y);
            } else {
                LoadPoints(re + block, im + block, y);
                ForwardButterfly<false>(y[0], y[1], y[2], y[3]);
                StoreSpectrum(re + block, im + block, y);
            }
        }
    }

    // The passes over transforms of length 4 and 1 together, 16 values at a time kept in
    // registers between the two: the length-4 butterflies of 16 values leave exactly the four
    // runs of four that the unit pass takes. Forward these are the last two passes and leave the
    // spectrum in its layout; inverse, the first two.
    template <bool inverse>
    static void LastTwoPasses(double* re, double* im, int32_t m, const double* table)
    {
        constexpr int32_t kSideBySide = 4 / kWidth;  // length-4 butterflies side by side
        for (int32_t block = 0; block < m; block += 16) {
            Complex y[kSideBySide][4], w[kSideBySide][3];
            for (int32_t g = 0; g < kSideBySide; ++g)
                LoadTwiddles(table, 4, g * kWidth, 3, w[g]);
            if (!inverse)
                for (int32_t g = 0; g < kSideBySide; ++g) {
                    for (int32_t k = 0; k < 4; ++k)
                        y[g][k] = LoadSplit<Lanes>(re + block + g * kWidth + 4 * k, im + block + g * kWidth + 4 * k);
                    ForwardButterfly<true>(y[g][0], y[g][1], y[g][2], y[g][3], w[g]);
                }
            // Unit butterflies `u`: runs u kWidth to u kWidth + kWidth - 1, r[i] = part i % kSideBySide of run
            // u kWidth + i / kSideBySide.
            for (int32_t u = 0; u < kSideBySide; ++u) {
                Complex runs[4], points[4];
                double* low = re + block + 4 * kWidth * u;
                double* high = im + block + 4 * kWidth * u;
                if (inverse) {
                    LoadSpectrum(low, high, points);
                    InverseButterfly<false>(points[0], points[1], points[2], points[3]);
                    FromPoints(points, runs);
                    for (int32_t i = 0; i < 4; ++i)
                        y[i % kSideBySide][u * kWidth + i / kSideBySide] = runs[i];
                } else {
                    for (int32_t i = 0; i < 4; ++i)
                        runs[i] = y[i % kSideBySide][u * kWidth + i / kSideBySide];
                    ToPoints(runs, points);
                    ForwardButterfly<false>(points[0], points[1], points[2], points[3]);
                    StoreSpectrum(low, high, points);
                }
            }
            if (inverse)
                for (int32_t g = 0; g < kSideBySide; ++g) {
                    InverseButterfly<true>(y[g][0], y[g][1], y[g][2], y[g][3], w[g]);
                    for (int32_t k = 0; k < 4; ++k)
                        StoreSplit<Lanes>(re + block + g * kWidth + 4 * k, im + block + g * kWidth + 4 * k, y[g][k]);
                }
        }
    }

    // Forward: one transform of length 2h into two of length h (h = m/2, a single block), the
    // first pass, reading the interleaved samples; inverse: the transpose, two into one, the last
    // pass, writing them.
    template <bool inverse>
    static void RadixTwoPass(const OwnFftBuffers b, int32_t h, const double* table)
    {
        for (int32_t j = 0; j < h; j += kWidth) {
            Complex w;
            LoadTwiddles(table, h, j, 1, &w);
            if (inverse) {
                const Complex x = LoadAt<false>(b, j);
                const Complex y = Rotate<true>(LoadAt<false>(b, j + h), w);
                StoreAt<true>(b, j, x + y);
                StoreAt<true>(b, j + h, x - y);
            } else {
                const Complex x = LoadAt<true>(b, j), y = LoadAt<true>(b, j + h);
                StoreAt<false>(b, j, x + y);
                StoreAt<false>(b, j + h, Rotate<false>(x - y, w));
            }
        }
    }

    static const double* PassTable(const OwnFftPlan& plan, int32_t pass)
    {
        return plan.twiddles + plan.passTwiddles[pass];
    }

    // Blocks of this many complex values (16 kB in parts) stay in the first-level cache: once
    // the passes have parted the transform into blocks this short, each block goes through all
    // of its remaining passes before the next, where every pass would run over the whole.
    static constexpr int32_t kCachedBlock = 1024;

    static int32_t PassH(int32_t pass) { return 1 << (2 * pass); }
    static bool SpansCachedBlocks(int32_t pass) { return 4 * PassH(pass) > kCachedBlock; }

    // Passes `top` to 0 forward (0 to `top` inverse) over the values from `begin` to `end`.
    template <bool inverse>
    static void LowerPasses(const OwnFftPlan& plan, const OwnFftBuffers& b, int32_t begin, int32_t end, int32_t top)
    {
        double* re = b.re + begin;
        double* im = b.im + begin;
        if (inverse) {
            if (top >= 1)
                LastTwoPasses<true>(re, im, end - begin, PassTable(plan, 1));
            else
                UnitRadixFourPass<true>(re, im, end - begin);
        }
        for (int32_t k = 2; k <= top; ++k) {
            const int32_t pass = inverse ? k : top + 2 - k;
            RadixFourPass<inverse>(b, begin, end, PassH(pass), PassTable(plan, pass));
        }
        if (!inverse) {
            if (top >= 1)
                LastTwoPasses<false>(re, im, end - begin, PassTable(plan, 1));
            else
                UnitRadixFourPass<false>(re, im, end - begin);
        }
    }

    static void Forward(const OwnFftPlan& plan, const OwnFftBuffers& b)
    {
        const int32_t m = plan.m;
        const int32_t radixTwoH = PassH(plan.passes);
        int32_t pass = plan.passes - 1;
        if (2 * radixTwoH <= m) {
            RadixTwoPass<false>(b, radixTwoH, plan.twiddles + plan.radixTwoTwiddles);
        } else {
            RadixFourPass<false, true, false>(b, 0, m, PassH(pass), PassTable(plan, pass));
            --pass;
        }
        for (; pass >= 2 && SpansCachedBlocks(pass); --pass)
            RadixFourPass<false>(b, 0, m, PassH(pass), PassTable(plan, pass));
        const int32_t block = m < kCachedBlock ? m : kCachedBlock;
        for (int32_t begin = 0; begin < m; begin += block)
            LowerPasses<false>(plan, b, begin, begin + block, pass);
    }

    static void Inverse(const OwnFftPlan& plan, const OwnFftBuffers& b)
    {
        const int32_t m = plan.m;
        const int32_t radixTwoH = PassH(plan.passes);
        const bool endsRadixTwo = 2 * radixTwoH <= m;
        const int32_t last = endsRadixTwo ? plan.passes : plan.passes - 1;  // the radix-4 passes in parts
        int32_t top = 0;                                                    // the last pass made block by block
        while (top + 1 < last && !SpansCachedBlocks(top + 1))
            ++top;
        const int32_t block = m < kCachedBlock ? m : kCachedBlock;
        for (int32_t begin = 0; begin < m; begin += block)
            LowerPasses<true>(plan, b, begin, begin + block, top);
        for (int32_t pass = top + 1; pass < last; ++pass)
            RadixFourPass<true>(b, 0, m, PassH(pass), PassTable(plan, pass));
        if (endsRadixTwo)
            RadixTwoPass<true>(b, radixTwoH, plan.twiddles + plan.radixTwoTwiddles);
        else
            RadixFourPass<true, false, true>(b, 0, m, PassH(last), PassTable(plan, last));
    }

    // The shortest length whose every pass fills a register: the unit pass takes 4 kWidth
    // values, the others kWidth neighbours at a time, and h >= 4 outside the unit pass.
    static constexpr int32_t kShortest = 4 * kWidth > 8 ? 4 * kWidth : 8;
};

}  // namespace
