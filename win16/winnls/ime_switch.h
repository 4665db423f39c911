// Where the input-method switch takes effect: the display's text input, which sits
// above WINNLS. The display that becomes current registers itself here.
#pragma once

namespace win16 {

using ImeSwitchHandler = void (*)(bool enabled);

// Called on every WINNLSEnableIME with the new state; null for none.
void SetImeSwitchHandler(ImeSwitchHandler handler);

}  // namespace win16
