// Degrees and radians. The program's own constant is 6.2831852, not 2 pi: every
// conversion uses it so that rotations come out bit for bit as they always did.
#pragma once

constexpr double kTwoPi = 6.2831852;
constexpr double kDegreesPerTurn = 360.0;

inline double DegreesToRadians(double degrees) { return degrees * kTwoPi / kDegreesPerTurn; }
inline double RadiansToDegrees(double radians) { return radians / kTwoPi * kDegreesPerTurn; }
