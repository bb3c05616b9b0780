// The enhancement machine's odds: the chance that an attempt made at a level succeeds.
#pragma once

namespace enhance {

inline constexpr int kTableLevels = 16;  // levels 0..15; +16 has no entry

inline constexpr double SuccessTable[kTableLevels] = {
    1.0,   1.0,   1.0,   0.997, 0.898, 0.81,  0.752, 0.621,
    0.537, 0.414, 0.339, 0.28,  0.207, 0.173, 0.136, 0.101,
};

// The highest level a piece can hold: a success from +15 (reachable when the start level is at
// or above the target).
inline constexpr int kTopLevel = 16;

}  // namespace enhance
