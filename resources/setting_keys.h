// The keys of the saver's settings in its profile section: read and written by the
// settings file, and named by the launcher's setting flags in the module's data.
#pragma once

inline constexpr char kSpeedKey[] = "Speed";
inline constexpr char kStarsKey[] = "Stars";
inline constexpr char kSolidStarKey[] = "Solid Star";
inline constexpr char kFlatStarKey[] = "Flat Star";
inline constexpr char kPointStarKey[] = "Point Star";
inline constexpr char kRollingPlaneKey[] = "Rolling Plane";
inline constexpr char kFlingStarsKey[] = "Fling Stars";
