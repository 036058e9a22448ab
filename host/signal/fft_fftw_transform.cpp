// FFTW's real transform behind a handle: one r2c and one c2r plan, made when the handle is
// prepared and reused for every block.
//
// FFTW's half spectrum is n/2 + 1 complex bins, and its bins 1 to n/2 - 1 lie in memory exactly as
// elements 2 to n - 1 of the packed layout; the packed layout only moves the (real) n/2 term
// into the slot of the DC term's zero imaginary part. Converting is therefore one straight copy
// each way, with the scale folded into it. Blocks whose alignment suits the plans are
// transformed where they lie; others pass through the plans' own buffers.
//
// A forward transform, the spectrum callback and the inverse (Process) need no copy at all: the
// half spectrum is scaled where FFTW left it and turned into the packed layout by moving the
// n/2 term alone, the callback works on it there, and the inverse reads it back from there.
#include "fft_script.h"
#include "fft_transform.h"

#if defined(ODL_HAVE_FFTW)

#include <stdlib.h>
#include <string.h>

#include <new>

#include "base/instruction_encoding.h"
#include "fftw_library.h"
#include "fftw_wisdom.h"

namespace {

// FFTW_ESTIMATE plans from heuristics in a few milliseconds; FFTW_MEASURE times candidates, which
// gains about 5 % at the lengths the convolution uses but costs close to half a second per
// length, more than it saves on a sound of minutes. So measured plans are kept as wisdom in the
// user's cache and measured once per length and machine; without a cache to keep them in, plans
// are estimated. ODLSIG_FFTW_PLANNER=estimate estimates always, =measure measures every time and
// leaves the cache alone.
enum class Planner { Estimate, Measure, Cached };

Planner ChosenPlanner()
{
    const char* choice = getenv("ODLSIG_FFTW_PLANNER");
    if (choice && strcmp(choice, "estimate") == 0)
        return Planner::Estimate;
    if (choice && strcmp(choice, "measure") == 0)
        return Planner::Measure;
    return Planner::Cached;
}

int32_t gLastPlanning = OD_SIG_FFTW_NOT_PLANNED;

// out[j] = factor x in[j] for `count` elements; out may be in itself. The loop over one array
// alone is the one a transform's own buffer takes, and needs no test of overlap to run four
// products at a time in the AVX encoding (the same products, so the same values).
void ScaleRunIn(double* out, const double* in, double factor, int32_t count)
{
    if (out == in) {
        for (int32_t j = 0; j < count; ++j)
            out[j] *= factor;
        return;
    }
    for (int32_t j = 0; j < count; ++j)
        out[j] = factor * in[j];
}

void ScaleRun(double* out, const double* in, double factor, int32_t count)
{
    WidestEncoding<ScaleRunIn, double*, const double*, double, int32_t>(out, in, factor, count);
}

class FftwRealTransform : public RealTransform {
public:
    FftwRealTransform(const FftwFunctions& fftw, int32_t n) : fftw_(fftw), n_(n) {}

    ~FftwRealTransform() override
    {
        DestroyPlans();
        fftw_.free(samples_);
        fftw_.free(bins_);
    }

    bool Plan()
    {
        samples_ = fftw_.allocReal(n_);
        bins_ = fftw_.allocComplex(n_ / 2 + 1);
        if (!samples_ || !bins_)
            return false;
        switch (ChosenPlanner()) {
        case Planner::Estimate:
            return MakePlans(FFTW_ESTIMATE, OD_SIG_FFTW_ESTIMATED);
        case Planner::Measure:
            return MakePlans(FFTW_MEASURE, OD_SIG_FFTW_MEASURED);
        case Planner::Cached:
            break;
        }
        FftwWisdomCache cache;
        if (MakePlans(FFTW_MEASURE | FFTW_WISDOM_ONLY, OD_SIG_FFTW_FROM_WISDOM))
            return true;
        if (!cache.LockForWriting())
            return MakePlans(FFTW_ESTIMATE, OD_SIG_FFTW_ESTIMATED);
        // Another process may have measured the length while this one waited for the lock.
        if (MakePlans(FFTW_MEASURE | FFTW_WISDOM_ONLY, OD_SIG_FFTW_FROM_WISDOM))
            return true;
        if (!MakePlans(FFTW_MEASURE, OD_SIG_FFTW_MEASURED))
            return false;
        cache.Save();
        return true;
    }

    void Forward(double* data, double factor) override
    {
        TransformIntoBins(data);
        ScaleBinsInto(data, factor);
    }

    void Inverse(double* data, double factor) override
    {
        LoadBins(data, factor);
        TransformBinsInto(data);
    }

    void Process(double* data, int32_t n, double forwardFactor, double inverseFactor, OdSigSpectrumCallback callback,
                 void* user) override
    {
        double* packed = reinterpret_cast<double*>(bins_);
        TransformIntoBins(data);
        ScaleBinsInto(packed, forwardFactor);
        if (callback && callback(0, packed, n, user) == 0) {
            memcpy(data, packed, sizeof(double) * n_);
            return;
        }
        LoadBins(packed, inverseFactor);
        TransformBinsInto(data);
    }

private:
    bool FitsPlans(double* data) const { return fftw_.alignmentOf(data) == fftw_.alignmentOf(samples_); }

    // data's n real samples into the half spectrum in bins_.
    void TransformIntoBins(double* data)
    {
        if (FitsPlans(data)) {
            fftw_.executeRealToComplex(forward_, data, bins_);
        } else {
            memcpy(samples_, data, sizeof(double) * n_);
            fftw_.execute(forward_);
        }
    }

    // The half spectrum in bins_ times `factor`, in the packed layout, into `packed` (which may
    // be bins_ itself: element j is written only after elements j and n are read).
    void ScaleBinsInto(double* packed, double factor)
    {
        const double* half = reinterpret_cast<const double*>(bins_);
        const double nyquist = factor * half[n_];  // real part of bin n/2
        packed[0] = factor * half[0];
        packed[1] = nyquist;
        // A factor of one changes no value: a plain copy, or nothing where the spectrum lies.
        if (factor != 1.0)
            ScaleRun(packed + 2, half + 2, factor, n_ - 2);
        else if (packed != half)
            memcpy(packed + 2, half + 2, sizeof(double) * (n_ - 2));
    }

    // A packed spectrum times `factor` as FFTW's half spectrum in bins_ (`packed` may be bins_).
    void LoadBins(const double* packed, double factor)
    {
        double* half = reinterpret_cast<double*>(bins_);
        const double dc = factor * packed[0];
        const double nyquist = factor * packed[1];
        if (factor != 1.0)
            ScaleRun(half + 2, packed + 2, factor, n_ - 2);
        else if (packed != half)
            memcpy(half + 2, packed + 2, sizeof(double) * (n_ - 2));
        half[0] = dc;
        half[1] = 0.0;
        half[n_] = nyquist;
        half[n_ + 1] = 0.0;
    }

    // The half spectrum in bins_ back into n real samples in data. c2r overwrites its input,
    // which is our own bin buffer.
    void TransformBinsInto(double* data)
    {
        if (FitsPlans(data)) {
            fftw_.executeComplexToReal(inverse_, bins_, data);
        } else {
            fftw_.execute(inverse_);
            memcpy(data, samples_, sizeof(double) * n_);
        }
    }

    // Both plans with these flags (measuring overwrites the plans' own buffers only).
    bool MakePlans(unsigned flags, int32_t planning)
    {
        DestroyPlans();
        forward_ = fftw_.planRealToComplex(n_, samples_, bins_, flags);
        inverse_ = fftw_.planComplexToReal(n_, bins_, samples_, flags);
        if (!forward_ || !inverse_)
            return false;
        gLastPlanning = planning;
        return true;
    }

    void DestroyPlans()
    {
        if (forward_)
            fftw_.destroyPlan(forward_);
        if (inverse_)
            fftw_.destroyPlan(inverse_);
        forward_ = inverse_ = nullptr;
    }

    const FftwFunctions& fftw_;
    int32_t n_;
    double* samples_ = nullptr;
    fftw_complex* bins_ = nullptr;
    fftw_plan forward_ = nullptr;
    fftw_plan inverse_ = nullptr;
};

}  // namespace

std::unique_ptr<RealTransform> MakeFftwRealTransform(int32_t n)
{
    const FftwFunctions* fftw = Fftw();
    if (!fftw)
        return nullptr;
    std::unique_ptr<FftwRealTransform> transform(new (std::nothrow) FftwRealTransform(*fftw, n));
    if (!transform || !transform->Plan())
        return nullptr;
    return transform;
}

extern "C" int32_t ODLAPI OdSigScript_LastFftwPlanning(void)
{
    return gLastPlanning;
}

#else

std::unique_ptr<RealTransform> MakeFftwRealTransform(int32_t)
{
    return nullptr;
}

extern "C" int32_t ODLAPI OdSigScript_LastFftwPlanning(void)
{
    return OD_SIG_FFTW_NOT_PLANNED;
}

#endif
