/*
 * Reports when the seat's user goes idle and comes back, using whichever of two idle protocols the
 * compositor offers. Connect binds the seat and the notifiers, Watch starts a timeout, and the
 * owner waits on EventDescriptor and calls Dispatch to learn what changed. The protocol callbacks
 * do no more than set event_, which Dispatch clears at its start and hands out at its end. Connect
 * must succeed before the other calls, as they use the connection and one of the notifiers without
 * testing for them.
 */
#include "win16/drivers/wayland/wayland_idle_source.h"

#include <poll.h>
#include <wayland-client.h>

#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

namespace win16 {
namespace {

// Version 1 of wl_seat has no release request, so the destructor needs only wl_seat_destroy.
constexpr uint32_t kSeatVersion = 1;
constexpr uint32_t kProtocolVersion = 1;

class WaylandIdleSource final : public IdleSource {
 public:
  ~WaylandIdleSource() override {
    // The watch goes before the notifier it came from, and the connection after everything that
    // uses it. The null tests let this run after a Connect that stopped halfway.
    DropWatch();
    if (extNotifier_ != nullptr) ext_idle_notifier_v1_destroy(extNotifier_);
    if (kdeIdle_ != nullptr) org_kde_kwin_idle_destroy(kdeIdle_);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (display_ != nullptr) wl_display_disconnect(display_);
  }

  bool Connect(std::string* error) {
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) {
      *error = "cannot connect to the Wayland compositor ($WAYLAND_DISPLAY)";
      return false;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // One round trip is enough: it brings the list of globals, and nothing here depends on events
    // from the bound objects.
    wl_display_roundtrip(display_);
    if (seat_ == nullptr) {
      *error = "the Wayland compositor has no seat, so there is no input to watch";
      return false;
    }
    // Either protocol will do; the error is for a compositor with neither.
    if (extNotifier_ == nullptr && kdeIdle_ == nullptr) {
      *error =
          "the Wayland compositor offers no idle time (neither ext-idle-notify-v1 nor "
          "org_kde_kwin_idle): let its own idle daemon start the saver";
      return false;
    }
    return true;
  }

  int EventDescriptor() const override { return wl_display_get_fd(display_); }

  // A new notification object: the compositor counts the timeout from now.
  bool Watch(uint32_t timeoutMs, std::string* error) override {
    // At most one watch exists at a time, so a notification from an earlier timeout cannot be
    // mistaken for the new one.
    DropWatch();
    // Both notifiers may be bound; ext-idle-notify is preferred, and the KDE one is used only
    // without it.
    if (extNotifier_ != nullptr) {
      extWatch_ = ext_idle_notifier_v1_get_idle_notification(extNotifier_, timeoutMs, seat_);
      ext_idle_notification_v1_add_listener(extWatch_, &kExtListener, this);
    } else {
      kdeWatch_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, timeoutMs);
      org_kde_kwin_idle_timeout_add_listener(kdeWatch_, &kKdeListener, this);
    }
    // The owner waits on the descriptor next, and that wait sends nothing: an unflushed request
    // would never start the timeout.
    if (wl_display_flush(display_) < 0) {
      *error = "the connection to the Wayland compositor was lost";
      return false;
    }
    return true;
  }

  bool Dispatch(Event* event, std::string* error) override {
    // Cleared on each call, so a call without news reports Nothing. If idle and resumed arrive in
    // the same batch, the later one wins.
    event_ = Event::Nothing;
    // Reads only what is there: the watcher calls this after every wait.
    while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
    wl_display_flush(display_);
    pollfd ready{wl_display_get_fd(display_), POLLIN, 0};
    // The zero timeout makes this a test and not a wait. The read prepared above has to be
    // completed or cancelled in either case.
    if (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
      wl_display_read_events(display_);
    } else {
      wl_display_cancel_read(display_);
    }
    // A hang-up counts as a lost connection even when the dispatch itself succeeds, since no
    // further notification can come.
    if (wl_display_dispatch_pending(display_) < 0 || (ready.revents & (POLLHUP | POLLERR)) != 0) {
      *error = "the connection to the Wayland compositor was lost";
      return false;
    }
    *event = event_;
    return true;
  }

 private:
  void DropWatch() {
    // Only one of the two is set, depending on the notifier Watch used; both are nulled so that a
    // second call does nothing.
    if (extWatch_ != nullptr) ext_idle_notification_v1_destroy(extWatch_);
    if (kdeWatch_ != nullptr) org_kde_kwin_idle_timeout_release(kdeWatch_);
    extWatch_ = nullptr;
    kdeWatch_ = nullptr;
  }

  // Globals arrive in no promised order, so both notifiers are bound as they come and the choice
  // is left to Watch. Only the first seat is watched.
  static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* self = static_cast<WaylandIdleSource*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat_ == nullptr) {
      self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, kSeatVersion));
    } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
      self->extNotifier_ = static_cast<ext_idle_notifier_v1*>(
          wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, kProtocolVersion));
    } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
      self->kdeIdle_ = static_cast<org_kde_kwin_idle*>(
          wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, kProtocolVersion));
    }
  }
  static void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
  static void OnIdle(void* data) { static_cast<WaylandIdleSource*>(data)->event_ = Event::Idle; }
  static void OnResumed(void* data) { static_cast<WaylandIdleSource*>(data)->event_ = Event::Active; }
  static void OnExtIdle(void* data, ext_idle_notification_v1*) { OnIdle(data); }
  static void OnExtResumed(void* data, ext_idle_notification_v1*) { OnResumed(data); }
  static void OnKdeIdle(void* data, org_kde_kwin_idle_timeout*) { OnIdle(data); }
  static void OnKdeResumed(void* data, org_kde_kwin_idle_timeout*) { OnResumed(data); }

  // The listener tables are static because libwayland keeps their addresses for as long as the
  // objects live.
  static constexpr wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};
  static constexpr ext_idle_notification_v1_listener kExtListener = {OnExtIdle, OnExtResumed};
  static constexpr org_kde_kwin_idle_timeout_listener kKdeListener = {OnKdeIdle, OnKdeResumed};

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  ext_idle_notifier_v1* extNotifier_ = nullptr;
  org_kde_kwin_idle* kdeIdle_ = nullptr;
  ext_idle_notification_v1* extWatch_ = nullptr;
  org_kde_kwin_idle_timeout* kdeWatch_ = nullptr;
  Event event_ = Event::Nothing;
};

}  // namespace

std::unique_ptr<IdleSource> OpenWaylandIdleSource(std::string* error) {
  auto source = std::make_unique<WaylandIdleSource>();
  // On failure the source is destroyed here, which closes whatever part of the connection was
  // made.
  if (!source->Connect(error)) return nullptr;
  return source;
}

}  // namespace win16
