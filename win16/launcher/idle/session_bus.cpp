/*
 * Talks to the session bus over a unix stream socket: Open connects, authenticates and sends
 * Hello, and only then can other calls follow. Received bytes gather in input_, which Fill appends
 * to and Take cuts whole messages from the front of. Call waits for the one answer with its serial
 * and parks what else arrives in waiting_, which Next hands out before it reads more. A message
 * over the size limit is handed on from its header alone, while skipping_ counts the body bytes
 * still to be dropped as they come in.
 */
#include "win16/launcher/idle/session_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win16/kernel/private_folder.h"

namespace win16::launcher {
namespace {

// As long as callers of the bus wait by default for an answer.
constexpr int kCallLimitMs = 25000;
constexpr size_t kReadChunk = 4096;
constexpr size_t kAuthLineLimit = 512;
// Above this capacity Take gives input_'s memory back, once no more than one read chunk is left in
// it.
constexpr size_t kKeptInputCapacity = 64 * 1024;

// One unix: address of the bus: a socket path, or a name in the abstract namespace.
struct SocketAddress {
  std::string path;
  bool abstract = false;
};

// The value with its %XX escapes undone.
std::string Unescaped(const std::string& value) {
  // Runs after the address is split at ';' and ',', so an escaped separator stays part of the
  // value: "a%2Cb" gives "a,b". A '%' without two characters after it is copied as it stands.
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      text.push_back(static_cast<char>(std::strtol(value.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      text.push_back(value[i]);
    }
  }
  return text;
}

// The unix: addresses of a bus address (several are tried in order, separated by ';').
std::vector<SocketAddress> SocketAddresses(const std::string& addresses) {
  // Keeps the order of the addresses and drops other transports and keys:
  // "tcp:host=x;unix:path=/run/bus,guid=ab" gives the single path /run/bus. An empty string gives
  // an empty list.
  std::vector<SocketAddress> found;
  size_t start = 0;
  while (start <= addresses.size()) {
    size_t end = addresses.find(';', start);
    std::string address = addresses.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // One past the size ends the loop, because the condition also lets start equal the size.
    start = end == std::string::npos ? addresses.size() + 1 : end + 1;
    if (address.rfind("unix:", 0) != 0) continue;
    std::string keys = address.substr(5);
    size_t at = 0;
    while (at <= keys.size()) {
      size_t comma = keys.find(',', at);
      std::string pair = keys.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      at = comma == std::string::npos ? keys.size() + 1 : comma + 1;
      for (const char* key : {"path=", "abstract="}) {
        if (pair.rfind(key, 0) == 0) found.push_back({Unescaped(pair.substr(std::strlen(key))), key[0] == 'a'});
      }
    }
  }
  return found;
}

int Connected(const SocketAddress& address) {
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  // An abstract name starts with a zero byte in sun_path, which the zeroed structure already
  // holds, so the name is copied in behind it.
  size_t offset = address.abstract ? 1 : 0;
  if (address.path.empty() || address.path.size() + offset >= sizeof where.sun_path) return -1;
  std::memcpy(where.sun_path + offset, address.path.data(), address.path.size());
  // The length tells the kernel where an abstract name ends, so no terminator is counted for it; a
  // path counts its own. Six characters after the 2-byte family give 2 + 1 + 6 = 9 abstract, and 2
  // + 6 + 1 = 9 as a path.
  auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + address.path.size() +
                                       (address.abstract ? 0 : 1));
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&where), length) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // One send may take only part of the bytes, so the loop goes on from done. MSG_NOSIGNAL turns
    // a closed connection into an error here instead of a SIGPIPE that would end the process.
    ssize_t wrote = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{fd, POLLOUT, 0};
      if (::poll(&writable, 1, kCallLimitMs) <= 0) return false;
      continue;
    }
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Monotonic, so that setting the system's clock neither stretches nor cuts short the deadline in
// Call.
int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

std::unique_ptr<SessionBus> SessionBus::Open(std::string* error, bool* named) {
  std::string addresses;
  // Held open while connecting: the socket is reached through the folder checked.
  struct Folder {
    int fd = -1;
    ~Folder() {
      if (fd >= 0) ::close(fd);
    }
  } runtimeFolder;
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    addresses = address;
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    // Another user who named this folder could otherwise hear and hold off the saver.
    runtimeFolder.fd = OpenIfPrivateFolder(runtime);
    if (runtimeFolder.fd < 0) {
      *error = std::string("its socket is not used: $XDG_RUNTIME_DIR, ") + runtime +
               ", is not this user's own private folder";
      if (named != nullptr) *named = false;
      return nullptr;
    }
    addresses = "unix:path=/proc/self/fd/" + std::to_string(runtimeFolder.fd) + "/bus";
  }
  if (named != nullptr) *named = !addresses.empty();
  int fd = -1;
  for (const SocketAddress& address : SocketAddresses(addresses)) {
    if ((fd = Connected(address)) >= 0) break;
  }
  // For the error texts below: the /proc/self/fd path used to connect would tell the user nothing.
  if (runtimeFolder.fd >= 0) addresses = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
  if (fd < 0) {
    *error = addresses.empty() ? "no session bus named ($DBUS_SESSION_BUS_ADDRESS)"
                               : "cannot connect to the session bus at " + addresses;
    return nullptr;
  }
  // The bus owns the descriptor from here, so the failure return below closes it through the
  // destructor.
  std::unique_ptr<SessionBus> bus(new SessionBus(fd));
  BusMessage hello;
  if (!bus->Authenticate() || !bus->Call(MethodCall(kDaemon, kDaemonPath, kDaemon, "Hello"), &hello) ||
      hello.signature != "s" || !BusReader(hello).String(&bus->uniqueName_)) {
    *error = "the session bus at " + addresses + " did not let this program in";
    return nullptr;
  }
  return bus;
}

SessionBus::~SessionBus() { ::close(fd_); }

// SASL EXTERNAL: the daemon knows the caller's user from the socket.
bool SessionBus::Authenticate() {
  // The user id goes out as the hex of its decimal digits: 1000 is "1000", sent as 31303030.
  std::string uid = std::to_string(::getuid());
  std::string hex;
  for (char digit : uid) {
    constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[static_cast<unsigned char>(digit) >> 4];
    hex += kDigits[static_cast<unsigned char>(digit) & 0xF];
  }
  // The protocol wants a single zero byte before the first command.
  if (!WriteAll(fd_, std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n")) return false;
  std::string line;
  while (line.find("\r\n") == std::string::npos) {
    if (line.size() > kAuthLineLimit) return false;
    pollfd readable{fd_, POLLIN, 0};
    if (::poll(&readable, 1, kCallLimitMs) <= 0) return false;
    char buffer[kAuthLineLimit];
    ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    line.append(buffer, static_cast<size_t>(got));
  }
  // Nothing follows OK until BEGIN is sent, so the whole read is the one line.
  return line.rfind("OK ", 0) == 0 && WriteAll(fd_, "BEGIN\r\n");
}

uint32_t SessionBus::Send(BusMessage message) {
  // Serial 0 is not valid on the bus and means failure here, so the counter steps over it when it
  // wraps.
  if (++lastSerial_ == 0) ++lastSerial_;
  message.serial = lastSerial_;
  return WriteAll(fd_, EncodeBusMessage(message)) ? message.serial : 0;
}

bool SessionBus::Call(BusMessage call, BusMessage* reply) {
  uint32_t serial = Send(std::move(call));
  if (serial == 0) return false;
  int64_t deadline = NowMs() + kCallLimitMs;
  for (;;) {
    bool lost = false;
    BusMessage message;
    while (Take(&message, &lost)) {
      bool answer = (message.type == BusMessageType::MethodReturn || message.type == BusMessageType::Error) &&
                    message.replySerial == serial;
      if (!answer) {
        // Signals and calls that arrive during the wait keep their order for Next. A late answer
        // to a call that was given up lands here too.
        waiting_.push_back(std::move(message));
        continue;
      }
      *reply = std::move(message);
      // An error answer gives false but is still left in *reply, so the caller can read its
      // errorName.
      return reply->type == BusMessageType::MethodReturn;
    }
    int64_t left = deadline - NowMs();
    // Fill also returns true when its time ran out or a signal interrupted it; the next round
    // finds the time left and ends the wait.
    if (lost || left <= 0 || !Fill(static_cast<int>(left))) return false;
  }
}

bool SessionBus::Pending() const {
  // A malformed one counts too: Next tells that the connection is lost.
  return !waiting_.empty() || (skipping_ == 0 && Complete());
}

bool SessionBus::AddMatch(const std::string& rule) {
  BusMessage call = MethodCall(kDaemon, kDaemonPath, kDaemon, "AddMatch", "s");
  BusWriter body;
  body.String(rule);
  call.body = body.Bytes();
  BusMessage reply;
  return Call(call, &reply);
}

// Never waits for input. False with *lost unset means nothing complete is there yet; *lost is only
// ever set, so the caller clears it first.
bool SessionBus::Next(BusMessage* message, bool* lost) {
  if (!waiting_.empty()) {
    *message = std::move(waiting_.front());
    waiting_.pop_front();
    return true;
  }
  if (Take(message, lost)) return true;
  if (*lost || !Fill(-1)) {
    *lost = true;
    return false;
  }
  return Take(message, lost);
}

bool SessionBus::Fill(int waitMs) {
  if (waitMs >= 0) {
    pollfd readable{fd_, POLLIN, 0};
    int ready = ::poll(&readable, 1, waitMs);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) return true;
  }
  for (;;) {
    char buffer[kReadChunk];
    ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      input_.append(buffer, static_cast<size_t>(got));
      PassOver();
      // A short read means the socket is drained for now. After a full chunk it reads on, but only
      // until a message is complete.
      if (static_cast<size_t>(got) < sizeof buffer || Complete()) return true;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // Nothing to read just now is no failure; a read of 0 bytes means the other end closed.
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

void SessionBus::PassOver() {
  size_t passed = std::min(skipping_, input_.size());
  input_.erase(0, passed);
  skipping_ -= passed;
}

bool SessionBus::Complete() const {
  size_t length = BusMessageLength(input_);
  size_t header = 0, body = 0;
  // A length of SIZE_MAX covers both a malformed message and one over the limit; the latter is
  // ready as soon as its header is in.
  if (length == SIZE_MAX && BusMessageTooLong(input_, &header, &body)) return input_.size() >= header;
  return length != 0 && (length == SIZE_MAX || length <= input_.size());
}

bool SessionBus::Take(BusMessage* message, bool* lost) {
  PassOver();
  size_t header = 0, body = 0;
  if (skipping_ == 0 && BusMessageTooLong(input_, &header, &body)) {
    if (input_.size() < header) return false;
    bool decoded = DecodeBusHeader(input_.substr(0, header), message);
    input_.erase(0, header);
    // With a 200-byte header, a 300000-byte body and 5000 bytes read, PassOver drops the 4800 left
    // and 295200 stay to be skipped. Until that is 0, Take yields no further message.
    skipping_ = body;
    PassOver();
    if (!decoded) *lost = true;
    return decoded;
  }
  if (skipping_ > 0) return false;
  size_t length = BusMessageLength(input_);
  if (length == SIZE_MAX) {
    *lost = true;
    return false;
  }
  if (length == 0 || input_.size() < length) return false;
  bool decoded = DecodeBusMessage(input_.substr(0, length), message);
  // Removed even when decoding failed, though *lost then tells the caller to give the connection
  // up.
  input_.erase(0, length);
  // What one large message needed is not kept for hours.
  if (input_.capacity() > kKeptInputCapacity && input_.size() <= kReadChunk) input_.shrink_to_fit();
  if (!decoded) *lost = true;
  return decoded;
}

BusMessage SessionBus::MethodCall(const std::string& destination, const std::string& path,
                                  const std::string& interface, const std::string& member,
                                  const std::string& signature) {
  BusMessage call;
  call.type = BusMessageType::MethodCall;
  call.destination = destination;
  call.path = path;
  call.interface = interface;
  call.member = member;
  call.signature = signature;
  return call;
}

BusMessage SessionBus::ReturnFor(const BusMessage& call, const std::string& signature) {
  BusMessage reply;
  reply.type = BusMessageType::MethodReturn;
  // The caller matches the answer to its call by this serial, as Call does here.
  reply.replySerial = call.serial;
  reply.destination = call.sender;
  reply.signature = signature;
  return reply;
}

BusMessage SessionBus::ErrorFor(const BusMessage& call, const std::string& name, const std::string& text) {
  BusMessage error = ReturnFor(call, "s");
  error.type = BusMessageType::Error;
  error.errorName = name;
  BusWriter body;
  body.String(text);
  error.body = body.Bytes();
  return error;
}

}  // namespace win16::launcher
