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

// a + q and a - q for the quarter turn q of d (-i d forward, +i d for the inverse). A quarter
// turn only exchanges d's parts and flips one sign, so the sums take d's parts as they are, a
// difference in place of each sum with a flipped sign: the same values, to the bit, without the
// flips.
template <bool inverse, typename Lanes>
inline void AddSubQuarterTurn(SplitComplex<Lanes> a, SplitComplex<Lanes> d, SplitComplex<Lanes>& sum,
                              SplitComplex<Lanes>& difference)
{
    const typename Lanes::V reAdd = Lanes::Add(a.re, d.im), reSub = Lanes::Sub(a.re, d.im);
    const typename Lanes::V imAdd = Lanes::Add(a.im, d.re), imSub = Lanes::Sub(a.im, d.re);
    if (inverse) {  // q = (-d.im, d.re)
        sum = {reSub, imAdd};
        difference = {reAdd, imSub};
    } else {  // q = (d.im, -d.re)
        sum = {reAdd, imSub};
        difference = {reSub, imAdd};
    }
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
