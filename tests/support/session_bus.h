// A session bus of the test's own: a dbus-daemon listening on a socket in a folder of
// the test's, stopped with the object.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/session_bus_client.h"

namespace nightfog_test {

class SessionBus {
 public:
  // The bus on folder/bus, its output in folder/bus.txt; null when it did not come up.
  static std::unique_ptr<SessionBus> Start(const std::string& folder,
                                           const std::vector<std::string>& environment = {}) {
    std::unique_ptr<SessionBus> bus(new SessionBus("unix:path=" + folder + "/bus"));
    bus->daemon_ = ChildProcess::Start(
        {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus->address_},
        environment, folder + "/bus.txt");
    if (!bus->daemon_) return nullptr;
    // The socket shows before the daemon listens on it: wait for a connection that works.
    if (!WaitUntil([&] { return SessionBusClient(bus->address_).Connected(); },
                   std::chrono::seconds(5))) {
      return nullptr;
    }
    return bus;
  }

  // For DBUS_SESSION_BUS_ADDRESS.
  const std::string& Address() const { return address_; }

 private:
  explicit SessionBus(std::string address) : address_(std::move(address)) {}

  std::string address_;
  std::unique_ptr<ChildProcess> daemon_;
};

}  // namespace nightfog_test
