#include "win16/drivers/x11/x11_idle_source.h"

#include <sys/uio.h>
#include <xcb/screensaver.h>
#include <xcb/sync.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace win16 {
namespace {

constexpr const char* kIdleCounterName = "IDLETIME";
// The SYNC version whose alarms this asks for.
constexpr uint8_t kSyncMajor = 3;
constexpr uint8_t kSyncMinor = 1;
// xcb tags events the server sent because of a SendEvent; the type is the rest.
constexpr uint8_t kSentEventBit = 0x80;
constexpr uint32_t kMsPerSecond = 1000;

xcb_sync_int64_t ValueOf(int64_t number) {
  return {static_cast<int32_t>(number >> 32), static_cast<uint32_t>(number & 0xFFFFFFFF)};
}

int64_t NumberOf(xcb_sync_int64_t value) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(value.hi)) << 32) | value.lo);
}

// MIT-SCREEN-SAVER's requests, sent through xcb itself with the extension's header for
// their layout: the few the watcher makes are not worth mapping one more library.
xcb_extension_t screenSaverExtension = {"MIT-SCREEN-SAVER", 0};

// Sends a request (its header filled by xcb); returns its sequence number.
template <typename Request>
unsigned int SendScreenSaver(xcb_connection_t* connection, uint8_t opcode, bool answered, Request request,
                             int flags = 0) {
  const xcb_protocol_request_t info = {2, &screenSaverExtension, opcode, static_cast<uint8_t>(answered ? 0 : 1)};
  iovec parts[4];
  parts[2] = {&request, sizeof request};
  parts[3] = {nullptr, -sizeof request & 3};
  return xcb_send_request(connection, flags, parts + 2, &info);
}

// The reply to a request with one (malloc'd, to free), or null.
template <typename Reply>
Reply* ScreenSaverReply(xcb_connection_t* connection, unsigned int sequence) {
  return static_cast<Reply*>(xcb_wait_for_reply(connection, sequence, nullptr));
}

// The X server's own screen saver, armed with the watcher's timeout: the switches that
// programs use to hold a saver off work on it (MIT-SCREEN-SAVER's suspend, a timeout of 0
// as `xset s off` sets), so the desktop is idle for the watcher only once the server's
// saver has come on. Its window is an input-only one of the watcher's, so that it
// changes nothing on the screen and goes at the first input; without the extension,
// or when another client has the saver's window, the IDLETIME counter alone counts.
class ServerSaver {
 public:
  ServerSaver(xcb_connection_t* connection, xcb_screen_t* screen) : connection_(connection), screen_(screen) {}

  // False when the server's saver cannot be used; it then holds nothing off.
  bool Arm() {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &screenSaverExtension);
    if (extension == nullptr || !extension->present) return false;
    xcb_screensaver_query_version_request_t version{};
    version.client_major_version = 1;
    version.client_minor_version = 1;
    std::free(ScreenSaverReply<xcb_screensaver_query_version_reply_t>(
        connection_, SendScreenSaver(connection_, XCB_SCREENSAVER_QUERY_VERSION, true, version)));
    xcb_get_screen_saver_reply_t* found =
        xcb_get_screen_saver_reply(connection_, xcb_get_screen_saver(connection_), nullptr);
    if (found == nullptr) return false;
    found_ = *found;
    std::free(found);
    xcb_screensaver_set_attributes_request_t window{};
    window.drawable = screen_->root;
    window.width = screen_->width_in_pixels;
    window.height = screen_->height_in_pixels;
    window._class = XCB_WINDOW_CLASS_INPUT_ONLY;
    window.visual = XCB_COPY_FROM_PARENT;
    xcb_void_cookie_t set = {
        SendScreenSaver(connection_, XCB_SCREENSAVER_SET_ATTRIBUTES, false, window, XCB_REQUEST_CHECKED)};
    if (xcb_generic_error_t* refused = xcb_request_check(connection_, set)) {
      std::free(refused);
      return false;
    }
    xcb_screensaver_select_input_request_t select{};
    select.drawable = screen_->root;
    select.event_mask = XCB_SCREENSAVER_EVENT_NOTIFY_MASK | XCB_SCREENSAVER_EVENT_CYCLE_MASK;
    SendScreenSaver(connection_, XCB_SCREENSAVER_SELECT_INPUT, false, select);
    xcb_screensaver_query_info_request_t query{};
    query.drawable = screen_->root;
    auto* info = ScreenSaverReply<xcb_screensaver_query_info_reply_t>(
        connection_, SendScreenSaver(connection_, XCB_SCREENSAVER_QUERY_INFO, true, query));
    on_ = info != nullptr && info->state == XCB_SCREENSAVER_STATE_ON;
    std::free(info);
    eventBase_ = extension->first_event;
    armed_ = true;
    return true;
  }

  // Puts back the settings found, unless another program has changed them since.
  void Disarm() {
    if (!armed_) return;
    armed_ = false;
    if (Timeout() == set_) {
      xcb_set_screen_saver(connection_, static_cast<int16_t>(found_.timeout), static_cast<int16_t>(found_.interval),
                           found_.prefer_blanking, found_.allow_exposures);
    }
    xcb_screensaver_unset_attributes_request_t unset{};
    unset.drawable = screen_->root;
    SendScreenSaver(connection_, XCB_SCREENSAVER_UNSET_ATTRIBUTES, false, unset);
    // Answered once the server has done the above: a server may drop what a client
    // that has left sent last.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  bool Armed() const { return armed_; }
  bool On() const { return !armed_ || on_; }

  // The server's timeout becomes the watcher's, from the settings found at the start
  // (a start-up file's `xset s off` among them: the server no longer blanks while the
  // watcher runs). Once set, a 0 that another program set (`xset s off`, as
  // `xdg-screensaver suspend` does) is theirs to take back, as is a suspend.
  void SetTimeout(uint32_t timeoutMs) {
    // A timeout of 0 starts no saver: the server's settings stay as they are.
    if (!armed_ || timeoutMs == 0) return;
    auto seconds = static_cast<int>(std::min<uint32_t>((timeoutMs + kMsPerSecond - 1) / kMsPerSecond, INT16_MAX));
    int now = Timeout();
    if ((set_ > 0 && now == 0) || (set_ == seconds && now == seconds)) return;
    set_ = seconds;
    // No cycle: the saver's window stays until input.
    xcb_set_screen_saver(connection_, static_cast<int16_t>(seconds), 0, found_.prefer_blanking,
                         found_.allow_exposures);
  }

  // True when the event was the server saver's.
  bool Take(const xcb_generic_event_t& received) {
    if (!armed_ || (received.response_type & ~kSentEventBit) != eventBase_ + XCB_SCREENSAVER_NOTIFY) return false;
    const auto& notice = reinterpret_cast<const xcb_screensaver_notify_event_t&>(received);
    on_ = notice.state != XCB_SCREENSAVER_STATE_OFF;
    return true;
  }

 private:
  // The server's timeout now, in seconds; -1 when it does not answer.
  int Timeout() {
    xcb_get_screen_saver_reply_t* now = xcb_get_screen_saver_reply(connection_, xcb_get_screen_saver(connection_), nullptr);
    if (now == nullptr) return -1;
    int timeout = now->timeout;
    std::free(now);
    return timeout;
  }

  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
  xcb_get_screen_saver_reply_t found_{};
  int set_ = -1;  // the timeout the watcher set (never 0); -1 before the first
  uint8_t eventBase_ = 0;
  bool armed_ = false;
  bool on_ = false;
};

// Talks to the server through xcb alone: the watcher holds no Xlib while it waits.
class X11IdleSource final : public IdleSource {
 public:
  X11IdleSource(xcb_connection_t* connection, xcb_sync_counter_t counter, uint8_t syncEventBase)
      : connection_(connection), counter_(counter), syncEventBase_(syncEventBase),
        serverSaver_(connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data) {
    serverSaver_.Arm();
  }

  ~X11IdleSource() override {
    if (alarm_ != XCB_NONE) xcb_sync_destroy_alarm(connection_, alarm_);
    serverSaver_.Disarm();
    xcb_flush(connection_);
    xcb_disconnect(connection_);
  }

  int EventDescriptor() const override { return xcb_get_file_descriptor(connection_); }

  std::string Note() const override {
    if (serverSaver_.Armed()) return {};
    return "the X server's screen saver is another program's (or the server has no MIT-SCREEN-SAVER): "
           "programs that hold it off (XScreenSaverSuspend, xset s off) do not hold this one off";
  }

  bool Watch(uint32_t timeoutMs, std::string*) override {
    timeoutMs_ = timeoutMs;
    waitingForIdle_ = true;
    reported_ = false;
    serverSaver_.SetTimeout(timeoutMs);
    SetAlarm();
    return true;
  }

  bool Dispatch(Event* event, std::string* error) override {
    *event = Event::Nothing;
    while (xcb_generic_event_t* received = xcb_poll_for_event(connection_)) {
      bool notice = (received->response_type & ~kSentEventBit) == syncEventBase_ + XCB_SYNC_ALARM_NOTIFY;
      if (notice) {
        Take(*reinterpret_cast<xcb_sync_alarm_notify_event_t*>(received));
      } else {
        serverSaver_.Take(*received);
      }
      std::free(received);
    }
    if (xcb_connection_has_error(connection_)) {
      *error = "the connection to the X server was lost";
      return false;
    }
    // Idle once both count it so; input ends it.
    bool idle = !waitingForIdle_ && serverSaver_.On();
    if (idle != reported_) *event = idle ? Event::Idle : Event::Active;
    reported_ = idle;
    return true;
  }

 private:
  void Take(const xcb_sync_alarm_notify_event_t& notice) {
    if (notice.alarm != alarm_ || notice.state == XCB_SYNC_ALARMSTATE_DESTROYED) return;
    // A notice sent for the test the alarm had before the last Watch may still come:
    // the counter's value tells whether it is the one waited for.
    bool reached = NumberOf(notice.counter_value) >= static_cast<int64_t>(timeoutMs_);
    if (reached != waitingForIdle_) return;
    waitingForIdle_ = !waitingForIdle_;
    SetAlarm();
  }
  // A comparison (not a transition) fires at once when it already holds, so a watch
  // set on a desktop that is already idle reports it. (xcb has one value list type
  // for creating and one for changing an alarm, alike.)
  template <typename ValueList>
  ValueList AlarmValues() const {
    ValueList values{};
    values.counter = counter_;
    values.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
    if (waitingForIdle_) {
      values.value = ValueOf(timeoutMs_);
      values.testType = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
    } else {
      values.value = ValueOf(timeoutMs_ > 0 ? timeoutMs_ - 1 : 0);
      values.testType = XCB_SYNC_TESTTYPE_NEGATIVE_COMPARISON;
    }
    values.delta = ValueOf(0);
    values.events = 1;
    return values;
  }

  void SetAlarm() {
    uint32_t mask = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE | XCB_SYNC_CA_TEST_TYPE |
                    XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;
    if (alarm_ == XCB_NONE) {
      alarm_ = xcb_generate_id(connection_);
      auto values = AlarmValues<xcb_sync_create_alarm_value_list_t>();
      xcb_sync_create_alarm_aux(connection_, alarm_, mask, &values);
    } else {
      auto values = AlarmValues<xcb_sync_change_alarm_value_list_t>();
      xcb_sync_change_alarm_aux(connection_, alarm_, mask, &values);
    }
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_;
  xcb_sync_counter_t counter_;
  uint8_t syncEventBase_;
  ServerSaver serverSaver_;
  xcb_sync_alarm_t alarm_ = XCB_NONE;
  uint32_t timeoutMs_ = 0;
  bool waitingForIdle_ = true;
  bool reported_ = false;  // the idle time last reported
};

// The IDLETIME system counter; XCB_NONE when the server has none. The list is read by
// hand: each entry is a counter, its resolution (8 bytes), the name's length (2), the
// name and padding to 4 bytes, which xcb's own iterator misplaces by the padding its
// struct has after the length.
xcb_sync_counter_t IdleCounter(xcb_connection_t* connection) {
  constexpr size_t kEntryHead = 4 + 8 + 2;
  xcb_sync_counter_t idle = XCB_NONE;
  xcb_sync_list_system_counters_reply_t* list =
      xcb_sync_list_system_counters_reply(connection, xcb_sync_list_system_counters(connection), nullptr);
  if (list == nullptr) return idle;
  const auto* at = reinterpret_cast<const uint8_t*>(list + 1);
  const uint8_t* end = reinterpret_cast<const uint8_t*>(list) + sizeof *list + size_t{list->length} * 4;
  for (uint32_t i = 0; i < list->counters_len && end - at >= static_cast<ptrdiff_t>(kEntryHead); ++i) {
    xcb_sync_counter_t counter = 0;
    uint16_t length = 0;
    std::memcpy(&counter, at, sizeof counter);
    std::memcpy(&length, at + 12, sizeof length);
    if (end - at < static_cast<ptrdiff_t>(kEntryHead + length)) break;
    const char* name = reinterpret_cast<const char*>(at + kEntryHead);
    if (length == std::strlen(kIdleCounterName) && std::memcmp(name, kIdleCounterName, length) == 0) idle = counter;
    at += (kEntryHead + length + 3) / 4 * 4;
  }
  std::free(list);
  return idle;
}

}  // namespace

std::unique_ptr<IdleSource> OpenX11IdleSource(const char* displayName, std::string* error) {
  if (displayName != nullptr && *displayName == '\0') displayName = nullptr;
  xcb_connection_t* connection = xcb_connect(displayName, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    const char* name = displayName != nullptr ? displayName : std::getenv("DISPLAY");
    *error = std::string("cannot open the X display ") + (name && *name ? name : "(no $DISPLAY)");
    return nullptr;
  }
  const xcb_query_extension_reply_t* sync = xcb_get_extension_data(connection, &xcb_sync_id);
  xcb_sync_initialize_reply_t* version = nullptr;
  if (sync != nullptr && sync->present) {
    version = xcb_sync_initialize_reply(connection, xcb_sync_initialize(connection, kSyncMajor, kSyncMinor), nullptr);
  }
  if (version == nullptr) {
    xcb_disconnect(connection);
    *error = "the X server has no SYNC extension, so its idle time cannot be watched";
    return nullptr;
  }
  std::free(version);
  xcb_sync_counter_t idle = IdleCounter(connection);
  if (idle == XCB_NONE) {
    xcb_disconnect(connection);
    *error = "the X server has no IDLETIME counter, so its idle time cannot be watched";
    return nullptr;
  }
  return std::make_unique<X11IdleSource>(connection, idle, sync->first_event);
}

}  // namespace win16
