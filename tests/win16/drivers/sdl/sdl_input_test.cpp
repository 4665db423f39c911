// The translation of SDL's events and key codes, without any X server.
#include <gtest/gtest.h>

#include <cstring>

#include "win16/drivers/kit/cp932_text.h"
#include "win16/drivers/sdl/key_map.h"
#include "win16/drivers/sdl/sdl_events.h"

namespace win16 {
namespace {

// Each SDL key code is translated alone and compared with its Windows code. Return and keypad
// Enter share 0x0D, the right Ctrl key gives the sideless 0x11, and a key without a code gives
// kUnmappedKey.
TEST(VirtualKeyFromSdl, MapsToWindowsCodes) {
  struct Case {
    SDL_Keycode key;
    uint16_t vk;
  };
  const Case cases[] = {
      {SDLK_F1, 112},      {SDLK_F12, 123},        {SDLK_a, 'A'},        {SDLK_z, 'Z'},
      {SDLK_0, '0'},       {SDLK_9, '9'},          {SDLK_ESCAPE, 0x1B},  {SDLK_RETURN, 0x0D},
      {SDLK_KP_ENTER, 0x0D}, {SDLK_LALT, VK_MENU}, {SDLK_RCTRL, 0x11},   {SDLK_KP_0, 0x60},
      {SDLK_KP_9, 0x69},   {SDLK_LEFT, 0x25},      {SDLK_DELETE, 0x2E},  {SDLK_MINUS, 0xBD},
      {SDLK_VOLUMEUP, kUnmappedKey},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFromSdl(c.key), c.vk) << SDL_GetKeyName(c.key);
  }
}

TEST(Cp932Text, ConvertsTypedTextBothWays) {
  EXPECT_EQ(Cp932FromUtf8("a1"), "a1");
  // Half-width katakana take one byte each, so five characters give five bytes. The two kanji
  // below take two bytes each.
  EXPECT_EQ(Cp932FromUtf8("ｷｬﾝｾﾙ"), "\xB7\xAC\xDD\xBE\xD9");
  EXPECT_EQ(Cp932FromUtf8("日本"), "\x93\xFA\x96\x7B");
  // No code page 932 character: left out, the rest kept.
  EXPECT_EQ(Cp932FromUtf8("a\xF0\x9F\x98\x80" "b"), "ab");
  EXPECT_EQ(Utf8FromCp932("Configer Vesko"), "Configer Vesko");
  EXPECT_EQ(Utf8FromCp932("\x83\x58\x83\x4E"), "スク");
  EXPECT_EQ(Utf8FromCp932("\xB6"), "ｶ");
}

class TranslateSdlEventTest : public ::testing::Test {
 protected:
  // Two known windows: 1 is the primary at the origin, 2 lies to its right and 100 pixels higher.
  // Any other id is a foreign window to the translator.
  TranslateSdlEventTest() {
    places.primaryId = 1;
    places.places = {{1, POINT{0, 0}}, {2, POINT{1280, -100}}};
  }

  // Each call returns just the events made from this one SDL event, but the translator is shared
  // by the calls of a test and remembers state between them, such as a held Alt.
  std::vector<InputEvent> Translate(const SDL_Event& event) {
    std::vector<InputEvent> out;
    translator.Translate(event, places, &out);
    return out;
  }

  static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod, Uint32 window = 1) {
    SDL_Event e{};
    e.key.type = type;
    e.key.windowID = window;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
  }

  static SDL_Event Window(Uint8 what, Uint32 window) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = window;
    return e;
  }

  SdlWindowPlaces places;
  SdlEventTranslator translator;
};

TEST_F(TranslateSdlEventTest, KeysCarryModifiersAndAltMakesSystemKeys) {
  auto down = Translate(Key(SDL_KEYDOWN, SDLK_x, KMOD_LALT | KMOD_LSHIFT));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].kind, InputKind::KeyDown);
  EXPECT_EQ(down[0].vk, 'X');
  EXPECT_TRUE(down[0].alt);
  EXPECT_TRUE(down[0].shift);
  EXPECT_FALSE(down[0].ctrl);

  // The Alt key alone is a system key before SDL reports its modifier.
  auto alt = Translate(Key(SDL_KEYDOWN, SDLK_LALT, KMOD_NONE));
  ASSERT_EQ(alt.size(), 1u);
  EXPECT_TRUE(alt[0].alt);

  auto up = Translate(Key(SDL_KEYUP, SDLK_F1, KMOD_NONE));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].kind, InputKind::KeyUp);
  EXPECT_EQ(up[0].vk, 112);
  EXPECT_FALSE(up[0].alt);
}

TEST_F(TranslateSdlEventTest, TextBecomesOneCharPerCodePageByte) {
  SDL_Event e{};
  e.text.type = SDL_TEXTINPUT;
  e.text.windowID = 1;
  // One, one and two bytes in code page 932, so three characters become four Char events, the lead
  // byte 0x93 before the trail byte 0xFA.
  std::strcpy(e.text.text, "aｷ日");
  auto chars = Translate(e);
  std::vector<uint8_t> bytes;
  for (const InputEvent& c : chars) {
    EXPECT_EQ(c.kind, InputKind::Char);
    bytes.push_back(c.ch);
  }
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 0xB7, 0x93, 0xFA}));

  // Alt+letter types a system character.
  std::strcpy(e.text.text, "x");
  // SDL's text events carry no modifiers, so the translator has to remember Alt from the key
  // events around them: down sets it for the next text, up clears it.
  Translate(Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT));
  EXPECT_TRUE(Translate(e).at(0).alt);
  Translate(Key(SDL_KEYUP, SDLK_LALT, KMOD_NONE));
  EXPECT_FALSE(Translate(e).at(0).alt);
}

TEST_F(TranslateSdlEventTest, KeysThatTypeSaySoWhileTextInputIsOn) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    bool types;
  };
  // Ctrl turns a letter's text off and Shift does not. Keypad 5 types only with Num Lock on, while
  // keypad plus types without it. Return, Escape and Backspace count as keys without text.
  const Case cases[] = {
      {SDLK_a, KMOD_NONE, true},       {SDLK_a, KMOD_SHIFT, true},   {SDLK_a, KMOD_LCTRL, false},
      {SDLK_SPACE, KMOD_NONE, true},   {SDLK_MINUS, KMOD_NONE, true}, {SDLK_RETURN, KMOD_NONE, false},
      {SDLK_ESCAPE, KMOD_NONE, false}, {SDLK_BACKSPACE, KMOD_NONE, false},
      {SDLK_DELETE, KMOD_NONE, false}, {SDLK_F1, KMOD_NONE, false}, {SDLK_LEFT, KMOD_NONE, false},
      {SDLK_KP_5, KMOD_NUM, true},     {SDLK_KP_5, KMOD_NONE, false}, {SDLK_KP_PLUS, KMOD_NONE, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Translate(Key(SDL_KEYDOWN, c.key, c.mod)).at(0).textFollows, c.types)
        << SDL_GetKeyName(c.key) << " mod " << c.mod;
  }
  // A release announces no text, even for a key that types when pressed.
  EXPECT_FALSE(Translate(Key(SDL_KEYUP, SDLK_a, KMOD_NONE)).at(0).textFollows);
  // Without the desktop's text, USER makes the characters itself.
  translator.SetTextInput(false);
  EXPECT_FALSE(Translate(Key(SDL_KEYDOWN, SDLK_a, KMOD_NONE)).at(0).textFollows);
}

TEST_F(TranslateSdlEventTest, MouseCoordinatesAreScreenCoordinatesOnEveryMonitor) {
  SDL_Event move{};
  move.motion.type = SDL_MOUSEMOTION;
  move.motion.windowID = 2;  // a blanked monitor right of the primary one
  move.motion.x = 5;
  move.motion.y = 300;
  auto moved = Translate(move);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].kind, InputKind::MouseMove);
  // The window's place is added to the position inside it: 1280 + 5 = 1285 and -100 + 300 = 200.
  EXPECT_EQ(moved[0].x, 1285);
  EXPECT_EQ(moved[0].y, 200);

  SDL_Event press{};
  press.button.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = 1;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.x = 7;
  press.button.y = 9;
  auto pressed = Translate(press);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0].kind, InputKind::ButtonDown);
  EXPECT_EQ(pressed[0].button, MouseButton::Right);
  EXPECT_EQ(pressed[0].x, 7);
  EXPECT_EQ(pressed[0].y, 9);

  press.button.button = SDL_BUTTON_X1;  // the platform has three buttons
  // A button with no counterpart is dropped rather than reported as one of the three.
  EXPECT_TRUE(Translate(press).empty());
}

TEST_F(TranslateSdlEventTest, FocusFollowsThePrimaryWindowAndCloseComesFromAny) {
  EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST, 1)).at(0).kind, InputKind::FocusLost);
  EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED, 1)).at(0).kind,
            InputKind::FocusGained);
  // Focus moving to a blanked monitor is no deactivation of the saver.
  EXPECT_TRUE(Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST, 2)).empty());
  // The same window whose focus change was ignored above does count for closing.
  EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_CLOSE, 2)).at(0).kind, InputKind::CloseRequest);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Translate(quit).at(0).kind, InputKind::CloseRequest);
}

// Window 7 is not in places, so its key and its close request are both dropped. The last check is
// the other case: a known window, but a window event that has no meaning as input.
TEST_F(TranslateSdlEventTest, EventsOfOtherWindowsAreNotInput) {
  EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 7)).empty());
  EXPECT_TRUE(Translate(Window(SDL_WINDOWEVENT_CLOSE, 7)).empty());
  EXPECT_TRUE(Translate(Window(SDL_WINDOWEVENT_MOVED, 1)).empty());
}

}  // namespace
}  // namespace win16
