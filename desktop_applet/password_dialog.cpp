#include "desktop_applet/password_dialog.h"

#include "desktop_applet/password_writer.h"
#include "desktop_applet/message_box.h"
#include "desktop_applet/profile_names.h"
#include "desktop_applet/resource_ids.h"
#include "win16/windows.h"

namespace {

constexpr short kBufferSize = kMaxPasswordLength + 1;
constexpr short kPasswordEdits[] = {IDC_OLD_PASSWORD, IDC_NEW_PASSWORD, IDC_RETYPED_PASSWORD};

void ShowMessage(HWND dialog, UINT textId) { ShowDesktopMessage(dialog, textId, IDS_PASSWORD_CAPTION); }

// Empties the edits from first on and gives first the focus, for another try.
void TypeAgain(HWND dialog, short first) {
  for (short id : kPasswordEdits) {
    if (id >= first) SetDlgItemText(dialog, id, "");
  }
  SetFocus(GetDlgItem(dialog, first));
}

// Without a stored password there is no old one to give: the focus starts in New.
BOOL Initialise(HWND dialog) {
  for (short id : kPasswordEdits) {
    SendDlgItemMessage(dialog, id, EM_LIMITTEXT, kMaxPasswordLength, 0);
  }
  if (HasStoredPassword()) return TRUE;
  EnableWindow(GetDlgItem(dialog, IDC_OLD_PASSWORD_LABEL), FALSE);
  EnableWindow(GetDlgItem(dialog, IDC_OLD_PASSWORD), FALSE);
  SetFocus(GetDlgItem(dialog, IDC_NEW_PASSWORD));
  return FALSE;
}

void Accept(HWND dialog) {
  char old[kBufferSize];
  char typed[kBufferSize];
  char retyped[kBufferSize];
  GetDlgItemText(dialog, IDC_OLD_PASSWORD, old, kBufferSize);
  GetDlgItemText(dialog, IDC_NEW_PASSWORD, typed, kBufferSize);
  GetDlgItemText(dialog, IDC_RETYPED_PASSWORD, retyped, kBufferSize);
  if (HasStoredPassword() && !IsStoredPassword(old)) {
    ShowMessage(dialog, IDS_WRONG_OLD_PASSWORD);
    TypeAgain(dialog, IDC_OLD_PASSWORD);
    return;
  }
  // Both are upper-cased before they are scrambled, so letter case makes no difference.
  if (lstrcmpi(typed, retyped) != 0) {
    ShowMessage(dialog, IDS_NEW_PASSWORDS_DIFFER);
    TypeAgain(dialog, IDC_NEW_PASSWORD);
    return;
  }
  if (!StorePassword(typed)) {
    ShowMessage(dialog, IDS_CANNOT_WRITE);
    return;
  }
  EndDialog(dialog, IDOK);
}

}  // namespace

BOOL CHANGEPASSWORDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      return Initialise(dialog);
    case WM_COMMAND:
      if (wParam == IDOK) {
        Accept(dialog);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
