// What the files of the USER core tell each other; window_internal.h is the part
// that the rest of the layer may use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "win16/display/display.h"
#include "win16/user/window_internal.h"

namespace win16 {
class GdiTrace;
}

namespace win16::user {

// window_manager.cpp: the handle table and the z-order.
Window& AddWindow(std::unique_ptr<Window> window);  // assigns the handle
void RemoveWindow(HWND window);
std::vector<HWND>& MutableZOrder();
std::vector<HWND> AllWindows();
void ResetWindowTable();

// window_class.cpp
const WindowClass* FindClass(LPCSTR nameOrAtom);
void ResetClasses();

// window.cpp
void ResetWindows();  // destroys every window

// activation.cpp
void BringToTop(Window& window);
// To the bottom of its band (topmost windows stay above the others).
void SendToBottom(Window& window);
// A window is about to be hidden or destroyed: activation, focus and capture leave it.
void WindowLeaving(Window& window);
void DeactivateApplication();
void ReactivateApplication();
bool IsApplicationActive();
void ResetActivation();

// paint.cpp
void InvalidateClient(Window& window, const RECT* rectInClient, bool erase);
// Paints the parent where a child was (parent client coordinates).
void InvalidateParentArea(Window& child, const RECT& rectInParent);
// The desktop lost what a top-level window showed there (window coordinates): the frame
// and the client area under it are painted again, erased first.
void InvalidateExposed(Window& window, const RECT& rectInWindow);
void EraseAtFirstShowing(Window& window);
bool NextPaintMessage(MSG* msg, HWND filter);

// composition.cpp
// Sends what was drawn to the display; true when the screen changed.
bool PresentChanges();
// The screen as last composed; empty where the desktop shows the windows itself.
const Surface& ComposedScreen();
// The screen's size as last presented, composed or not.
RECT PresentedScreenRect();
void ResetComposition();

// launch_hooks.cpp: where the core meets the launcher's hooks.
GdiTrace* TraceOf(const Window& window);  // null when the window's DCs are not traced
void ReportDispatched(const MSG& msg);
std::optional<uint32_t> RunDeadline();
bool RunDeadlineIfDue(uint32_t nowMs);  // runs the deadline's action when due; true if it did
// The last visible top-level window is about to go: presents the screen and tells the hook.
void ReportLastWindowLeaving();

// timer.cpp
// nowMs: the display's clock, read once for the whole look at the queue.
bool NextTimerMessage(MSG* msg, HWND filter, bool remove, uint32_t nowMs);
std::optional<uint32_t> NextTimerDue();
void KillTimersOf(HWND window);
bool DispatchTimerProc(const MSG& msg);
void ResetTimers();

// message_queue.cpp
void PostAtFront(const MSG& msg);
void PurgeMessagesOf(HWND window);
void ResetQueue();
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same, stamped with a time the caller read already.
MSG MakeMessageAt(uint32_t timeMs, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// input.cpp
void TranslateInput(const InputEvent& event);
void ResetInput();
// The desktop took the pointer while the button was down (a window manager's move):
// its release never comes here.
void ForgetPressedButton(MouseButton button);
// Set in the lParam of a key message whose characters the display delivers itself
// as Char events, so that TranslateMessage makes none (a bit Windows leaves unused).
inline constexpr LPARAM kTextFollowsFlag = 0x02000000;

// cursor.cpp
void ResetCursor();
// A top-level window appeared: if the cursor lies over it, the window under the cursor
// chooses the cursor's shape (WM_SETCURSOR), as when the mouse moves.
void SetCursorOverShownWindow(HWND window);

// registered_message.cpp, proc_instance.cpp, lparam_token.cpp
TIMERPROC TimerProcOf(FARPROC instance);
void ResetRegisteredMessages();
void ResetProcInstances();
void ResetLParamTokens();

}  // namespace win16::user
