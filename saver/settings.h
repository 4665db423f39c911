// The saver's seven settings, program-wide 16-bit integers that start with their
// defaults; they are read from and written to control.ini elsewhere.
#pragma once

#include <cstdint>

namespace settings {

extern uint16_t speed;        // "Speed": frame interval in milliseconds
extern int16_t stars;         // "Stars": number of objects, used as a signed number
extern int16_t solidStar;     // "Solid Star": balls allowed
extern int16_t flatStar;      // "Flat Star": five-pointed stars allowed
extern int16_t pointStar;     // "Point Star": point stars allowed ("Fling Stars" only)
extern int16_t rollingPlane;  // "Rolling Plane": that model is selected
extern int16_t flingStars;    // "Fling Stars": that model is selected

}  // namespace settings
