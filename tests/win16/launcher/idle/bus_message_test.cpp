// The idle watcher's D-Bus messages: what it writes reads back the same, in the layout
// the protocol fixes, and what is cut short or malformed is refused rather than misread.
#include "win16/launcher/idle/bus_message.h"

#include <gtest/gtest.h>

#include <string>

namespace win16::launcher {
namespace {

// Checks the message code in both directions: a BusMessage whose body was filled by BusWriter goes
// through EncodeBusMessage, and DecodeBusMessage and BusReader must give the same values back. The
// body is handed over as finished bytes, so each test sets the signature itself to match what it
// wrote. The reader is built from the decoded message because the byte order belongs to the
// message. The refusal tests start from a good encoding and spoil one thing at a time, so a
// refusal can be put down to that change.
BusMessage InhibitCall() {
  BusMessage call;
  call.type = BusMessageType::MethodCall;
  call.serial = 7;
  call.path = "/org/freedesktop/ScreenSaver";
  call.interface = "org.freedesktop.ScreenSaver";
  call.member = "Inhibit";
  call.destination = "org.freedesktop.ScreenSaver";
  call.sender = ":1.42";
  call.signature = "ss";
  BusWriter body;
  // The order matters to the receiver, which tells the two strings of "ss" apart only by position:
  // first the application, then the reason.
  body.String("video player").String("playing a film");
  call.body = body.Bytes();
  return call;
}

TEST(BusMessageTest, WhatIsWrittenReadsBackTheSame) {
  BusMessage call = InhibitCall();
  std::string bytes = EncodeBusMessage(call);
  ASSERT_EQ(BusMessageLength(bytes), bytes.size());
  EXPECT_EQ((bytes.size() - call.body.size()) % 8, 0u) << "the body starts 8-aligned";
  BusMessage read;
  ASSERT_TRUE(DecodeBusMessage(bytes, &read));
  EXPECT_EQ(read.type, BusMessageType::MethodCall);
  EXPECT_EQ(read.serial, 7u);
  EXPECT_EQ(read.path, call.path);
  EXPECT_EQ(read.interface, call.interface);
  EXPECT_EQ(read.member, call.member);
  EXPECT_EQ(read.destination, call.destination);
  EXPECT_EQ(read.sender, call.sender);
  EXPECT_EQ(read.signature, "ss");
  std::string application, reason;
  BusReader body(read);
  ASSERT_TRUE(body.String(&application) && body.String(&reason));
  EXPECT_EQ(application, "video player");
  EXPECT_EQ(reason, "playing a film");
  EXPECT_FALSE(body.String(&reason)) << "nothing follows the body";
}

TEST(BusMessageTest, ReplySerialAndNumbersKeepTheirAlignment) {
  BusMessage reply;
  reply.type = BusMessageType::MethodReturn;
  reply.serial = 3;
  // Four different bytes, so a value read in the wrong order cannot compare equal.
  reply.replySerial = 0x01020304;
  reply.signature = "ybtu";
  BusWriter body;
  // The byte takes 1 and 3 of padding follow; the boolean takes 4, the 64-bit number 8 and the
  // last number 4, together 20 bytes. The byte comes first to force that padding.
  body.Byte(9).Bool(true).Uint64(0x1122334455667788ull).Uint32(5);
  reply.body = body.Bytes();
  // y at 0, b at 4, t at 8, u at 16.
  ASSERT_EQ(reply.body.size(), 20u);
  BusMessage read;
  ASSERT_TRUE(DecodeBusMessage(EncodeBusMessage(reply), &read));
  EXPECT_EQ(read.replySerial, 0x01020304u);
  uint8_t byte = 0;
  bool flag = false;
  uint64_t wide = 0;
  uint32_t narrow = 0;
  BusReader values(read);
  ASSERT_TRUE(values.Byte(&byte) && values.Bool(&flag) && values.Uint64(&wide) && values.Uint32(&narrow));
  EXPECT_EQ(byte, 9);
  EXPECT_TRUE(flag);
  EXPECT_EQ(wide, 0x1122334455667788ull);
  EXPECT_EQ(narrow, 5u);
}

// A big-endian sender's message (the daemon passes messages on in their sender's order).
TEST(BusMessageTest, BigEndianMessageIsRead) {
  // The one field is 14 bytes: its code 1, its signature 3, the length 4, and "Fired" with its nul
  // 6. It ends at 16 + 14 = 30, so two zero bytes bring the body to 32.
  const unsigned char bytes[] = {
      'B', 4, 0, 1, 0, 0, 0, 4, 0, 0, 0, 9, 0, 0, 0, 14,  // signal, body 4, serial 9, fields 14
      3, 1, 's', 0, 0, 0, 0, 5, 'F', 'i', 'r', 'e', 'd', 0,  // MEMBER "Fired"
      0, 0,                                                  // to 8
      0, 0, 0, 42};                                          // body: u 42
  BusMessage read;
  // The size is given explicitly because the array contains zero bytes, at which a plain C string
  // would end.
  ASSERT_TRUE(DecodeBusMessage(std::string(reinterpret_cast<const char*>(bytes), sizeof bytes), &read));
  EXPECT_EQ(read.type, BusMessageType::Signal);
  EXPECT_EQ(read.serial, 9u);
  EXPECT_EQ(read.member, "Fired");
  uint32_t value = 0;
  // Read in the wrong order, these bytes would give 0x2A000000 instead of 42.
  ASSERT_TRUE(BusReader(read).Uint32(&value));
  EXPECT_EQ(value, 42u);
}

TEST(BusMessageTest, MalformedMessagesAreRefused) {
  // One string in the body: a header of a signature "s" ends short of 8 bytes' boundary.
  BusMessage call = InhibitCall();
  call.signature = "s";
  call.body = BusWriter().String("video player").Bytes();
  std::string good = EncodeBusMessage(call);
  // The field array's length is at offset 12 and the fields start at 16. Taking only the low byte
  // holds as long as the fields stay under 256 bytes.
  size_t fieldsEnd = 16 + static_cast<uint8_t>(good[12]);
  size_t bodyStart = good.size() - call.body.size();
  ASSERT_LT(fieldsEnd, bodyStart) << "the fixture's header needs padding before its body";
  struct Case {
    const char* what;
    size_t at;
    char value;
  };
  // Each case overwrites one byte of the good message. "Inhibit" has 7 letters, so its position
  // plus 7 is the nul that ends it.
  const Case cases[] = {
      {"unknown byte order", 0, 'x'},
      {"message type 0", 1, 0},
      {"protocol version 2", 3, 2},
      {"serial 0", 8, 0},
      {"a string without its nul", good.find("Inhibit") + 7, 'x'},
      {"padding that is not zero", fieldsEnd, 'x'},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    bad[c.at] = c.value;
    // The serial fills bytes 8 to 11, and it is 0 only when the four of them are.
    if (c.at == 8) bad[9] = bad[10] = bad[11] = 0;
    BusMessage read;
    EXPECT_FALSE(DecodeBusMessage(bad, &read)) << c.what;
  }
  BusMessage read;
  // Both lengths are known only after 16 bytes; 0 asks for more input and is not an error.
  EXPECT_EQ(BusMessageLength(good.substr(0, 15)), 0u) << "too few bytes to tell";
  EXPECT_FALSE(DecodeBusMessage(good.substr(0, good.size() - 1), &read)) << "cut short";
  std::string huge = good;
  // Bytes 4 to 7 hold the body length, low byte first, so this claims 0x7F7F7F, over 8 million
  // bytes. It must be turned down from the header alone, without waiting for them.
  huge[4] = huge[5] = huge[6] = '\x7f';
  EXPECT_EQ(BusMessageLength(huge), SIZE_MAX) << "longer than the limit";
}

TEST(BusMessageTest, BodyReadsStopAtTheEnd) {
  BusMessage message;
  message.littleEndian = true;
  // The explicit 6 keeps the zero bytes of the length in the string.
  message.body = std::string("\x03\0\0\0ab", 6);  // a string of 3 with only 2 bytes and no nul
  std::string text;
  BusReader read(message);
  EXPECT_FALSE(read.String(&text));
  uint32_t number = 0;
  // If the failed read had only left the position at 0, this one would succeed and give 3.
  EXPECT_FALSE(read.Uint32(&number)) << "a failed read fails every later one";
}

// Over the limit, the header alone is read (who asked, with which serial), so that the
// call can be refused with an answer; a message within the limit is no such one.
TEST(BusMessageTest, HeaderOfAMessageTooLongIsReadAlone) {
  BusMessage call = InhibitCall();
  BusWriter body;
  body.String(std::string(kBusMessageLimit, 'a')).String("reason");
  call.body = body.Bytes();
  std::string bytes = EncodeBusMessage(call);
  EXPECT_EQ(BusMessageLength(bytes), SIZE_MAX);
  size_t header = 0, bodyLength = 0;
  ASSERT_TRUE(BusMessageTooLong(bytes, &header, &bodyLength));
  EXPECT_EQ(header + bodyLength, bytes.size());
  BusMessage read;
  ASSERT_TRUE(DecodeBusHeader(bytes.substr(0, header), &read));
  EXPECT_TRUE(read.tooLong);
  EXPECT_EQ(read.serial, 7u);
  EXPECT_EQ(read.sender, ":1.42");
  EXPECT_EQ(read.member, "Inhibit");
  EXPECT_TRUE(read.body.empty());

  std::string within = EncodeBusMessage(InhibitCall());
  EXPECT_FALSE(BusMessageTooLong(within, &header, &bodyLength));
  EXPECT_FALSE(BusMessageTooLong(within.substr(0, 15), &header, &bodyLength)) << "too short to tell";
}

}  // namespace
}  // namespace win16::launcher
