// The configuration dialog run headless through "/c": what it shows and what OK writes
// into control.ini.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/nightfog_process.h"

namespace nightfog_test {
namespace {

constexpr int kConfigureStatus = 1;

// The dialog opens with the focus in the interval edit; TAB goes on to the star edit.
// Each edit is cleared before typing, whatever the dialog selected.
std::string TypeIntoEdits(const std::string& interval, const std::string& stars) {
  std::string script = "100 key END\n";
  for (int i = 0; i < 8; ++i) script += "101 key BACK\n";
  if (!interval.empty()) script += "110 type " + interval + "\n";
  script += "120 key TAB\n130 key END\n";
  for (int i = 0; i < 8; ++i) script += "131 key BACK\n";
  if (!stars.empty()) script += "140 type " + stars + "\n";
  return script;
}

// The seven keys in the order the dialog writes them.
std::string Written(const std::string& eol, int speed, int stars, int solid, int flat, int point,
                    int rolling, int fling) {
  return "Speed=" + std::to_string(speed) + eol + "Stars=" + std::to_string(stars) + eol +
         "Solid Star=" + std::to_string(solid) + eol + "Flat Star=" + std::to_string(flat) + eol +
         "Point Star=" + std::to_string(point) + eol + "Rolling Plane=" + std::to_string(rolling) +
         eol + "Fling Stars=" + std::to_string(fling) + eol;
}

RunResult Configure(const Sandbox& sandbox, const std::string& script,
                    const std::string& commandLine = "/c") {
  return RunNightfog(sandbox, {.commandLine = commandLine, .script = script});
}

TEST(ConfigureDialog, OkWritesTheShownSettingsWithTheDialogsLimits) {
  struct EditCase {
    const char* name;
    std::string interval, stars;
    int speed, writtenStars;
  };
  const EditCase kCases[] = {
      {"unchanged", "50", "3", 50, 3},
      {"stars above the limit", "50", "100", 50, 38},
      {"negative stars", "50", "-5", 50, 0},
      {"letters in the interval", "abc", "3", 0, 3},
      {"empty edits", "", "", 0, 0},
      {"the widest numbers the edits take", "999", "-99", 999, 0},
  };
  for (const EditCase& c : kCases) {
    Sandbox sandbox;
    RunResult run = Configure(sandbox, TypeIntoEdits(c.interval, c.stars) + "200 key RETURN\n");
    ASSERT_TRUE(run.exited) << c.name << "\n" << run.errorOutput;
    EXPECT_EQ(run.status, kConfigureStatus) << c.name << "\n" << run.errorOutput;
    EXPECT_EQ(sandbox.ReadSettings(),
              "[ScreenSaver.Vesko]\r\n" + Written("\r\n", c.speed, c.writtenStars, 0, 1, 1, 0, 1))
        << c.name;
  }
}

// The dialog shows what the file holds, unlimited, and limits it only when it writes.
TEST(ConfigureDialog, HandEditedValuesAreShownAndClampedOnlyWhenWritten) {
  Sandbox sandbox;
  sandbox.WriteSettings("[ScreenSaver.Vesko]\r\nStars=50\r\nSpeed=7\r\nRolling Plane=1\r\n"
                        "Fling Stars=0\r\nSolid Star=1\r\n");
  RunResult run = Configure(sandbox, "200 key RETURN\n");
  ASSERT_EQ(run.status, kConfigureStatus) << run.errorOutput;
  EXPECT_EQ(sandbox.ReadSettings(),
            "[ScreenSaver.Vesko]\r\nStars=38\r\nSpeed=7\r\nRolling Plane=1\r\nFling Stars=0\r\n"
            "Solid Star=1\r\nFlat Star=1\r\nPoint Star=1\r\n");
}

// Where a click lands on a control of the template: the dialog's client area starts at
// (68, 64) on the 640 x 480 screen and a dialog unit is 2 x 2 pixels.
struct ControlBox {
  int x, y, cx, cy;
};
constexpr ControlBox kSolidStar{116, 46, 50, 10};
constexpr ControlBox kFlatStar{116, 55, 50, 10};
constexpr ControlBox kPointStar{116, 64, 50, 10};
constexpr ControlBox kRollingPlane{66, 22, 57, 10};
constexpr ControlBox kFlingStars{66, 11, 57, 10};

std::string ClickOn(int ms, const ControlBox& box) {
  return std::to_string(ms) + " click " + std::to_string(68 + 2 * box.x + box.cx) + " " +
         std::to_string(64 + 2 * box.y + box.cy) + "\n";
}

// Every box and both model buttons are read back on OK: each click shows in the file.
TEST(ConfigureDialog, OkWritesWhatTheClicksChose) {
  struct ClickCase {
    const char* name;
    std::vector<ControlBox> clicks;
    int solid, flat, point, rolling, fling;
  };
  const ClickCase kCases[] = {
      {"solid star on", {kSolidStar}, 1, 1, 1, 0, 1},
      {"flat star off", {kFlatStar}, 0, 0, 1, 0, 1},
      {"point star off", {kPointStar}, 0, 1, 0, 0, 1},
      {"rolling plane", {kRollingPlane}, 0, 1, 1, 1, 0},
      {"rolling plane, then fling stars again", {kRollingPlane, kFlingStars}, 0, 1, 1, 0, 1},
      {"every box", {kSolidStar, kFlatStar, kPointStar, kRollingPlane}, 1, 0, 0, 1, 0},
      {"a box twice", {kSolidStar, kSolidStar}, 0, 1, 1, 0, 1},
  };
  for (const ClickCase& c : kCases) {
    std::string script;
    int ms = 100;
    for (const ControlBox& box : c.clicks) script += ClickOn(ms += 10, box);
    Sandbox sandbox;
    RunResult run = Configure(sandbox, script + "300 key RETURN\n");
    ASSERT_EQ(run.status, kConfigureStatus) << c.name << "\n" << run.errorOutput;
    EXPECT_EQ(sandbox.ReadSettings(),
              "[ScreenSaver.Vesko]\r\n" +
                  Written("\r\n", 50, 3, c.solid, c.flat, c.point, c.rolling, c.fling))
        << c.name;
  }
}

// A hand-edited switch that is not 0 is on, as the scene takes it: its box shows
// checked, OK writes 1, and the first click clears it.
TEST(ConfigureDialog, HandEditedSwitchesShowAsOnAndAreWrittenAsOne) {
  const std::string kFile = "[ScreenSaver.Vesko]\r\n" + Written("\r\n", 50, 3, 2, 7, -1, 0, 3);
  struct SwitchCase {
    std::string script;
    std::string written;
  };
  const SwitchCase kCases[] = {
      {"", Written("\r\n", 50, 3, 1, 1, 1, 0, 1)},
      {ClickOn(110, kSolidStar) + ClickOn(120, kPointStar), Written("\r\n", 50, 3, 0, 1, 0, 0, 1)},
  };
  for (const SwitchCase& c : kCases) {
    Sandbox sandbox;
    sandbox.WriteSettings(kFile);
    RunResult run = Configure(sandbox, c.script + "300 key RETURN\n");
    ASSERT_EQ(run.status, kConfigureStatus) << c.script << "\n" << run.errorOutput;
    EXPECT_EQ(sandbox.ReadSettings(), "[ScreenSaver.Vesko]\r\n" + c.written) << c.script;
  }
}

TEST(ConfigureDialog, CancelAndCloseWriteNothing) {
  const std::string kFile = "[ScreenSaver.Vesko]\r\nStars=50\r\n; mine\r\n[Desktop]\r\nWallpaper=x\r\n";
  const char* kScripts[] = {
      "100 key ESCAPE\n",
      "100 key ALT+F4\n",
      "100 key ALT+SPACE\n110 key C\n",
      "100 type 9\n110 key TAB\n120 type 7\n130 key ESCAPE\n",
  };
  for (const char* script : kScripts) {
    Sandbox sandbox;
    sandbox.WriteSettings(kFile);
    RunResult run = Configure(sandbox, script);
    EXPECT_EQ(run.status, kConfigureStatus) << script << run.errorOutput;
    EXPECT_EQ(sandbox.ReadSettings(), kFile) << script;
  }
  Sandbox empty;
  EXPECT_EQ(Configure(empty, "100 key ESCAPE\n").status, kConfigureStatus);
  EXPECT_FALSE(empty.ReadSettings().has_value());
}

// A realistic file: other sections, comments, blank lines, CRLF, garbage values and
// bytes that are no text at all. OK replaces the seven values and keeps the rest.
TEST(ConfigureDialog, OkKeepsEveryOtherLineOfTheFile) {
  const std::string before =
      "; control.ini\r\n"
      "[Desktop]\r\nPattern=(None)\r\n\r\n"
      "[ScreenSaver.Vesko]\r\nPWProtected=1\r\nSpeed=99999999\r\nStars=-40000\r\n"
      "Flat Star=garbage\r\nPoint Star=\r\nComment=kept \x01\x02\xfe\r\n"
      "[Other]\r\nSpeed=1\r\n" + std::string(70000, 'z') + "\r\n";
  Sandbox sandbox;
  sandbox.WriteSettings(before);
  RunResult run = Configure(sandbox, TypeIntoEdits("60", "12") + "200 key RETURN\n", "-C");
  ASSERT_EQ(run.status, kConfigureStatus) << run.errorOutput;
  const std::string after =
      "; control.ini\r\n"
      "[Desktop]\r\nPattern=(None)\r\n\r\n"
      "[ScreenSaver.Vesko]\r\nPWProtected=1\r\nSpeed=60\r\nStars=12\r\n"
      "Flat Star=0\r\nPoint Star=0\r\nComment=kept \x01\x02\xfe\r\n"
      "Solid Star=0\r\nRolling Plane=0\r\nFling Stars=1\r\n"
      "[Other]\r\nSpeed=1\r\n" + std::string(70000, 'z') + "\r\n";
  EXPECT_EQ(sandbox.ReadSettings(), after);
}

void ExpectSaidOnce(const std::string& errorOutput, const std::string& file);

// Root ignores permission bits: the run drops to nobody, whose rights are the bits.
TEST(ConfigureDialog, ReadOnlyFileOrFolderIsLeftUntouchedAndTheProgramEndsNormally) {
  constexpr uid_t kNobody = 65534;
  const std::string kFile = "[ScreenSaver.Vesko]\r\nStars=5\r\n";
  struct Rights {
    mode_t folder, file;
  } const kCases[] = {{0777, 0444}, {0555, 0666}, {0555, 0444}};
  for (const Rights& c : kCases) {
    Sandbox sandbox;
    sandbox.WriteSettings(kFile);
    ASSERT_EQ(::chmod(sandbox.SettingsPath().c_str(), c.file), 0);
    ASSERT_EQ(::chmod(sandbox.WindowsDirectory().c_str(), c.folder), 0);
    RunOptions options{.commandLine = "/c", .script = TypeIntoEdits("70", "9") + "200 key RETURN\n"};
    if (::geteuid() == 0) options.user = kNobody;
    // The outputs of the run must be writable by it.
    ::chmod(sandbox.Root().c_str(), 0777);
    RunResult run = RunNightfog(sandbox, options);
    EXPECT_EQ(run.status, kConfigureStatus) << std::oct << c.folder << " " << c.file << "\n"
                                            << run.errorOutput;
    EXPECT_EQ(sandbox.ReadSettings(), kFile);
    ExpectSaidOnce(run.errorOutput, "windows/control.ini");
  }
}

// The save that failed is said once, naming the file, not once for every key.
void ExpectSaidOnce(const std::string& errorOutput, const std::string& file) {
  const std::string line = "cannot save the settings in ";
  size_t at = errorOutput.find(line);
  ASSERT_NE(at, std::string::npos) << errorOutput;
  EXPECT_NE(errorOutput.find(file, at), std::string::npos) << errorOutput;
  EXPECT_EQ(errorOutput.find(line, at + 1), std::string::npos) << "said twice:\n" << errorOutput;
}

// Settings that cannot be saved at all: a folder where the file should be, a Windows
// directory that is a file. The dialog closes as it would, the place is as it was, and
// standard error says why.
TEST(ConfigureDialog, OkThatCannotSaveSaysSoAndChangesNothing) {
  struct PlaceCase {
    const char* name;
    bool folderAsFile;  // else the Windows directory is a regular file
  };
  for (const PlaceCase& c : {PlaceCase{"control.ini is a folder", true},
                             PlaceCase{"the Windows directory is a file", false}}) {
    Sandbox sandbox;
    std::string windir = sandbox.WindowsDirectory();
    if (c.folderAsFile) {
      std::filesystem::create_directory(sandbox.SettingsPath());
    } else {
      windir = sandbox.Root() + "/windows.file";
      std::ofstream(windir) << "not a folder";
    }
    RunOptions options{.commandLine = "/c",
                       .script = TypeIntoEdits("70", "9") + "200 key RETURN\n",
                       .launcherOptions = {"--windir", windir}};
    RunResult run = RunNightfog(sandbox, options);
    EXPECT_EQ(run.status, kConfigureStatus) << c.name << "\n" << run.errorOutput;
    ExpectSaidOnce(run.errorOutput, c.folderAsFile ? sandbox.SettingsPath() : windir);
    if (c.folderAsFile) {
      EXPECT_TRUE(std::filesystem::is_directory(sandbox.SettingsPath())) << c.name;
      EXPECT_TRUE(std::filesystem::is_empty(sandbox.SettingsPath())) << c.name;
    } else {
      EXPECT_EQ(ReadFile(windir), "not a folder") << c.name;
    }
  }
}

// A machine without the unifont package: the dialog shows its text all the same, and
// says nothing of fonts. The font folder is hidden in a mount namespace of the run's own.
TEST(ConfigureDialog, ShowsItsTextWhereNoFontIsInstalled) {
  Sandbox sandbox;
  const std::string root = sandbox.Root();
  std::filesystem::create_directories(root + "/empty");
  std::ofstream(root + "/keys.txt") << "200 snapshot " << root << "/shown.png\n300 key ESCAPE\n";
  auto run = [&](bool hidden, const std::string& tag) {
    const std::string hide = "mount --bind '" + root + "/empty' /usr/share/unifont && : >'" + root +
                             "/hidden-" + tag + "' && ";
    const std::string command = "unshare -r -m sh -c \"" + std::string(hidden ? hide : "") +
                                "exec '" + NIGHTFOG_EXE + "' --headless --windir '" +
                                sandbox.WindowsDirectory() + "' --script '" + root +
                                "/keys.txt' /c\" 2>'" + root + "/err-" + tag + "'";
    const int status = std::system(command.c_str());
    std::ifstream shot(root + "/shown.png", std::ios::binary);
    std::string picture((std::istreambuf_iterator<char>(shot)), std::istreambuf_iterator<char>());
    std::filesystem::remove(root + "/shown.png");
    std::ifstream err(root + "/err-" + tag);
    std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    return std::make_tuple(status, picture, said);
  };
  auto [shownStatus, shown, shownSaid] = run(false, "installed");
  if (shownStatus != 0 && shown.empty()) GTEST_SKIP() << "no mount namespace here: " << shownSaid;
  auto [hiddenStatus, hidden, hiddenSaid] = run(true, "hidden");
  if (!std::filesystem::exists(root + "/hidden-hidden")) {
    GTEST_SKIP() << "the font folder cannot be hidden here: " << hiddenSaid;
  }
  ASSERT_FALSE(shown.empty()) << shownSaid;
  EXPECT_EQ(hiddenSaid, "");
  EXPECT_EQ(WEXITSTATUS(hiddenStatus), kConfigureStatus);
  EXPECT_TRUE(hidden == shown) << "the dialog looks different without the font files";
}

}  // namespace
}  // namespace nightfog_test
