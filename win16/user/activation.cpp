// Activation, z-order, focus and capture.
#include <algorithm>

#include "win16/user/core.h"

namespace win16::user {
namespace {

// One instance serves the whole program. Handlers run by the messages sent here can change it, so
// code below reads it again after each SendMessage that matters.
struct ActivationState {
  HWND active = 0;      // meaningful while applicationActive
  HWND lastActive = 0;  // what to give activation back to when the desktop returns it
  HWND focus = 0;
  HWND capture = 0;
  bool applicationActive = false;
};

ActivationState& State() {
  static ActivationState state;
  return state;
}

// A child never takes activation itself; ActivateWindow first climbs to its top-level window. A
// window being destroyed is refused even while it is still visible and enabled.
bool CanActivate(const Window& window) {
  return !window.IsChild() && window.HasVisibleStyle() && window.IsEnabled() &&
         !window.destroying;
}

// A window without the style still counts as topmost when a direct or indirect owner has it. The
// 64-step limit ends the walk even if the owner links form a loop.
bool IsEffectivelyTopmost(const Window& window) {
  const Window* current = &window;
  for (int depth = 0; current != nullptr && depth < 64; ++depth) {
    if ((current->exStyle & WS_EX_TOPMOST) != 0) return true;
    current = LookUpWindow(current->owner);
  }
  return false;
}

// Works on a copy of the z-order, from its end (the top window) down, because a handler may
// create, destroy or reorder windows. Each handle is looked up again just before its message.
void SendToAllTopLevel(UINT message, WPARAM wParam) {
  std::vector<HWND> tops = TopLevelZOrder();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (LookUpWindow(*it) != nullptr) SendMessage(*it, message, wParam, 0);
  }
}

void MoveFocus(HWND to) {
  ActivationState& state = State();
  HWND from = state.focus;
  if (from == to) return;
  // Stored before any message goes out, so a handler that asks for the focus already sees the new
  // owner.
  state.focus = to;
  if (LookUpWindow(from) != nullptr) SendMessage(from, WM_KILLFOCUS, static_cast<WPARAM>(to), 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed `to`. If A loses the
  // focus to B but A's handler sets it to C, B gets no WM_SETFOCUS.
  if (to != 0 && state.focus == to && LookUpWindow(to) != nullptr) {
    SendMessage(to, WM_SETFOCUS, static_cast<WPARAM>(from), 0);
  }
}

// The window that takes activation when `leaving` goes: its owner if that can be
// active, else the highest window that can.
HWND NextToActivate(const Window& leaving) {
  if (Window* owner = LookUpWindow(leaving.owner); owner != nullptr && CanActivate(*owner)) {
    return owner->handle;
  }
  // The z-order runs from bottom to top, so the search for the highest window goes backwards.
  const auto& z = TopLevelZOrder();
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    Window* candidate = LookUpWindow(*it);
    if (candidate != nullptr && candidate != &leaving && CanActivate(*candidate)) return *it;
  }
  return 0;
}

// Activation moves from the active window to target (0: to another application).
void ChangeActivation(HWND target, WORD how) {
  ActivationState& state = State();
  HWND previous = state.applicationActive ? state.active : 0;
  bool fromOtherApplication = !state.applicationActive;
  // The state changes before the messages, so handlers see the new activation. The old window is
  // told first, then the new one is raised and told. lastActive survives target 0, since it names
  // the window to come back to.
  state.active = target;
  state.applicationActive = target != 0;
  if (target != 0) state.lastActive = target;

  if (LookUpWindow(previous) != nullptr) {
    SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
    SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, MAKELONG(target, 0));
  }
  if (target == 0) {
    if (previous != 0) SendToAllTopLevel(WM_ACTIVATEAPP, FALSE);
    MoveFocus(0);
    return;
  }
  // Looked up only now, because the deactivation handlers above may have destroyed the target.
  Window* window = LookUpWindow(target);
  if (window == nullptr) return;
  BringToTop(*window);
  SendMessage(target, WM_NCACTIVATE, TRUE, 0);
  SendMessage(target, WM_ACTIVATE, how, MAKELONG(previous, 0));
  if (fromOtherApplication) SendToAllTopLevel(WM_ACTIVATEAPP, TRUE);
  // Keys must not keep going to a window that lost activation.
  if (state.active == target && state.focus != 0 && !IsSelfOrDescendant(target, state.focus)) {
    MoveFocus(0);
  }
}

// Follows the whole owner chain: a dialog owned by a dialog of the main window counts as owned by
// the main window.
bool IsOwnedBy(const Window& window, HWND owner) {
  for (Window* o = LookUpWindow(window.owner); o != nullptr; o = LookUpWindow(o->owner)) {
    if (o->handle == owner) return true;
  }
  return false;
}

}  // namespace

void BringToTop(Window& window) {
  std::vector<HWND>& z = MutableZOrder();
  // The window moves with everything it owns, which stays above it in its own order.
  std::vector<HWND> group{window.handle};
  for (HWND handle : z) {
    Window* other = LookUpWindow(handle);
    if (other != nullptr && IsOwnedBy(*other, window.handle)) group.push_back(handle);
  }
  // The group is taken out before the insertion point is sought, as erasing would invalidate the
  // iterator. With order A, B, A1, T (bottom first), A owning A1 and T topmost, raising A leaves
  // B, T; the group goes in before T, giving B, A, A1, T.
  for (HWND handle : group) z.erase(std::remove(z.begin(), z.end(), handle), z.end());
  auto insertAt = z.end();
  if (!IsEffectivelyTopmost(window)) {
    insertAt = std::find_if(z.begin(), z.end(), [](HWND handle) {
      Window* other = LookUpWindow(handle);
      return other != nullptr && IsEffectivelyTopmost(*other);
    });
  }
  z.insert(insertAt, group.begin(), group.end());
}

void SendToBottom(Window& window) {
  std::vector<HWND>& z = MutableZOrder();
  z.erase(std::remove(z.begin(), z.end(), window.handle), z.end());
  // Only this window moves. An ordinary window goes to the very bottom, a topmost one to the
  // bottom of the topmost windows.
  auto insertAt = z.begin();
  if (IsEffectivelyTopmost(window)) {
    insertAt = std::find_if(z.begin(), z.end(), [](HWND handle) {
      Window* other = LookUpWindow(handle);
      return other != nullptr && IsEffectivelyTopmost(*other);
    });
  }
  // An owned window never goes below its owner.
  auto owner = std::find(z.begin(), z.end(), window.owner);
  // With order O, B and a window W owned by O, the insertion point moves from the front to just
  // after O, giving O, W, B.
  if (owner != z.end() && owner >= insertAt) insertAt = owner + 1;
  z.insert(insertAt, window.handle);
}

void WindowLeaving(Window& window) {
  ActivationState& state = State();
  // Handle, child flag and parent are copied first, because MoveFocus sends messages whose
  // handlers may destroy the window.
  HWND handle = window.handle;
  bool child = window.IsChild();
  HWND parent = child ? window.parent : 0;
  // Capture and focus are taken away even when a descendant holds them. The focus of a leaving
  // child goes to its parent unless that is being destroyed; for a top-level window it goes to
  // nobody.
  if (IsSelfOrDescendant(handle, state.capture)) state.capture = 0;
  if (IsSelfOrDescendant(handle, state.focus)) {
    Window* parentWindow = LookUpWindow(parent);
    MoveFocus(parentWindow != nullptr && !parentWindow->destroying ? parent : 0);
  }
  if (child) return;
  if (state.lastActive == handle) state.lastActive = 0;
  Window* leaving = LookUpWindow(handle);
  if (leaving != nullptr && state.applicationActive && state.active == handle) {
    ChangeActivation(NextToActivate(*leaving), WA_ACTIVE);
  }
  // Cleared a second time because a handler run by ChangeActivation can activate this window again
  // and so store it here.
  if (state.lastActive == handle) state.lastActive = 0;
}

void DeactivateApplication() {
  ActivationState& state = State();
  if (!state.applicationActive) return;
  // Read before ChangeActivation sets active to 0. It is remembered only if the window survived
  // the deactivation messages.
  HWND previous = state.active;
  ChangeActivation(0, WA_INACTIVE);
  if (LookUpWindow(previous) != nullptr) state.lastActive = previous;
}

void ReactivateApplication() {
  ActivationState& state = State();
  if (state.applicationActive) return;
  Window* last = LookUpWindow(state.lastActive);
  HWND target = last != nullptr && CanActivate(*last) ? last->handle : 0;
  if (target == 0) {
    // Used when the remembered window is gone or can't be active. The loop only picks a target;
    // activation waits until after it, since that reorders the list being walked. With no
    // candidate the application stays inactive.
    const auto& z = TopLevelZOrder();
    for (auto it = z.rbegin(); it != z.rend() && target == 0; ++it) {
      Window* candidate = LookUpWindow(*it);
      if (candidate != nullptr && CanActivate(*candidate)) target = *it;
    }
  }
  if (target != 0) ChangeActivation(target, WA_ACTIVE);
}

bool IsApplicationActive() { return State().applicationActive; }

HWND ActivateWindow(HWND handle, WORD how) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  Window& top = TopLevelOf(*window);
  if (!CanActivate(top)) return 0;
  ActivationState& state = State();
  HWND previous = state.applicationActive ? state.active : 0;
  // Already active: the window is raised, but no activation messages are sent.
  if (state.applicationActive && state.active == top.handle) {
    BringToTop(top);
    return previous;
  }
  ChangeActivation(top.handle, how);
  return previous;
}

void ResetActivation() { State() = ActivationState{}; }

}  // namespace win16::user

using namespace win16::user;

HWND GetActiveWindow() { return IsApplicationActive() ? State().active : 0; }

HWND SetActiveWindow(HWND window) { return ActivateWindow(window, WA_ACTIVE); }

HWND GetFocus() { return State().focus; }

HWND SetFocus(HWND handle) {
  ActivationState& state = State();
  HWND previous = state.focus;
  if (handle == 0) {
    MoveFocus(0);
    return previous;
  }
  Window* window = LookUpWindow(handle);
  // A refused window leaves focus and activation as they were, and the caller gets 0.
  if (window == nullptr || !AcceptsInput(*window)) return 0;
  HWND top = TopLevelOf(*window).handle;
  if (!state.applicationActive || state.active != top) {
    ActivateWindow(top, WA_ACTIVE);
    // Activation runs handlers that may activate another window or destroy this one, so both are
    // checked before the focus moves. The previous focus is read again too, as ChangeActivation
    // can clear it.
    if (!state.applicationActive || state.active != top) return 0;
  }
  if (LookUpWindow(handle) == nullptr) return 0;
  previous = state.focus;
  MoveFocus(handle);
  return previous;
}

HWND SetCapture(HWND handle) {
  HWND previous = State().capture;
  // An unknown handle clears the capture just as 0 does. No message tells the old holder.
  State().capture = LookUpWindow(handle) != nullptr ? handle : 0;
  return previous;
}

void ReleaseCapture() { State().capture = 0; }

HWND GetCapture() { return State().capture; }
