// The loader of display driver modules (display_driver.h): finds win16-NAME.drv,
// loads it and asks it for its driver. A module, once loaded, stays loaded for the
// rest of the process: its libraries may keep threads or exit handlers, and the
// display it opened is destroyed only at exit.
#pragma once

#include <string>
#include <vector>

#include "win16/drivers/display_driver.h"

namespace win16 {

// "win16-NAME.drv".
std::string DisplayDriverFileName(const std::string& name);

// Where modules are looked for, in order: the directory of the running executable (a
// build tree keeps them there), the driver directory of the prefix the executable
// lies in (bin/..), then the directory they were configured to be installed in.
std::vector<std::string> DisplayDriverDirectories();

// The driver of module NAME; null with a message naming the module when it is
// missing, does not load (a library it needs is missing), or is no display driver of
// this version.
DisplayDriver* LoadDisplayDriver(const std::string& name, std::string* error);

// The entry named symbol of module NAME, loaded as above; null with a message.
void* LoadDriverEntry(const std::string& name, const char* symbol, std::string* error);

}  // namespace win16
