// Whole numbers as options, scripts and tools read them: the whole text, decimal, in the
// type's range (or the range asked for); a refused text leaves the value as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "win16/crt/whole_number.h"

namespace {

// The value starts at 42, a number no case in the table expects, so a parse that reports success
// without storing shows up too. A refusal becomes nullopt, which lets one comparison per type
// check both outcomes.
template <typename Number>
std::optional<Number> Read(std::string_view text) {
  Number value{42};
  if (!crt::ParseWholeNumber(text, &value)) {
    EXPECT_EQ(value, Number{42}) << "\"" << text << "\" changed the value it refused";
    return std::nullopt;
  }
  return value;
}

TEST(WholeNumber, TheWholeTextIsOneDecimalNumberOfTheType) {
  struct Case {
    const char* text;
    std::optional<long> asLong;
    std::optional<int16_t> asShort;
    std::optional<uint32_t> asUnsigned;
  };
  // The texts sit on both sides of each type's limits: 32768 is one past the largest int16_t, so
  // only that column refuses it, and 4294967296 is one past the largest uint32_t. Its long column
  // needs a long of 64 bits. The twenty nines overflow that as well.
  const Case cases[] = {
      {"0", 0, 0, 0u},
      {"7", 7, 7, 7u},
      {"-7", -7, -7, std::nullopt},
      {"007", 7, 7, 7u},
      {"32767", 32767, 32767, 32767u},
      {"32768", 32768, std::nullopt, 32768u},
      {"-32768", -32768, -32768, std::nullopt},
      {"-32769", -32769, std::nullopt, std::nullopt},
      {"4294967295", 4294967295, std::nullopt, 4294967295u},
      {"4294967296", 4294967296, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt, std::nullopt},
      {"+7", std::nullopt, std::nullopt, std::nullopt},
      {" 7", std::nullopt, std::nullopt, std::nullopt},
      {"7 ", std::nullopt, std::nullopt, std::nullopt},
      {"7x", std::nullopt, std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt, std::nullopt},
      {"1.0", std::nullopt, std::nullopt, std::nullopt},
      {"99999999999999999999", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read<long>(c.text), c.asLong) << "\"" << c.text << "\"";
    EXPECT_EQ(Read<int16_t>(c.text), c.asShort) << "\"" << c.text << "\"";
    EXPECT_EQ(Read<uint32_t>(c.text), c.asUnsigned) << "\"" << c.text << "\"";
  }
}

TEST(WholeNumber, ARangeRefusesWhatLiesOutsideAndKeepsTheValue) {
  struct Case {
    const char* text;
    bool inside;
  };
  // Both ends of the range 0 to 1 belong to it. "-1" and "2" fit a long and fail only on the
  // range; "" and "1 " fail on their form.
  const Case cases[] = {{"0", true}, {"1", true}, {"-1", false}, {"2", false}, {"", false}, {"1 ", false}};
  for (const Case& c : cases) {
    // 9 lies outside the range, so it cannot be mistaken for a value the parser accepted.
    long value = 9;
    EXPECT_EQ(crt::ParseWholeNumber(c.text, 0L, 1L, &value), c.inside) << "\"" << c.text << "\"";
    if (!c.inside) {
      EXPECT_EQ(value, 9) << "\"" << c.text << "\"";
    }
  }
}

}  // namespace
