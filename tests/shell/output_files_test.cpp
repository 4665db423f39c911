// The files a run writes for the user: written in full or reported with status 4, and
// nothing that stood at their path before is ever removed or replaced by a failure.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/nightfog_process.h"

namespace nightfog_test {
namespace {

constexpr int kSaverStatus = 0;
constexpr int kLauncherErrorStatus = 2;
constexpr int kOutputFailedStatus = 4;
constexpr size_t kSmallFileLimit = 8192;
const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

// The only entries of the folder, which the test knows.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

RunResult Snapshot(const Sandbox& sandbox, const std::string& path,
                   std::optional<size_t> fileSizeLimit = std::nullopt) {
  return RunNightfog(sandbox, {.commandLine = "/s", .frames = 3, .trace = false,
                               .snapshot = path, .fileSizeLimit = fileSizeLimit});
}

TEST(OutputFiles, FailedSnapshotKeepsTheFileThatWasThere) {
  Sandbox sandbox;
  const std::string picture = sandbox.Root() + "/out.png";
  std::ofstream(picture) << "the old picture";
  // Room for the message on standard error, not for the picture.
  RunResult failed = Snapshot(sandbox, picture, 512);
  EXPECT_EQ(failed.status, kOutputFailedStatus) << failed.errorOutput;
  EXPECT_NE(failed.errorOutput.find("cannot write the snapshot " + picture), std::string::npos)
      << failed.errorOutput;
  EXPECT_EQ(ReadFile(picture), "the old picture");
  EXPECT_EQ(NamesIn(sandbox.Root()), (std::vector<std::string>{"err.txt", "out.png", "out.txt", "windows"}));

  RunResult written = Snapshot(sandbox, picture);
  EXPECT_EQ(written.status, kSaverStatus) << written.errorOutput;
  EXPECT_EQ(ReadFile(picture).substr(0, 8), kPngSignature);
}

TEST(OutputFiles, SnapshotWritesDevicesAndFifosInPlaceAndNeverRemovesThem) {
  Sandbox sandbox;
  const std::string folder = sandbox.Root() + "/folder.png";
  std::filesystem::create_directory(folder);
  RunResult intoFolder = Snapshot(sandbox, folder);
  EXPECT_EQ(intoFolder.status, kOutputFailedStatus);
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  const std::string fifo = sandbox.Root() + "/pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadFile(fifo); });
  RunResult intoFifo = Snapshot(sandbox, fifo);
  reader.join();
  EXPECT_EQ(intoFifo.status, kSaverStatus) << intoFifo.errorOutput;
  EXPECT_EQ(received.substr(0, 8), kPngSignature);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  const std::string full = sandbox.Root() + "/full.png";  // the device that is always full
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
  RunResult intoDevice = Snapshot(sandbox, full);
  EXPECT_EQ(intoDevice.status, kOutputFailedStatus);
  EXPECT_NE(intoDevice.errorOutput.find(full), std::string::npos) << intoDevice.errorOutput;
  EXPECT_TRUE(std::filesystem::is_character_file(full)) << "the device node is gone";
}

// Each output the run writes, as the command line names it.
struct Output {
  const char* option;
  const char* what;       // as the message names it
  const char* signature;  // how the file written begins
};
const Output kOutputs[] = {{"--snapshot", "the snapshot", "\x89PNG\r\n\x1a\n"},
                           {"--trace", "the trace", "FillRect "},
                           {"--gif", "the recording", "GIF89a"}};

RunResult WriteOutput(const Sandbox& sandbox, const Output& output, const std::string& path) {
  return RunNightfog(sandbox, {.commandLine = "/s", .frames = 3, .trace = false,
                               .launcherOptions = {output.option, path}});
}

// In a sticky folder anyone may write to (as /tmp is), a link that another user owns is
// not followed, and another user's FIFO is not written: root's output would otherwise
// replace any file, create one anywhere, or stall, at that user's choice. The same links
// owned by this process's user are followed. So for every output, whatever the kernel's
// own link protections.
TEST(OutputFiles, OutputsNeverFollowAnotherUsersLinkInASharedStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  struct LinkCase {
    const char* name;
    bool dangling;
    bool othersLink;
  };
  const LinkCase kCases[] = {
      {"another user's link to a file", false, true},
      {"another user's dangling link", true, true},
      {"its own link to a file", false, false},
      {"its own dangling link", true, false},
  };
  for (const Output& output : kOutputs) {
    for (const LinkCase& c : kCases) {
      SCOPED_TRACE(std::string(output.option) + ", " + c.name);
      Sandbox sandbox;
      const std::string shared = sandbox.Root() + "/shared";
      ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
      ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
      const std::string victim = sandbox.Root() + "/victim";
      if (!c.dangling) {
        std::ofstream(victim) << "the victim's own bytes";
        ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
      }
      const std::string link = shared + "/out";
      ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
      if (c.othersLink) {
        ASSERT_EQ(::lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
      }

      RunResult run = WriteOutput(sandbox, output, link);
      if (c.othersLink) {
        EXPECT_EQ(run.status, kOutputFailedStatus) << run.errorOutput;
        EXPECT_NE(run.errorOutput.find(std::string("cannot write ") + output.what + " " + link),
                  std::string::npos)
            << run.errorOutput;
        EXPECT_EQ(std::filesystem::exists(victim), !c.dangling);
        if (!c.dangling) {
          EXPECT_EQ(ReadFile(victim), "the victim's own bytes");
        }
      } else {
        EXPECT_EQ(run.status, kSaverStatus) << run.errorOutput;
        const std::string signature = output.signature;
        EXPECT_EQ(ReadFile(victim).substr(0, signature.size()), signature);
      }
      EXPECT_TRUE(std::filesystem::is_symlink(link));
    }

    // Another user's FIFO there: opened for reading and writing by the test, so that a
    // write would neither block nor go unseen.
    SCOPED_TRACE(std::string(output.option) + ", another user's FIFO");
    Sandbox sandbox;
    const std::string shared = sandbox.Root() + "/shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string fifo = shared + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_EQ(::chown(fifo.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    int held = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    RunResult run = WriteOutput(sandbox, output, fifo);
    EXPECT_EQ(run.status, kOutputFailedStatus) << run.errorOutput;
    char byte;
    EXPECT_EQ(::read(held, &byte, 1), -1) << "the output was written into the FIFO";
    ::close(held);
  }
}

// The same for a link to a folder on the way: another user's `shared/dir` -> a folder of
// the victim's aims `shared/dir/out` into it as surely as a link to the file would.
TEST(OutputFiles, OutputsNeverFollowAnotherUsersFolderLinkInASharedStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  for (const Output& output : kOutputs) {
    for (bool othersLink : {true, false}) {
      SCOPED_TRACE(std::string(output.option) + (othersLink ? ", another user's" : ", its own") +
                   " link to a folder");
      Sandbox sandbox;
      const std::string shared = sandbox.Root() + "/shared";
      ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
      ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
      const std::string victim = sandbox.Root() + "/victim";
      ASSERT_EQ(::mkdir(victim.c_str(), 0700), 0);
      const std::string link = shared + "/dir";
      ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
      if (othersLink) {
        ASSERT_EQ(::lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
      }

      RunResult run = WriteOutput(sandbox, output, link + "/out");
      if (othersLink) {
        EXPECT_EQ(run.status, kOutputFailedStatus) << run.errorOutput;
        EXPECT_NE(run.errorOutput.find(std::string("cannot write ") + output.what + " " + link + "/out"),
                  std::string::npos)
            << run.errorOutput;
        EXPECT_TRUE(NamesIn(victim).empty()) << "written into the victim's folder";
      } else {
        EXPECT_EQ(run.status, kSaverStatus) << run.errorOutput;
        const std::string signature = output.signature;
        EXPECT_EQ(ReadFile(victim + "/out").substr(0, signature.size()), signature);
      }
    }
  }
}

TEST(OutputFiles, OutputThatCannotBeWrittenInFullEndsWithStatusFour) {
  struct Case {
    const char* option;
    std::string expected;
  } cases[] = {{"--trace", "cannot write the trace /dev/full"},
               {"--gif", "cannot write the recording /dev/full"}};
  for (const Case& c : cases) {
    Sandbox sandbox;
    RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .frames = 3, .trace = false,
                                          .launcherOptions = {c.option, "/dev/full"}});
    EXPECT_EQ(run.status, kOutputFailedStatus) << c.option << "\n" << run.errorOutput;
    EXPECT_NE(run.errorOutput.find(c.expected), std::string::npos) << run.errorOutput;
  }
  // One that cannot even be created ends the same way, before the run, and says why:
  // the folder is missing, not the disk full.
  for (const char* option : {"--trace", "--gif", "--snapshot"}) {
    Sandbox sandbox;
    const std::string nowhere = sandbox.Root() + "/no such folder/out";
    RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .frames = 3, .trace = false,
                                          .launcherOptions = {option, nowhere}});
    EXPECT_EQ(run.status, kOutputFailedStatus) << option << "\n" << run.errorOutput;
    EXPECT_NE(run.errorOutput.find(nowhere + ": " + std::strerror(ENOENT)), std::string::npos)
        << option << "\n" << run.errorOutput;
  }
  RunResult scene = RunSceneToolProcess({"--frames", "1000"}, kSmallFileLimit);
  EXPECT_EQ(scene.status, kOutputFailedStatus) << scene.errorOutput;
  EXPECT_NE(scene.errorOutput.find("cannot write the standard output"), std::string::npos)
      << scene.errorOutput;
  EXPECT_EQ(scene.trace.size(), kSmallFileLimit);
}

TEST(OutputFiles, ScriptWithoutEndIsRefused) {
  Sandbox sandbox;
  RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .launcherOptions = {"--script", "/dev/zero"}});
  EXPECT_EQ(run.status, kLauncherErrorStatus);
  EXPECT_NE(run.errorOutput.find("the script /dev/zero is longer than"), std::string::npos)
      << run.errorOutput;
}

// A run that writes no setting leaves no trace in the Windows directory, not even the folder.
TEST(OutputFiles, RunThatWritesNoSettingCreatesNothing) {
  Sandbox sandbox;
  const std::string windir = sandbox.Root() + "/absent";
  for (const char* commandLine : {"/s", "/c"}) {
    RunResult run = RunNightfog(sandbox, {.commandLine = commandLine,
                                          .script = "200 key ESCAPE\n",
                                          .frames = 2,
                                          .launcherOptions = {"--windir", windir}});
    EXPECT_TRUE(run.exited) << run.errorOutput;
    EXPECT_FALSE(std::filesystem::exists(windir)) << commandLine;
  }
}

}  // namespace
}  // namespace nightfog_test
