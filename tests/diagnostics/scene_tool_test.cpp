// Runs the built nightfog-scene and checks its traces against the scene it prints.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <fstream>
#include <set>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnostics/scene_tool_options.h"

namespace {

// The status stays -1 when the tool could not be started or did not exit normally, a value none of
// the tests expect.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool through the shell, which splits the arguments into words, so one string can carry
// several options. popen hands back standard output alone; standard error therefore goes to a
// temporary file that is read afterwards.
ToolRun RunTool(const std::string& arguments) {
  // A file of its own in the test's temporary folder, removed after the run.
  std::string errFile =
      (std::filesystem::temp_directory_path() / "scene_tool_stderr_XXXXXX").string();
  // mkstemp creates the file and writes its real name over the X's in errFile, so the command must
  // be put together after this call.
  const int errFd = mkstemp(errFile.data());
  if (errFd < 0) return {};
  // The shell opens the file again by name, so this descriptor is not needed.
  close(errFd);
  const std::string command =
      std::string(NIGHTFOG_SCENE_TOOL) + " " + arguments + " 2>'" + errFile + "'";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[4096];
  // Reads until the tool closes its end; closing the pipe earlier could cut off a tool that is
  // still writing.
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.out.append(chunk, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit code. The code can be taken out of it only after a
  // normal exit.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The file is read after pclose has waited for the command, when the error text is complete.
  if (FILE* err = fopen(errFile.c_str(), "r")) {
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, err)) > 0;) run.err.append(chunk, n);
    fclose(err);
  }
  unlink(errFile.c_str());
  return run;
}

// The newline is dropped, and one at the very end adds no empty line: "a\nb\n" gives two lines and
// an empty text gives none. The line counts in the tests rely on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// For a line without a space, find returns npos and substr then gives the whole line.
std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// Polylines and pixels one frame must show: one polyline per figure outline.
struct Expected {
  int polylines = 0;
  int pixels = 0;
};

// Adds up what each node of a printed tree should draw in one frame. With the rolling model, two
// solid stars and no flat ones, that is 22 for RootGrid, 2 times 3 for the balls and 2 + 2 for the
// side planes: 32 polylines and no pixels.
Expected FromTree(const std::string& tree) {
  const std::map<std::string, Expected> perNode = {
      {"RootGrid", {22, 0}},          {"Stereo Left Plane", {2, 0}},
      {"Stereo Right Plane", {2, 0}}, {"Rolling Ball", {3, 0}},
      {"Rolling Star", {1, 0}},       {"Come On Ball", {3, 0}},
      {"Come On Star", {1, 0}},       {"Come On Point Star", {0, 1}},
      {"Come On CShapePoint", {0, 1}},
  };
  Expected total;
  for (const std::string& line : Lines(tree)) {
    // The depth of a node does not matter here, so the indentation is cut off. A line must hold
    // more than blanks, since substr throws when given npos.
    const auto found = perNode.find(line.substr(line.find_first_not_of(' ')));
    // Nodes that draw nothing themselves, such as "Jump Ball" or "StereoPlane", are not in the
    // table and add nothing. A new drawing node needs an entry there, or the counts will differ.
    if (found == perNode.end()) continue;
    total.polylines += found->second.polylines;
    total.pixels += found->second.pixels;
  }
  return total;
}

// Splits the trace into frames, each starting with its Rectangle.
std::vector<std::vector<std::string>> Frames(const std::string& trace) {
  std::vector<std::vector<std::string>> frames;
  for (const std::string& line : Lines(trace)) {
    if (FirstWord(line) == "Rectangle") frames.emplace_back();
    // Output ahead of the first Rectangle belongs to no frame. The empty result then makes the
    // caller's check of the frame count fail.
    if (frames.empty()) return {};
    frames.back().push_back(line);
  }
  return frames;
}

// Compares two separate runs with the same settings: the tree tells how many shapes to expect, the
// trace what was drawn. An ASSERT that fails here leaves this helper, not the test that called it,
// so a second call in the test still runs.
void ExpectFramesMatchTheTree(const std::string& settings, int frameCount) {
  const ToolRun tree = RunTool(settings + " --tree");
  ASSERT_EQ(tree.status, 0) << tree.err;
  const Expected expected = FromTree(tree.out);
  const ToolRun trace = RunTool(settings + " --frames " + std::to_string(frameCount));
  ASSERT_EQ(trace.status, 0) << trace.err;
  const auto frames = Frames(trace.out);
  ASSERT_EQ(frames.size(), static_cast<size_t>(frameCount)) << settings;
  for (const auto& frame : frames) {
    // Without --size the frame surrounds 640 by 480 pixels, two pixels outside on each side: 640 +
    // 2 = 642 and 480 + 2 = 482.
    EXPECT_EQ(frame.front(), "Rectangle -2 -2 642 482");
    int polylines = 0;
    int pixels = 0;
    for (const std::string& line : frame) {
      if (FirstWord(line) == "Polyline") ++polylines;
      if (FirstWord(line) == "SetPixel") {
        ++pixels;
        // The last seven characters are the colour with the space before it, so a longer field
        // that merely ends in FFFFFF would not pass.
        EXPECT_EQ(line.substr(line.size() - 7), " FFFFFF");
      }
    }
    EXPECT_EQ(polylines, expected.polylines) << settings;
    EXPECT_EQ(pixels, expected.pixels) << settings;
  }
  // A repeated run must give the same trace to the byte. Anything in the scene that changed from
  // run to run would break this, and with it comparisons of traces between runs.
  EXPECT_EQ(RunTool(settings + " --frames " + std::to_string(frameCount)).out, trace.out);
}

TEST(SceneTool, FlingStarsFramesDrawEveryShapeOfTheTree) {
  // The empty settings cover the tool's defaults; the second call asks for 38 stars with the three
  // kinds of shape switched on.
  ExpectFramesMatchTheTree("", 10);
  ExpectFramesMatchTheTree("--model fling --stars 38 --solid 1 --flat 1 --point 1", 30);
}

TEST(SceneTool, RollingPlaneFramesDrawEveryShapeOfTheTree) {
  ExpectFramesMatchTheTree("--model rolling", 10);
  ExpectFramesMatchTheTree("--model rolling --stars 38 --solid 1", 30);
}

TEST(SceneTool, DefaultTreeIsTheFlingStarsOfTheDefaultSettings) {
  const ToolRun run = RunTool("--tree");
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Root Coordinates");
  EXPECT_EQ(lines[1], "  Vesko");
  // Six lines are left after the root and "Vesko". They come in pairs, a point and then its star,
  // so i takes 2, 4 and 6, and i + 1 ends at 7, the last line.
  for (size_t i = 2; i < lines.size(); i += 2) {
    EXPECT_EQ(lines[i], "    Come On CShapePoint");
    EXPECT_TRUE(lines[i + 1] == "    Come On Star" || lines[i + 1] == "    Come On Point Star");
  }
}

// With two stars, solid on and flat off, the tree has two "Jump Ball" nodes with a ball under each
// and no "Rolling Star". The exact text also fixes the two-space indentation that shows the
// nesting, and the order of the children.
TEST(SceneTool, RollingPlaneTreeNestsFiguresUnderTheirLeaps) {
  const ToolRun run = RunTool("--model rolling --stars 2 --solid 1 --flat 0 --tree");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "Root Coordinates\n"
            "  StereoPlane\n"
            "    RootGrid\n"
            "      Jump Ball\n"
            "        Rolling Ball\n"
            "      Jump Ball\n"
            "        Rolling Ball\n"
            "      CCoordinates\n"
            "        Stereo Right Plane\n"
            "        Stereo Left Plane\n");
}

TEST(SceneTool, SizeFramesCountAndEmptyModel) {
  const ToolRun sized = RunTool("--model none --size 100x50 --frames 3");
  ASSERT_EQ(sized.status, 0);
  // An empty model leaves just the frame rectangle, once for each of the three frames: 100 + 2 =
  // 102 and 50 + 2 = 52.
  EXPECT_EQ(sized.out, "Rectangle -2 -2 102 52\nRectangle -2 -2 102 52\nRectangle -2 -2 102 52\n");
  EXPECT_EQ(RunTool("--frames 0").out, "");
  // With the three shapes switched off the root stands alone, without even the "Vesko" node that
  // the default tree has below it.
  EXPECT_EQ(RunTool("--model fling --solid 0 --flat 0 --point 0 --tree").out, "Root Coordinates\n");
}

// The saver takes any 16-bit screen side; its frame rectangle, two pixels outside the
// client area, wraps around past 32765 as 16-bit numbers do.
TEST(SceneTool, SidesUpTo32767AsTheSaverDrawsThem) {
  // 32765 + 2 = 32767 still fits in 16 bits. 32766 + 2 = 32768 becomes -32768, and 32767 + 2 =
  // 32769 becomes -32767.
  const std::pair<const char*, const char*> kCases[] = {
      {"32765x1", "Rectangle -2 -2 32767 3\n"},
      {"32766x32764", "Rectangle -2 -2 -32768 32766\n"},
      {"32767x32767", "Rectangle -2 -2 -32767 -32767\n"},
  };
  for (auto [size, rectangle] : kCases) {
    const ToolRun run = RunTool(std::string("--model none --frames 1 --size ") + size);
    EXPECT_EQ(run.status, 0) << size << run.err;
    EXPECT_EQ(run.out, rectangle) << size;
    // The same sizes with a full scene. Just the exit status and the number of frames are checked,
    // and Frames splits at the word Rectangle, so wrapped coordinates do not disturb it.
    const ToolRun full = RunTool(std::string("--model both --stars 38 --solid 1 --frames 3 --size ") + size);
    EXPECT_EQ(full.status, 0) << size << full.err;
    EXPECT_EQ(Frames(full.out).size(), 3u) << size;
  }
}

// Both models switched on, as a hand-edited file may have them: the "Rolling Plane"
// scene, seen from the "Fling Stars" placement of the eye.
TEST(SceneTool, BothModelsBuildTheRollingPlaneSeenFromTheFlingStarsEye) {
  const std::string settings = "--stars 12 --solid 1";
  const ToolRun both = RunTool("--model both --tree " + settings);
  ASSERT_EQ(both.status, 0) << both.err;
  // The tree equals that of the rolling model alone, so the difference between the two shows only
  // in the drawn frames, compared at the end.
  EXPECT_EQ(both.out, RunTool("--model rolling --tree " + settings).out);
  const ToolRun bothFrames = RunTool("--model both --frames 5 " + settings);
  ASSERT_EQ(bothFrames.status, 0) << bothFrames.err;
  EXPECT_EQ(Frames(bothFrames.out).size(), 5u);
  EXPECT_NE(bothFrames.out, RunTool("--model rolling --frames 5 " + settings).out);
}

// One dash or two, the value apart or after "=": the same option.
TEST(SceneTool, EverySpellingOfAnOptionIsTheSame) {
  const std::string expected = RunTool("--model rolling --stars 2 --tree").out;
  // An empty reference would equal the output of any spelling that prints nothing.
  ASSERT_NE(expected, "");
  // A name may be shortened as long as it fits one option: "--sta" will do for --stars, while
  // "--s" would also fit --solid and --size. The names of the models are taken in any letter case.
  for (const char* spelling : {"-model rolling -stars 2 -tree", "--model=rolling --stars=2 --tree",
                               "-model=rolling -stars=2 -tree", "--mod rolling --sta 2 --tr",
                               "--model Rolling --stars 2 --tree", "--model=ROLLING --stars 2 --tree"}) {
    const ToolRun run = RunTool(spelling);
    EXPECT_EQ(run.status, 0) << spelling << run.err;
    EXPECT_EQ(run.out, expected) << spelling;
  }
}

// A switch: alone or with its value after "=" or apart; --no-NAME is 0.
TEST(SceneTool, EverySpellingOfASwitchIsTheSame) {
  const std::string balls = RunTool("--solid 1 --flat 0 --point 0 --tree").out;
  const std::string none = RunTool("--solid 0 --flat 0 --point 0 --tree").out;
  // If solid on and solid off gave the same tree, the comparisons below could not tell whether a
  // switch was obeyed.
  ASSERT_NE(balls, none);
  for (const char* spelling : {"--solid --no-flat --no-point --tree", "--solid=1 --flat=0 --point=0 --tree",
                               "-solid -no-flat -no-poi -tree", "--sol 1 --no-fl --point 0 --tree"}) {
    const ToolRun run = RunTool(spelling);
    EXPECT_EQ(run.status, 0) << spelling << run.err;
    EXPECT_EQ(run.out, balls) << spelling;
  }
  EXPECT_EQ(RunTool("--no-solid --flat=0 --point 0 --tree").out, none);
}

TEST(SceneTool, HelpAndVersionGoToStandardOutput) {
  const ToolRun help = RunTool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("usage: nightfog-scene ")) << help.out;
  EXPECT_NE(help.out.find("12 bytes a pixel"), std::string::npos) << "what a headless size costs";
  // The help must spell each option of the table together with its argument and then end the line.
  // The newline in the search keeps a longer name or an extra word from passing as a match.
  for (const SceneToolOption& option : SceneToolOptionTable()) {
    const std::string spelling =
        std::string("--") + option.name + (option.argument ? std::string(" ") + option.argument : "");
    EXPECT_NE(help.out.find(spelling + "\n"), std::string::npos) << spelling;
  }
  for (const char* other : {"-h", "-help", "--he"}) EXPECT_EQ(RunTool(other).out, help.out) << other;
  const ToolRun version = RunTool("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "nightfog-scene " SCENE_TOOL_VERSION "\n");
}

// A wrong argument is named, with what would be accepted, on one line before the usage.
TEST(SceneTool, BadArgumentsAreNamedWithWhatIsAllowed) {
  // A switch takes the next word as its value if it looks like a number, so "--solid 2" is a bad
  // value but "--solid stray" a stray argument. After "=" the text is the value whatever it is,
  // and the message shows it after a space: "--point=yes" is named as "--point yes".
  const std::pair<const char*, const char*> kCases[] = {
      {"--bogus", "unknown option --bogus"},
      {"-bogus=3", "unknown option -bogus"},
      {"--s 3", "ambiguous option --s (--stars, --solid, --size)"},
      {"--no 1", "ambiguous option --no (--no-solid, --no-flat, --no-point)"},
      {"--tree=1", "--tree takes no value"},
      {"--no-flat=0", "--no-flat takes no value"},
      {"--stars", "--stars needs N"},
      {"--stars x", "--stars x: expected a whole number from -32768 to 32767"},
      {"--stars 40000", "--stars 40000: expected a whole number from -32768 to 32767"},
      {"--solid 2", "--solid 2: expected 0 or 1"},
      {"--solid stray", "unexpected argument 'stray'"},
      {"--flat -1", "--flat -1: expected 0 or 1"},
      {"--point=yes", "--point yes: expected 0 or 1"},
      {"--model plane", "--model plane: expected fling, rolling, both or none"},
      {"--size 10", "--size 10: expected WxH, each side a whole number from 1 to 32767"},
      {"--size 0x0", "--size 0x0: expected WxH, each side a whole number from 1 to 32767"},
      {"--size 10x", "--size 10x: expected WxH, each side a whole number from 1 to 32767"},
      {"--size 32768x10", "--size 32768x10: expected WxH, each side a whole number from 1 to 32767"},
      {"--frames -1", "--frames -1: expected a whole number from 0 to 2147483647"},
      {"stray", "unexpected argument 'stray'"},
      {"--tree stray", "unexpected argument 'stray'"},
  };
  for (auto [arguments, message] : kCases) {
    const ToolRun run = RunTool(arguments);
    // Status 2 stands for a wrong argument, and standard output stays empty, so a script reading
    // the output gets no usage text mixed into it.
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    const std::vector<std::string> lines = Lines(run.err);
    // Must be an ASSERT: the checks below index the first two lines.
    ASSERT_GE(lines.size(), 2u) << arguments;
    EXPECT_EQ(lines[0], std::string("nightfog-scene: ") + message) << arguments;
    EXPECT_TRUE(lines[1].starts_with("usage: nightfog-scene ")) << arguments;
  }
}

// The OPTIONS of the man page, each a ".TP" item whose first line spells it: exactly
// the options of the table, with their values.
TEST(SceneTool, ManPageListsExactlyTheOptionsOfTheTable) {
  std::ifstream page(NIGHTFOG_SCENE_MAN_PAGE);
  ASSERT_TRUE(page) << NIGHTFOG_SCENE_MAN_PAGE;
  std::set<std::string> listed;
  bool inOptions = false;
  bool itemFollows = false;
  for (std::string line; std::getline(page, line);) {
    // Any section heading decides anew, so the next .SH after OPTIONS ends the search and items of
    // later sections are not counted.
    if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
    if (!inOptions) continue;
    if (line == ".TP") {
      itemFollows = true;
      continue;
    }
    // Just the line right after .TP spells the option. The flag is cleared once that line is
    // taken, so the description below it is skipped.
    if (!itemFollows) continue;
    itemFollows = false;
    std::string plain;
    // Starts behind the first space, which drops the font macro. Without a space npos + 1 wraps to
    // 0 and the whole line is used. An escaped dash becomes a plain one, and quotes and commas go:
    // .BR \-h ", " \-\-help leaves -h and --help with several blanks between them.
    for (size_t i = line.find(' ') + 1; i < line.size(); ++i) {
      if (line.compare(i, 2, "\\-") == 0) {
        plain += '-';
        ++i;
      } else if (line[i] != '"' && line[i] != ',') {
        plain += line[i];
      }
    }
    std::istringstream words(plain);
    std::string spelling;
    // Joins the words with single blanks, so the spacing left over from the macro does not matter:
    // the example gives "-h --help".
    for (std::string word; words >> word;) spelling += (spelling.empty() ? "" : " ") + word;
    listed.insert(spelling);
  }
  std::set<std::string> table;
  for (const SceneToolOption& option : SceneToolOptionTable()) {
    // Builds the same form from the table: the letter if there is one, the long name, then the
    // argument if it takes one. Both sides must keep this order, as the sets compare whole
    // strings.
    std::string spelling = std::string("--") + option.name;
    if (option.letter != 0) spelling = std::string("-") + option.letter + " " + spelling;
    if (option.argument != nullptr) spelling += std::string(" ") + option.argument;
    table.insert(spelling);
  }
  EXPECT_EQ(listed, table);
}

}  // namespace
