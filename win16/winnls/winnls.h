// WINNLS: the Japanese input-method switch.
#pragma once

#include "win16/types.h"

// Enables or disables the input method; returns the previous state.
BOOL WINNLSEnableIME(HWND window, BOOL enable);
