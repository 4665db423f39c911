#include "win16/launcher/idle/bus_message.h"

#include <cstring>

namespace win16::launcher {
namespace {

constexpr uint8_t kProtocolVersion = 1;
constexpr char kLittleEndian = 'l';
constexpr char kBigEndian = 'B';
// The last four of these bytes are the length of the field array; the fields themselves start at
// offset 16, already on an 8-byte boundary.
constexpr size_t kFixedHeader = 16;  // byte order, type, flags, version, body length, serial, fields length
constexpr size_t kFieldsLengthAt = 12;
constexpr size_t kBodyLengthAt = 4;
constexpr size_t kStructAlignment = 8;

enum Field : uint8_t {
  kPath = 1,
  kInterface = 2,
  kMember = 3,
  kErrorName = 4,
  kReplySerial = 5,
  kDestination = 6,
  kSender = 7,
  kSignature = 8,
};

// The string-valued header fields, in one table for writing and reading.
struct StringField {
  Field code;
  char type;  // its variant's signature
  std::string BusMessage::*member;
};
// The reply serial is missing here because it is a number; both directions handle it by itself.
// The order of the rows is the order in which the fields are written.
constexpr StringField kStringFields[] = {
    {kPath, 'o', &BusMessage::path},
    {kInterface, 's', &BusMessage::interface},
    {kMember, 's', &BusMessage::member},
    {kErrorName, 's', &BusMessage::errorName},
    {kDestination, 's', &BusMessage::destination},
    {kSender, 's', &BusMessage::sender},
    {kSignature, 'g', &BusMessage::signature},
};

// Rounds up to a multiple of boundary: 13 becomes 16 for a boundary of 8, and 16 stays 16. The
// boundary must not be zero.
size_t Padded(size_t length, size_t boundary) { return (length + boundary - 1) / boundary * boundary; }

// The caller must have made sure that four bytes exist at that position. The most significant byte
// is taken first, so 01 02 00 00 reads as 513 in little-endian order and as 0x01020000 in
// big-endian order.
uint32_t Uint32At(const std::string& data, size_t at, bool little) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    auto byte = static_cast<uint8_t>(data[at + static_cast<size_t>(little ? 3 - i : i)]);
    value = value << 8 | byte;
  }
  return value;
}

}  // namespace

// Counts from the start of this writer's buffer, so a body built on its own is aligned correctly
// only if it is later placed on an 8-byte boundary.
void BusWriter::Align(size_t boundary) { bytes_.resize(Padded(bytes_.size(), boundary), '\0'); }

BusWriter& BusWriter::Byte(uint8_t value) {
  bytes_.push_back(static_cast<char>(value));
  return *this;
}

BusWriter& BusWriter::Uint32(uint32_t value) {
  Align(4);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>(value >> (8 * i)));
  return *this;
}

BusWriter& BusWriter::Uint64(uint64_t value) {
  Align(8);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<char>(value >> (8 * i)));
  return *this;
}

// The length leaves out the terminating zero byte, which is written all the same.
BusWriter& BusWriter::String(const std::string& value) {
  Uint32(static_cast<uint32_t>(value.size()));
  bytes_ += value;
  bytes_.push_back('\0');
  return *this;
}

// Unlike String, the length is a single byte and needs no alignment, so a signature can have at
// most 255 characters.
BusWriter& BusWriter::Signature(const std::string& value) {
  Byte(static_cast<uint8_t>(value.size()));
  bytes_ += value;
  bytes_.push_back('\0');
  return *this;
}

// Hands out a pointer into the bytes being read, which stays good only as long as they do. Nothing
// is consumed on failure, and ok_ stays false so that later calls fail too.
bool BusReader::Take(size_t count, const char** data) {
  size_t end = end_ == std::string::npos ? bytes_.size() : end_;
  // The position is compared with the end before the subtraction, which would otherwise wrap round
  // to a huge count.
  if (!ok_ || at_ > end || end - at_ < count) return ok_ = false;
  *data = bytes_.data() + at_;
  at_ += count;
  return true;
}

bool BusReader::Align(size_t boundary) {
  // Measured from the start of the bytes, not from where this reader began, so a reader started in
  // the middle of a message keeps the message's alignment. From position 5 a boundary of 4 skips
  // three bytes.
  size_t count = Padded(at_, boundary) - at_;
  const char* padding = nullptr;
  if (!Take(count, &padding)) return false;
  // Padding is zero; anything else is a malformed message.
  for (size_t i = 0; i < count; ++i) {
    if (padding[i] != '\0') return ok_ = false;
  }
  return true;
}

bool BusReader::Byte(uint8_t* value) {
  const char* data = nullptr;
  if (!Take(1, &data)) return false;
  *value = static_cast<uint8_t>(*data);
  return true;
}

bool BusReader::Uint32(uint32_t* value) {
  const char* data = nullptr;
  if (!Align(4) || !Take(4, &data)) return false;
  *value = Uint32At(bytes_, static_cast<size_t>(data - bytes_.data()), little_);
  return true;
}

bool BusReader::Uint64(uint64_t* value) {
  const char* data = nullptr;
  if (!Align(8) || !Take(8, &data)) return false;
  uint64_t result = 0;
  for (int i = 0; i < 8; ++i) result = result << 8 | static_cast<uint8_t>(data[little_ ? 7 - i : i]);
  *value = result;
  return true;
}

bool BusReader::Bool(bool* value) {
  uint32_t number = 0;
  // A boolean takes four bytes on the wire, and values other than 0 and 1 are malformed.
  if (!Uint32(&number) || number > 1) return ok_ = false;
  *value = number == 1;
  return true;
}

bool BusReader::String(std::string* value) {
  uint32_t length = 0;
  const char* data = nullptr;
  if (!Uint32(&length) || length >= kBusMessageLimit || !Take(size_t{length} + 1, &data)) return false;
  // The zero byte must stand exactly at the end, and none may come earlier, so the stored length
  // and the C string length agree.
  if (data[length] != '\0' || std::memchr(data, '\0', length) != nullptr) return ok_ = false;
  value->assign(data, length);
  return true;
}

bool BusReader::Signature(std::string* value) {
  uint8_t length = 0;
  const char* data = nullptr;
  if (!Byte(&length) || !Take(size_t{length} + 1, &data)) return false;
  if (data[length] != '\0') return ok_ = false;
  value->assign(data, length);
  return true;
}

std::string EncodeBusMessage(const BusMessage& message) {
  BusWriter header;
  header.Byte(kLittleEndian).Byte(static_cast<uint8_t>(message.type)).Byte(message.flags).Byte(kProtocolVersion);
  // The last number holds the place of the field array's length, which is known only once the
  // fields are written.
  header.Uint32(static_cast<uint32_t>(message.body.size())).Uint32(message.serial).Uint32(0);
  size_t fieldsStart = header.Bytes().size();
  for (const StringField& field : kStringFields) {
    const std::string& value = message.*field.member;
    // An empty string means the field is absent, so it is left out altogether.
    if (value.empty()) continue;
    header.Align(kStructAlignment);
    header.Byte(field.code).Signature(std::string(1, field.type));
    if (field.type == 'g') {
      header.Signature(value);
    } else {
      header.String(value);
    }
  }
  if (message.replySerial != 0) {
    header.Align(kStructAlignment);
    header.Byte(kReplySerial).Signature("u").Uint32(message.replySerial);
  }
  // Padding between fields counts, but padding after the last one does not, so this is taken
  // before the final Align. With only the path /a, the field fills bytes 16 to 26, the length is
  // 11 and the header is then padded to 32.
  auto fieldsLength = static_cast<uint32_t>(header.Bytes().size() - fieldsStart);
  for (int i = 0; i < 4; ++i) header.Bytes()[kFieldsLengthAt + static_cast<size_t>(i)] = static_cast<char>(fieldsLength >> (8 * i));
  header.Align(kStructAlignment);
  return header.Bytes() + message.body;
}

size_t BusMessageLength(const std::string& data) {
  if (data.size() < kFixedHeader) return 0;
  if (data[0] != kLittleEndian && data[0] != kBigEndian) return SIZE_MAX;
  bool little = data[0] == kLittleEndian;
  size_t fields = Uint32At(data, kFieldsLengthAt, little);
  size_t body = Uint32At(data, kBodyLengthAt, little);
  // Each length is checked before they are added, so the sum cannot overflow even where size_t has
  // 32 bits.
  if (fields > kBusMessageLimit || body > kBusMessageLimit) return SIZE_MAX;
  size_t length = Padded(kFixedHeader + fields, kStructAlignment) + body;
  return length > kBusMessageLimit ? SIZE_MAX : length;
}

bool BusMessageTooLong(const std::string& data, size_t* headerLength, size_t* bodyLength) {
  if (data.size() < kFixedHeader || (data[0] != kLittleEndian && data[0] != kBigEndian)) return false;
  bool little = data[0] == kLittleEndian;
  size_t fields = Uint32At(data, kFieldsLengthAt, little);
  size_t body = Uint32At(data, kBodyLengthAt, little);
  size_t header = Padded(kFixedHeader + fields, kStructAlignment);
  if (fields > kBusMessageLimit || header + body <= kBusMessageLimit) return false;
  *headerLength = header;
  *bodyLength = body;
  return true;
}

bool DecodeBusHeader(const std::string& header, BusMessage* message) {
  if (header.size() < kFixedHeader) return false;
  std::string alone = header;
  // As if the body were empty: the length check then holds for the header alone.
  for (size_t i = 0; i < 4; ++i) alone[kBodyLengthAt + i] = '\0';
  if (!DecodeBusMessage(alone, message)) return false;
  message->tooLong = true;
  return true;
}

bool DecodeBusMessage(const std::string& bytes, BusMessage* message) {
  size_t length = BusMessageLength(bytes);
  // Too few bytes, a malformed start and surplus bytes are all refused. After this the fixed
  // header and both announced lengths are known to lie within the data, so the direct reads below
  // stay in bounds.
  if (length == 0 || length == SIZE_MAX || length != bytes.size()) return false;
  *message = BusMessage{};
  message->littleEndian = bytes[0] == kLittleEndian;
  auto type = static_cast<uint8_t>(bytes[1]);
  if (type < static_cast<uint8_t>(BusMessageType::MethodCall) || type > static_cast<uint8_t>(BusMessageType::Signal) ||
      static_cast<uint8_t>(bytes[3]) != kProtocolVersion) {
    return false;
  }
  message->type = static_cast<BusMessageType>(type);
  message->flags = static_cast<uint8_t>(bytes[2]);
  message->serial = Uint32At(bytes, 8, message->littleEndian);
  size_t fieldsEnd = kFixedHeader + Uint32At(bytes, kFieldsLengthAt, message->littleEndian);
  BusReader fields(bytes, kFixedHeader, fieldsEnd, message->littleEndian);
  while (fields.At() < fieldsEnd) {
    uint8_t code = 0;
    std::string type;
    if (!fields.Align(kStructAlignment) || !fields.Byte(&code) || !fields.Signature(&type)) return false;
    const StringField* known = nullptr;
    for (const StringField& field : kStringFields) {
      if (field.code == code) known = &field;
    }
    // The variant's signature must match the table as well as the code, since it decides whether
    // the value has a one-byte or a four-byte length.
    if (known != nullptr && type == std::string(1, known->type)) {
      std::string* value = &(message->*known->member);
      if (!(type == "g" ? fields.Signature(value) : fields.String(value))) return false;
    } else if (code == kReplySerial && type == "u") {
      if (!fields.Uint32(&message->replySerial)) return false;
    } else {
      // A field this reader does not know: the rest of the header is skipped, as the
      // protocol lets a reader ignore fields it does not know.
      break;
    }
  }
  if (message->serial == 0) return false;
  // A second reader starts at the announced end of the fields, wherever the first one stopped. It
  // checks that the padding is zero and ends where the body begins.
  BusReader padding(bytes, fieldsEnd, bytes.size(), message->littleEndian);
  if (!padding.Align(kStructAlignment)) return false;
  message->body = bytes.substr(padding.At());
  return true;
}

}  // namespace win16::launcher
