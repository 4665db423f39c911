// The idle watcher's bus messages and its inhibitor service: the bytes are decoded as
// one message and read as every body type, then given as a stream from the bus to the
// service, which answers what it can and must neither crash nor grow without bound.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "win16/launcher/idle/bus_message.h"
#include "win16/launcher/idle/screensaver_service.h"
#include "win16/launcher/idle/session_bus.h"

using namespace win16::launcher;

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
  // The bus's side: the bytes, then the end; the answers are read and dropped.
  std::thread bus([fd = ends[1], &bytes] {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t wrote = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (wrote <= 0) break;
      done += static_cast<size_t>(wrote);
    }
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    while (::recv(fd, sink, sizeof sink, 0) > 0) {
    }
    ::close(fd);
  });
  {
    std::unique_ptr<ScreenSaverService> service = ScreenSaverService::OnBus(SessionBus::OnSocket(ends[0]));
    while (service->Process()) {
      service->SetActive(service->Inhibited());
    }
  }
  bus.join();
  return 0;
}
