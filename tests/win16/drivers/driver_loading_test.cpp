// The program loads the display driver of the display server it runs on, and only that: a
// headless run maps no display library, a display server run maps its driver module, and a
// driver that is missing or broken ends the run with a message and status 2.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tests/support/x_session.h"

namespace {

namespace fs = std::filesystem;
using nightfog_test::ChildProcess;
using nightfog_test::WaitUntil;
using nightfog_test::XClient;
using nightfog_test::XvfbServer;
using namespace std::chrono_literals;

// What belongs to a display server run and never to a headless run.
const char* const kDisplayLibraries[] = {"win16-", "libX11", "libxcb", "libwayland",
                                         "libxkbcommon"};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The display libraries the process maps.
std::vector<std::string> MappedDisplayLibraries(pid_t pid) {
  std::vector<std::string> found;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    std::string file = fs::path(line.substr(line.find_last_of(' ') + 1)).filename();
    for (const char* library : kDisplayLibraries) {
      bool seen = std::find(found.begin(), found.end(), file) != found.end();
      if (file.rfind(library, 0) == 0 && !seen) found.push_back(file);
    }
  }
  return found;
}

class DriverLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "nightfog-drv-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
  }
  void TearDown() override {
    program_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void Start(const std::string& binary, std::vector<std::string> args,
             std::vector<std::string> environment) {
    args.insert(args.begin(), binary);
    environment.push_back("NIGHTFOG_WINDIR=" + dir_.string());
    program_ = ChildProcess::Start(args, environment, (dir_ / "output.txt").string());
    ASSERT_TRUE(program_);
  }

  std::string Output() const { return ReadFile(dir_ / "output.txt"); }

  fs::path dir_;
  std::unique_ptr<ChildProcess> program_;
};

TEST_F(DriverLoadingTest, HeadlessRunMapsNoDisplayLibrary) {
  const fs::path trace = dir_ / "trace.txt";
  Start(NIGHTFOG_BINARY, {"--headless", "--trace", trace.string(), "/s"}, {});
  // Once frames are in its trace, whatever the run loads is loaded.
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(trace).find("Rectangle") != std::string::npos; }, 10s))
      << Output();
  ASSERT_TRUE(program_->Running()) << Output();
  EXPECT_EQ(MappedDisplayLibraries(program_->Pid()), std::vector<std::string>{});
}

TEST_F(DriverLoadingTest, ServerRunMapsItsDriverModule) {
  std::string error;
  auto server = XvfbServer::Start(320, 240, &error);
  ASSERT_TRUE(server) << error;
  XClient client(server->Name());
  Start(NIGHTFOG_BINARY, {"/s"}, {"DISPLAY=" + server->Name()});
  ASSERT_TRUE(WaitUntil([&] { return !client.MappedTopLevelWindows().empty(); }, 3s)) << Output();
  std::vector<std::string> mapped = MappedDisplayLibraries(program_->Pid());
  EXPECT_TRUE(std::any_of(mapped.begin(), mapped.end(),
                          [](const std::string& f) { return f.rfind("win16-", 0) == 0; }))
      << ::testing::PrintToString(mapped);
}

// The program alone in a folder, as an installation that lacks its drivers.
TEST_F(DriverLoadingTest, MissingOrBrokenDriverEndsWithStatusTwoAndSaysWhich) {
  struct Case {
    const char* name;
    const char* driverFileText;  // null: no driver file at all
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "is not installed (looked in "},
      {"not a module", "not a shared object\n", "cannot load the display driver "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path installed = fs::path(WIN16_INSTALLED_DRIVER_DIR);
    if (fs::exists(installed)) GTEST_SKIP() << "drivers are installed in " << installed;
    fs::path folder = dir_ / "bin";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(NIGHTFOG_BINARY, folder / "nightfog");
    if (c.driverFileText) {
      for (const char* module : {"win16-wayland.drv", "win16-x11.drv"}) {
        std::ofstream(folder / module) << c.driverFileText;
      }
    }
    // The display server need not exist: the driver is looked for before it is asked.
    Start((folder / "nightfog").string(), {"/s"}, {"DISPLAY=:999"});
    ASSERT_TRUE(program_->WaitExit(5s));
    EXPECT_EQ(program_->ExitStatus(), 2) << Output();
    std::string output = Output();
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_NE(output.find(".drv"), std::string::npos) << output;
  }
}

}  // namespace
