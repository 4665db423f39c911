// Once the scene is built and its working storage has grown to what the scene needs,
// the saver draws its frames without allocating: the same run with 600 more frame ticks
// makes not one allocation more, even where a later frame needs more room than any
// before it. Each run is a child process of the whole program (launcher, USER, GDI, the
// headless display), counted by this executable's own operator new.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "resources/resources.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "win16/launcher/launcher.h"

namespace {

long allocations = 0;
int reportFd = -1;

void* Allocate(std::size_t size) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}

// Out of line, so the compiler does not pair the free with a new expression it sees.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

void ReportAllocations() {
  if (reportFd < 0) return;
  const std::string text = std::to_string(allocations);
  if (write(reportFd, text.data(), text.size()) < 0) _exit(99);
}

// The allocations of a whole headless run of `frames` frame ticks, or -1.
long AllocationsOfRun(const std::vector<std::string>& settings, int frames) {
  nightfog_test::TempFolder windir;
  int fds[2];
  if (pipe(fds) != 0) return -1;
  auto child = nightfog_test::ChildProcess::Fork([&] {
    allocations = 0;  // the child's own, not the test's before the fork
    close(fds[0]);
    reportFd = fds[1];
    std::atexit(ReportAllocations);
    std::vector<std::string> words = {"nightfog", "--headless", "--windir", windir.path(),
                                      "--frames", std::to_string(frames)};
    words.insert(words.end(), settings.begin(), settings.end());
    words.push_back("/s");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::exit(Win16Launch(static_cast<int>(words.size()), argv.data(), nightfogModule));
    return 0;
  });
  close(fds[1]);
  // The count is a few bytes: the pipe holds it until the child has ended.
  const bool ended = child && child->Finish(std::chrono::seconds(120));
  std::string text;
  char buffer[64];
  ssize_t got;
  while (ended && (got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(fds[0]);
  if (!ended || !child->ExitedWith(0) || text.empty()) return -1;
  return std::stol(text);
}

struct Scene {
  const char* name;
  std::vector<std::string> settings;
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class FrameAllocations : public testing::TestWithParam<Scene> {};

TEST_P(FrameAllocations, NoneAfterTheFirstFrames) {
  const long shorter = AllocationsOfRun(GetParam().settings, 400);
  const long longer = AllocationsOfRun(GetParam().settings, 1000);
  ASSERT_GT(shorter, 0) << "the run failed or counted nothing";
  EXPECT_EQ(longer - shorter, 0) << "allocations in 600 more frames";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FrameAllocations,
    testing::Values(Scene{"Default", {}},
                    Scene{"FlingStarsEveryKind38", {"--stars", "38", "--solid", "--flat", "--point"}},
                    Scene{"RollingPlaneBallsAndStars38",
                          {"--model", "rolling", "--stars", "38", "--solid", "--flat"}}),
    [](const testing::TestParamInfo<Scene>& info) { return info.param.name; });

}  // namespace
