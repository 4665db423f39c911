#include "saver/configure_dialog.h"

#include "resources/resource_ids.h"
#include "saver/settings.h"
#include "saver/settings_file.h"
#include "shell/shared_strings.h"
#include "win16/windows.h"

namespace {

// Settings shown as check boxes and radio buttons, in the order they are set and read.
struct SettingButton {
  short id;
  int16_t* value;
};
const SettingButton kSettingButtons[] = {
    {IDC_SOLID_STAR, &settings::solidStar},
    {IDC_FLAT_STAR, &settings::flatStar},
    {IDC_POINT_STAR, &settings::pointStar},
    {IDC_ROLLING_PLANE, &settings::rollingPlane},
    {IDC_FLING_STARS, &settings::flingStars},
};

void ShowSettings(HWND dialog) {
  SetDlgItemInt(dialog, IDC_INTERVAL, settings::speed, FALSE);
  SetDlgItemInt(dialog, IDC_STARS, static_cast<UINT>(settings::stars), TRUE);
  for (const SettingButton& b : kSettingButtons) {
    CheckDlgButton(dialog, b.id, static_cast<UINT>(*b.value));
  }
}

// A text that is not a number reads as 0, without a word to the user.
void TakeSettings(HWND dialog) {
  BOOL translated;
  settings::speed = static_cast<uint16_t>(GetDlgItemInt(dialog, IDC_INTERVAL, &translated, FALSE));
  settings::stars = static_cast<int16_t>(GetDlgItemInt(dialog, IDC_STARS, &translated, TRUE));
  for (const SettingButton& b : kSettingButtons) {
    *b.value = static_cast<int16_t>(IsDlgButtonChecked(dialog, b.id));
  }
  if (settings::stars > kMostStars) settings::stars = kMostStars;
  if (settings::stars < 0) settings::stars = 0;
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

// The dialog uses only the layer's own controls.
BOOL RegisterConfigClasses(HINSTANCE /*instance*/) { return TRUE; }
