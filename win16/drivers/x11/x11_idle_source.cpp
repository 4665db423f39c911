#include "win16/drivers/x11/x11_idle_source.h"

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

#include <cstring>

namespace win16 {
namespace {

constexpr const char* kIdleCounterName = "IDLETIME";

XSyncValue ValueOf(int64_t number) {
  XSyncValue value;
  XSyncIntsToValue(&value, static_cast<unsigned int>(number & 0xFFFFFFFF),
                   static_cast<int>(number >> 32));
  return value;
}

class X11IdleSource final : public IdleSource {
 public:
  X11IdleSource(::Display* display, XSyncCounter counter, int syncEventBase)
      : display_(display),
        counter_(counter), syncEventBase_(syncEventBase) {}

  ~X11IdleSource() override {
    if (alarm_ != None) XSyncDestroyAlarm(display_, alarm_);
    XCloseDisplay(display_);
  }

  int EventDescriptor() const override { return ConnectionNumber(display_); }

  bool Watch(uint32_t timeoutMs, std::string*) override {
    timeoutMs_ = timeoutMs;
    waitingForIdle_ = true;
    SetAlarm();
    return true;
  }

  // A broken connection ends in Xlib's I/O error handler, which ends the process.
  bool Dispatch(Event* event, std::string*) override {
    *event = Event::Nothing;
    while (XPending(display_) > 0) {
      XEvent received;
      XNextEvent(display_, &received);
      if (received.type != syncEventBase_ + XSyncAlarmNotify) continue;
      auto* notice = reinterpret_cast<XSyncAlarmNotifyEvent*>(&received);
      if (notice->alarm != alarm_ || notice->state == XSyncAlarmDestroyed) continue;
      // A notice sent for the test the alarm had before the last Watch may still come:
      // the counter's value tells whether it is the one waited for.
      bool reached = XSyncValueGreaterOrEqual(notice->counter_value, ValueOf(timeoutMs_));
      if (reached != waitingForIdle_) continue;
      *event = waitingForIdle_ ? Event::Idle : Event::Active;
      waitingForIdle_ = !waitingForIdle_;
      SetAlarm();
    }
    return true;
  }

 private:
  // A comparison (not a transition) fires at once when it already holds, so a watch
  // set on a desktop that is already idle reports it.
  void SetAlarm() {
    XSyncAlarmAttributes attributes{};
    attributes.trigger.counter = counter_;
    attributes.trigger.value_type = XSyncAbsolute;
    if (waitingForIdle_) {
      attributes.trigger.wait_value = ValueOf(timeoutMs_);
      attributes.trigger.test_type = XSyncPositiveComparison;
    } else {
      attributes.trigger.wait_value = ValueOf(timeoutMs_ > 0 ? timeoutMs_ - 1 : 0);
      attributes.trigger.test_type = XSyncNegativeComparison;
    }
    attributes.delta = ValueOf(0);
    attributes.events = True;
    unsigned long mask = XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType |
                         XSyncCADelta | XSyncCAEvents;
    if (alarm_ == None) {
      alarm_ = XSyncCreateAlarm(display_, mask, &attributes);
    } else {
      XSyncChangeAlarm(display_, alarm_, mask, &attributes);
    }
    XFlush(display_);
  }

  ::Display* display_;
  XSyncCounter counter_;
  int syncEventBase_;
  XSyncAlarm alarm_ = None;
  uint32_t timeoutMs_ = 0;
  bool waitingForIdle_ = true;
};

}  // namespace

std::unique_ptr<IdleSource> OpenX11IdleSource(const char* displayName, std::string* error) {
  if (displayName != nullptr && *displayName == '\0') displayName = nullptr;
  ::Display* display = XOpenDisplay(displayName);
  if (display == nullptr) {
    const char* name = XDisplayName(displayName);
    *error = std::string("cannot open the X display ") + (name && *name ? name : "(no $DISPLAY)");
    return nullptr;
  }
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XSyncQueryExtension(display, &eventBase, &errorBase) ||
      !XSyncInitialize(display, &major, &minor)) {
    XCloseDisplay(display);
    *error = "the X server has no SYNC extension, so its idle time cannot be watched";
    return nullptr;
  }
  int count = 0;
  XSyncSystemCounter* counters = XSyncListSystemCounters(display, &count);
  XSyncCounter idle = None;
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(counters[i].name, kIdleCounterName) == 0) idle = counters[i].counter;
  }
  if (counters != nullptr) XSyncFreeSystemCounterList(counters);
  if (idle == None) {
    XCloseDisplay(display);
    *error = "the X server has no IDLETIME counter, so its idle time cannot be watched";
    return nullptr;
  }
  return std::make_unique<X11IdleSource>(display, idle, eventBase);
}

}  // namespace win16
