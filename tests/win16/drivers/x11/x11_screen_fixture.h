// An X11 display on an Xvfb of the test's own, with a client of the test's to look at
// what the server shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "win16/drivers/x11/x11_display.h"
#include "win16/windows.h"
#include "tests/support/x_session.h"

namespace win16 {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 240;
inline constexpr RECT kWhole{0, 0, kScreenWidth, kScreenHeight};

class X11ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    server_ = nightfog_test::XvfbServer::Start(kScreenWidth, kScreenHeight, &error);
    ASSERT_TRUE(server_) << error;
    setenv("DISPLAY", server_->Name().c_str(), 1);
    client_ = std::make_unique<nightfog_test::XClient>(server_->Name());
    ASSERT_TRUE(client_->Connected());
  }

  void TearDown() override {
    window_.reset();
    display_.reset();
    client_.reset();
    server_.reset();
  }

  void Open(const DriverRequest& request = {}) {
    std::string error;
    display_ = OpenX11Display(request, &error);
    ASSERT_TRUE(display_) << error;
  }

  std::unique_ptr<nightfog_test::XvfbServer> server_;
  std::unique_ptr<nightfog_test::XClient> client_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<DisplayWindow> window_;
};

}  // namespace win16
