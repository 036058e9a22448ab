// FFTW's functions as the signal library calls them, bound when the first FFTW transform is
// made: the runs that transform nothing (the Parametric EQ's direct convolution, the Paragraphic
// EQ) never load FFTW.
#pragma once

#include <fftw3.h>

struct FftwFunctions {
    decltype(fftw_alloc_real)* allocReal;
    decltype(fftw_alloc_complex)* allocComplex;
    decltype(fftw_free)* free;
    decltype(fftw_alignment_of)* alignmentOf;
    decltype(fftw_plan_dft_r2c_1d)* planRealToComplex;
    decltype(fftw_plan_dft_c2r_1d)* planComplexToReal;
    decltype(fftw_destroy_plan)* destroyPlan;
    decltype(fftw_execute)* execute;
    decltype(fftw_execute_dft_r2c)* executeRealToComplex;
    decltype(fftw_execute_dft_c2r)* executeComplexToReal;
    decltype(fftw_import_wisdom_from_filename)* importWisdomFromFilename;
    decltype(fftw_export_wisdom_to_filename)* exportWisdomToFilename;
    decltype(fftw_cleanup)* cleanup;
};

// FFTW's functions, or nullptr where the library cannot be loaded: then the transforms are the
// host's own, as in a build without FFTW.
const FftwFunctions* Fftw();
