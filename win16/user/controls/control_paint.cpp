/*
 * Paints each kind of button from a snapshot of its state, keeping nothing between calls. The push
 * button, check box and radio button first fill the client area and then draw over it, so the
 * order of the drawing steps matters; the group box draws only its frame and text. Check boxes and
 * radio buttons share the box position and the label with its focus frame, while the push button
 * centres its own text. Client rectangles are taken to start at 0,0, so right and bottom serve as
 * width and height.
 */
#include "win16/user/controls/control_paint.h"

#include <algorithm>
#include <cstring>

#include "win16/gdi/gdi.h"
#include "win16/gdi/text_layout.h"
#include "win16/user/look.h"
#include "win16/user/user.h"

namespace win16::user {
namespace {

using namespace look;

constexpr short kTextHeight = gdi::kTextHeight;
// Also the number of rows and columns in kRadioPicture, so the two must change together.
constexpr short kBoxSize = 12;
constexpr short kLabelGap = 4;      // between a box and its text
constexpr short kGroupTextX = 8;    // where a group box's text starts
constexpr short kGroupTextGap = 2;  // frame left open on each side of that text

// The round box: K outline, W inside, D the dot of a checked button.
const char* const kRadioPicture[kBoxSize] = {
    "....KKKK....",
    "..KKWWWWKK..",
    ".KWWWWWWWWK.",
    ".KWWWDDWWWK.",
    "KWWWDDDDWWWK",
    "KWWDDDDDDWWK",
    "KWWDDDDDDWWK",
    "KWWWDDDDWWWK",
    ".KWWWDDWWWK.",
    ".KWWWWWWWWK.",
    "..KKWWWWKK..",
    "....KKKK....",
};

// As drawn: a mnemonic's "&" takes no room.
short TextWidthOf(LPCSTR text) {
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT only measures, filling in the rectangle without drawing, so no device context is
  // needed.
  DrawText(0, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
  return r.right;
}

COLORREF TextColour(const ButtonLook& look) { return look.enabled ? kButtonText : kGrayText; }

void Pixel(HDC dc, int x, int y, COLORREF colour) {
  // Rectangles leave out their right and bottom edges, so one pixel is a rectangle of width and
  // height 1.
  Fill(dc, RECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 1),
                static_cast<int16_t>(y + 1)},
       colour);
}

// A label drawn on one line from x, vertically centred, with the focus frame around it.
void Label(HDC dc, const RECT& client, short x, const ButtonLook& look) {
  if (look.text[0] == '\0') return;
  short top = static_cast<short>((client.bottom - client.top - kTextHeight) / 2);
  RECT r{x, top, client.right, static_cast<int16_t>(top + kTextHeight)};
  Text(dc, look.text, -1, r, DT_LEFT | DT_SINGLELINE, TextColour(look));
  if (look.focused) {
    // The frame is one pixel wider than the text on each side, but a long label must not push it
    // past the client area.
    RECT focus{static_cast<int16_t>(x - 1), top, static_cast<int16_t>(x + TextWidthOf(look.text) + 1),
               static_cast<int16_t>(top + kTextHeight)};
    if (focus.right > client.right) focus.right = client.right;
    DrawFocusRect(dc, &focus);
  }
}

// In a client area 20 high the box starts at (20 - 12) / 2 = 4 and covers rows 4 to 15.
short BoxTop(const RECT& client) {
  return static_cast<short>((client.bottom - client.top - kBoxSize) / 2);
}

}  // namespace

void PaintPushButton(HDC dc, const RECT& client, const ButtonLook& look, bool isDefault) {
  short w = client.right;
  short h = client.bottom;
  Fill(dc, client, kWindow);  // shows in the rounded corners
  // The border leaves the four corner pixels out: a rounded look.
  HorizontalLine(dc, 1, static_cast<short>(w - 1), 0, kFrame);
  HorizontalLine(dc, 1, static_cast<short>(w - 1), static_cast<short>(h - 1), kFrame);
  VerticalLine(dc, 0, 1, static_cast<short>(h - 1), kFrame);
  VerticalLine(dc, static_cast<short>(w - 1), 1, static_cast<short>(h - 1), kFrame);
  // The area inside the border. A button of 80 by 24 has the face 1,1 to 79,23; the default
  // button's second outline shrinks it to 2,2 to 78,22.
  RECT face{1, 1, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1)};
  if (isDefault) {
    Outline(dc, face, kFrame);
    face = Inflate(face, -1, -1);
  }
  Fill(dc, face, kButtonFace);
  short offset = 0;
  if (look.pushed) {
    // Pressed in: a shadow along the top and left, the text one pixel down and right.
    HorizontalLine(dc, face.left, face.right, face.top, kButtonShadow);
    VerticalLine(dc, face.left, face.top, face.bottom, kButtonShadow);
    offset = 1;
  } else {
    // The highlight stops a pixel short at its far ends, leaving those corners to the shadow.
    HorizontalLine(dc, face.left, static_cast<short>(face.right - 1), face.top, kButtonHighlight);
    VerticalLine(dc, face.left, face.top, static_cast<short>(face.bottom - 1), kButtonHighlight);
    // Two shadow lines, the inner one starting a pixel further in, give a slanted corner. For the
    // face 1,1 to 79,23 the bottom lines are row 22 from column 2 and row 21 from column 3.
    for (short i = 1; i <= 2; ++i) {
      HorizontalLine(dc, static_cast<short>(face.left + i), face.right,
                     static_cast<short>(face.bottom - i), kButtonShadow);
      VerticalLine(dc, static_cast<short>(face.right - i), static_cast<short>(face.top + i),
                   face.bottom, kButtonShadow);
    }
  }
  if (look.text[0] == '\0') return;
  short textWidth = TextWidthOf(look.text);
  // With a width of 80 and text 40 wide, x is 20, or 21 while pressed.
  short x = static_cast<short>((w - textWidth) / 2 + offset);
  short y = static_cast<short>((h - kTextHeight) / 2 + offset);
  RECT inside = Inflate(face, -1, -1);
  RECT r{x, y, static_cast<int16_t>(x + textWidth), static_cast<int16_t>(y + kTextHeight)};
  Text(dc, look.text, -1, r, DT_LEFT | DT_SINGLELINE, TextColour(look));
  if (look.focused) {
    RECT focus = Inflate(r, 1, 0);
    // Clipped to the inside of the face, so the focus frame of a long label doesn't run over the
    // border.
    focus = RECT{std::max(focus.left, inside.left), std::max(focus.top, inside.top),
                 std::min(focus.right, inside.right), std::min(focus.bottom, inside.bottom)};
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheckBox(HDC dc, const RECT& client, const ButtonLook& look) {
  Fill(dc, client, kWindow);
  short top = BoxTop(client);
  RECT box{0, top, kBoxSize, static_cast<int16_t>(top + kBoxSize)};
  Outline(dc, box, kFrame);
  Fill(dc, Inflate(box, -1, -1), look.pushed ? kButtonFace : kWindow);
  if (look.check == 1) {
    // Draws both diagonals inside the outline. Step 0 sets columns 1 and 10, step 9 sets 10 and 1,
    // ten rows in all.
    for (short i = 0; i < kBoxSize - 2; ++i) {
      Pixel(dc, 1 + i, top + 1 + i, kFrame);
      Pixel(dc, kBoxSize - 2 - i, top + 1 + i, kFrame);
    }
  } else if (look.check == 2) {
    // The indeterminate state is a grey block of 8 by 8, with a one-pixel ring left between it and
    // the outline.
    Fill(dc, Inflate(box, -2, -2), kGrayText);
  }
  Label(dc, client, kBoxSize + kLabelGap, look);
}

void PaintRadioButton(HDC dc, const RECT& client, const ButtonLook& look) {
  Fill(dc, client, kWindow);
  short top = BoxTop(client);
  COLORREF inside = look.pushed ? kButtonFace : kWindow;
  for (short row = 0; row < kBoxSize; ++row) {
    for (short column = 0; column < kBoxSize; ++column) {
      char c = kRadioPicture[row][column];
      if (c == '.') continue;
      // The dot's pixels take the inside colour unless the button is checked, so one picture
      // serves both states. Corner pixels marked '.' keep the background filled above.
      COLORREF colour = c == 'K' ? kFrame : inside;
      if (c == 'D' && look.check != 0) colour = kFrame;
      Pixel(dc, column, top + row, colour);
    }
  }
  Label(dc, client, kBoxSize + kLabelGap, look);
}

void PaintGroupBox(HDC dc, const RECT& client, const ButtonLook& look) {
  // Half the text height down, so the frame's top edge runs through the middle of the text.
  short frameTop = kTextHeight / 2;
  Outline(dc, RECT{0, frameTop, client.right, client.bottom}, kFrame);
  if (look.text[0] == '\0') return;
  short width = TextWidthOf(look.text);
  // Wipes a one-pixel-high piece of the top edge to make room for the text. Text 40 wide opens the
  // frame from column 6 up to 50.
  Fill(dc, RECT{kGroupTextX - kGroupTextGap, frameTop,
                static_cast<int16_t>(kGroupTextX + width + kGroupTextGap),
                static_cast<int16_t>(frameTop + 1)},
       kWindow);
  RECT r{kGroupTextX, 0, static_cast<int16_t>(kGroupTextX + width), kTextHeight};
  Text(dc, look.text, -1, r, DT_LEFT | DT_SINGLELINE, TextColour(look));
}

}  // namespace win16::user
