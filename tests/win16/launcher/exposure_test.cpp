// What a window leaves behind when it goes away from over one of nightfog's own
// windows: nothing, in every mode that makes one.
#include "tests/support/desktop_session.h"

namespace {

using nightfog_test::WaitUntil;
using nightfog_test::Whitish;
using namespace std::chrono_literals;

struct Mode {
  const char* name;
  std::vector<std::string> args;
  const char* title;  // of the program's window
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class ExposureTest : public nightfog_test::DesktopSession,
                     public ::testing::WithParamInterface<Mode> {};

TEST_P(ExposureTest, WhatCoveredTheWindowIsRepaintedAway) {
  Start(GetParam().args);
  unsigned long window = client_->AwaitWindow(GetParam().title, 2s);
  ASSERT_NE(window, 0u) << Output();
  ASSERT_TRUE(WaitUntil([&] { return client_->CountPixels(window, Whitish) > 0; }, 2s))
      << Output();
  ExpectRepaintedAfterCovering(window);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, ExposureTest,
    ::testing::Values(Mode{"WindowOfItsOwn", {"-window", "/s"}, "nightfog"},
                      Mode{"WindowWithGeometry", {"--window", "--geometry=440x320", "/s"}, "nightfog"},
                      Mode{"ConfigurationDialog", {"/c"}, "Configer Vesko"}),
    [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
