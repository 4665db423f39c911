/*
 * Defines the settings that dialog and file code share.
 */
#include "saver/settings.h"

namespace settings {

uint16_t speed = 50;
int16_t stars = 3;
int16_t solidStar = 0;
int16_t flatStar = 1;
int16_t pointStar = 1;
// Starts opposite to flingStars: exactly one model is selected.
int16_t rollingPlane = 0;
int16_t flingStars = 1;

}  // namespace settings
