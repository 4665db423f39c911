// MessageBox: a modal dialog laid out in pixels around its word-wrapped text, an
// optional icon and one OK button, centred on the screen. RETURN, ESCAPE, SPACE on the
// button or a click on it close it with IDOK. A system-modal box disables every other
// top-level window while it is up and stays above them. FatalAppExit shows its message
// in such a box where the display is interactive.
#include <algorithm>
#include <cstring>
#include <vector>

#include "win16/display/display.h"
#include "win16/gdi/text_layout.h"
#include "win16/kernel/fatal.h"
#include "win16/kernel/profile_failure.h"
#include "win16/user/dialog_internal.h"
#include "win16/user/icon_internal.h"
#include "win16/rect.h"
#include "win16/user/window_internal.h"

namespace win16::user {
namespace {

constexpr short kMargin = 16;
constexpr short kButtonWidth = 80;
constexpr short kButtonHeight = 28;
constexpr short kBottomMargin = 12;
constexpr short kCaptionRoom = 48;  // system-menu box and some air beside the caption
constexpr WORD kTextId = 0xFFFF;
constexpr WORD kIconId = 0xFFFE;
constexpr UINT kIconMask = 0x00F0;
constexpr LPCSTR kDefaultCaption = "Error";
constexpr LPCSTR kFatalCaption = "Application Error";
constexpr LPCSTR kProfileFailureCaption = "Settings Not Saved";

struct IconOfFlag {
  UINT flag;
  LPCSTR icon;
};

const IconOfFlag kIcons[] = {
    {MB_ICONHAND, IDI_HAND},
    {MB_ICONEXCLAMATION, IDI_EXCLAMATION},
};

HICON IconFor(UINT flags) {
  for (const IconOfFlag& entry : kIcons) {
    if ((flags & kIconMask) == entry.flag) return LoadIcon(0, entry.icon);
  }
  return 0;
}

// The widest a line of text may get: five eighths of the screen.
short MaxTextWidth() { return static_cast<short>(GetSystemMetrics(SM_CXSCREEN) * 5 / 8); }

struct BoxLayout {
  RECT icon{};
  RECT text{};
  RECT button{};
  short clientWidth = 0;
  short clientHeight = 0;
};

BoxLayout LayOut(LPCSTR text, LPCSTR caption, bool withIcon) {
  BoxLayout layout;
  short textLeft = kMargin;
  if (withIcon) {
    layout.icon = RECT{kMargin, kMargin, static_cast<int16_t>(kMargin + IconWidth()),
                       static_cast<int16_t>(kMargin + IconHeight())};
    textLeft = static_cast<short>(layout.icon.right + kMargin);
  }
  RECT measured{textLeft, kMargin, static_cast<int16_t>(textLeft + MaxTextWidth()), kMargin};
  DrawText(0, text, -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_LEFT | DT_NOPREFIX);
  if (withIcon && Height(measured) < IconHeight()) {
    measured = Offset(measured, 0, (IconHeight() - Height(measured)) / 2);
  }
  layout.text = measured;
  short contentBottom = std::max(layout.text.bottom, layout.icon.bottom);
  short captionWidth = static_cast<short>(gdi::TextWidth(caption, static_cast<int>(std::strlen(caption))));
  layout.clientWidth = std::max({static_cast<short>(layout.text.right + kMargin),
                                 static_cast<short>(kButtonWidth + 2 * kMargin),
                                 static_cast<short>(captionWidth + kCaptionRoom)});
  short buttonLeft = static_cast<short>((layout.clientWidth - kButtonWidth) / 2);
  short buttonTop = static_cast<short>(contentBottom + kMargin);
  layout.button = RECT{buttonLeft, buttonTop, static_cast<int16_t>(buttonLeft + kButtonWidth),
                       static_cast<int16_t>(buttonTop + kButtonHeight)};
  layout.clientHeight = static_cast<short>(layout.button.bottom + kBottomMargin);
  return layout;
}

BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        // With only an OK button, ESCAPE and closing answer OK too.
        EndDialog(box, IDOK);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

HWND AddControl(HWND box, LPCSTR className, LPCSTR text, DWORD style, const RECT& r, WORD id) {
  return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, Width(r),
                        Height(r), box, static_cast<HMENU>(id), 0, nullptr);
}

// Every other top-level window is disabled while a system-modal box is up.
class SystemModalScope {
 public:
  SystemModalScope(bool active, HWND box) {
    if (!active) return;
    for (HWND handle : TopLevelZOrder()) {
      if (handle != box && IsWindowEnabled(handle)) disabled_.push_back(handle);
    }
    for (HWND handle : disabled_) EnableWindow(handle, FALSE);
  }
  ~SystemModalScope() { Restore(); }
  void Restore() {
    for (HWND handle : disabled_) {
      if (IsWindow(handle)) EnableWindow(handle, TRUE);
    }
    disabled_.clear();
  }

 private:
  std::vector<HWND> disabled_;
};

short ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags, bool onlyOwnMessages) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = kDefaultCaption;
  HICON icon = IconFor(flags);
  BoxLayout layout = LayOut(text, caption, icon != 0);

  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  bool systemModal = (flags & MB_SYSTEMMODAL) != 0;
  DWORD exStyle = WS_EX_DLGMODALFRAME | (systemModal ? WS_EX_TOPMOST : 0);
  Insets insets = NonClientInsets(style, exStyle);
  short width = static_cast<short>(layout.clientWidth + insets.left + insets.right);
  short height = static_cast<short>(layout.clientHeight + insets.top + insets.bottom);
  short left = static_cast<short>((GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  short top = static_cast<short>((GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  RECT frame{left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height)};

  Window* ownerWindow = LookUpWindow(owner);
  HWND topOwner = ownerWindow != nullptr ? TopLevelOf(*ownerWindow).handle : 0;
  OwnerDisabler disabled(topOwner);
  HWND box = CreateDialogWindow(style, exStyle, frame, caption, topOwner, 0, MessageBoxProc, true);
  if (box == 0) return 0;
  if (icon != 0) {
    HWND iconControl = AddControl(box, kStaticClassName, "", SS_ICON, layout.icon, kIconId);
    SendMessage(iconControl, STM_SETICON, static_cast<WPARAM>(icon), 0);
  }
  AddControl(box, kStaticClassName, text, SS_LEFT | SS_NOPREFIX, layout.text, kTextId);
  AddControl(box, kButtonClassName, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, layout.button, IDOK);

  SystemModalScope modal(systemModal, box);
  if (!InitialiseDialog(box, 0)) return 0;
  short result = RunModalLoop(box, MSGF_MESSAGEBOX, onlyOwnMessages);
  modal.Restore();
  disabled.Restore();
  DestroyWindow(box);
  return result < 0 ? 0 : result;
}

// Nothing else runs while the fatal box is up: the program's state is not to be trusted.
void ShowFatalBox(LPCSTR message) {
  if (!HasCurrentDisplay() || !CurrentDisplay().IsInteractive()) return;
  ShowMessageBox(0, message, kFatalCaption, MB_OK | MB_ICONHAND | MB_SYSTEMMODAL, true);
}

// The box that says settings could not be saved, over whichever window is active.
void ShowProfileFailureBox(LPCSTR text) {
  if (!HasCurrentDisplay() || !CurrentDisplay().IsInteractive()) return;
  ShowMessageBox(GetActiveWindow(), text, kProfileFailureCaption, MB_OK | MB_ICONEXCLAMATION, false);
}

const bool kFatalBoxInstalled = [] {
  fatalMessageBox = ShowFatalBox;
  profileFailureBox = ShowProfileFailureBox;
  return true;
}();

}  // namespace
}  // namespace win16::user

short MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
  return win16::user::ShowMessageBox(owner, text, caption, flags, false);
}
