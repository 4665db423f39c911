// The window procedure of the full-screen saver window: builds the scene when the
// window is created, draws a frame on every frame-timer tick, keeps the power meter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "resources/module_names.h"
#include "shell/saver_procedures.h"
#include "win16/types.h"

inline constexpr UINT kMeterTimerId = 201;
inline constexpr UINT kMeterPeriodMs = 10000;

extern UINT frameTimer;               // what starting the frame timer returned, 0 on failure
extern UINT meterTimer;               // likewise for the meter timer
extern short meterCredit;             // F1 shows the meter only while this is above 0
extern uint32_t lastProjectionCount;  // points projected in the last complete meter period

// The power meter's text for a period in which count points were projected.
void FormatMachinePower(uint32_t count, char* text, size_t size);
