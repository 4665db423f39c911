// GNOME's idle monitor as the test plays it on a session bus of its own, in a thread:
// it records the watches the watcher adds and fires them when the test says.
#pragma once

#include <systemd/sd-bus.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace nightfog_test {

// Owns the monitor's bus name and answers its method calls on a thread that runs from the end of
// the constructor until the destructor. Once started, that thread alone uses the bus connection,
// and the destructor closes it only after joining. The test's side sees the watches under the
// mutex and asks for firing through an atomic flag, which Serve turns into one WatchFired signal
// for each idle watch. When setup fails the constructor returns early without a thread, so a test
// should check Ready first.
class FakeIdleMonitor {
 public:
  explicit FakeIdleMonitor(const std::string& address) {
    if (sd_bus_new(&bus_) < 0) return;
    sd_bus_set_address(bus_, address.c_str());
    // Makes the connection register with the bus daemon, without which it could not own a name.
    sd_bus_set_bus_client(bus_, 1);
    if (sd_bus_start(bus_) < 0 || sd_bus_request_name(bus_, kName, 0) < 0) return;
    // Static because sd-bus keeps using the table after it is added. In the signatures t is a
    // 64-bit and u a 32-bit unsigned number.
    static const sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("GetIdletime", "", "t", OnGetIdletime, 0),
        SD_BUS_METHOD("AddIdleWatch", "t", "u", OnAddIdleWatch, 0),
        SD_BUS_METHOD("AddUserActiveWatch", "", "u", OnAddUserActiveWatch, 0),
        SD_BUS_METHOD("RemoveWatch", "u", "", OnRemoveWatch, 0),
        SD_BUS_SIGNAL("WatchFired", "u", 0),
        SD_BUS_VTABLE_END,
    };
    // The last argument comes back to the handlers as data, which is how the static functions
    // reach this object.
    sd_bus_add_object_vtable(bus_, nullptr, kPath, kName, kVtable, this);
    ready_ = true;
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeIdleMonitor() {
    // Serve notices this after its current wait, so the join takes about 50 ms at most when the
    // bus is quiet.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // Also releases a connection whose setup stopped halfway.
    if (bus_ != nullptr) sd_bus_flush_close_unref(bus_);
  }

  bool Ready() const { return ready_; }
  // The intervals of the idle watches that are still there.
  std::vector<uint64_t> IdleIntervals() {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<uint64_t> intervals;
    for (const Watch& watch : watches_) {
      if (!watch.userActive) intervals.push_back(watch.interval);
    }
    return intervals;
  }
  bool HasUserActiveWatch() {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const Watch& watch : watches_) {
      if (watch.userActive) return true;
    }
    return false;
  }
  // Fires every idle watch, as the monitor does when the idle time reaches it.
  void FireIdleWatches() { fire_ = true; }

 private:
  static constexpr const char* kName = "org.gnome.Mutter.IdleMonitor";
  static constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";

  struct Watch {
    uint32_t id;
    uint64_t interval;
    bool userActive;
  };

  void Serve() {
    while (!stop_) {
      // Handles one message per call until none is left; the handlers below run inside it, on this
      // thread.
      while (sd_bus_process(bus_, nullptr) > 0) {
      }
      // The exchange clears the flag while reading it, so one request fires once, and requests
      // made before this point merge into one.
      if (fire_.exchange(false)) {
        std::vector<uint32_t> ids;
        {
          // The ids are copied so that the lock is not held while signals are sent.
          std::lock_guard<std::mutex> hold(mutex_);
          for (const Watch& watch : watches_) {
            if (!watch.userActive) ids.push_back(watch.id);
          }
        }
        // Firing does not remove a watch; it stays until RemoveWatch and can fire again.
        for (uint32_t id : ids) sd_bus_emit_signal(bus_, kPath, kName, "WatchFired", "u", id);
        sd_bus_flush(bus_);
      }
      // In microseconds, so 50 ms. Setting fire_ or stop_ does not wake the wait, and this limit
      // bounds how late they are seen.
      sd_bus_wait(bus_, 50000);
    }
  }

  uint32_t Add(uint64_t interval, bool userActive) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Ids start at 1 and are not reused, so a removed watch's id cannot come to mean a later one.
    watches_.push_back({++lastId_, interval, userActive});
    return lastId_;
  }

  static int OnGetIdletime(sd_bus_message* call, void*, sd_bus_error*) {
    // The idle time is reported as 0 whatever happens, so only a fired watch tells the watcher
    // that the desktop is idle.
    return sd_bus_reply_method_return(call, "t", static_cast<uint64_t>(0));
  }
  static int OnAddIdleWatch(sd_bus_message* call, void* data, sd_bus_error*) {
    uint64_t interval = 0;
    sd_bus_message_read(call, "t", &interval);
    return sd_bus_reply_method_return(call, "u", static_cast<FakeIdleMonitor*>(data)->Add(interval, false));
  }
  static int OnAddUserActiveWatch(sd_bus_message* call, void* data, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "u", static_cast<FakeIdleMonitor*>(data)->Add(0, true));
  }
  static int OnRemoveWatch(sd_bus_message* call, void* data, sd_bus_error*) {
    auto* self = static_cast<FakeIdleMonitor*>(data);
    uint32_t id = 0;
    sd_bus_message_read(call, "u", &id);
    {
      std::lock_guard<std::mutex> hold(self->mutex_);
      // An id that is not in the list removes nothing and still gets a normal reply.
      std::erase_if(self->watches_, [id](const Watch& watch) { return watch.id == id; });
    }
    return sd_bus_reply_method_return(call, "");
  }

  sd_bus* bus_ = nullptr;
  bool ready_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> fire_{false};
  std::mutex mutex_;
  std::vector<Watch> watches_;
  uint32_t lastId_ = 0;
  std::thread thread_;
};

}  // namespace nightfog_test
