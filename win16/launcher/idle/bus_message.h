// A D-Bus message as the wire protocol has it, and its encoding: the few types the idle
// watcher's bus services use (y b u t s o g in bodies; the header fields), in either
// byte order on reading, little-endian on writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace win16::launcher {

enum class BusMessageType : uint8_t { Invalid = 0, MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4 };

constexpr uint8_t kBusNoReplyExpected = 0x1;
// The longest message taken: far above what the services exchange.
constexpr size_t kBusMessageLimit = 1 << 20;

struct BusMessage {
  BusMessageType type = BusMessageType::Invalid;
  uint8_t flags = 0;
  uint32_t serial = 0;
  uint32_t replySerial = 0;
  std::string path, interface, member, errorName, destination, sender, signature;
  std::string body;  // encoded as if it began on an 8-byte boundary
  bool littleEndian = true;
  // Longer than kBusMessageLimit: its header alone was read, the body left unread.
  bool tooLong = false;
};

// Appends values to a body (or a header), aligned as the protocol asks.
class BusWriter {
 public:
  BusWriter& Byte(uint8_t value);
  BusWriter& Bool(bool value) { return Uint32(value ? 1 : 0); }
  BusWriter& Uint32(uint32_t value);
  BusWriter& Uint64(uint64_t value);
  BusWriter& String(const std::string& value);  // s and o
  BusWriter& Signature(const std::string& value);
  void Align(size_t boundary);
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads values from a body in order; each read is false once the data runs out or is
// malformed, and every later one too.
class BusReader {
 public:
  explicit BusReader(const BusMessage& message) : bytes_(message.body), little_(message.littleEndian) {}
  BusReader(const std::string& bytes, size_t at, size_t end, bool littleEndian)
      : bytes_(bytes), at_(at), end_(end), little_(littleEndian) {}

  bool Byte(uint8_t* value);
  bool Bool(bool* value);
  bool Uint32(uint32_t* value);
  bool Uint64(uint64_t* value);
  bool String(std::string* value);
  bool Signature(std::string* value);
  bool Align(size_t boundary);
  size_t At() const { return at_; }
  bool Ok() const { return ok_; }

 private:
  bool Take(size_t count, const char** data);

  const std::string& bytes_;
  size_t at_ = 0;
  size_t end_ = std::string::npos;
  bool little_;
  bool ok_ = true;
};

// The message's bytes (its serial as given).
std::string EncodeBusMessage(const BusMessage& message);

// How many bytes the message at the start of data takes: 0 while they are too few to
// tell; SIZE_MAX when it is malformed or longer than kBusMessageLimit.
size_t BusMessageLength(const std::string& data);

// For a message longer than kBusMessageLimit whose header is not: the header's length
// (fixed part, fields and padding) and the body's, so that the header can be read and
// the body passed over. False when the message is not such a one.
bool BusMessageTooLong(const std::string& data, size_t* headerLength, size_t* bodyLength);

// The message of the header alone (the bytes BusMessageTooLong measured), with
// tooLong set and no body; false when malformed.
bool DecodeBusHeader(const std::string& header, BusMessage* message);

// The message of exactly these bytes; false when malformed.
bool DecodeBusMessage(const std::string& bytes, BusMessage* message);

}  // namespace win16::launcher
