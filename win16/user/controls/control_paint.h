// How buttons look: drawn into the button's client area on a white dialog.
#pragma once

#include "win16/types.h"

namespace win16::user {

struct ButtonLook {
  LPCSTR text;
  bool pushed;
  bool focused;
  bool enabled;
  UINT check;  // 0, 1 (checked) or 2 (indeterminate)
};

// A grey face with a white highlight, a dark-grey shadow and a black border with
// rounded corners, two pixels thick on the default button.
void PaintPushButton(HDC dc, const RECT& client, const ButtonLook& look, bool isDefault);
// A square box (a cross when checked) or a round one (a dot), the text to its right.
void PaintCheckBox(HDC dc, const RECT& client, const ButtonLook& look);
void PaintRadioButton(HDC dc, const RECT& client, const ButtonLook& look);
// A black frame with the text in its top edge; the inside is left as it is.
void PaintGroupBox(HDC dc, const RECT& client, const ButtonLook& look);

}  // namespace win16::user
