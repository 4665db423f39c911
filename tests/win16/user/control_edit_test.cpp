// The single-line edit: its text model, then the control typed into through scripts.
#include <gmock/gmock.h>

#include <iterator>
#include <string>

#include "tests/win16/user/user_fixture.h"
#include "win16/user/controls/edit_buffer.h"

namespace nightfog_test {
namespace {

using win16::user::EditBuffer;

// "a", the double-byte "あ" (0x82 0xA0), "b".
const char kMixed[] = "a\x82\xA0" "b";

TEST(EditBuffer, CaretAndSelectionStayOnCharacterBoundaries) {
  EditBuffer buffer;
  buffer.SetText(kMixed);
  // Offsets count bytes: the double-byte character fills bytes 1 and 2, so 2 is no boundary and
  // the text ends at 4.
  EXPECT_EQ(buffer.Boundaries(), (std::vector<size_t>{0, 1, 3, 4}));
  buffer.Select(2, 2);  // inside the double-byte character
  EXPECT_EQ(buffer.Caret(), 1u);
  buffer.PlaceCaret(1, false);
  buffer.MoveRight(false);
  EXPECT_EQ(buffer.Caret(), 3u) << "one step passes the whole double-byte character";
  // Backspace from 3 and, further down, Delete from 1 both take bytes 1 and 2 together; removing
  // one byte would leave half a character.
  EXPECT_TRUE(buffer.Backspace());
  EXPECT_EQ(buffer.Text(), "ab");
  buffer.SetText(kMixed);
  buffer.PlaceCaret(1, false);
  EXPECT_TRUE(buffer.Delete());
  EXPECT_EQ(buffer.Text(), "ab");
  buffer.Select(0, 999);
  EXPECT_EQ(buffer.SelectionEnd(), 2u) << "past the end means the end";
}

TEST(EditBuffer, TypingReplacesTheSelectionWithinTheLimitAndTheFit) {
  EditBuffer buffer;
  buffer.SetText("hello");
  buffer.Select(1, 4);
  // The second argument of Insert is a test of whether the resulting text fits; nullptr leaves
  // only the limit to refuse. "X" replaces "ell", and the caret lands behind it.
  EXPECT_TRUE(buffer.Insert("X", nullptr));
  EXPECT_EQ(buffer.Text(), "hXo");
  EXPECT_EQ(buffer.Caret(), 2u);

  // The limit counts the whole text, not what is typed: "hXo" has room for one more byte.
  buffer.SetLimit(4);
  EXPECT_TRUE(buffer.Insert("Y", nullptr));
  EXPECT_FALSE(buffer.Insert("Z", nullptr)) << "a fifth byte passes the limit";
  EXPECT_EQ(buffer.Text(), "hXYo");
  buffer.Select(0, 4);
  EXPECT_TRUE(buffer.Insert("new", nullptr)) << "replacing the selection makes room";

  // The predicate gets the text as it would be after the insertion. "news" is within the limit of
  // 4, so only the predicate can refuse it here.
  auto threeAtMost = [](const std::string& candidate) { return candidate.size() <= 3; };
  EXPECT_FALSE(buffer.Insert("s", threeAtMost));
  EXPECT_EQ(buffer.Text(), "new");
  EXPECT_EQ(buffer.Caret(), 3u) << "a refused insertion leaves the caret too";

  // Zero selects the largest limit instead of forbidding all typing.
  buffer.SetLimit(0);
  EXPECT_EQ(buffer.Limit(), EditBuffer::kLargestLimit);
  buffer.SetText("far longer than any limit set before");
  EXPECT_EQ(buffer.Caret(), 0u) << "setting the text is not typing: no limit, caret at the start";
}

// From "abcdef" with 1 to 4 selected (the caret at 4).
TEST(EditBuffer, ArrowsCollapseASelectionUnlessExtending) {
  // The anchor is the end of the selection that stays put while the caret moves; without
  // extending, both end up at the same place.
  struct Case {
    void (EditBuffer::*move)(bool);
    bool extend;
    size_t caret;
    size_t anchor;
  };
  // Without extending, MoveLeft goes to the selection's start at 1, not one step left of the caret
  // to 3. Extending keeps the anchor at 1, so Home puts the caret before it and selects 0 to 1.
  const Case cases[] = {
      {&EditBuffer::MoveLeft, false, 1, 1},  {&EditBuffer::MoveRight, false, 4, 4},
      {&EditBuffer::MoveLeft, true, 3, 1},   {&EditBuffer::MoveRight, true, 5, 1},
      {&EditBuffer::Home, true, 0, 1},       {&EditBuffer::End, false, 6, 6},
  };
  for (const Case& c : cases) {
    EditBuffer buffer;
    buffer.SetText("abcdef");
    buffer.Select(1, 4);
    (buffer.*c.move)(c.extend);
    EXPECT_EQ(buffer.Caret(), c.caret);
    // The caret may lie on either side of the anchor, while the selection is reported with its
    // smaller offset first.
    EXPECT_EQ(buffer.SelectionStart(), std::min(c.caret, c.anchor));
    EXPECT_EQ(buffer.SelectionEnd(), std::max(c.caret, c.anchor));
  }
}

constexpr WORD kEditDialog = 200;
constexpr short kPlain = 101;
constexpr short kPassword = 102;
constexpr short kNarrow = 103;
constexpr short kScrolling = 104;
constexpr short kMaskReference = 105;

// The scripts rely on this order: TAB goes from kPlain to kPassword, kNarrow and kScrolling.
// kMaskReference has no tab stop, so TAB passes it by, and it has the size of kPassword so that
// their pictures can be compared.
const DialogItemTemplate kEditItems[] = {
    // id            class    text x   y   cx  cy  style
    {kPlain,         "EDIT",  "",  5,  5,  60, 12, WS_BORDER | WS_TABSTOP},
    {kPassword,      "EDIT",  "",  5,  20, 60, 12, WS_BORDER | WS_TABSTOP | ES_PASSWORD},
    {kNarrow,        "EDIT",  "",  5,  35, 12, 12, WS_BORDER | WS_TABSTOP},
    {kScrolling,     "EDIT",  "",  30, 35, 12, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {kMaskReference, "EDIT",  "",  75, 20, 60, 12, WS_BORDER},
    {IDOK,           "BUTTON", "OK", 5, 55, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

const DialogTemplate kEditTemplates[] = {
    {kEditDialog, DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 150, 80, "Edits",
     nullptr, 0, kEditItems, std::size(kEditItems)},
};

class EditControlTest : public DialogTest {
 protected:
  // StartScripted sets up a fresh USER and clears the dialog log, so the dialog has to be created
  // after it. Text and limits set between Start and RunUntil are in place before the first
  // scripted event.
  void Start(const char* script) {
    StartScripted(script);
    UseTemplates(kEditTemplates, std::size(kEditTemplates));
    dialog = Modeless(kEditDialog);
    ASSERT_NE(dialog, 0);
  }

  std::string TextOf(short id) {
    // Longer than any text typed in these tests; GetDlgItemText would cut a longer one to fit.
    char text[128];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }

  // Keeps the order in which the parent received them, with repeats.
  std::vector<WORD> NotificationsOf(short id) {
    std::vector<WORD> out;
    for (auto command : Commands()) {
      if (command.first == static_cast<WORD>(id)) out.push_back(command.second);
    }
    return out;
  }

  HWND dialog = 0;
};

TEST_F(EditControlTest, TypingAndTheEditingKeys) {
  // The dialog procedure answers WM_INITDIALOG with TRUE, which gives the first tab stop the
  // focus, so the typing reaches kPlain without a click.
  Start(
      "10 type hello\n"
      "20 key LEFT\n21 key LEFT\n22 key BACK\n"  // "helo", caret after "he"
      "30 key HOME\n31 key DELETE\n"             // "elo"
      "40 key END\n41 type !\n"                  // "elo!"
      "50 key SHIFT+LEFT\n51 key SHIFT+LEFT\n52 type ?\n"  // "el?"
      "60 key SHIFT+HOME\n61 key RIGHT\n62 type +\n");  // collapse to the end
  RunUntil(dialog, 100);
  EXPECT_EQ(TextOf(kPlain), "el?+");
}

TEST_F(EditControlTest, DoubleByteCharactersTypeAndEraseWhole) {
  Start("10 type \xE3\x81\x82\xE3\x81\x84\n20 key BACK\n");  // "あい" in UTF-8
  RunUntil(dialog, 15);
  // The script is UTF-8, but the edit keeps the double-byte code, two bytes for each character;
  // Backspace then removes the last two.
  EXPECT_EQ(TextOf(kPlain), "\x82\xA0\x82\xA2");
  RunUntil(dialog, 25);
  EXPECT_EQ(TextOf(kPlain), "\x82\xA0");
}

TEST_F(EditControlTest, LimitRefusesTypingAndTellsTheParent) {
  Start("10 type abcdef\n");
  // Posted, so it takes effect once RunUntil fetches messages, ahead of the typing at 10.
  PostMessage(GetDlgItem(dialog, kPlain), EM_LIMITTEXT, 3, 0);
  RunUntil(dialog, 20);
  EXPECT_EQ(TextOf(kPlain), "abc");
  // Contains, not an exact list, because the edit sends other notifications too, such as those for
  // the focus.
  EXPECT_THAT(NotificationsOf(kPlain), ::testing::Contains(EN_MAXTEXT));
}

// The narrow edits are 24 pixels wide: 22 inside the border, room for two characters
// with the margin and the caret.
TEST_F(EditControlTest, WithoutAutoScrollTypingThatNoLongerFitsIsRefused) {
  // At 8 pixels a character, "ab" takes 16 of the 22 pixels and a third character would need 24.
  // The TAB at 30 moves on to the scrolling edit.
  Start("10 key TAB\n11 key TAB\n20 type abcd\n30 key TAB\n40 type abcdefgh\n");
  RunUntil(dialog, 35);
  EXPECT_EQ(TextOf(kNarrow), "ab");
  EXPECT_THAT(NotificationsOf(kNarrow), ::testing::Contains(EN_MAXTEXT));
  RunUntil(dialog, 50);
  EXPECT_EQ(TextOf(kScrolling), "abcdefgh") << "an edit that scrolls takes it all";
}

// Masks show nothing of the text, so a password edit scrolls rather than refuse a
// character its limit allows: the caret at the end of a long password stays in view.
TEST_F(EditControlTest, PasswordTakesCharactersUpToItsLimitBeyondItsWidth) {
  Start("10 key TAB\n20 type abcdefghijklmnopqrstuvwxyz\n");
  const HWND password = GetDlgItem(dialog, kPassword);
  // Twenty masks need about 160 pixels, more than the 120 of the whole edit, so the width would
  // refuse them long before the limit does.
  PostMessage(password, EM_LIMITTEXT, 20, 0);
  RunUntil(dialog, 30);
  EXPECT_EQ(TextOf(kPassword), "abcdefghijklmnopqrst");
  EXPECT_THAT(NotificationsOf(kPassword), ::testing::Contains(EN_MAXTEXT));
  // The caret is the only column inside the border that is black over a whole line of
  // text; the masks are shorter.
  const RECT box = ScreenRectOf(password);
  const int middle = (box.top + box.bottom) / 2;
  int caretColumns = 0;
  // The border's own left and right columns are left out, as they are black over the full height
  // and would count as carets.
  for (int x = box.left + 1; x < box.right - 1; ++x) {
    bool black = true;
    for (int y = middle - 6; y <= middle + 6; ++y) black = black && ScreenPixel(x, y) == 0x000000;
    caretColumns += black;
  }
  EXPECT_EQ(caretColumns, 1) << "the caret after the last character is in view";
}

TEST_F(EditControlTest, PasswordShowsOneMaskForEveryCharacter) {
  Start("10 key TAB\n20 type ab\xE3\x81\x82\n30 key TAB\n");
  // Three stars for "a", "b" and one double-byte character: a mask for each byte would show four.
  // The last TAB takes the focus away, and with it the caret that would spoil the comparison.
  SetDlgItemText(dialog, kMaskReference, "***");
  RunUntil(dialog, 40);
  EXPECT_EQ(TextOf(kPassword), "ab\x82\xA0") << "the text itself is kept";
  // Neither edit has the focus now: their pictures must be the same.
  RECT masked = ScreenRectOf(GetDlgItem(dialog, kPassword));
  RECT reference = ScreenRectOf(GetDlgItem(dialog, kMaskReference));
  int differences = 0;
  int inked = 0;
  for (int y = 0; y < masked.bottom - masked.top; ++y) {
    for (int x = 0; x < masked.right - masked.left; ++x) {
      uint32_t a = ScreenPixel(masked.left + x, masked.top + y);
      differences += a != ScreenPixel(reference.left + x, reference.top + y);
      inked += a == 0x000000;
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(inked, 30 + 2 * (masked.right - masked.left)) << "the masks are drawn, not just the border";
}

TEST_F(EditControlTest, FocusChangesAreNotifiedInOrder) {
  Start("10 key TAB\n");
  // Drops what was recorded while the dialog was created, so the exact list below holds only what
  // the TAB causes.
  DialogLog().clear();
  RunUntil(dialog, 20);
  EXPECT_EQ(Commands(), (std::vector<std::pair<WORD, WORD>>{{kPlain, EN_KILLFOCUS},
                                                             {kPassword, EN_SETFOCUS}}));
}

// The plain edit's client area starts at (31, 31) on the screen; its text one pixel in.
TEST_F(EditControlTest, ClickPlacesTheCaretAtTheNearestCharacterBoundary) {
  // The text starts at 32, so the click is 15 pixels into it. The boundaries are 8 pixels apart
  // and the nearest is 16, between "b" and "c".
  Start("10 click 47 40\n20 type X\n");
  SetDlgItemText(dialog, kPlain, "abcd");
  RunUntil(dialog, 30);
  EXPECT_EQ(TextOf(kPlain), "abXcd");
}

TEST_F(EditControlTest, SelectionShowsOnlyWithFocusUnlessAskedTo) {
  Start("30 key TAB\n");
  SetDlgItemText(dialog, kPlain, "abcd");
  // The low word is the start and the high word the end; 0xFFFF lies past the text and is cut to
  // its length, as the 4 read back at the end shows.
  SendDlgItemMessage(dialog, kPlain, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
  RunUntil(dialog, 20);
  RECT plain = ScreenRectOf(GetDlgItem(dialog, kPlain));
  auto navyPixels = [&] {
    int count = 0;
    // Counts along a single row through the text. Four characters span 32 pixels, so asking for
    // more than 20 leaves room for the strokes of the letters.
    for (int x = plain.left; x < plain.right; ++x) count += ScreenPixel(x, plain.top + 6) == 0x000080;
    return count;
  };
  EXPECT_GT(navyPixels(), 20) << "selected and focused";
  RunUntil(dialog, 40);
  EXPECT_EQ(navyPixels(), 0) << "the focus went on: the selection is hidden";
  EXPECT_EQ(SendDlgItemMessage(dialog, kPlain, EM_GETSEL, 0, 0), MAKELONG(0, 4)) << "but kept";
}

}  // namespace
}  // namespace nightfog_test
