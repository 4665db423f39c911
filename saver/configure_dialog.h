// The configuration dialog: model, frame interval, number and kinds of objects.
#pragma once

#include "shell/saver_procedures.h"

// Most objects the dialog lets a scene have.
inline constexpr short kMostStars = 38;
