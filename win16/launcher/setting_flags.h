// The program's setting flags: what a flag's argument becomes, and the values handed to
// KERNEL as overrides of the program's profile for the run.
#pragma once

#include <string>

#include "win16/kernel/launch_description.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {

// Appends the keys the flag sets; false with the reason when the argument does not fit.
bool TakeSettingFlag(const SettingFlag& flag, const std::string& argument, SettingValues* values,
                     std::string* why);

// The values as overrides in the program's settings section (the module's strings name
// it, so the module must be registered).
void ApplySettingValues(const Win16LaunchDescription& program, HINSTANCE instance,
                        const SettingValues& values);

// Whether the program's grab switch is on in its profile.
bool GrabSwitchIsOn(const Win16LaunchDescription& program, HINSTANCE instance);

}  // namespace win16::launcher
