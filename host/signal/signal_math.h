// The signal library's one definition of pi, for its transforms and its section designs.
#pragma once

constexpr double kPi = 3.14159265358979323846;
