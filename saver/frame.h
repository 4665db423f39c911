// One frame of the scene, drawn within a rectangle of the device context: the eye,
// one step of every motion, the recording of every shape, the cleared rectangle and
// the replay of what was recorded.
#pragma once

#include "eye/eye_sdk3.h"
#include "win16/types.h"

// The eye of the frame being drawn; null outside DrawFrameWithin.
extern CEyeSDK3* frameEye;

void DrawFrameWithin(HDC dc, short left, short top, short right, short bottom);
