// The resources as the dialog manager and LoadString will see them.
#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/shared_strings.h"

namespace {

// Checks the dialog and string tables against what a person and the dialog manager should get from
// them. Lookups by id feed the tests, which turn code page 932 bytes into UTF-8 before comparing
// texts, while geometry, focus, grouping and visibility are read straight from the item arrays.
// Item order matters: expected texts are addressed by index, and the first tab stop and the radio
// groups come from walking the items in template order. The tests only read the tables, so they
// can run in any order.
const DialogTemplate* FindDialog(WORD id) {
  for (size_t i = 0; i < nightfogDialogCount; ++i) {
    if (nightfogDialogs[i].id == id) return &nightfogDialogs[i];
  }
  return nullptr;
}

// The first entry wins when an id occurs twice; nullptr means the id is absent, so callers assert
// before dereferencing.
const StringResource* FindString(UINT id) {
  for (size_t i = 0; i < nightfogStringCount; ++i) {
    if (nightfogStrings[i].id == id) return &nightfogStrings[i];
  }
  return nullptr;
}

// Code page 932 bytes as UTF-8, or "<invalid>" when they are not valid code page 932.
std::string FromCodePage932(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no converter>";
  std::string in = bytes;
  // Four output bytes per input byte is ample: a half-width katakana grows from one byte to three,
  // so "ｷｬﾝｾﾙ" turns 5 bytes into 15 and gets 24.
  std::string out(in.size() * 4 + 4, '\0');
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // A malformed or truncated sequence makes iconv fail, so bad bytes become a visible mismatch,
  // not a partial text.
  if (result == static_cast<size_t>(-1)) return "<invalid>";
  // outLeft counts the unused tail, which must go or the padding zeros would break the comparison.
  out.resize(out.size() - outLeft);
  return out;
}

struct ExpectedText {
  WORD dialog;
  size_t item;  // index in template order
  const char* utf8;
};

const ExpectedText kExpectedTexts[] = {
    {IDD_CONFIGURE, 0, "Interval (\x1ET\x1F" "ｶ):"},
    {IDD_CONFIGURE, 2, "Star     (\x1EX\x1F" "ｴ):"},
    {IDD_CONFIGURE, 5, "ｷｬﾝｾﾙ"},
    {IDD_CONFIGURE, 8, "Model :"},
    {IDD_PASSWORD, 0,
     "このスクリーン セーバーはパスワードによりプロテクトされています。"
     "Windows画面に戻るには、このスクリーン セーバーのパスワードを入力しなければなりません。"},
    {IDD_PASSWORD, 1, "パスワード:"},
    {IDD_PASSWORD, 4, "ｷｬﾝｾﾙ"},
    {IDD_BAD_PASSWORD, 1, "パスワードが正しくありません。\nパスワードをもう一度入力してください。"},
};

TEST(DialogResources, TextsAreTheCodePage932FormOfTheDialogTexts) {
  for (const ExpectedText& e : kExpectedTexts) {
    const DialogTemplate* dialog = FindDialog(e.dialog);
    ASSERT_NE(dialog, nullptr) << e.dialog;
    // Must be fatal, because the next line indexes the array.
    ASSERT_LT(e.item, dialog->itemCount);
    EXPECT_EQ(FromCodePage932(dialog->items[e.item].text), e.utf8)
        << "dialog " << e.dialog << " item " << e.item;
  }
  // Both ids also occur in kExpectedTexts, so a missing dialog has already ended the test before
  // this unchecked dereference.
  for (WORD id : {IDD_PASSWORD, IDD_BAD_PASSWORD}) {
    EXPECT_EQ(FromCodePage932(FindDialog(id)->caption), "<スクリーン セーバーの名前>");
  }
}

TEST(DialogResources, ControlsLieWithinTheirDialog) {
  for (size_t d = 0; d < nightfogDialogCount; ++d) {
    const DialogTemplate& dialog = nightfogDialogs[d];
    for (size_t i = 0; i < dialog.itemCount; ++i) {
      const DialogItemTemplate& item = dialog.items[i];
      EXPECT_GE(item.x, 0);
      EXPECT_GE(item.y, 0);
      // Touching the right or bottom edge is allowed, hence not strictly less.
      EXPECT_LE(item.x + item.cx, dialog.cx) << "dialog " << dialog.id << " item " << i;
      EXPECT_LE(item.y + item.cy, dialog.cy) << "dialog " << dialog.id << " item " << i;
    }
  }
}

// The focus goes to the first tab stop: the edit the user types into first.
TEST(DialogResources, FirstTabStopIsTheFirstEdit) {
  const std::pair<WORD, short> kFirstTabStop[] = {{IDD_CONFIGURE, IDC_INTERVAL},
                                                  {IDD_PASSWORD, IDC_PASSWORD_EDIT}};
  for (auto [dialogId, controlId] : kFirstTabStop) {
    const DialogTemplate* dialog = FindDialog(dialogId);
    ASSERT_NE(dialog, nullptr);
    short first = 0;
    for (size_t i = 0; i < dialog->itemCount; ++i) {
      const DialogItemTemplate& item = dialog->items[i];
      // A disabled control cannot take the focus, so its tab stop is passed over.
      if ((item.style & WS_TABSTOP) && !(item.style & WS_DISABLED)) {
        first = item.id;
        break;
      }
    }
    EXPECT_EQ(first, controlId) << "dialog " << dialogId;
  }
}

// A group runs from a control with the group style to the next one; automatic radio
// buttons exclude each other within it.
std::vector<std::set<short>> RadioGroups(const DialogTemplate& dialog) {
  // Starts with one empty group so that back() is valid and buttons ahead of any WS_GROUP have a
  // place.
  std::vector<std::set<short>> groups(1);
  for (size_t i = 0; i < dialog.itemCount; ++i) {
    const DialogItemTemplate& item = dialog.items[i];
    // An empty group is reused, so successive WS_GROUP controls without radio buttons add no extra
    // groups.
    if ((item.style & WS_GROUP) && !groups.back().empty()) groups.emplace_back();
    // The low four bits hold the button type as a number, not as flags, so they are masked and
    // compared whole.
    if (std::string(item.className) == "BUTTON" && (item.style & 0x0F) == BS_AUTORADIOBUTTON) {
      groups.back().insert(item.id);
    }
  }
  // Only the last group can still be empty, when no radio button follows the final WS_GROUP.
  std::erase_if(groups, [](const std::set<short>& g) { return g.empty(); });
  return groups;
}

TEST(DialogResources, ModelButtonsFormOneGroupApartFromTheDisabledOnes) {
  const DialogTemplate* dialog = FindDialog(IDD_CONFIGURE);
  ASSERT_NE(dialog, nullptr);
  std::vector<std::set<short>> expected = {{IDC_ROLLING_PLANE, IDC_FLING_STARS},
                                           {IDC_TREE, IDC_DRAGON_MODEL}};
  EXPECT_EQ(RadioGroups(*dialog), expected);
}

TEST(DialogResources, OnlyTheDragonModelButtonIsHidden) {
  for (size_t d = 0; d < nightfogDialogCount; ++d) {
    const DialogTemplate& dialog = nightfogDialogs[d];
    for (size_t i = 0; i < dialog.itemCount; ++i) {
      const DialogItemTemplate& item = dialog.items[i];
      bool hidden = (item.clearedStyle & WS_VISIBLE) != 0;
      // Comparing for equality checks both directions: this button must be hidden and every other
      // item must not be.
      EXPECT_EQ(hidden, dialog.id == IDD_CONFIGURE && item.id == IDC_DRAGON_MODEL)
          << "dialog " << dialog.id << " item " << i;
    }
  }
}

TEST(StringResources, EachTextFitsTheBufferItIsLoadedInto) {
  struct Entry {
    UINT id;
    size_t bufferSize;
    const char* utf8;
  };
  const Entry kEntries[] = {
      {IDS_PASSWORD_SWITCH, sizeof passwordSwitchKey, "PWProtected"},
      {IDS_SETTINGS_FILE, sizeof settingsFile, "control.ini"},
      {IDS_PASSWORD_SECTION, sizeof passwordSection, "スクリーン セーバー"},
      {IDS_PASSWORD_KEY, sizeof passwordKey, "パスワード"},
      {IDS_SETTINGS_SECTION, sizeof settingsSection, "ScreenSaver.Vesko"},
  };
  for (const Entry& e : kEntries) {
    const StringResource* s = FindString(e.id);
    ASSERT_NE(s, nullptr) << e.id;
    EXPECT_EQ(FromCodePage932(s->text), e.utf8);
    // Size is counted in code page 932 bytes, and strictly less leaves room for the terminator:
    // "スクリーン セーバー" is 9 two-byte characters and a space, 19 bytes, so it needs a buffer of at
    // least 20.
    EXPECT_LT(std::string(s->text).size(), e.bufferSize) << e.id;
  }
}

}  // namespace
