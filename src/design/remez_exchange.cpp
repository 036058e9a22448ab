// The exchange itself, after [Parks:1972] and the program of [McClellan:1973]: interpolate
// through r + 1 trial extremals with an error of levelled magnitude delta and alternating sign,
// then move each extremal to the strongest error of its sign nearby, until the set settles.
// Arrays count from 1 as in those papers (entry 0 unused).
//
// Names:  e(1..r+1) the grid indices of the extremals, e(r+2) the spare slot for a candidate
//         found beyond either end; x(j) = cos(2 pi F(e(j))), y(j) = D + sign delta / W there
//         and lambda(j) the barycentric weights [Berrut:2004]; delta the levelled deviation;
//         nu the sign of the error at e(1), sigma the sign looked for at the current e(j);
//         k1, kn the lowest and highest extremal before the search beyond the ends, y1, yn the
//         error levels reached at the first and last; m the interleaved passes of the weights.
//
// [Parks:1972]     T. W. Parks, J. H. McClellan, "Chebyshev approximation for nonrecursive
//                  digital filters with linear phase", IEEE Trans. Circuit Theory CT-19(2),
//                  March 1972, pp. 189-194.
// [McClellan:1973] J. H. McClellan, T. W. Parks, L. R. Rabiner, "A computer program for
//                  designing optimum FIR linear phase digital filters", IEEE Trans. Audio and
//                  Electroacoustics AU-21(6), December 1973, pp. 506-526.
// [Berrut:2004]    J.-P. Berrut, L. N. Trefethen, "Barycentric Lagrange interpolation", SIAM
//                  Review 46(3), 2004, pp. 501-517.

#include <math.h>

#include "design_codes.h"
#include "design_progress.h"
#include "base/heap_block.h"
#include "base/plugin_math.h"
#include "remez_design.h"
#include "remez_internal.h"

namespace {

const char kDesigningFilterTitle[] = "Designing Filter";
// A candidate beyond either end of the extremal set must beat the other end's level by this much.
const double kEndMargin = 1.00001;

enum SearchOutcome { SEARCH_AGAIN, SEARCH_FINAL, SEARCH_DEGENERATE };

// The weighted error of the current approximation against a level that rises as better points
// are found; once an interpolation degenerates nothing beats it any more.
class ErrorScan {
public:
    ErrorScan(const RemezGrid& grid, int32_t r, const ExchangeWork& work) : grid_(grid), n_(r + 1), work_(work) {}

    void Start(int sigma, double level)
    {
        sigma_ = sigma;
        level_ = level;
    }
    double Level() const { return level_; }
    bool Failed() const { return failed_; }

    // Whether grid point l beats the level, raising the level to it if so. Ties never win.
    bool Beats(int32_t l)
    {
        if (failed_)
            return false;
        const double value = BarycentricValue(l, n_, grid_.F, work_.x, work_.y, work_.lambda);
        if (IsDegenerate(value)) {
            failed_ = true;
            return false;
        }
        const double signedError = sigma_ * (value - grid_.D[l]) * grid_.W[l];
        if (!(signedError - level_ > 0.0))
            return false;
        level_ = signedError;
        return true;
    }

    // From a point that beat the level, the last of the points above it, below `top`, that each
    // beat the level set by the one before.
    int32_t ClimbUp(int32_t l, int32_t top)
    {
        while (l + 1 < top && Beats(l + 1))
            ++l;
        return l;
    }
    // The same downwards, above `floor`.
    int32_t ClimbDown(int32_t l, int32_t floor)
    {
        while (l - 1 > floor && Beats(l - 1))
            --l;
        return l;
    }

    // The first point from `from` up to below `top` that beats the level, climbed on upwards;
    // 0 when none does.
    int32_t FirstUp(int32_t from, int32_t top)
    {
        for (int32_t l = from; l < top; ++l)
            if (Beats(l))
                return ClimbUp(l, top);
        return 0;
    }
    // The same from `from` down to above `floor`.
    int32_t FirstDown(int32_t from, int32_t floor)
    {
        for (int32_t l = from; l > floor; --l)
            if (Beats(l))
                return ClimbDown(l, floor);
        return 0;
    }

private:
    const RemezGrid& grid_;
    int32_t n_;
    const ExchangeWork& work_;
    int sigma_ = 1;
    double level_ = 0.0;
    bool failed_ = false;
};

// Moves extremal ej, which lies between *floor (the extremal before it, as the search left it)
// and `top` (the one after it), to a stronger error of the scan's sign: climbing up from the
// point above it, else down from the point below it (only that one point once this search has
// changed anything), else, while nothing has changed yet, up from two points above it. Leaves
// in *floor the bound of the next extremal's downward search. Whether it counts as a change:
// once a change was made, an extremal with no room below it counts too, though it stays.
bool MoveExtremal(ErrorScan& scan, int32_t& ej, int32_t top, int32_t* floor, bool changedBefore)
{
    const int32_t start = ej;
    if (ej + 1 < top && scan.Beats(ej + 1)) {
        ej = scan.ClimbUp(ej + 1, top);
        *floor = ej;
        return true;
    }
    for (int32_t l = start - 1; l > *floor; --l) {
        if (scan.Beats(l)) {
            ej = scan.ClimbDown(l, *floor);
            *floor = start;
            return true;
        }
        // After a change only the point right below is tried.
        if (changedBefore) {
            *floor = start;
            return false;
        }
    }
    *floor = start;
    if (changedBefore)
        return true;
    const int32_t found = scan.FirstUp(start + 2, top);
    if (found == 0)
        return false;
    ej = found;
    *floor = found;
    return true;
}

// What the search near the extremals leaves for the search beyond the ends.
struct NearSearch {
    int32_t changes;    // extremals counted as moved
    double firstLevel;  // y1: the error level reached at e(1)
    double lastLevel;   // yn: the error level reached at e(r+1)
    int lastSign;       // the sign looked for at e(r+1)
};

// Each extremal in turn moved to the strongest error of its sign near it, the signs alternating
// from -nu at e(1), every search starting from the levelled deviation delta.
NearSearch SearchNearExtremals(ErrorScan& scan, int32_t* e, int32_t r, double delta, int nu)
{
    const int32_t nz = r + 1;
    NearSearch near = {0, 0.0, 0.0, -nu};
    int32_t floor = 0;
    int sigma = -nu;
    for (int32_t j = 1; j <= nz; ++j) {
        sigma = -sigma;
        if (j == 2)
            near.firstLevel = scan.Level();
        scan.Start(sigma, delta);
        // e(r+2), above the last extremal, is G + 1.
        if (MoveExtremal(scan, e[j], e[j + 1], &floor, near.changes > 0))
            ++near.changes;
    }
    near.lastLevel = scan.Level();
    near.lastSign = sigma;
    return near;
}

// Below the lowest extremal and above the highest (k1 and kn, taken before the search near the
// extremals and after it), a stronger error of the sign each end's neighbour would need; one
// found above replaces e(1) by shifting the set down, else one found below replaces e(r+1) by
// shifting it up. SEARCH_AGAIN when one was found, SEARCH_FINAL when none was.
SearchOutcome SearchBeyondEnds(ErrorScan& scan, int32_t* e, int32_t r, int32_t G, int32_t k1, int32_t kn,
                               const NearSearch& near, int nu)
{
    const int32_t nz = r + 1;
    const int32_t spare = r + 2;
    if (e[1] < k1)
        k1 = e[1];
    if (e[nz] > kn)
        kn = e[nz];

    double y1 = near.firstLevel;
    scan.Start(-nu, near.lastLevel * kEndMargin);
    const int32_t below = scan.FirstUp(1, k1);
    if (below != 0) {
        e[spare] = below;
        if (scan.Level() > y1)
            y1 = scan.Level();
        k1 = below;
    }

    scan.Start(-near.lastSign, y1 * kEndMargin);
    const int32_t above = scan.FirstDown(G, kn);
    if (above != 0)
        e[spare] = above;
    if (scan.Failed())
        return SEARCH_DEGENERATE;

    if (above != 0) {
        for (int32_t j = 1; j <= r; ++j)
            e[j] = e[j + 1];
        e[nz] = e[spare];
        return SEARCH_AGAIN;
    }
    if (below != 0) {
        for (int32_t j = nz; j >= 2; --j)
            e[j] = e[j - 1];
        e[1] = k1;
        return SEARCH_AGAIN;
    }
    return SEARCH_FINAL;
}

// One search of the exchange: near each extremal, then beyond the ends of the set. nu is the
// sign of the error at e(1).
SearchOutcome SearchExtremals(ErrorScan& scan, int32_t* e, int32_t r, int32_t G, double delta, int nu)
{
    const int32_t k1 = e[1];
    const int32_t kn = e[r + 1];
    const NearSearch near = SearchNearExtremals(scan, e, r, delta, nu);
    if (scan.Failed())
        return SEARCH_DEGENERATE;
    const SearchOutcome ends = SearchBeyondEnds(scan, e, r, G, k1, kn, near, nu);
    if (ends != SEARCH_FINAL)
        return ends;
    return near.changes > 0 ? SEARCH_AGAIN : SEARCH_FINAL;
}

// Each iteration's position is also left in the display's record before the update.
bool ReportPosition(int32_t position)
{
    KeepDesignPosition(position);
    return ReportDesignProgress(position);
}

bool AllocateWork(ExchangeWork& work)
{
    double** arrays[] = {&work.x, &work.y, &work.lambda, &work.a, &work.p, &work.q};
    for (double** array : arrays) {
        *array = static_cast<double*>(AllocHeapBlock(sizeof(double) * REMEZ_TERM_CAPACITY));
        if (!*array)
            return false;
    }
    return true;
}

void ReleaseWork(ExchangeWork& work)
{
    double** arrays[] = {&work.x, &work.y, &work.lambda, &work.a, &work.p, &work.q};
    for (double** array : arrays) {
        FreeHeapBlock(*array);
        *array = nullptr;
    }
}

// Interpolation through the current extremals: abscissae, weights, the levelled deviation and
// the ordinates. Returns false when a weight degenerates.
bool Interpolate(const RemezGrid& grid, const int32_t* e, int32_t r, const ExchangeWork& w, double* delta, int* nu)
{
    const double* D = grid.D;
    const double* W = grid.W;
    const int32_t n = r + 1;
    for (int32_t j = 1; j <= n; ++j)
        w.x[j] = cos(kTwoPi * grid.F[e[j]]);
    const int32_t passes = (r - 1) / 15 + 1;
    if (!LagrangeWeights(n, passes, w.x, w.lambda))
        return false;
    double numerator = 0.0;
    double denominator = 0.0;
    int sign = 1;
    for (int32_t j = 1; j <= n; ++j, sign = -sign) {
        numerator += w.lambda[j] * D[e[j]];
        denominator += sign * w.lambda[j] / W[e[j]];
    }
    double dev = numerator / denominator;
    *nu = dev > 0.0 ? -1 : 1;
    dev = -*nu * dev;
    sign = *nu;
    for (int32_t j = 1; j <= n; ++j, sign = -sign)
        w.y[j] = D[e[j]] + sign * dev / W[e[j]];
    *delta = dev;
    return true;
}

// Iterates until the extremal set settles or the limit is reached. Returns DESIGN_OK when the
// coefficient stage should run, DESIGN_REMEZ_FAILED when it should run but its result is void
// (the deviation did not grow), or a code that ends the exchange at once in *endNow.
int32_t Iterate(const RemezGrid& grid, int32_t* e, int32_t r, const ExchangeWork& work, double* deviation, bool* endNow)
{
    const int32_t spare = r + 2;
    double previous = -1.0;
    *endNow = false;
    for (int32_t k = 1;; ++k) {
        e[spare] = grid.G + 1;
        if (!ReportPosition(k)) {
            *endNow = true;
            return DESIGN_CANCELLED;
        }
        // The coefficients then come from the last iteration's approximation; its search is unused.
        if (k > REMEZ_ITERATION_LIMIT)
            return DESIGN_OK;
        double delta = 0.0;
        int nu = 1;
        if (!Interpolate(grid, e, r, work, &delta, &nu)) {
            *endNow = true;
            return DESIGN_REMEZ_FAILED;
        }
        *deviation = delta;
        if (!(delta > previous))
            return DESIGN_REMEZ_FAILED;
        previous = delta;

        ErrorScan scan(grid, r, work);
        const SearchOutcome outcome = SearchExtremals(scan, e, r, grid.G, delta, nu);
        if (outcome == SEARCH_DEGENERATE) {
            *endNow = true;
            return DESIGN_REMEZ_FAILED;
        }
        if (outcome == SEARCH_FINAL)
            return DESIGN_OK;
    }
}

void SpreadInitialExtremals(int32_t* e, int32_t r, int32_t G)
{
    const double spacing = static_cast<double>(G - 1) / r;
    for (int32_t j = 1; j <= r; ++j)
        e[j] = static_cast<int32_t>((j - 1) * spacing + 1.0);
    e[r + 1] = G;
}

}  // namespace

int32_t RemezExchange(const RemezGrid& grid, int32_t* e, int32_t r, double* alpha, double* deviation)
{
    OpenDesignProgress(kDesigningFilterTitle, REMEZ_ITERATION_LIMIT);
    ExchangeWork work = {};
    int32_t status = DESIGN_NO_MEMORY;
    if (AllocateWork(work)) {
        SpreadInitialExtremals(e, r, grid.G);
        bool endNow = false;
        status = Iterate(grid, e, r, work, deviation, &endNow);
        if (!endNow) {
            const int32_t stage = ComputeCosineCoefficients(grid, r, work, alpha);
            if (stage != DESIGN_OK)
                status = stage;
            else if (!ReportPosition(REMEZ_ITERATION_LIMIT))
                status = DESIGN_CANCELLED;
        }
    }
    ReleaseWork(work);
    EndDesignProgress();
    return status;
}
