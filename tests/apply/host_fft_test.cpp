// The signal library's real FFT, for each transform built in, against a DFT summed plainly.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include "fft_script.h"
#include "abi/host_signal_fft.h"
#include "misaligned_stack.h"
#include "test_math.h"

namespace {

std::vector<int32_t> BuiltInBackends()
{
    std::vector<int32_t> backends{OD_SIG_FFT_OWN};
    if (OdSigScript_HasFftw())
        backends.push_back(OD_SIG_FFT_FFTW);
    return backends;
}

std::string BackendName(const ::testing::TestParamInfo<int32_t>& info)
{
    return info.param == OD_SIG_FFT_FFTW ? "Fftw" : "Own";
}

std::vector<double> RandomSignal(int32_t n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> x(static_cast<size_t>(n));
    for (double& v : x)
        v = value(generator);
    return x;
}

// The packed layout of the plain DFT of x: DC, the n/2 term, then bins 1 to n/2 - 1 as pairs.
std::vector<double> PackedDft(const std::vector<double>& x)
{
    const size_t n = x.size();
    auto bin = [&](size_t k, long double* re, long double* im) {
        *re = *im = 0;
        for (size_t t = 0; t < n; ++t) {
            const long double angle = -2.0L * kTestPiLong * static_cast<long double>((k * t) % n) / n;
            *re += x[t] * cosl(angle);
            *im += x[t] * sinl(angle);
        }
    };
    std::vector<double> packed(n);
    long double re, im;
    bin(0, &re, &im);
    packed[0] = static_cast<double>(re);
    bin(n / 2, &re, &im);
    packed[1] = static_cast<double>(re);
    for (size_t k = 1; k < n / 2; ++k) {
        bin(k, &re, &im);
        packed[2 * k] = static_cast<double>(re);
        packed[2 * k + 1] = static_cast<double>(im);
    }
    return packed;
}

// The environment the library reads when it prepares a handle; an empty value removes the name.
void SetEnvironment(const char* name, const char* value)
{
#if defined(_WIN32)
    _putenv((std::string(name) + "=" + value).c_str());
#else
    if (*value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

double LargestDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = fmax(largest, fabs(a[i] - b[i]));
    return largest;
}

class HostFft : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override { ASSERT_EQ(OdSigScript_SetFftBackend(GetParam()), 0); }
    void TearDown() override
    {
        OdSigScript_SetFftBackend(OD_SIG_FFT_DEFAULT);
        EXPECT_EQ(OdSigScript_LiveFftHandles(), 0);
    }
};

TEST_P(HostFft, ForwardIsThePackedDftTimesScaleOverN)
{
    for (int32_t n : {2, 4, 8, 16, 32, 64, 256, 1024}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const std::vector<double> x = RandomSignal(n, 17u + n);
        std::vector<double> expected = PackedDft(x);
        for (double& v : expected)
            v *= 3.0 / n;
        std::vector<double> data = x;
        OdSigFft* fft = OdSig_PrepareFFT(0, n, 0);
        ASSERT_NE(fft, nullptr);
        EXPECT_EQ(OdSig_FFT(fft, data.data(), n, 3.0), 0);
        OdSig_UnprepareFFT(fft);
        EXPECT_LT(LargestDifference(data, expected), 1e-14);
    }
}

// The callback sees the forward spectrum; its answer 0 keeps that spectrum in the buffer.
int32_t ODLAPI KeepSpectrum(int32_t first, double* spectrum, int32_t n, void* user)
{
    auto* seen = static_cast<std::vector<double>*>(user);
    seen->assign(spectrum, spectrum + n);
    EXPECT_EQ(first, 0);
    return 0;
}

TEST_P(HostFft, ProcessHandsTheForwardSpectrumToTheCallback)
{
    const int32_t n = 64;
    const std::vector<double> x = RandomSignal(n, 5);
    std::vector<double> spectrum = x;
    std::vector<double> processed = x;
    std::vector<double> seen;
    OdSigFft* fft = OdSig_PrepareFFT(0, n, 0);
    ASSERT_NE(fft, nullptr);
    OdSig_FFT(fft, spectrum.data(), n, 1.0);
    EXPECT_EQ(OdSig_FFTProcess(fft, processed.data(), n, 1.0, 1.0, KeepSpectrum, &seen), 0);
    OdSig_UnprepareFFT(fft);
    EXPECT_EQ(seen, spectrum);
    EXPECT_EQ(processed, spectrum);
}

int32_t ODLAPI PassThrough(int32_t, double*, int32_t, void*)
{
    return 1;
}

TEST_P(HostFft, InverseUndoesTheForwardWithItsOwnScale)
{
    for (int32_t n : {2, 8, 512, 4096, 8192, 16384}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const std::vector<double> x = RandomSignal(n, 99u + n);
        std::vector<double> data = x;
        OdSigFft* fft = OdSig_PrepareFFT(0, n, 0);
        ASSERT_NE(fft, nullptr);
        OdSig_FFTProcess(fft, data.data(), n, 1.0, 2.0, PassThrough, nullptr);
        OdSig_UnprepareFFT(fft);
        std::vector<double> doubled = x;
        for (double& v : doubled)
            v *= 2.0;
        EXPECT_LT(LargestDifference(data, doubled), 1e-13);
    }
}

// What the block convolution relies on: a spectrum made from n x h, multiplied bin by bin into
// a block's spectrum, gives the block's circular convolution with h.
int32_t ODLAPI MultiplyByKernel(int32_t, double* x, int32_t n, void* user)
{
    const double* k = static_cast<const double*>(user);
    x[0] *= k[0];
    x[1] *= k[1];
    for (int32_t j = 2; j < n; j += 2) {
        const double re = x[j] * k[j] - x[j + 1] * k[j + 1];
        x[j + 1] = x[j] * k[j + 1] + x[j + 1] * k[j];
        x[j] = re;
    }
    return 1;
}

TEST_P(HostFft, SpectrumProductIsCircularConvolution)
{
    const int32_t n = 256;
    const std::vector<double> x = RandomSignal(n, 1);
    const std::vector<double> h = RandomSignal(n, 2);
    std::vector<double> expected(n, 0.0);
    for (int32_t t = 0; t < n; ++t)
        for (int32_t k = 0; k < n; ++k)
            expected[t] += h[k] * x[(t - k + n) % n];

    std::vector<double> kernel(n);
    for (int32_t k = 0; k < n; ++k)
        kernel[k] = n * h[k];
    std::vector<double> data = x;
    OdSigFft* fft = OdSig_PrepareFFT(0, n, 0);
    ASSERT_NE(fft, nullptr);
    OdSig_FFT(fft, kernel.data(), n, 1.0);
    OdSig_FFTProcess(fft, data.data(), n, 1.0, 1.0, MultiplyByKernel, kernel.data());
    OdSig_UnprepareFFT(fft);
    EXPECT_LT(LargestDifference(data, expected), 1e-12);
}

TEST_P(HostFft, RefusesLengthsItCannotTransformAndMismatchedCalls)
{
    for (int32_t n : {-4, 0, 1, 3, 6, 1000})
        EXPECT_EQ(OdSig_PrepareFFT(0, n, 0), nullptr) << n;

    OdSigFft* fft = OdSig_PrepareFFT(0, 8, 0);
    ASSERT_NE(fft, nullptr);
    EXPECT_EQ(OdSigScript_LiveFftHandles(), 1);
    std::vector<double> data(16, 1.0);
    EXPECT_EQ(OdSig_FFT(fft, data.data(), 16, 1.0), -1);
    EXPECT_EQ(OdSig_FFTProcess(fft, data.data(), 4, 1.0, 1.0, PassThrough, nullptr), -1);
    EXPECT_EQ(OdSig_FFT(nullptr, data.data(), 8, 1.0), -1);
    EXPECT_EQ(data, std::vector<double>(16, 1.0));
    OdSig_UnprepareFFT(fft);
    OdSig_UnprepareFFT(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EachTransform, HostFft, ::testing::ValuesIn(BuiltInBackends()), BackendName);

TEST(HostFftBackends, AgreeOnEveryLengthTheConvolversUse)
{
    if (!OdSigScript_HasFftw())
        GTEST_SKIP() << "only our own transform is built in";
    for (int32_t n : {256, 512, 1024, 2048, 4096, 8192}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        std::vector<std::vector<double>> results;
        for (int32_t backend : {OD_SIG_FFT_OWN, OD_SIG_FFT_FFTW}) {
            ASSERT_EQ(OdSigScript_SetFftBackend(backend), 0);
            std::vector<double> data = RandomSignal(n, 7);
            OdSigFft* fft = OdSig_PrepareFFT(0, n, 0);
            ASSERT_NE(fft, nullptr);
            OdSig_FFT(fft, data.data(), n, 1.0);
            OdSig_UnprepareFFT(fft);
            results.push_back(data);
        }
        EXPECT_LT(LargestDifference(results[0], results[1]), 1e-14);
    }
    OdSigScript_SetFftBackend(OD_SIG_FFT_DEFAULT);
}

#if defined(ODL_MISALIGNED_CALLS)
// A 32-bit Windows caller may leave the stack at any 4-byte offset from a 32-byte boundary: the
// AVX passes realign their own frames and give the values of an aligned call at every offset.
// (The SSE2 passes' values are the same bits: the test runs once per encoding, ODL_SIMD.)
TEST(HostFftBackends, OwnTransformGivesTheSameBitsWhateverTheStackAlignment)
{
    const int32_t n = 1024;
    ASSERT_EQ(OdSigScript_SetFftBackend(OD_SIG_FFT_OWN), 0);
    // Forward, then forward and inverse, on one signal.
    const auto transform = [n](std::vector<double>& spectrum, std::vector<double>& roundTrip) {
        OdSigFft* fft = OdSig_PrepareFFT(0, n, 0);
        ASSERT_NE(fft, nullptr);
        OdSig_FFT(fft, spectrum.data(), n, 1.0);
        OdSig_FFTProcess(fft, roundTrip.data(), n, 1.0, 1.0, PassThrough, nullptr);
        OdSig_UnprepareFFT(fft);
    };
    std::vector<double> expectedSpectrum = RandomSignal(n, 8), expectedRoundTrip = expectedSpectrum;
    auto aligned = [&] { transform(expectedSpectrum, expectedRoundTrip); };
    RunAtStackOffset(aligned, 0);
    for (int32_t offset : kStackOffsets) {
        std::vector<double> spectrum = RandomSignal(n, 8), roundTrip = spectrum;
        auto call = [&] { transform(spectrum, roundTrip); };
        RunAtStackOffset(call, offset);
        EXPECT_EQ(spectrum, expectedSpectrum) << "stack at 32n + " << offset;
        EXPECT_EQ(roundTrip, expectedRoundTrip) << "stack at 32n + " << offset;
    }
    OdSigScript_SetFftBackend(OD_SIG_FFT_DEFAULT);
}
#endif

TEST(HostFftBackends, ScriptingChoiceOverridesTheEnvironment)
{
    SetEnvironment("ODLSIG_FFT", "own");
    EXPECT_EQ(OdSigScript_FftBackend(), OD_SIG_FFT_OWN);
    if (OdSigScript_HasFftw()) {
        ASSERT_EQ(OdSigScript_SetFftBackend(OD_SIG_FFT_FFTW), 0);
        EXPECT_EQ(OdSigScript_FftBackend(), OD_SIG_FFT_FFTW);
    } else {
        EXPECT_EQ(OdSigScript_SetFftBackend(OD_SIG_FFT_FFTW), -1);
        EXPECT_EQ(OdSigScript_FftBackend(), OD_SIG_FFT_OWN);
    }
    EXPECT_EQ(OdSigScript_SetFftBackend(7), -1);
    ASSERT_EQ(OdSigScript_SetFftBackend(OD_SIG_FFT_DEFAULT), 0);
    SetEnvironment("ODLSIG_FFT", "");
    EXPECT_EQ(OdSigScript_FftBackend(), OdSigScript_HasFftw() ? OD_SIG_FFT_FFTW : OD_SIG_FFT_OWN);
}

}  // namespace
