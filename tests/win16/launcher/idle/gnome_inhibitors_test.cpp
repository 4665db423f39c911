// nightfog --idle where another program owns org.freedesktop.ScreenSaver, as GNOME's
// gsd-screensaver-proxy does (it passes each Inhibit on to the session manager): the
// watcher says so, then follows the session manager's idle inhibitors. A stand-in for
// org.gnome.SessionManager serves them on the test's bus; dbus-send calls it as a
// program would.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/idle_session.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::ReadFile;
using nightfog_test::SessionBusClient;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

constexpr int kTimeoutSeconds = 2;
constexpr auto kBeforeTheTimeout = 1200ms;
constexpr auto kSaverLimit = 6s;
// The session manager's inhibitor flags: logging out, and the idle time.
constexpr int kInhibitLogout = 1;
constexpr int kInhibitIdle = 8;

class GnomeInhibitorsTest : public nightfog_test::IdleSession {
 protected:
  void SetUp() override {
    IdleSession::SetUp();
    if (HasFatalFailure()) return;
    proxy_ = std::make_unique<SessionBusClient>(busAddress_);
    ASSERT_TRUE(proxy_->OwnTheName());
    std::string ready = folder_ + "/session-manager";
    manager_ = ChildProcess::Start({SESSION_MANAGER_STUB, busAddress_, ready}, Environment());
    ASSERT_TRUE(manager_);
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(ready); }, 5s));
    WriteSettings(1, kTimeoutSeconds);
    StartWatcher();
    ASSERT_TRUE(WaitUntil([&] { return Output().find("follows the session manager") != std::string::npos; }, 5s))
        << Output();
  }

  void TearDown() override {
    manager_.reset();
    proxy_.reset();
    IdleSession::TearDown();
  }

  // dbus-send's answer; none when the call failed.
  std::optional<std::string> CallSessionManager(const std::vector<std::string>& methodAndArguments) {
    std::vector<std::string> argv = {"dbus-send", "--bus=" + busAddress_, "--print-reply=literal",
                                     "--dest=org.gnome.SessionManager", "/org/gnome/SessionManager"};
    argv.insert(argv.end(), methodAndArguments.begin(), methodAndArguments.end());
    std::string file = folder_ + "/reply.txt";
    auto sender = ChildProcess::Start(argv, Environment(), file);
    if (!sender || !sender->WaitExit(5s) || sender->ExitStatus() != 0) return std::nullopt;
    return ReadFile(file);
  }

  // The cookie, as the session manager answers it; 0 when it did not.
  unsigned Inhibit(int flags) {
    std::string reply = CallSessionManager({"org.gnome.SessionManager.Inhibit", "string:player", "uint32:0",
                                            "string:playing", "uint32:" + std::to_string(flags)})
                            .value_or("");
    size_t at = reply.find("uint32 ");
    return at == std::string::npos ? 0 : static_cast<unsigned>(std::stoul(reply.substr(at + 7)));
  }

  std::unique_ptr<SessionBusClient> proxy_;
  std::unique_ptr<ChildProcess> manager_;
};

TEST_F(GnomeInhibitorsTest, IdleInhibitorHoldsTheSaverOffAndItsEndStartsTheCountAgain) {
  unsigned cookie = Inhibit(kInhibitIdle);
  ASSERT_NE(cookie, 0u);
  Touch();
  EXPECT_TRUE(NoSaverFor(std::chrono::seconds(kTimeoutSeconds) + 1500ms)) << Output();
  ASSERT_TRUE(CallSessionManager({"org.gnome.SessionManager.Uninhibit", "uint32:" + std::to_string(cookie)}));
  EXPECT_TRUE(NoSaverFor(kBeforeTheTimeout)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
}

// An inhibitor of logging out only is no hold on the idle time.
TEST_F(GnomeInhibitorsTest, InhibitorOfLoggingOutOnlyHoldsNothing) {
  ASSERT_NE(Inhibit(kInhibitLogout), 0u);
  Touch();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
}

}  // namespace
