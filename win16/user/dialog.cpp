// The dialog manager: dialogs from templates, modal loops, EndDialog and DefDlgProc,
// the window procedure of the dialog class that calls the dialog procedure first.
#include <memory>
#include <unordered_map>
#include <vector>

#include "win16/gdi/gdi.h"
#include "win16/kernel/module.h"
#include "win16/kernel/profile_cache.h"
#include "win16/user/core.h"
#include "win16/user/dialog_internal.h"
#include "win16/user/menu_internal.h"
#include "win16/user/system_menu.h"
#include "win16/user/window_internal.h"

namespace win16::user {
namespace {

// One record per dialog window, made at WM_NCCREATE and erased at WM_NCDESTROY. A null from
// FindDialog is how the rest of the code learns that a dialog is gone, so it is asked again after
// calls that may run window procedures.
struct DialogState {
  DLGPROC proc = nullptr;
  bool modal = false;
  // Set by EndDialog and read by RunModalLoop before it waits for a message, so the dialog
  // outlives the procedure call that ended it.
  bool ended = false;
  short result = 0;
  bool showAfterInit = false;  // the style asked for a visible dialog
  HWND savedFocus = 0;  // the control that gets the focus back at activation
  WORD defaultId = IDOK;
};

// Handed to the dialog window through CREATESTRUCT::lpCreateParams.
struct DialogSetup {
  DLGPROC proc;
  bool modal;
  bool showAfterInit;
};

// Entries stay where they are while procedures create and destroy other dialogs.
std::unordered_map<HWND, std::unique_ptr<DialogState>>& Dialogs() {
  static std::unordered_map<HWND, std::unique_ptr<DialogState>> dialogs;
  return dialogs;
}

DialogState* FindDialog(HWND dialog) {
  auto found = Dialogs().find(dialog);
  return found == Dialogs().end() ? nullptr : found->second.get();
}

// Only direct children count; a handle whose window is gone fails the lookup and gives false.
bool IsUsableChild(HWND dialog, HWND control) {
  Window* window = LookUpWindow(control);
  return window != nullptr && window->IsChild() && window->parent == dialog &&
         window->HasVisibleStyle() && window->IsEnabled();
}

UINT DialogCode(HWND control) { return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, 0, 0)); }

bool IsPushButton(HWND control) {
  return (DialogCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// One push button shows the default border; 0 leaves all of them plain.
void ShowAsDefault(HWND dialog, HWND button) {
  Window* window = LookUpWindow(dialog);
  if (window == nullptr) return;
  // A copy, because the messages sent below run window procedures that could change the list
  // during the walk.
  std::vector<HWND> children = window->children;
  for (HWND child : children) {
    UINT code = DialogCode(child);
    // Only a button whose border is wrong gets a message: the old default turns plain, the chosen
    // one gets the border.
    if (code & DLGC_DEFPUSHBUTTON && child != button) SendMessage(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (code & DLGC_UNDEFPUSHBUTTON && child == button) SendMessage(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

// The saved control may have been hidden, disabled or destroyed since it was saved; then the first
// tab stop gets the focus, and the dialog itself if there is none.
void RestoreFocus(HWND dialog, DialogState& state) {
  HWND target = IsUsableChild(dialog, state.savedFocus) ? state.savedFocus
                                                        : GetNextDlgTabItem(dialog, 0, FALSE);
  SetFocus(target != 0 ? target : dialog);
}

void SaveFocus(HWND dialog, DialogState& state) {
  HWND focus = GetFocus();
  // Focus on the dialog itself is not recorded, so the control saved earlier stays the one to
  // return to.
  if (focus != 0 && IsSelfOrDescendant(dialog, focus) && focus != dialog) state.savedFocus = focus;
}

// ALT+TAB goes to the window just below the active one, SHIFT+ALT+TAB to the lowest,
// among the windows that can be active.
void ActivateNeighbour(HWND dialog, bool previous) {
  std::vector<HWND> candidates;
  for (HWND handle : TopLevelZOrder()) {
    Window* window = LookUpWindow(handle);
    if (window != nullptr && window->HasVisibleStyle() && window->IsEnabled()) candidates.push_back(handle);
  }
  // The list runs from the lowest window to the highest. With A, B and this dialog, ALT+TAB takes
  // index 3 - 2 = 1, which is B, and SHIFT+ALT+TAB takes A. The size test also keeps size - 2 from
  // wrapping below zero.
  if (candidates.size() < 2 || candidates.back() != dialog) return;
  SetActiveWindow(previous ? candidates.front() : candidates[candidates.size() - 2]);
}

// A press on the caption moves the dialog where the desktop's window manager moves
// windows (the dialog draws the only caption there is).
void BeginCaptionMove(HWND dialog, LPARAM at) {
  Window* window = LookUpWindow(dialog);
  if (window == nullptr || window->displayWindow == nullptr) return;
  // The press arrives in client coordinates, but BeginMove wants a screen point. The casts to
  // short keep the sign of points left of or above the client area.
  POINT origin = ClientOriginOnScreen(*window);
  POINT screenPoint{static_cast<int16_t>(origin.x + static_cast<short>(LOWORD(at))),
                    static_cast<int16_t>(origin.y + static_cast<short>(HIWORD(at)))};
  if (window->displayWindow->BeginMove(screenPoint)) {
    ForgetPressedButton(MouseButton::Left);
    return;
  }
  // Nobody moves windows on this desktop (no window manager, or the virtual screen):
  // the dialog follows the pointer itself until the button is released, as Windows'
  // own move does; ESCAPE puts it back where it was.
  RECT start = window->rect;
  // Each step is computed from the starting rectangle and this anchor, so skipped mouse messages
  // add no error: start.left 100, anchor.x 250 and a pointer at 265 give 115.
  POINT anchor;
  GetCursorPos(&anchor);
  SetCapture(dialog);
  MSG msg;
  // A dispatched message may destroy the dialog or hand the capture to another window; either ends
  // the move.
  while (IsWindow(dialog) && GetCapture() == dialog) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      // GetMessage has taken WM_QUIT off the queue, so it is posted again for the loop outside
      // this one.
      PostQuitMessage(static_cast<short>(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      POINT at;
      // The pointer is read in screen coordinates, since those in lParam are relative to a client
      // area that moves along with the dialog.
      GetCursorPos(&at);
      SetWindowPos(dialog, 0, static_cast<short>(start.left + at.x - anchor.x),
                   static_cast<short>(start.top + at.y - anchor.y), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      SetWindowPos(dialog, 0, start.left, start.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    // The keys and clicks of a move are the move's; everything else goes on.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (GetCapture() == dialog) ReleaseCapture();
}

// Handles what the dialog procedure left alone. Cases that break go on to DefWindowProc, those
// that return do not. The state can be null, so each use of it is tested first.
LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = FindDialog(dialog);
  switch (message) {
    case WM_ACTIVATE:
      if (state == nullptr) break;
      if (wParam != WA_INACTIVE) {
        RestoreFocus(dialog, *state);
      } else {
        SaveFocus(dialog, *state);
      }
      return 0;
    case WM_SETFOCUS:
      if (state != nullptr) RestoreFocus(dialog, *state);
      return 0;
    case WM_CLOSE:
      // Closing does not destroy the dialog here; it becomes an IDCANCEL command, and the dialog
      // procedure decides what follows.
      SendCancel(dialog);
      return 0;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command itself, so they are masked off: 0xF062
      // still counts as SC_CLOSE (0xF060).
      switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          ActivateNeighbour(dialog, (wParam & 0xFFF0) == SC_PREVWINDOW);
          return 0;
        case SC_CLOSE:
          if (!IsSystemCommandEnabled(dialog, SC_CLOSE)) return 0;
          break;
        case SC_TASKLIST:
          return 0;  // there is no task list to show
      }
      break;
    case WM_LBUTTONDOWN:
      // The menu box is tested before the caption bar, so a point that both accept opens the menu
      // and does not start a move.
      if (HitsSystemMenuBox(dialog, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))) {
        TrackSystemMenu(dialog);
        return 0;
      }
      if (HitsCaptionBar(dialog, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))) {
        BeginCaptionMove(dialog, lParam);
        return 0;
      }
      break;
    case WM_SYSCHAR:
      if (wParam == ' ') {
        TrackSystemMenu(dialog);
        return 0;
      }
      break;
    case WM_NEXTDLGCTL: {
      // With a nonzero low word in lParam, wParam is the control's handle; otherwise wParam is a
      // direction, nonzero meaning the previous tab stop.
      HWND target = LOWORD(lParam) != 0
                        ? static_cast<HWND>(wParam)
                        : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
      if (target != 0) SetDialogFocus(dialog, target);
      return 0;
    }
    case DM_GETDEFID:
      return state != nullptr ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state != nullptr) state->defaultId = wParam;
      return TRUE;
    case WM_NCDESTROY:
      ForgetSystemMenu(dialog);
      // This frees the state, so the local pointer must not be used after it; only DefWindowProc
      // follows.
      Dialogs().erase(dialog);
      break;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

// What DefDlgProc answers for a message the dialog procedure handled: the procedure's
// own answer where Windows uses it, otherwise 0.
LRESULT HandledAnswer(UINT message, BOOL answer) {
  // A procedure's TRUE for WM_COMMAND comes out as 0, while its TRUE for WM_INITDIALOG passes
  // through to InitialiseDialog, which reads it as a wish about the focus.
  return message == WM_INITDIALOG ? answer : 0;
}

WORD DefaultButtonId(const DialogTemplate& dialogTemplate) {
  for (size_t i = 0; i < dialogTemplate.itemCount; ++i) {
    const DialogItemTemplate& item = dialogTemplate.items[i];
    // The low four bits of the style hold the kind of button: WS_TABSTOP with BS_DEFPUSHBUTTON is
    // 0x00010001, which masks to 1. The first match wins.
    if (lstrcmpi(item.className, kButtonClassName) == 0 && (item.style & 0x0F) == BS_DEFPUSHBUTTON) {
      return static_cast<WORD>(item.id);
    }
  }
  return IDOK;
}

const DialogTemplate* FindTemplate(HINSTANCE instance, LPCSTR name) {
  const Win16Module* module = ModuleOf(instance);
  // Only integer names are looked up; a string name gives null, like an unknown module.
  if (module == nullptr || !IS_INTRESOURCE(name)) return nullptr;
  WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
  for (size_t i = 0; i < module->dialogCount; ++i) {
    if (module->dialogs[i].id == id) return &module->dialogs[i];
  }
  return nullptr;
}

bool CreateItems(HWND dialog, HINSTANCE instance, const DialogTemplate& dialogTemplate) {
  for (size_t i = 0; i < dialogTemplate.itemCount; ++i) {
    const DialogItemTemplate& item = dialogTemplate.items[i];
    // clearedStyle is taken off last, so an item can lose even WS_VISIBLE, which is otherwise
    // added to all items.
    DWORD style = (WS_CHILD | WS_VISIBLE | item.style) & ~item.clearedStyle;
    RECT r = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
    HWND control = CreateWindowEx(0, item.className, item.text, style, r.left, r.top,
                                  static_cast<short>(r.right - r.left),
                                  static_cast<short>(r.bottom - r.top), dialog,
                                  static_cast<HMENU>(static_cast<WORD>(item.id)), instance, nullptr);
    // The controls made so far are left in place; the caller destroys the dialog and its children
    // with it.
    if (control == 0) return false;
  }
  return true;
}

}  // namespace

void SendCancel(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  // A disabled Cancel button blocks cancelling, but a dialog without one still gets the command,
  // with 0 as the control's handle.
  if (cancel != 0 && !IsWindowEnabled(cancel)) return;
  SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
}

bool IsDialogWindow(HWND window) { return FindDialog(window) != nullptr; }

// Runs each time a dialog window is created, so the registering calls must put up with classes
// that are registered already.
void RegisterDialogClasses() {
  WNDCLASS dialogClass{};
  dialogClass.style = CS_SAVEBITS;
  dialogClass.lpfnWndProc = DefDlgProc;
  dialogClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dialogClass.hCursor = LoadCursor(0, IDC_ARROW);
  dialogClass.lpszClassName = kDialogClassName;
  RegisterSystemClass(&dialogClass);
  RegisterButtonClass();
  RegisterEditClass();
  RegisterStaticClass();
}

HWND CreateDialogWindow(DWORD style, DWORD exStyle, const RECT& windowRect, LPCSTR caption,
                        HWND owner, HINSTANCE instance, DLGPROC proc, bool modal) {
  RegisterDialogClasses();
  // This lives on the stack: DefDlgProc copies its fields during WM_NCCREATE, before
  // CreateWindowEx returns, and keeps no pointer to it. WS_VISIBLE is remembered here and removed
  // from the style below, so the window starts hidden.
  DialogSetup setup{proc, modal, (style & WS_VISIBLE) != 0};
  return CreateWindowEx(exStyle, kDialogClassName, caption, style & ~WS_VISIBLE, windowRect.left,
                        windowRect.top, static_cast<short>(windowRect.right - windowRect.left),
                        static_cast<short>(windowRect.bottom - windowRect.top), owner, 0, instance,
                        &setup);
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner,
                              DLGPROC proc, LPARAM param, bool modal) {
  DWORD exStyle = (dialogTemplate.style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0;
  // The template places and sizes the client area; the owner's client area is the origin.
  RECT client = DialogUnitsToPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx,
                                    dialogTemplate.cy);
  POINT origin{0, 0};
  if (owner != 0) ClientToScreen(owner, &origin);
  Insets insets = NonClientInsets(dialogTemplate.style & ~WS_VISIBLE, exStyle);
  // The frame is the client area grown by the insets: with origin.x 100, client 10 to 210 and
  // insets of 1, it runs from 109 to 311.
  RECT frame{static_cast<int16_t>(origin.x + client.left - insets.left),
             static_cast<int16_t>(origin.y + client.top - insets.top),
             static_cast<int16_t>(origin.x + client.right + insets.right),
             static_cast<int16_t>(origin.y + client.bottom + insets.bottom)};
  HWND dialog = CreateDialogWindow(dialogTemplate.style, exStyle, frame, dialogTemplate.caption,
                                   owner, instance, proc, modal);
  if (dialog == 0) return 0;
  // Set before the controls exist and before WM_INITDIALOG, so that a DM_SETDEFID sent by the
  // procedure is not overwritten.
  if (DialogState* state = FindDialog(dialog)) state->defaultId = DefaultButtonId(dialogTemplate);
  if (!CreateItems(dialog, instance, dialogTemplate)) {
    DestroyWindow(dialog);
    return 0;
  }
  // A failure here means that the dialog is already gone, so there is nothing left to destroy.
  if (!InitialiseDialog(dialog, param)) return 0;
  return dialog;
}

bool InitialiseDialog(HWND dialog, LPARAM param) {
  HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  LRESULT focusWanted = SendMessage(dialog, WM_INITDIALOG, static_cast<WPARAM>(first), param);
  // The procedure may have destroyed the dialog while it handled WM_INITDIALOG.
  if (FindDialog(dialog) == nullptr) return false;
  // A nonzero answer leaves the focus to the dialog manager; zero means the procedure has placed
  // it. The control is checked again because the procedure may have destroyed it.
  if (focusWanted != 0 && first != 0 && IsWindow(first)) SetDialogFocus(dialog, first);
  DialogState* state = FindDialog(dialog);
  if (state == nullptr) return false;
  // A visible style shows the dialog once its procedure has seen WM_INITDIALOG.
  if (state->showAfterInit) {
    state->showAfterInit = false;
    ShowWindow(dialog, SW_SHOWNORMAL);
  }
  return IsWindow(dialog) != FALSE;
}

void SetDialogFocus(HWND dialog, HWND control) {
  if (FindDialog(dialog) == nullptr || control == 0) return;
  // A range from 0 to 0xFFFF selects the whole text of a control that understands EM_SETSEL.
  if (DialogCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
  DialogState* state = FindDialog(dialog);
  if (state == nullptr) return;
  // In an inactive dialog the control is only remembered; RestoreFocus gives it the focus at the
  // next activation.
  state->savedFocus = control;
  if (GetActiveWindow() == dialog) SetFocus(control);
}

void ControlGotFocus(HWND control) {
  HWND dialog = GetParent(control);
  DialogState* state = FindDialog(dialog);
  if (state == nullptr) return;
  state->savedFocus = control;
  // A focused push button takes the default border for as long as it has the focus; with another
  // kind of control focused, the border goes back to the button with defaultId.
  ShowAsDefault(dialog, IsPushButton(control) ? control : GetDlgItem(dialog, static_cast<short>(state->defaultId)));
}

// Returns the result given to EndDialog, or -1 when the dialog vanishes or WM_QUIT arrives first.
short RunModalLoop(HWND dialog, short filterCode, bool onlyOwnMessages) {
  MSG msg;
  short result = -1;
  for (;;) {
    // Looked up on each turn, since the last message may have destroyed the dialog. The test for
    // ended comes before GetMessage, so a dialog ended during WM_INITDIALOG does not wait for
    // input.
    DialogState* state = FindDialog(dialog);
    if (state == nullptr) break;
    if (state->ended) {
      result = state->result;
      break;
    }
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<short>(msg.wParam));
      break;
    }
    bool own = msg.hwnd == dialog || IsSelfOrDescendant(dialog, msg.hwnd);
    // Messages for other windows are dropped, except WM_PAINT: an unpainted area would make
    // Windows produce it again and again.
    if (onlyOwnMessages && !own && msg.message != WM_PAINT) continue;
    if (CallMsgFilter(&msg, filterCode)) continue;
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return result;
}

OwnerDisabler::OwnerDisabler(HWND owner) : owner_(owner), wasEnabled_(false) {
  // EnableWindow tells whether the window was disabled before, so FALSE means it was enabled. An
  // owner that was already disabled is left so by Restore.
  if (owner_ != 0 && IsWindow(owner_)) wasEnabled_ = EnableWindow(owner_, FALSE) == FALSE;
}

void OwnerDisabler::Restore() {
  if (wasEnabled_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
  // Cleared so that a second call does nothing.
  wasEnabled_ = false;
}

}  // namespace win16::user

using namespace win16::user;

short DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc) {
  const DialogTemplate* dialogTemplate = FindTemplate(instance, templateName);
  if (dialogTemplate == nullptr) return -1;
  Window* ownerWindow = LookUpWindow(owner);
  // A child given as owner is replaced by its top-level window, so that the whole window is
  // disabled and not just the child.
  HWND topOwner = ownerWindow != nullptr ? TopLevelOf(*ownerWindow).handle : 0;
  OwnerDisabler disabled(topOwner);
  HWND dialog = CreateDialogFromTemplate(instance, *dialogTemplate, topOwner,
                                         DialogProcOf(dialogProc), 0, true);
  if (dialog == 0) return -1;
  short result = RunModalLoop(dialog, MSGF_DIALOGBOX);
  // The owner is enabled before the dialog goes, so that activation returns to it.
  disabled.Restore();
  DestroyWindow(dialog);
  // What the dialog wrote reaches the disk as one change, when the user has answered it.
  win16::TheProfileCache().Flush();
  return result;
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc) {
  const DialogTemplate* dialogTemplate = FindTemplate(instance, templateName);
  if (dialogTemplate == nullptr) return 0;
  return CreateDialogFromTemplate(instance, *dialogTemplate, owner, DialogProcOf(dialogProc), 0, false);
}

void EndDialog(HWND dialog, short result) {
  DialogState* state = FindDialog(dialog);
  if (state == nullptr) return;
  state->result = result;
  state->ended = true;
  // A modeless dialog has no loop to end: it is hidden, and its owner destroys it.
  if (!state->modal) ShowWindow(dialog, SW_HIDE);
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state is made here, before the dialog procedure can be called; the procedure itself never
  // sees WM_NCCREATE.
  if (message == WM_NCCREATE) {
    const CREATESTRUCT* create = static_cast<const CREATESTRUCT*>(LParamToPointer(lParam));
    const DialogSetup* setup = create != nullptr ? static_cast<const DialogSetup*>(create->lpCreateParams) : nullptr;
    auto state = std::make_unique<DialogState>();
    if (setup != nullptr) {
      state->proc = setup->proc;
      state->modal = setup->modal;
      state->showAfterInit = setup->showAfterInit;
    }
    Dialogs()[dialog] = std::move(state);
    return DefWindowProc(dialog, message, wParam, lParam);
  }
  DialogState* state = FindDialog(dialog);
  if (state != nullptr && state->proc != nullptr) {
    // The procedure may destroy the dialog and free its state, so state is not touched after this
    // call.
    BOOL handled = state->proc(dialog, message, wParam, lParam);
    if (handled) {
      // The state must be erased even when the procedure claims this message, or its entry would
      // outlive the window.
      if (message == WM_NCDESTROY) DefaultDialogHandling(dialog, message, wParam, lParam);
      return HandledAnswer(message, handled);
    }
  }
  return DefaultDialogHandling(dialog, message, wParam, lParam);
}
