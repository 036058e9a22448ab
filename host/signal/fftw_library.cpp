#include "fftw_library.h"

#include "loaded_library.h"

namespace {

bool BindFftw(LoadedLibrary& library, FftwFunctions& f)
{
    return library.Bind(f.allocReal, "fftw_alloc_real") && library.Bind(f.allocComplex, "fftw_alloc_complex") &&
           library.Bind(f.free, "fftw_free") && library.Bind(f.alignmentOf, "fftw_alignment_of") &&
           library.Bind(f.planRealToComplex, "fftw_plan_dft_r2c_1d") &&
           library.Bind(f.planComplexToReal, "fftw_plan_dft_c2r_1d") &&
           library.Bind(f.destroyPlan, "fftw_destroy_plan") && library.Bind(f.execute, "fftw_execute") &&
           library.Bind(f.executeRealToComplex, "fftw_execute_dft_r2c") &&
           library.Bind(f.executeComplexToReal, "fftw_execute_dft_c2r") &&
           library.Bind(f.importWisdomFromFilename, "fftw_import_wisdom_from_filename") &&
           library.Bind(f.exportWisdomToFilename, "fftw_export_wisdom_to_filename") &&
           library.Bind(f.cleanup, "fftw_cleanup");
}

class FftwLibrary {
public:
    // FFTW keeps its planner's memory in globals of its own, which would be lost with the
    // library: given back first. No plan outlives this: every handle is released by the routine
    // that prepared it.
    ~FftwLibrary()
    {
        if (const FftwFunctions* f = functions_.Get())
            f->cleanup();
    }

    const FftwFunctions* Functions() const { return functions_.Get(); }

private:
    BoundFunctions<FftwFunctions> functions_{"libfftw3.so.3", BindFftw};
};

}  // namespace

const FftwFunctions* Fftw()
{
    static const FftwLibrary library;
    return library.Functions();
}
