// The built nightfog-desktop, run headless with scripts of key presses: the password set
// through its Change Password dialog is the one the saver then accepts, the Delay lands
// in win.ini, and Cancel writes nothing more.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "shell/scramble_password.h"
#include "tests/cp932_password_entry.h"
#include "tests/support/nightfog_process.h"

extern char** environ;

namespace nightfog_test {
namespace {

constexpr int kFrameLimit = 40;  // the saver's runs: two seconds, input at one

struct DesktopRun {
  int status = -1;
  std::string errorOutput;
};

DesktopRun RunDesktop(const Sandbox& sandbox, const std::string& script) {
  std::string scriptPath = sandbox.Root() + "/desktop-script.txt";
  std::string errorPath = sandbox.Root() + "/desktop-errors.txt";
  std::ofstream(scriptPath, std::ios::binary | std::ios::trunc) << script;
  std::vector<std::string> words{NIGHTFOG_DESKTOP_EXE, "--headless", "--windir",
                                 sandbox.WindowsDirectory(), "--script", scriptPath};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  DesktopRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.errorOutput = ReadFile(errorPath);
  return run;
}

std::optional<std::string> ReadWindowsFile(const Sandbox& sandbox, const char* name) {
  std::string path = sandbox.WindowsDirectory() + "/" + name;
  if (!std::filesystem::exists(path)) return std::nullopt;
  return ReadFile(path);
}

std::string Scrambled(const std::string& password) {
  char text[kPasswordLength + 1] = "";
  password.copy(text, kPasswordLength);
  ScramblePassword(text);
  return text;
}

std::string PasswordLine(const std::string& scrambled) {
  return std::string(kPasswordKey) + "=" + scrambled + "\r\n";
}

std::string StoredPasswordSection(const std::string& scrambled) {
  return std::string("[") + kPasswordSection + "]\r\n" + PasswordLine(scrambled);
}

// The saver, protected, dismissed by F2 and the typed text: true when it closed.
bool SaverAccepts(const Sandbox& sandbox, const std::string& typed) {
  std::string script = "1000 key F2\n1100 type " + typed + "\n1200 key RETURN\n1300 key RETURN\n";
  RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .script = script, .frames = kFrameLimit});
  EXPECT_TRUE(run.exited && run.status == 0) << run.errorOutput;
  return run.Frames() < kFrameLimit;
}

// ALT+P opens Change Password; with no password stored the focus starts in New.
std::string SetNewPassword(const std::string& typed, const std::string& retyped) {
  return "100 key ALT+P\n200 type " + typed + "\n300 key TAB\n400 type " + retyped +
         "\n500 key RETURN\n";
}

struct PasswordCase {
  const char* name;
  std::string typed;          // as typed into the dialog (UTF-8, as the script takes it)
  std::string cp932;          // the same in code page 932
  std::string typedAtTheGate;
  std::string other;          // a different password
};

TEST(DesktopDialog, ThePasswordSetThroughItIsTheOneTheSaverAccepts) {
  const PasswordCase kCases[] = {
      {"letters", "secret", "secret", "SECRET", "secrets"},
      {"mixed case", "NightFog7", "NightFog7", "nightfog7", "nightfog8"},
      {"twenty characters", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst",
       "ABCDEFGHIJKLMNOPQRST", "abcdefghijklmnopqrsx"},
      // "パスワード"
      {"full-width kana", "\xE3\x83\x91\xE3\x82\xB9\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89",
       "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68",
       "\xE3\x83\x91\xE3\x82\xB9\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89",
       "\xE3\x83\x91\xE3\x82\xB9"},
  };
  for (const PasswordCase& c : kCases) {
    Sandbox sandbox;
    // ALT+E checks "Password Protected"; RETURN is OK.
    DesktopRun run = RunDesktop(sandbox, SetNewPassword(c.typed, c.typed) + "600 key ALT+E\n700 key RETURN\n");
    ASSERT_EQ(run.status, 0) << c.name << "\n" << run.errorOutput;
    std::optional<std::string> settings = sandbox.ReadSettings();
    ASSERT_TRUE(settings) << c.name;
    EXPECT_NE(settings->find(PasswordLine(Scrambled(c.cp932))), std::string::npos)
        << c.name << "\n" << *settings;
    EXPECT_NE(settings->find("PWProtected=1\r\n"), std::string::npos) << c.name;
    EXPECT_TRUE(SaverAccepts(sandbox, c.typed)) << c.name;
    EXPECT_TRUE(SaverAccepts(sandbox, c.typedAtTheGate)) << c.name << ": another letter case";
    EXPECT_FALSE(SaverAccepts(sandbox, c.other)) << c.name << ": another password";
  }
}

// Old must match the stored password and New equal Retype New; otherwise a message box
// says so (RETURN takes it away) and nothing is stored.
TEST(DesktopDialog, ChangePasswordRefusesAWrongOldOneAndDifferentNewOnes) {
  const std::string kStored = StoredPasswordSection(Scrambled("secret"));
  struct ChangeCase {
    const char* name;
    std::string before;
    std::string script;
    std::string storedAfter;  // scrambled
  };
  const ChangeCase kCases[] = {
      {"right old password", kStored,
       "100 key ALT+P\n200 type secret\n300 key TAB\n400 type other\n500 key TAB\n"
       "600 type other\n700 key RETURN\n800 key ESCAPE\n",
       Scrambled("other")},
      {"right old password in another case", kStored,
       "100 key ALT+P\n200 type SeCrEt\n300 key TAB\n400 type other\n500 key TAB\n"
       "600 type other\n700 key RETURN\n800 key ESCAPE\n",
       Scrambled("other")},
      {"wrong old password", kStored,
       "100 key ALT+P\n200 type secrex\n300 key TAB\n400 type other\n500 key TAB\n"
       "600 type other\n700 key RETURN\n800 key RETURN\n900 key ESCAPE\n1000 key ESCAPE\n",
       Scrambled("secret")},
      {"new ones differ", kStored,
       "100 key ALT+P\n200 type secret\n300 key TAB\n400 type other\n500 key TAB\n"
       "600 type otter\n700 key RETURN\n800 key RETURN\n900 key ESCAPE\n1000 key ESCAPE\n",
       Scrambled("secret")},
      {"new ones differ, none stored", "",
       SetNewPassword("other", "otter") + "600 key RETURN\n700 key ESCAPE\n800 key ESCAPE\n", ""},
      {"a second try after the message", "",
       SetNewPassword("other", "otter") + "600 key RETURN\n700 type again\n800 key TAB\n"
       "900 type again\n1000 key RETURN\n1100 key ESCAPE\n",
       Scrambled("again")},
  };
  for (const ChangeCase& c : kCases) {
    Sandbox sandbox;
    if (!c.before.empty()) sandbox.WriteSettings(c.before);
    DesktopRun run = RunDesktop(sandbox, c.script);
    // The Desktop dialog itself was cancelled.
    EXPECT_EQ(run.status, 1) << c.name << "\n" << run.errorOutput;
    std::string settings = sandbox.ReadSettings().value_or("");
    if (c.storedAfter.empty()) {
      EXPECT_EQ(settings.find(kPasswordKey), std::string::npos) << c.name << "\n" << settings;
    } else {
      EXPECT_NE(settings.find(PasswordLine(c.storedAfter)), std::string::npos)
          << c.name << "\n" << settings;
    }
  }
}

struct DelayCase {
  const char* name;
  std::string winIniBefore;
  std::string script;
  int status;
  std::optional<std::string> winIniAfter;
  std::optional<std::string> controlIniAfter;
};

// DOWN moves from "(None)" to the saver and chooses it; ALT+D goes to Delay.
TEST(DesktopDialog, OkWritesDelayAndSwitchesCancelWritesNothing) {
  const DelayCase kCases[] = {
      {"saver chosen, seven minutes", "[windows]\r\nScreenSaveActive=0\r\n",
       "100 key DOWN\n200 key ALT+D\n300 type 7\n400 key RETURN\n", 0,
       "[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=420\r\n",
       "[ScreenSaver.Vesko]\r\nPWProtected=0\r\n"},
      {"what win.ini holds is shown and kept",
       "[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=900\r\n", "100 key RETURN\n", 0,
       "[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=900\r\n",
       "[ScreenSaver.Vesko]\r\nPWProtected=0\r\n"},
      {"(None) switches the saver off",
       "[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=60\r\n", "100 key SPACE\n200 key RETURN\n", 0,
       "[windows]\r\nScreenSaveActive=0\r\nScreenSaveTimeOut=60\r\n",
       "[ScreenSaver.Vesko]\r\nPWProtected=0\r\n"},
      {"no win.ini: two minutes, the saver on, as the idle timer reads it", "", "100 key RETURN\n", 0,
       "[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=120\r\n",
       "[ScreenSaver.Vesko]\r\nPWProtected=0\r\n"},
      {"cancel", "", "100 key DOWN\n200 key ALT+D\n300 type 7\n400 key ALT+E\n500 key ESCAPE\n", 1,
       std::nullopt, std::nullopt},
      {"a delay of 0 is refused until it is corrected", "",
       "100 key ALT+D\n200 type 0\n300 key RETURN\n400 key RETURN\n500 type 12\n600 key RETURN\n", 0,
       "[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=720\r\n",
       "[ScreenSaver.Vesko]\r\nPWProtected=0\r\n"},
      {"a refused delay, then cancel", "",
       "100 key ALT+D\n200 type 0\n300 key RETURN\n400 key RETURN\n500 key ESCAPE\n", 1,
       std::nullopt, std::nullopt},
  };
  for (const DelayCase& c : kCases) {
    Sandbox sandbox;
    if (!c.winIniBefore.empty()) {
      std::ofstream(sandbox.WindowsDirectory() + "/win.ini", std::ios::binary) << c.winIniBefore;
    }
    DesktopRun run = RunDesktop(sandbox, c.script);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.errorOutput;
    std::optional<std::string> winIni = ReadWindowsFile(sandbox, "win.ini");
    if (c.winIniBefore.empty() || c.winIniAfter) {
      EXPECT_EQ(winIni, c.winIniAfter) << c.name;
    } else {
      EXPECT_EQ(winIni, c.winIniBefore) << c.name;
    }
    EXPECT_EQ(ReadWindowsFile(sandbox, "control.ini"), c.controlIniAfter) << c.name;
  }
}

// A headless run without --until has no deadline that would end a saver on its virtual
// clock: Test says it cannot start one (ESCAPE takes the message away, and the Desktop
// dialog is still there for OK).
TEST(DesktopDialog, HeadlessTestWithoutADeadlineStartsNoSaver) {
  Sandbox sandbox;
  DesktopRun run = RunDesktop(sandbox, "100 key DOWN\n200 key ALT+T\n300 key ESCAPE\n400 key ALT+D\n500 key RETURN\n");
  EXPECT_EQ(run.status, 0) << run.errorOutput;
}

// Change Password writes at once: cancelling the Desktop dialog afterwards keeps it.
TEST(DesktopDialog, APasswordSetStaysWhenTheDesktopIsCancelled) {
  Sandbox sandbox;
  DesktopRun run = RunDesktop(sandbox, SetNewPassword("secret", "secret") + "600 key ESCAPE\n");
  EXPECT_EQ(run.status, 1) << run.errorOutput;
  EXPECT_EQ(sandbox.ReadSettings(), StoredPasswordSection(Scrambled("secret")));
  EXPECT_EQ(ReadWindowsFile(sandbox, "win.ini"), std::nullopt);
}

}  // namespace
}  // namespace nightfog_test
