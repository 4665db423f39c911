// Every character code page 932 holds reaches the password edit on X11, though the
// input method is off while a password is typed: half-width kana and kanji typed with
// xdotool, and kana from a key that xmodmap maps, open a saver whose password they are.
// (xdotool maps each character to a spare key in turn: slowly, so that the program reads
// every key with the map it was typed with.)
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/desktop_session.h"
#include "shell/scramble_password.h"
#include "tests/cp932_password_entry.h"

namespace {

using nightfog_test::RunCommand;
using nightfog_test::WaitUntil;
using nightfog_test::Whitish;
using namespace std::chrono_literals;

constexpr int kDialogWhite = 5000;  // the face of a dialog: more white than the scene shows

std::string Scrambled(std::string text) {
  text.resize(kPasswordLength + 1, '\0');
  ScramblePassword(text.data());
  return text.c_str();
}

struct Typing {
  const char* name;
  std::string password;                        // code page 932
  std::vector<std::string> keyMap;             // xmodmap expressions, first
  std::vector<std::vector<std::string>> keys;  // xdotool commands
};

using TextInputTest = nightfog_test::DesktopSession;

TEST_F(TextInputTest, KanaAndKanjiReachThePasswordEdit) {
  const Typing kTypings[] = {
      // Xlib gives the kana keysyms as full-width katakana: アイ.
      {"xmodmap key", "\x83\x41\x83\x43", {"keycode 200 = kana_A", "keycode 201 = kana_I"},
       {{"key", "kana_A"}, {"key", "kana_I"}}},
      {"xdotool type", "\xb1\x95\x5c" "a", {}, {{"type", "--delay", "150", "\xef\xbd\xb1\xe8\xa1\xa8" "a"}}},
  };
  for (const Typing& typing : kTypings) {
    SCOPED_TRACE(typing.name);
    std::ofstream(windir_ + "/control.ini", std::ios::binary)
        << "[ScreenSaver.Vesko]\r\nPWProtected=1\r\n[" << nightfog_test::kPasswordSection << "]\r\n"
        << nightfog_test::kPasswordKey << "=" << Scrambled(typing.password) << "\r\n";
    for (const std::string& expression : typing.keyMap) {
      ASSERT_TRUE(RunCommand({"xmodmap", "-e", expression}, display_));
    }
    Start({"/s"});
    ExpectDrawingWithinASecond();
    ASSERT_TRUE(Xdotool({"key", "F2"}));
    ASSERT_TRUE(WaitUntil([&] { return client_->CountPixels(client_->Root(), Whitish) > kDialogWhite; }, 2s))
        << "no request\n" << Output();
    for (const std::vector<std::string>& command : typing.keys) ASSERT_TRUE(Xdotool(command));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    ExpectExitStatus(0, 3s);
    program_.reset();
  }
}

}  // namespace
