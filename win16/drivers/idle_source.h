// How long the desktop has been without input, as the display server tells it: the
// second service a display driver module may offer beside its display. The launcher's
// idle watcher asks the module of the desktop it runs on for its source; the module
// exports one more C function, named by kIdleSourceEntry, of type IdleSourceEntry.
//
// A source is event-driven: the watcher waits until EventDescriptor() is readable
// (with poll) and then calls Dispatch(), which reads what the server sent.
#pragma once

#include <cstdint>
#include <string>

namespace win16 {

class IdleSource {
 public:
  enum class Event { Nothing, Idle, Active };

  virtual ~IdleSource() = default;
  // Readable when the server sent something; Dispatch reads it.
  virtual int EventDescriptor() const = 0;
  // From now on, Idle once the desktop has been without input for timeoutMs (at once
  // when it already has), then Active at the next input. Replaces an earlier watch.
  virtual bool Watch(uint32_t timeoutMs, std::string* error) = 0;
  // What the server said since the last call; Nothing when nothing that matters. The
  // connection being lost gives false with the reason.
  virtual bool Dispatch(Event* event, std::string* error) = 0;
};

constexpr int kIdleSourceVersion = 2;
constexpr const char* kIdleSourceEntry = "Win16IdleSource";
// The source of the desktop named by displayName (an X display; null or empty: the
// environment's), or null with the reason in *error when the desktop offers no idle time.
using IdleSourceEntry = IdleSource* (*)(int version, const char* displayName, std::string* error);

}  // namespace win16

// Defines the module's idle source entry: makeSource(const char*, std::string*) returns
// a new source or null.
#define WIN16_IDLE_SOURCE_ENTRY(makeSource)                                            \
  extern "C" __attribute__((visibility("default"))) win16::IdleSource*                \
  Win16IdleSource(int version, const char* displayName, std::string* error) {         \
    if (version != win16::kIdleSourceVersion) {                                       \
      *error = "the display driver was built for another version of the idle source"; \
      return nullptr;                                                                 \
    }                                                                                 \
    return makeSource(displayName, error);                                            \
  }
