// The tests' one definition of pi: a double for the checks, and a long double for the reference
// transform, which must be more exact than the transforms it checks.
#pragma once

constexpr double kTestPi = 3.14159265358979323846;
constexpr long double kTestPiLong = 3.14159265358979323846264338327950288L;
