// A test's own connection to a session bus, calling org.freedesktop.ScreenSaver as
// browsers and video players do; it keeps its connection (and so its cookies) for as
// long as it lives.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <optional>
#include <string>

namespace nightfog_test {

class SessionBusClient {
 public:
  explicit SessionBusClient(const std::string& address) {
    if (sd_bus_new(&bus_) < 0) return;
    sd_bus_set_address(bus_, address.c_str());
    // Has sd_bus_start send the Hello call that earns a client its unique name; it must be set
    // before the start.
    sd_bus_set_bus_client(bus_, 1);
    if (sd_bus_start(bus_) < 0) {
      // A null bus_ is how Connected() learns that the start failed.
      sd_bus_unref(bus_);
      bus_ = nullptr;
    }
  }
  ~SessionBusClient() {
    if (bus_ != nullptr) sd_bus_flush_close_unref(bus_);
  }
  SessionBusClient(const SessionBusClient&) = delete;
  SessionBusClient& operator=(const SessionBusClient&) = delete;

  bool Connected() const { return bus_ != nullptr; }
  // The name of the error that answered the last call ("" when it was no error).
  const std::string& LastError() const { return lastError_; }

  // Empty both when the bus answers with an error and when the reply holds no uint32; only the
  // first of these leaves a name in LastError().
  std::optional<uint32_t> Inhibit(const std::string& application, const std::string& reason,
                                  const char* path = kPath) {
    sd_bus_message* reply = Call(path, "Inhibit", "ss", application.c_str(), reason.c_str());
    if (reply == nullptr) return std::nullopt;
    uint32_t cookie = 0;
    int read = sd_bus_message_read(reply, "u", &cookie);
    sd_bus_message_unref(reply);
    return read < 0 ? std::nullopt : std::optional<uint32_t>(cookie);
  }

  bool UnInhibit(uint32_t cookie, const char* path = kPath) {
    sd_bus_message* reply = Call(path, "UnInhibit", "u", cookie);
    sd_bus_message_unref(reply);
    return reply != nullptr;
  }

  std::optional<bool> GetActive(const char* path = kPath) {
    sd_bus_message* reply = Call(path, "GetActive", "");
    if (reply == nullptr) return std::nullopt;
    // sd-bus stores a "b" in an int; a C++ bool here would be too small for what it writes.
    int active = 0;
    int read = sd_bus_message_read(reply, "b", &active);
    sd_bus_message_unref(reply);
    return read < 0 ? std::nullopt : std::optional<bool>(active != 0);
  }

  // Does not go through Call, since the interface differs from kName; so it leaves LastError() as
  // it was. A failed call gives an empty string.
  std::string Introspect(const char* path) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::string xml;
    if (sd_bus_call_method(bus_, kName, path, "org.freedesktop.DBus.Introspectable", "Introspect",
                           &error, &reply, "") >= 0) {
      const char* text = nullptr;
      // The text lies inside the reply, so it is copied before the reply is released.
      if (sd_bus_message_read(reply, "s", &text) >= 0) xml = text;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return xml;
  }

  // Takes the service's name, as another screen saver of the session would.
  bool OwnTheName() { return sd_bus_request_name(bus_, kName, 0) >= 0; }

  static constexpr const char* kName = "org.freedesktop.ScreenSaver";
  static constexpr const char* kPath = "/org/freedesktop/ScreenSaver";

 private:
  // Blocks until the answer comes. kName serves as both destination and interface. The arguments
  // pass through C varargs unchecked, so types must describe them exactly: "ss" needs two C
  // strings, "u" one uint32_t. The caller releases the reply.
  template <typename... Args>
  sd_bus_message* Call(const char* path, const char* method, const char* types, Args... args) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int done = sd_bus_call_method(bus_, kName, path, kName, method, &error, &reply, types, args...);
    // Copied first, because freeing the error frees its name too.
    lastError_ = error.name != nullptr ? error.name : "";
    sd_bus_error_free(&error);
    return done < 0 ? nullptr : reply;
  }

  // Null unless the connection was started.
  sd_bus* bus_ = nullptr;
  std::string lastError_;
};

}  // namespace nightfog_test
