/*
 * Plays scripted input through a display without a window and checks the events, the simulated
 * clock and the snapshots that result. ParseScript turns text into timed lines, HeadlessDisplay
 * takes the script, and WaitEvent hands out its events while moving the clock. A deadline is a
 * point on that clock, not a duration, and nullopt waits without limit. The order of waits
 * therefore matters within a test: each one starts from the time and the script position the
 * previous one left.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "win16/display/display_lost.h"
#include "win16/display/headless/headless_display.h"
#include "win16/gdi/png.h"

namespace {

using win16::HeadlessDisplay;
using win16::InputEvent;
using win16::InputKind;
using win16::WaitResult;
using win16::headless::ParseScript;
using win16::headless::Script;

// Thrown by the handler to get out of a wait that would never end; a type of its own keeps the
// catch from taking other exceptions.
struct LostDisplay {
  std::string reason;
};

// EXPECT is used because ASSERT cannot stand in a function that returns a value; after a parse
// error the test goes on with whatever the script holds.
Script Parsed(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript(text, &script, &error)) << error;
  return script;
}

// Events due exactly at the deadline are still collected, so callers pass the time of the script's
// last line. With nullopt the loop would not end in a timeout: once the script is used up, the
// wait counts as a lost display.
std::vector<InputEvent> Drain(HeadlessDisplay& display, std::optional<uint32_t> deadline) {
  std::vector<InputEvent> events;
  InputEvent e{};
  while (display.WaitEvent(&e, deadline) == WaitResult::Event) events.push_back(e);
  return events;
}

TEST(HeadlessScript, MalformedLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"10 key\n", "1: key takes one key name"},
      {"10 key F13\n", "1: unknown key \"F13\""},
      {"# fine\n\nx key A\n", "3: the time \"x\" is not a number"},
      {"10 move 1\n", "1: move takes X and Y"},
      {"10 move a b\n", "1: X and Y must be numbers"},
      {"10 click 1 2 side\n", "1: unknown button \"side\""},
      {"20 key A\n10 key B\n", "2: the time goes back"},
      {"10 snapshot\n", "1: snapshot takes one file name"},
      {"10 wave\n", "1: unknown event \"wave\""},
      {"10 type \xff\n", "1: the text is not UTF-8"},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, &script, &error)) << c.text;
    // rfind from position 0 matches only at the start, so the message may go on after the expected
    // words.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  // Carriage returns and an indented comment are accepted, and the comment leaves no entry: three
  // lines of text give two script lines.
  Script crlf = Parsed("10 key ALT+F4\r\n  # comment\r\n20 click 5 6 right\r\n");
  ASSERT_EQ(crlf.lines.size(), 2u);
  EXPECT_TRUE(crlf.lines[0].alt);
  EXPECT_EQ(crlf.lines[0].vk, VK_F4);
  EXPECT_EQ(crlf.lines[1].button, win16::MouseButton::Right);
}

TEST(HeadlessDisplay, KeysPressModifiersAroundThemAndTypedTextBringsItsCharacters) {
  // "ア" is 0x83 0x41 in code page 932.
  HeadlessDisplay display(640, 480, Parsed("5 key SHIFT+TAB\n6 type a\xe3\x82\xa2\n"));
  std::vector<InputEvent> events = Drain(display, 6u);
  struct Expected {
    InputKind kind;
    uint16_t vk;
    uint8_t ch;
    bool shift;
    bool textFollows;
  };
  // The shift flag shows the state after the event: set on SHIFT's own press, clear on its
  // release. textFollows marks a press that brings characters, so TAB has none, while the press of
  // 0xE5 is followed by both bytes of the one character before its release.
  const Expected expected[] = {
      {InputKind::KeyDown, VK_SHIFT, 0, true, false}, {InputKind::KeyDown, VK_TAB, 0, true, false},
      {InputKind::KeyUp, VK_TAB, 0, true, false},     {InputKind::KeyUp, VK_SHIFT, 0, false, false},
      {InputKind::KeyDown, 'A', 0, false, true},      {InputKind::Char, 0, 'a', false, false},
      {InputKind::KeyUp, 'A', 0, false, false},       {InputKind::KeyDown, 0xE5, 0, false, true},
      {InputKind::Char, 0, 0x83, false, false},       {InputKind::Char, 0, 0x41, false, false},
      {InputKind::KeyUp, 0xE5, 0, false, false},
  };
  // The sizes must agree before the loop, which indexes both lists by the same i.
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, expected[i].kind) << i;
    EXPECT_EQ(events[i].vk, expected[i].vk) << i;
    EXPECT_EQ(events[i].ch, expected[i].ch) << i;
    EXPECT_EQ(events[i].shift, expected[i].shift) << i;
    EXPECT_EQ(events[i].textFollows, expected[i].textFollows) << i;
  }
  EXPECT_EQ(display.NowMs(), 6u);
}

TEST(HeadlessDisplay, ClickMovesTheCursorOnlyWhenItIsElsewhere) {
  HeadlessDisplay display(640, 480, Parsed("1 click 320 240\n2 move 320 240\n3 click 700 10 middle\n"));
  std::vector<InputKind> kinds;
  for (const InputEvent& e : Drain(display, 3u)) kinds.push_back(e.kind);
  // The first click brings no move because the cursor starts at the centre, 320,240. The scripted
  // move to that same point is still reported. The last click lies elsewhere, so a move comes
  // before its press.
  EXPECT_EQ(kinds, (std::vector<InputKind>{InputKind::ButtonDown, InputKind::ButtonUp,
                                           InputKind::MouseMove, InputKind::MouseMove,
                                           InputKind::ButtonDown, InputKind::ButtonUp}));
  POINT p = display.GetCursorPos();
  EXPECT_EQ(p.x, 639) << "the cursor stays on the screen";
  EXPECT_EQ(p.y, 10);
}

TEST(HeadlessDisplay, TheClockJumpsOnlyWhenTheLoopReallyWaits) {
  HeadlessDisplay display(640, 480, Parsed("100 move 1 1\n"));
  InputEvent e{};
  // A deadline that is not later than the clock only polls, so the clock stays at 0.
  EXPECT_EQ(display.WaitEvent(&e, 0u), WaitResult::Timeout) << "a look does not wait";
  EXPECT_EQ(display.NowMs(), 0u);
  EXPECT_EQ(display.WaitEvent(&e, 60u), WaitResult::Timeout) << "the timer is due first";
  EXPECT_EQ(display.NowMs(), 60u);
  EXPECT_EQ(display.WaitEvent(&e, 100u), WaitResult::Event) << "an event due with the timer comes first";
  EXPECT_EQ(display.NowMs(), 100u);
  // The display reports the stuck run to whoever ends runs; it ends nothing itself.
  win16::SetDisplayLostHandler([](const std::string& reason) { throw LostDisplay{reason}; });
  try {
    // The script's only line was delivered at 100, so nothing is left that could end this wait.
    display.WaitEvent(&e, std::nullopt);
    ADD_FAILURE() << "a wait without limit after the script returned";
  } catch (const LostDisplay& lost) {
    EXPECT_EQ(lost.reason, "the message loop waits, but no timer is set and no script event is left");
  }
  // The handler outlives the display, so it is reset before other tests run.
  win16::SetDisplayLostHandler(nullptr);
}

TEST(HeadlessDisplay, SnapshotsWaitUntilEverythingDueIsDone) {
  std::string dir = (std::filesystem::temp_directory_path() / "nightfog-shot-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string path = dir + "/shot.png";
  // Both lines are due at 0, but the move stands behind the snapshot and has to wait for it.
  HeadlessDisplay display(4, 3, Parsed("0 snapshot " + path + "\n0 move 1 1\n"));
  InputEvent e{};
  // While the loop only looks, neither the snapshot nor what follows it happens.
  EXPECT_EQ(display.WaitEvent(&e, 0u), WaitResult::Timeout);
  EXPECT_FALSE(std::filesystem::exists(path));
  win16::Surface screen;
  screen.Resize(4, 3, 0x123456);
  display.Present(screen, {RECT{0, 0, 4, 3}});
  // This wait first writes the snapshot from the surface presented last, then returns the move.
  // Present has to come before it.
  EXPECT_EQ(display.WaitEvent(&e, std::nullopt), WaitResult::Event);
  EXPECT_EQ(e.kind, InputKind::MouseMove);
  win16::Surface shot;
  ASSERT_TRUE(win16::ReadPng(path.c_str(), &shot));
  // (3,2) is the far corner of the 4 by 3 picture.
  EXPECT_EQ(shot.At(3, 2), 0x123456u);
  std::filesystem::remove_all(dir);
}

}  // namespace
