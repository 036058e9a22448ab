// Complex arithmetic on a register's worth of complex numbers at a time, kept split: one register
// holds the real parts, another the imaginary parts (`Lanes` says how wide a register is and how
// it loads: fft_sse2_lanes.h, fft_avx_lanes.h). A product then takes four multiplications and two
// sums for as many numbers as a register holds, with no shuffling, and a quarter turn is only an
// exchange of the two registers and one sign; this is how our own transform's passes run.
#pragma once

template <typename Lanes>
struct SplitComplex {
    typename Lanes::V re, im;
};

template <typename Lanes>
inline SplitComplex<Lanes> LoadSplit(const double* re, const double* im)
{
    return {Lanes::Load(re), Lanes::Load(im)};
}
template <typename Lanes>
inline void StoreSplit(double* re, double* im, SplitComplex<Lanes> a)
{
    Lanes::Store(re, a.re);
    Lanes::Store(im, a.im);
}

template <typename Lanes>
inline SplitComplex<Lanes> operator+(SplitComplex<Lanes> a, SplitComplex<Lanes> b)
{
    return {Lanes::Add(a.re, b.re), Lanes::Add(a.im, b.im)};
}
template <typename Lanes>
inline SplitComplex<Lanes> operator-(SplitComplex<Lanes> a, SplitComplex<Lanes> b)
{
    return {Lanes::Sub(a.re, b.re), Lanes::Sub(a.im, b.im)};
}

// -i a forward, +i a for the inverse.
template <bool inverse, typename Lanes>
inline SplitComplex<Lanes> QuarterTurn(SplitComplex<Lanes> a)
{
    if (inverse)
        return {Lanes::Negate(a.im), a.re};
    return {a.im, Lanes::Negate(a.re)};
}

// w a, or conj(w) a for the inverse.
template <bool inverse, typename Lanes>
inline SplitComplex<Lanes> Rotate(SplitComplex<Lanes> a, SplitComplex<Lanes> w)
{
    if (inverse)
        return {Lanes::Add(Lanes::Mul(a.re, w.re), Lanes::Mul(a.im, w.im)),
                Lanes::Sub(Lanes::Mul(a.im, w.re), Lanes::Mul(a.re, w.im))};
    return {Lanes::Sub(Lanes::Mul(a.re, w.re), Lanes::Mul(a.im, w.im)),
            Lanes::Add(Lanes::Mul(a.re, w.im), Lanes::Mul(a.im, w.re))};
}
