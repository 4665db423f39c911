/*
 * Runs the password request and turns its outcome into a yes or no for the saver. AskPassword
 * answers yes at once when protection is off; otherwise it shows the request dialog, whose OK
 * scrambles the typed text and compares it with the stored form. A mismatch opens the notice on
 * top and then ends the request with a refusal, so each request allows one try. noticeOpen and
 * noticeDone tell the two dialog procedures when losing activation is allowed.
 */
#include "shell/password_gate.h"

#include <cstddef>

#include "resources/resource_ids.h"
#include "shell/entry_point.h"
#include "shell/scramble_password.h"
#include "shell/shared_strings.h"
#include "win16/windows.h"

WORD noticeOpen = 0;
WORD noticeDone = 0;
WORD imeWasOnInDialog = 0;
char saverName[40] = "";

namespace {

constexpr short kPasswordBufferSize = kPasswordLength + 1;

// System commands each dialog refuses (answers nonzero to), and when.
enum class Refusal { Always, WithoutNotice };
struct RefusedCommand {
  WPARAM command;
  Refusal when;
};
constexpr RefusedCommand kRequestRefuses[] = {
    {SC_NEXTWINDOW, Refusal::WithoutNotice},
    {SC_PREVWINDOW, Refusal::WithoutNotice},
    {SC_CLOSE, Refusal::Always},
    {SC_TASKLIST, Refusal::Always},
    {SC_HOTKEY, Refusal::Always},
};
constexpr RefusedCommand kNoticeRefuses[] = {
    {SC_NEXTWINDOW, Refusal::Always},
    {SC_PREVWINDOW, Refusal::Always},
    {SC_TASKLIST, Refusal::Always},
    {SC_HOTKEY, Refusal::Always},
};

// Nonzero tells the dialog manager that the command has been dealt with, so its default action is
// skipped. While the notice is open, the request lets SC_NEXTWINDOW and SC_PREVWINDOW through but
// still refuses SC_TASKLIST.
template <size_t N>
BOOL IsRefused(const RefusedCommand (&table)[N], WPARAM command) {
  for (const RefusedCommand& entry : table) {
    if (entry.command == command) return entry.when == Refusal::Always || !noticeOpen;
  }
  return FALSE;
}

void CentreOnScreen(HWND dialog) {
  RECT frame;
  GetWindowRect(dialog, &frame);
  // The second term is minus half the width: a dialog 200 wide on a 640 screen gets 320 - 100 =
  // 220.
  short left = static_cast<short>(GetSystemMetrics(SM_CXSCREEN) / 2 + (frame.left - frame.right) / 2);
  short top = static_cast<short>(GetSystemMetrics(SM_CYSCREEN) / 2 + (frame.top - frame.bottom) / 2);
  SetWindowPos(dialog, 0, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

BOOL IsTypedPasswordRight(HWND dialog) {
  char typed[kPasswordBufferSize];
  char stored[kPasswordBufferSize];
  GetDlgItemText(dialog, IDC_PASSWORD_EDIT, typed, kPasswordBufferSize);
  // The file already holds the scrambled form, so only the typed text is scrambled. Without an
  // entry, stored is empty and matches only an empty input, which ScramblePassword leaves as it
  // is.
  GetPrivateProfileString(passwordSection, passwordKey, "", stored, kPasswordBufferSize,
                          settingsFile);
  ScramblePassword(typed);
  // Both sides were scrambled from upper case, so only an exact match is the password:
  // ignoring case here would let through other texts whose scrambled forms differ by case.
  return lstrcmp(stored, typed) == 0;
}

void ShowWrongPasswordNotice(HWND dialog) {
  // Must be set before DialogBox: the notice takes activation from the request, which refuses to
  // give it up while this is 0.
  noticeOpen = 1;
  FARPROC noticeProc = MakeProcInstance(DLGINVALIDPASSWORD, saverInstance);
  if (noticeProc) {
    DialogBox(saverInstance, MAKEINTRESOURCE(IDD_BAD_PASSWORD), dialog, noticeProc);
    FreeProcInstance(noticeProc);
  }
  noticeOpen = 0;
}

void TrackPasswordEditFocus(WORD notification) {
  if (notification == EN_SETFOCUS) {
    // The call returns the previous state, kept so that losing the focus turns the input method
    // back on only if it was on before.
    imeWasOnInDialog = static_cast<WORD>(WINNLSEnableIME(0, FALSE));
  } else if (notification == EN_KILLFOCUS && imeWasOnInDialog) {
    WINNLSEnableIME(0, TRUE);
  }
}

}  // namespace

BOOL AskPassword(HWND saver) {
  HINSTANCE instance(GetWindowWord(saver, GWW_HINSTANCE));
  // A missing switch reads as 0 and counts as protection off.
  if (GetPrivateProfileInt(settingsSection, passwordSwitchKey, 0, settingsFile) == 0) return TRUE;
  FARPROC requestProc = MakeProcInstance(DLGGETPASSWORD, instance);
  if (!requestProc) return FALSE;
  short result = DialogBox(instance, MAKEINTRESOURCE(IDD_PASSWORD), saver, requestProc);
  FreeProcInstance(requestProc);
  // Only a right password ends the dialog with 1; a cancel gives 0 and a dialog that could not be
  // created gives -1, both refusals.
  return result == 1;
}

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessage(dialog, IDC_ICON, STM_SETICON, static_cast<WPARAM>(LoadIcon(0, IDI_EXCLAMATION)), 0);
      SetWindowText(dialog, saverName);
      CentreOnScreen(dialog);
      // Posted: the limit takes effect once the dialog's loop runs.
      PostMessage(GetDlgItem(dialog, IDC_PASSWORD_EDIT), EM_LIMITTEXT, kPasswordLength, 0);
      ShowWindow(dialog, SW_SHOWNORMAL);
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDC_PASSWORD_EDIT:
          TrackPasswordEditFocus(HIWORD(lParam));
          return FALSE;
        case IDOK:
          if (IsTypedPasswordRight(dialog)) {
            EndDialog(dialog, 1);
            return TRUE;
          }
          ShowWrongPasswordNotice(dialog);
          // TRUE restores the default system menu, undoing the greyed SC_CLOSE of WM_INITDIALOG.
          GetSystemMenu(dialog, TRUE);
          EndDialog(dialog, 0);
          return FALSE;
        case IDCANCEL:
          GetSystemMenu(dialog, TRUE);
          EndDialog(dialog, 0);
          return FALSE;
      }
      return FALSE;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      // Deactivation is refused, except in favour of the notice.
      return wParam == 0 && !noticeOpen;
    case WM_SYSCOMMAND:
      return IsRefused(kRequestRefuses, wParam);
  }
  return FALSE;
}

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      // The flag is global and still 1 from an earlier notice, which would let this one lose
      // activation unanswered.
      noticeDone = 0;
      SendDlgItemMessage(dialog, IDC_ICON, STM_SETICON, static_cast<WPARAM>(LoadIcon(0, IDI_HAND)), 0);
      ShowWindow(dialog, SW_SHOWNORMAL);
      SetWindowText(dialog, saverName);
      return TRUE;
    case WM_COMMAND:
      // Set before EndDialog, since closing deactivates the notice and WM_NCACTIVATE would refuse
      // that.
      noticeDone = 1;
      EndDialog(dialog, 1);
      return TRUE;
    case WM_NCACTIVATE:
      return wParam == 0 && !noticeDone;
    case WM_SYSCOMMAND:
      return IsRefused(kNoticeRefuses, wParam);
  }
  return FALSE;
}
