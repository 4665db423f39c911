#include "win16/launcher/idle/screensaver_service.h"

#include <poll.h>

#include <cstring>
#include <iterator>

#include "win16/launcher/idle/bus_message.h"
#include "win16/launcher/idle/session_bus.h"

namespace win16::launcher {
namespace {

constexpr char kName[] = "org.freedesktop.ScreenSaver";
constexpr char kInterface[] = "org.freedesktop.ScreenSaver";
// Callers use either path: the first is the interface's own, the second the older one.
constexpr const char* kPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
constexpr char kIntrospectable[] = "org.freedesktop.DBus.Introspectable";
constexpr char kPeer[] = "org.freedesktop.DBus.Peer";
constexpr char kUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr char kUnknownObject[] = "org.freedesktop.DBus.Error.UnknownObject";
constexpr char kInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr char kLimitsExceeded[] = "org.freedesktop.DBus.Error.LimitsExceeded";
// What one caller may hold, and all of them: far more than any player or browser takes,
// far less than would make the watcher large.
constexpr size_t kCookiesPerCaller = 64;
constexpr size_t kCookiesInAll = 1024;
// The application's name and the reason are kept this long at most.
constexpr size_t kKeptTextLimit = 256;
// RequestName: fail rather than queue behind another owner; its answers.
constexpr uint32_t kDoNotQueue = 4;
constexpr uint32_t kPrimaryOwner = 1;
constexpr uint32_t kAlreadyOwner = 4;
constexpr uint32_t kExists = 3;
// Only the daemon's own signal about names, so that a caller cannot fake another's leaving.
constexpr char kNameOwnerChangedRule[] =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged'";

constexpr char kIntrospection[] =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
    "<node>\n"
    " <interface name=\"org.freedesktop.DBus.Peer\">\n"
    "  <method name=\"Ping\"/>\n"
    " </interface>\n"
    " <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
    "  <method name=\"Introspect\">\n"
    "   <arg name=\"data\" type=\"s\" direction=\"out\"/>\n"
    "  </method>\n"
    " </interface>\n"
    " <interface name=\"org.freedesktop.ScreenSaver\">\n"
    "  <method name=\"Inhibit\">\n"
    "   <arg type=\"s\" name=\"application_name\" direction=\"in\"/>\n"
    "   <arg type=\"s\" name=\"reason_for_inhibit\" direction=\"in\"/>\n"
    "   <arg type=\"u\" name=\"cookie\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <method name=\"UnInhibit\">\n"
    "   <arg type=\"u\" name=\"cookie\" direction=\"in\"/>\n"
    "  </method>\n"
    "  <method name=\"GetActive\">\n"
    "   <arg type=\"b\" name=\"active\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <signal name=\"ActiveChanged\">\n"
    "   <arg type=\"b\" name=\"active\"/>\n"
    "  </signal>\n"
    " </interface>\n"
    "</node>\n";

bool OurPath(const std::string& path) {
  for (const char* ours : kPaths) {
    if (path == ours) return true;
  }
  return false;
}

// D-Bus lets a caller leave the interface out of a method call, so an empty one matches and the
// member name alone decides.
bool Is(const BusMessage& call, const char* interface, const char* member) {
  return (call.interface.empty() || call.interface == interface) && call.member == member;
}

// The session manager's inhibitors (GNOME's: gsd-screensaver-proxy, where it owns
// org.freedesktop.ScreenSaver, passes every Inhibit on to it): IsInhibited(u flags) -> b,
// with InhibitorAdded and InhibitorRemoved signalled on each change.
constexpr char kSessionManager[] = "org.gnome.SessionManager";
constexpr char kSessionManagerPath[] = "/org/gnome/SessionManager";
constexpr uint32_t kInhibitIdle = 8;
constexpr char kSessionManagerRule[] =
    "type='signal',sender='org.gnome.SessionManager',path='/org/gnome/SessionManager',"
    "interface='org.gnome.SessionManager'";

// False with the note when the name could not be had; *taken says whether another owns it.
bool RequestName(SessionBus& bus, bool* taken, std::string* note) {
  BusMessage call = SessionBus::MethodCall(SessionBus::kDaemon, SessionBus::kDaemonPath, SessionBus::kDaemon,
                                           "RequestName", "su");
  BusWriter body;
  body.String(kName).Uint32(kDoNotQueue);
  call.body = body.Bytes();
  BusMessage reply;
  uint32_t answer = 0;
  bool answered = bus.Call(call, &reply) && reply.signature == "u" && BusReader(reply).Uint32(&answer);
  if (answered && (answer == kPrimaryOwner || answer == kAlreadyOwner)) return true;
  *taken = answered && answer == kExists;
  *note = *taken
              ? std::string("another program owns ") + kName +
                    " on the session bus: programs that hold the screen saver off tell it, not this one"
              : std::string("cannot own ") + kName + ": " + (reply.errorName.empty() ? "no answer" : reply.errorName);
  return false;
}

// The text cut to the limit, at the start of a UTF-8 sequence.
std::string Kept(const std::string& text) {
  if (text.size() <= kKeptTextLimit) return text;
  size_t end = kKeptTextLimit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::unique_ptr<ScreenSaverService> ScreenSaverService::Open(std::string* note, bool* mayComeBack) {
  std::string why;
  bool named = false;
  std::unique_ptr<SessionBus> bus = SessionBus::Open(&why, &named);
  if (mayComeBack != nullptr) *mayComeBack = named;
  if (!bus) {
    *note = "no session bus (" + why + "): programs cannot hold the saver off";
    return nullptr;
  }
  // The callers' leaving is heard before any of them can call.
  if (!bus->AddMatch(kNameOwnerChangedRule)) {
    *note = "the session bus does not tell who leaves it: programs cannot hold the saver off";
    return nullptr;
  }
  bool taken = false;
  if (RequestName(*bus, &taken, note)) return std::unique_ptr<ScreenSaverService>(new ScreenSaverService(std::move(bus)));
  if (mayComeBack != nullptr) *mayComeBack = false;
  if (!taken || !bus->AddMatch(kSessionManagerRule)) return nullptr;
  // Another program serves the name: the session manager's idle inhibitors are then the
  // ones that count, followed for as long as the watcher runs (it may come later).
  std::unique_ptr<ScreenSaverService> follower(new ScreenSaverService(std::move(bus)));
  follower->following_ = true;
  if (follower->AskSessionManager()) {
    *note += "; the watcher follows the session manager's idle inhibitors (org.gnome.SessionManager) instead";
  }
  return follower;
}

bool ScreenSaverService::AskSessionManager() {
  BusMessage call = SessionBus::MethodCall(kSessionManager, kSessionManagerPath, kSessionManager, "IsInhibited", "u");
  BusWriter body;
  body.Uint32(kInhibitIdle);
  call.body = body.Bytes();
  BusMessage reply;
  bool inhibited = false;
  bool answered = bus_->Call(call, &reply) && reply.signature == "b" && BusReader(reply).Bool(&inhibited);
  sessionInhibited_ = answered && inhibited;
  return answered;
}

ScreenSaverService::ScreenSaverService(std::unique_ptr<SessionBus> bus) : bus_(std::move(bus)) {}

std::unique_ptr<ScreenSaverService> ScreenSaverService::OnBus(std::unique_ptr<SessionBus> bus) {
  return std::unique_ptr<ScreenSaverService>(new ScreenSaverService(std::move(bus)));
}

// Defined here because the header only declares SessionBus, and unique_ptr needs the whole type to
// delete it.
ScreenSaverService::~ScreenSaverService() = default;

int ScreenSaverService::Descriptor() const { return bus_->Descriptor(); }

short ScreenSaverService::PollEvents() const { return POLLIN; }

// Messages already read from the socket, for example those that came in while a Call waited for
// its reply, no longer make the descriptor readable. A timeout of 0 has them handled at once
// instead of at the next traffic.
int ScreenSaverService::PollTimeoutMs() const { return bus_->Pending() ? 0 : -1; }

bool ScreenSaverService::Process() {
  BusMessage message;
  bool lost = false;
  while (bus_->Next(&message, &lost)) {
    if (message.type == BusMessageType::MethodCall) {
      Answer(message);
    } else if (message.type == BusMessageType::Signal && message.sender == SessionBus::kDaemon &&
               message.member == "NameOwnerChanged" && message.signature == "sss") {
      // A name with no new owner: a caller that left the bus, and its cookies with it.
      std::string name, oldOwner, newOwner;
      BusReader read(message);
      if (read.String(&name) && read.String(&oldOwner) && read.String(&newOwner)) {
        if (newOwner.empty()) CallerLeft(name);
        if (following_ && name == kSessionManager) AskSessionManager();
      }
    } else if (following_ && message.type == BusMessageType::Signal && message.path == kSessionManagerPath &&
               message.interface == kSessionManager &&
               (message.member == "InhibitorAdded" || message.member == "InhibitorRemoved")) {
      // Whoever sent it, the session manager itself is asked.
      AskSessionManager();
    }
  }
  return !lost;
}

void ScreenSaverService::Answer(const BusMessage& call) {
  BusMessage reply = SessionBus::ReturnFor(call);
  BusWriter body;
  BusReader read(call);
  if (call.tooLong) {
    reply = SessionBus::ErrorFor(call, kLimitsExceeded, "the message is too long");
  } else if (Is(call, kPeer, "Ping")) {
  } else if (!OurPath(call.path)) {
    reply = SessionBus::ErrorFor(call, kUnknownObject, "no object at " + call.path);
  } else if (Is(call, kIntrospectable, "Introspect")) {
    reply.signature = "s";
    body.String(kIntrospection);
  } else if (Is(call, kInterface, "Inhibit")) {
    std::string application, reason;
    if (call.signature == "ss" && read.String(&application) && read.String(&reason)) {
      if (uint32_t cookie = AddInhibitor(call.sender, application, reason)) {
        reply.signature = "u";
        body.Uint32(cookie);
      } else {
        reply = SessionBus::ErrorFor(call, kLimitsExceeded, "too many cookies held");
      }
    } else {
      reply = SessionBus::ErrorFor(call, kInvalidArgs, "Inhibit takes (ss)");
    }
  } else if (Is(call, kInterface, "UnInhibit")) {
    // An unknown cookie is no error: callers give theirs up again after the service restarted.
    uint32_t cookie = 0;
    if (call.signature == "u" && read.Uint32(&cookie)) {
      RemoveInhibitor(cookie, call.sender);
    } else {
      reply = SessionBus::ErrorFor(call, kInvalidArgs, "UnInhibit takes (u)");
    }
  } else if (Is(call, kInterface, "GetActive")) {
    reply.signature = "b";
    body.Bool(active_);
  } else {
    reply = SessionBus::ErrorFor(call, kUnknownMethod, "no method " + call.member + " on " + call.path);
  }
  if (reply.type == BusMessageType::MethodReturn) reply.body = body.Bytes();
  if ((call.flags & kBusNoReplyExpected) == 0) bus_->Send(std::move(reply));
}

void ScreenSaverService::SetActive(bool active) {
  // The name's owner tells its own callers.
  if (active == active_ || following_) return;
  active_ = active;
  for (const char* path : kPaths) {
    BusMessage signal;
    signal.type = BusMessageType::Signal;
    signal.path = path;
    signal.interface = kInterface;
    signal.member = "ActiveChanged";
    signal.signature = "b";
    BusWriter body;
    body.Bool(active);
    signal.body = body.Bytes();
    bus_->Send(std::move(signal));
  }
}

uint32_t ScreenSaverService::AddInhibitor(const std::string& caller, const std::string& application,
                                          const std::string& reason) {
  if (inhibitors_.size() >= kCookiesInAll) return 0;
  size_t held = 0;
  for (const auto& [cookie, inhibitor] : inhibitors_) held += inhibitor.caller == caller ? 1 : 0;
  if (held >= kCookiesPerCaller) return 0;
  // Never 0: some callers take a cookie of 0 for a refusal. Never one still held.
  uint32_t cookie = 0;
  do {
    cookie = ++lastCookie_;
  } while (cookie == 0 || inhibitors_.count(cookie) != 0);
  inhibitors_[cookie] = {caller, Kept(application), Kept(reason)};
  return cookie;
}

void ScreenSaverService::RemoveInhibitor(uint32_t cookie, const std::string& caller) {
  // Only the caller that took a cookie gives it up.
  auto found = inhibitors_.find(cookie);
  if (found != inhibitors_.end() && found->second.caller == caller) inhibitors_.erase(found);
}

void ScreenSaverService::CallerLeft(const std::string& caller) {
  for (auto it = inhibitors_.begin(); it != inhibitors_.end();) {
    // erase returns the element after the removed one, so the iterator stays valid while several
    // cookies of one caller go.
    it = it->second.caller == caller ? inhibitors_.erase(it) : std::next(it);
  }
}

}  // namespace win16::launcher
