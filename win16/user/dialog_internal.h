// What the dialog manager, the controls and message boxes tell each other.
#pragma once

#include "win16/types.h"
#include "win16/kernel/resource.h"
#include "win16/user/user.h"

namespace win16::user {

inline constexpr char kDialogClassName[] = "#32770";
inline constexpr char kButtonClassName[] = "BUTTON";
inline constexpr char kEditClassName[] = "EDIT";
inline constexpr char kStaticClassName[] = "STATIC";

// The dialog class and the three control classes. Cheap to call again: what is registered already stays.
void RegisterDialogClasses();
void RegisterButtonClass();
void RegisterEditClass();
void RegisterStaticClass();

// Dialog units of the "System" font: a quarter of its average width, an eighth of its
// height.
RECT DialogUnitsToPixels(short x, short y, short cx, short cy);

// A dialog window from a template (modal decides how EndDialog ends it); 0 on failure.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate,
                              HWND owner, DLGPROC proc, LPARAM param, bool modal);

// An empty dialog window with its window rectangle in screen coordinates, for dialogs
// laid out in pixels (message boxes). Nothing is sent to proc before it returns.
HWND CreateDialogWindow(DWORD style, DWORD exStyle, const RECT& windowRect, LPCSTR caption,
                        HWND owner, HINSTANCE instance, DLGPROC proc, bool modal);
// Sends WM_INITDIALOG, gives the focus and shows the dialog if its style asks for it.
// False when the dialog did not survive its initialisation.
bool InitialiseDialog(HWND dialog, LPARAM param);

// Runs the modal loop of a dialog until EndDialog, offering every message to the
// message-filter hooks with filterCode first. With onlyOwnMessages
// everything but paint meant for other windows is dropped. Returns the result, -1 when
// the dialog disappeared without EndDialog or the loop met WM_QUIT (posted again).
short RunModalLoop(HWND dialog, short filterCode, bool onlyOwnMessages = false);

// The owner of a modal dialog is disabled while it runs; this gives it back.
class OwnerDisabler {
 public:
  explicit OwnerDisabler(HWND owner);
  ~OwnerDisabler() { Restore(); }
  void Restore();
  OwnerDisabler(const OwnerDisabler&) = delete;
  OwnerDisabler& operator=(const OwnerDisabler&) = delete;

 private:
  HWND owner_;
  bool wasEnabled_;
};

// The dialog manager moves the focus to a control: an edit gets its whole text
// selected. Works before the dialog is shown: the focus arrives at activation.
void SetDialogFocus(HWND dialog, HWND control);
// Controls report that they got the focus, so that the default button follows: a
// focused push button looks like the default one, else the dialog's default does.
void ControlGotFocus(HWND control);

// ESCAPE, WM_CLOSE and the close command: the cancel command, unless a cancel button
// exists and is disabled.
void SendCancel(HWND dialog);

// True when window is a dialog of ours (class "#32770").
bool IsDialogWindow(HWND window);

// A button pressed from the keyboard or by the dialog manager: checks an automatic
// button and tells the parent BN_CLICKED.
void ClickButton(HWND button);
// Sends WM_COMMAND (id, MAKELONG(control, code)) to the control's parent.
void NotifyParent(HWND control, WORD code);
// The control windows forward system keys and commands to their parent, so that a
// control never closes itself and ALT+F4 reaches the dialog.
bool ForwardSystemMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* result);

}  // namespace win16::user
