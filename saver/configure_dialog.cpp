#include "saver/configure_dialog.h"

#include "resources/resource_ids.h"
#include "saver/settings.h"
#include "saver/settings_file.h"
#include "win16/windows.h"

namespace {

// Settings shown as check boxes and radio buttons, in the order they are set and read.
struct SettingButton {
  short id;
  short* value;
};
const SettingButton kSettingButtons[] = {
    {IDC_SOLID_STAR, &solidStar},
    {IDC_FLAT_STAR, &flatStar},
    {IDC_POINT_STAR, &pointStar},
    {IDC_ROLLING_PLANE, &rollingPlane},
    {IDC_FLING_STARS, &flingStars},
};

void ShowSettings(HWND dialog) {
  SetDlgItemInt(dialog, IDC_INTERVAL, static_cast<UINT>(speed), FALSE);
  SetDlgItemInt(dialog, IDC_STARS, static_cast<UINT>(stars), TRUE);
  for (const SettingButton& b : kSettingButtons) {
    CheckDlgButton(dialog, b.id, static_cast<UINT>(*b.value));
  }
}

// A text that is not a number reads as 0, without a word to the user.
void TakeSettings(HWND dialog) {
  BOOL translated;
  speed = static_cast<short>(GetDlgItemInt(dialog, IDC_INTERVAL, &translated, FALSE));
  stars = static_cast<short>(GetDlgItemInt(dialog, IDC_STARS, &translated, TRUE));
  for (const SettingButton& b : kSettingButtons) {
    *b.value = static_cast<short>(IsDlgButtonChecked(dialog, b.id));
  }
  if (stars > kMostStars) stars = kMostStars;
  if (stars < 0) stars = 0;
}

}  // namespace

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      LoadSharedStrings();
      LoadSettings();
      ShowSettings(dialog);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        TakeSettings(dialog);
        WriteSettings();
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
