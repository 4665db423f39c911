// The idle watcher's bus messages and its inhibitor service: the bytes are decoded as
// one message and read as every body type, then given as a stream from the bus to the
// service (over a socket pair), which answers what it can and must neither crash nor
// grow without bound.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "win16/launcher/idle/bus_message.h"
#include "win16/launcher/idle/screensaver_service.h"
#include "win16/launcher/idle/session_bus.h"

using namespace win16::launcher;

namespace {

constexpr size_t kLongestStream = 64 * 1024;

// One thread for every run (a thread each would grow the sanitizers' books): it reads
// the answers of each bus side handed to it until the service's side closes.
void Drain(int fd) {
  static int handoff[2] = {-1, -1};
  static std::once_flag started;
  std::call_once(started, [] {
    if (::pipe2(handoff, O_CLOEXEC) != 0) std::abort();
    std::thread([] {
      std::vector<pollfd> watched = {{handoff[0], POLLIN, 0}};
      for (;;) {
        if (::poll(watched.data(), watched.size(), -1) < 0) continue;
        for (size_t i = watched.size(); i-- > 1;) {
          if (watched[i].revents == 0) continue;
          char sink[4096];
          if (::recv(watched[i].fd, sink, sizeof sink, MSG_DONTWAIT) <= 0) {
            ::close(watched[i].fd);
            watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
          }
        }
        int handed = -1;
        if ((watched[0].revents & POLLIN) != 0 && ::read(handoff[0], &handed, sizeof handed) == sizeof handed) {
          watched.push_back({handed, POLLIN, 0});
        }
      }
    }).detach();
  });
  if (::write(handoff[1], &fd, sizeof fd) != sizeof fd) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);

  BusMessage message;
  if (DecodeBusMessage(bytes, &message)) {
    BusReader read(message);
    uint8_t byte = 0;
    bool flag = false;
    uint32_t number = 0;
    uint64_t wide = 0;
    std::string text;
    while (read.Byte(&byte) && read.Bool(&flag) && read.Uint32(&number) && read.Uint64(&wide) &&
           read.String(&text) && read.Signature(&text)) {
    }
    EncodeBusMessage(message);
  }
  size_t header = 0, body = 0;
  if (BusMessageTooLong(bytes, &header, &body) && header <= bytes.size()) {
    DecodeBusHeader(bytes.substr(0, header), &message);
  }

  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
  // The bus's side: the bytes (far less than the socket holds), then the end; its
  // answers are drained elsewhere, so that the service never waits on them.
  size_t length = std::min(bytes.size(), kLongestStream);
  if (::send(ends[1], bytes.data(), length, MSG_NOSIGNAL) != static_cast<ssize_t>(length)) {
    ::close(ends[0]);
    ::close(ends[1]);
    return 0;
  }
  ::shutdown(ends[1], SHUT_WR);
  Drain(ends[1]);
  std::unique_ptr<ScreenSaverService> service = ScreenSaverService::OnBus(SessionBus::OnSocket(ends[0]));
  while (service->Process()) {
    service->SetActive(service->Inhibited());
  }
  return 0;
}
