/*
 * Runs the screen-saver group as a dialog procedure: WM_INITDIALOG fills the controls from the
 * stored settings, and WM_COMMAND picks an action by control id. Test and Setup start the same
 * program with different switches, and the password has a dialog of its own. The other settings
 * are written only on OK, and a refused delay or a failed write keeps the dialog open.
 */
#include "desktop_applet/desktop_dialog.h"

#include "desktop_applet/password_dialog.h"
#include "desktop_applet/message_box.h"
#include "desktop_applet/profile_names.h"
#include "desktop_applet/resource_ids.h"
#include "desktop_applet/saver_settings.h"
#include "win16/windows.h"

namespace {

constexpr char kRunCommand[] = "/s";
constexpr char kSetupCommand[] = "/c";
constexpr WPARAM kDelayDigits = 2;
constexpr UINT kStarted = 32;  // WinExec's answers below this are errors

void ShowMessage(HWND dialog, UINT textId) { ShowDesktopMessage(dialog, textId, IDS_DESKTOP_CAPTION); }

// Test and Setup are for a saver; with (None) there is nothing to run.
void EnableSaverButtons(HWND dialog) {
  BOOL saver = IsDlgButtonChecked(dialog, IDC_SAVER) != 0;
  EnableWindow(GetDlgItem(dialog, IDC_TEST), saver);
  EnableWindow(GetDlgItem(dialog, IDC_SETUP), saver);
}

void Initialise(HWND dialog) {
  SaverSettings settings = ReadSaverSettings();
  SetDlgItemText(dialog, IDC_SAVER, desktopSaverName);
  // CheckRadioButton clears each id from the first to the last, so no other button's id may lie
  // between these two.
  CheckRadioButton(dialog, IDC_NO_SAVER, IDC_SAVER, settings.active ? IDC_SAVER : IDC_NO_SAVER);
  // Reads the radio button, so it has to come after the line that sets it.
  EnableSaverButtons(dialog);
  SendDlgItemMessage(dialog, IDC_DELAY, EM_LIMITTEXT, kDelayDigits, 0);
  SetDlgItemInt(dialog, IDC_DELAY, settings.delayMinutes, FALSE);
  CheckDlgButton(dialog, IDC_PASSWORD_PROTECTED, settings.passwordProtected ? 1 : 0);
}

void StartSaver(HWND dialog, LPCSTR command) {
  char commandLine[96];
  wsprintf(commandLine, "%s %s", static_cast<LPCSTR>(desktopSaverProgram), command);
  if (WinExec(commandLine, SW_SHOWNORMAL) < kStarted) ShowMessage(dialog, IDS_CANNOT_START);
}

void SetPassword(HWND dialog) {
  FARPROC proc = MakeProcInstance(CHANGEPASSWORDDLGPROC, desktopInstance);
  if (!proc) return;
  DialogBox(desktopInstance, MAKEINTRESOURCE(IDD_CHANGE_PASSWORD), dialog, proc);
  // DialogBox is modal, so the procedure instance is no longer in use once it returns.
  FreeProcInstance(proc);
}

// OK: everything but the password, which Set Password has written already.
void Accept(HWND dialog) {
  BOOL translated = FALSE;
  UINT minutes = GetDlgItemInt(dialog, IDC_DELAY, &translated, FALSE);
  // An empty edit gives 0 with translated FALSE; two digits still allow up to 99, so both limits
  // are checked.
  if (!translated || minutes < kMinDelayMinutes || minutes > kMaxDelayMinutes) {
    ShowMessage(dialog, IDS_BAD_DELAY);
    SetFocus(GetDlgItem(dialog, IDC_DELAY));
    // Start 0 and end -1 select the whole text, so the next digit typed replaces it.
    SendDlgItemMessage(dialog, IDC_DELAY, EM_SETSEL, 0, MAKELONG(0, -1));
    return;
  }
  SaverSettings settings{IsDlgButtonChecked(dialog, IDC_SAVER) != 0, minutes,
                         IsDlgButtonChecked(dialog, IDC_PASSWORD_PROTECTED) != 0};
  if (!WriteSaverSettings(settings)) {
    ShowMessage(dialog, IDS_CANNOT_WRITE);
    return;
  }
  EndDialog(dialog, IDOK);
}

}  // namespace

BOOL DESKTOPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise(dialog);
      return TRUE;
    case WM_COMMAND:
      // wParam is the control id alone; the notification code travels in lParam, which is not
      // looked at.
      switch (wParam) {
        case IDC_NO_SAVER:
        case IDC_SAVER:
          EnableSaverButtons(dialog);
          return TRUE;
        case IDC_TEST:
          StartSaver(dialog, kRunCommand);
          return TRUE;
        case IDC_SETUP:
          StartSaver(dialog, kSetupCommand);
          return TRUE;
        case IDC_SET_PASSWORD:
          SetPassword(dialog);
          return TRUE;
        case IDOK:
          Accept(dialog);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
