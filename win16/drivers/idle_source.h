// How long the desktop has been without input, as the display server tells it. Each
// display server driver's folder has its source; the idle watcher (win16-idle) links them
// straight, without the driver modules and their display code.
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
  // What the watcher should tell the user once about what the source cannot see
  // (empty when nothing).
  virtual std::string Note() const { return {}; }
};

}  // namespace win16
