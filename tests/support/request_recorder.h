// Which core X requests the other clients of a server send: through the RECORD
// extension, so that a test can tell how often a program asks the server and waits.
#pragma once

#include <chrono>
#include <map>
#include <string>

namespace nightfog_test {

// Major opcode -> number of requests that other clients sent during the given time.
// Empty with *error set when the server has no RECORD extension.
std::map<int, int> RecordCoreRequests(const std::string& display, std::chrono::milliseconds time,
                                      std::string* error);

// True for the core requests that make their client wait for a reply.
bool WaitsForReply(int opcode);
// True for the core requests that ask for a window's size, place or parent.
bool AsksForGeometry(int opcode);

}  // namespace nightfog_test
