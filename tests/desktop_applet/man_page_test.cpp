// The man page of nightfog-desktop lists exactly the options the program takes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desktop_applet/resources.h"
#include "tests/man_page_options.h"
#include "win16/launcher/launch_options.h"

namespace {

TEST(DesktopManPage, ListsExactlyTheOptionsThereAre) {
  std::set<std::string> expected;
  for (const win16::launcher::LauncherOption& option : win16::launcher::LauncherOptions()) {
    // An option that TakesOption turns down for desktopLaunch stays out of the set, so a page that
    // still lists it fails.
    if (win16::launcher::TakesOption(option, &desktopLaunch)) expected.insert(option.name);
  }
  for (size_t i = 0; i < desktopLaunch.settingFlagCount; ++i) {
    expected.insert(desktopLaunch.settingFlags[i].name);
  }
  std::string page = nightfog_test::SourceText("resources/man/nightfog-desktop.1");
  // Stops here on an unreadable page: without the OPTIONS heading, substr in ManPageOptions would
  // throw std::out_of_range.
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(nightfog_test::ManPageOptions(page), expected);
}

}  // namespace
