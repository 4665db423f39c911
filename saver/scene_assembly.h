// The program-wide root node and the two scene models built under it from the settings.
#pragma once

#include <cstdint>

#include "scene/coordinates.h"

// Built before the entry point runs and destroyed, with the whole scene, at exit.
extern CCoordinates sceneRoot;

// Names the root "Root Coordinates" and attaches the model the settings select.
void BuildScene(int16_t count);
// The turning floor with its leaping balls and stars and the two aeroplanes.
CCoordinates* BuildRollingPlane(int16_t count);
// Objects flying at the viewer, each with a companion point star; null when the
// settings allow no kind of object.
CCoordinates* BuildFlingStars(int16_t count);
CCoordinates* BuildCompanionPoint();
