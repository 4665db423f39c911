// A fresh USER for the next test in the same process.
#include "win16/user/core.h"
#include "win16/user/launch_hooks.h"

namespace win16::user {

void ResetForTests() {
  ResetLaunchHooks();
  ResetWindows();
  ResetClasses();
  ResetActivation();
  ResetComposition();
  ResetTimers();
  ResetQueue();
  ResetInput();
  ResetCursor();
  ResetRegisteredMessages();
  ResetProcInstances();
  ResetLParamTokens();
}

}  // namespace win16::user
