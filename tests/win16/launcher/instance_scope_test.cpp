// Which runs meet a previous instance, and how desktops are told apart.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <iterator>

#include "win16/launcher/instance_scope.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {
namespace {

// Checks which runs count as sharing the desktop, and that different spellings of one display
// server come out as one name. The first test sends words through the real option parser and asks
// SharesTheDesktop about the result; the naming tests call their functions directly.
// XSCREENSAVER_WINDOW affects parsing, so the first test clears it before and after.
const LPCSTR kRun[] = {"/s"};
const Win16LaunchDescription kProgram = {"1", "/s runs it", kRun, std::size(kRun), nullptr, 0,
                                         "Main", 7, 1, 2, nullptr, 0, 0};

// The words are taken by value because argv points into their own characters. The closing null is
// not counted in argc, and a refused parse fails the test but still returns the options.
LaunchOptions Parsed(std::vector<std::string> words) {
  words.insert(words.begin(), "tiny");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  LaunchOptions options;
  std::string error;
  EXPECT_TRUE(ParseLaunchOptions(static_cast<int>(words.size()), argv.data(), &kProgram, &options,
                                 &error))
      << error;
  return options;
}

TEST(InstanceScope, OnlyARunOverTheWholeDesktopSharesIt) {
  unsetenv("XSCREENSAVER_WINDOW");
  struct Case {
    std::vector<std::string> words;
    bool shares;
  };
  const Case kCases[] = {
      {{"/s"}, true},
      {{"/c"}, true},
      {{"-display", ":3", "/s"}, true},
      {{"--headless", "/s"}, false},
      {{"-root"}, false},
      {{"-window-id", "0x200001"}, false},
      {{"-window"}, false},
      {{"-geometry", "300x200+0+0"}, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SharesTheDesktop(Parsed(c.words)), c.shares) << c.words.front();
  }
  // A daemon's window in the environment makes a hack run.
  setenv("XSCREENSAVER_WINDOW", "0x400007", 1);
  EXPECT_FALSE(SharesTheDesktop(Parsed({})));
  unsetenv("XSCREENSAVER_WINDOW");
}

TEST(InstanceScope, OneXServerHoweverItsDisplayIsNamed) {
  struct Case {
    const char* display;
    const char* canonical;
  };
  // A screen number is dropped (":0.1" gives "x11::0"), as are a protocol before "/" and the local
  // hosts "unix" and "localhost". The last colon starts the display number, so "inet6/::1:4" keeps
  // the host "::1".
  const Case kCases[] = {
      {":0", "x11::0"},           {":0.1", "x11::0"},          {"unix:0", "x11::0"},
      {"localhost:0.0", "x11::0"}, {":12", "x11::12"},          {"far:0", "x11:far:0"},
      {"tcp/far:2.1", "x11:far:2"}, {"inet6/::1:4", "x11:::1:4"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CanonicalXDisplayName(c.display), c.canonical) << c.display;
  }
}

TEST(InstanceScope, AWaylandCompositorBySocket) {
  // A plain name is joined to the runtime directory, while an absolute path stands alone.
  EXPECT_EQ(CanonicalWaylandName("wayland-1", "/run/user/7"), "wayland:/run/user/7/wayland-1");
  EXPECT_EQ(CanonicalWaylandName("/run/w/sock", "/run/user/7"), "wayland:/run/w/sock");
  EXPECT_NE(CanonicalWaylandName("wayland-0", "/run/user/7"),
            CanonicalWaylandName("wayland-0", "/run/user/8"));
}

}  // namespace
}  // namespace win16::launcher
