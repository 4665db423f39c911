// A program that holds the screen saver off as a video player does, until it is killed:
// inhibitor_client BUS_ADDRESS COOKIE_FILE. The cookie file is written once it holds.
#include <unistd.h>

#include <fstream>

#include "tests/support/session_bus_client.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  nightfog_test::SessionBusClient client(argv[1]);
  std::optional<uint32_t> cookie = client.Inhibit("inhibitor_client", "playing a video");
  if (!cookie) return 1;
  {
    std::ofstream out(std::string(argv[2]) + ".part");
    out << *cookie << "\n";
  }
  std::rename((std::string(argv[2]) + ".part").c_str(), argv[2]);
  for (;;) pause();
}
