#include "section_response.h"

#include <math.h>

namespace {

using Complex = std::complex<double>;

Complex Feedback(double a1, double a2, Complex zInverse)
{
    return 1.0 - a1 * zInverse + a2 * zInverse * zInverse;
}

}  // namespace

Complex BandResponse(const BandCoefficients& c, double angle)
{
    const Complex zi = std::polar(1.0, -angle);
    return 1.0 + c.g * c.b0 * (1.0 - zi) / Feedback(c.a1, c.a2, zi);
}

Complex LowStageResponse(const ShelfCoefficients& c, ShelfKind kind, double angle)
{
    const Complex zi = std::polar(1.0, -angle);
    const Complex filtered = c.bLow / Feedback(c.a1, c.a2, zi);
    return kind == ShelfBoost ? c.d + c.e * filtered : c.d + c.e * (1.0 - filtered);
}

Complex HighStageResponse(const ShelfCoefficients& c, double angle)
{
    const Complex zi = std::polar(1.0, -angle);
    const Complex difference = (1.0 - zi) * (1.0 - zi);
    return c.d + c.e * c.bHigh * difference / Feedback(c.a1, c.a2, zi);
}

double Db(Complex response)
{
    return 20.0 * log10(std::abs(response));
}

double LowShelfDb(const ShelfSection& shelf, double angle)
{
    return Db(LowStageResponse(shelf.first, shelf.kind, angle)) + Db(LowStageResponse(shelf.second, shelf.kind, angle));
}

double HighShelfDb(const ShelfSection& shelf, double angle)
{
    return Db(HighStageResponse(shelf.first, angle)) + Db(HighStageResponse(shelf.second, angle));
}
