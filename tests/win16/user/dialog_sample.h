// A small dialog shaped like the program's own: two edit-like controls with tab stops,
// OK (default) starting a group that runs on over Cancel and two automatic radio
// buttons without tab stops, then a labelled group with check boxes, one disabled,
// and a hidden radio button.
#pragma once

#include <iterator>

#include "tests/win16/user/user_fixture.h"

namespace nightfog_test {

inline constexpr WORD kSampleDialog = 100;
inline constexpr WORD kHiddenDialog = 101;
inline constexpr short kEdit = 10;
inline constexpr short kRecorder = 11;  // a control of the recording class: it logs its keys
inline constexpr short kRadioOne = 20;
inline constexpr short kRadioTwo = 21;
inline constexpr short kHiddenRadio = 22;
inline constexpr short kLabel = -1;
inline constexpr short kCheck = 30;
inline constexpr short kDisabledCheck = 31;

inline const DialogItemTemplate kSampleItems[] = {
    // id          class      text      x   y   cx  cy  style
    {kEdit,        "EDIT",    "50",     10, 5,  40, 12, WS_BORDER | WS_TABSTOP},
    {kRecorder,    kRecorderClass, "",  60, 5,  20, 12, WS_TABSTOP},
    {IDOK,         "BUTTON",  "OK",     10, 60, 40, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDCANCEL,     "BUTTON",  "Cancel", 60, 60, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {kRadioOne,    "BUTTON",  "One",    10, 25, 40, 10, BS_AUTORADIOBUTTON},
    {kRadioTwo,    "BUTTON",  "Two",    10, 35, 40, 10, BS_AUTORADIOBUTTON},
    {kLabel,       "STATIC",  "Label",  60, 25, 40, 10, SS_LEFT | WS_GROUP},
    {kCheck,       "BUTTON",  "Check",  60, 35, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kDisabledCheck, "BUTTON", "Off",   60, 45, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED},
    {kHiddenRadio, "BUTTON",  "Hidden", 10, 45, 40, 10, BS_AUTORADIOBUTTON, WS_VISIBLE},
};

inline const DialogItemTemplate kHiddenItems[] = {
    {IDOK, "BUTTON", "OK", 10, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

inline constexpr DWORD kSampleStyle = DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

inline const DialogTemplate kSampleTemplates[] = {
    {kSampleDialog, kSampleStyle, 20, 20, 120, 80, "Sample", nullptr, 0, kSampleItems,
     std::size(kSampleItems)},
    {kHiddenDialog, kSampleStyle & ~WS_VISIBLE, 20, 20, 60, 40, "Hidden", nullptr, 0, kHiddenItems,
     std::size(kHiddenItems)},
};

class SampleDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    UseSample();
  }
  void StartScripted(const char* script) {
    DialogTest::StartScripted(script);
    UseSample();
  }
  void UseSample() { UseTemplates(kSampleTemplates, std::size(kSampleTemplates)); }
};

}  // namespace nightfog_test
