/*
 * Checks the little-endian helpers: aggiungi_le appends a number's bytes to a string, metti_le
 * writes them into a buffer and returns the pointer past them, prendi_le reads them back from a
 * pointer, and LetturaLe reads values and raw bytes in turn from a string_view. The table kCasi
 * drives the first test through std::visit, so each alternative of Numero runs the same checks
 * with its own T. The later tests check a mixed sequence read back in order and reads refused at
 * the end without moving the place.
 */
#include "base/codifica_le.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include <gtest/gtest.h>

namespace gs {
namespace {

using Numero = std::variant<std::uint8_t, std::uint16_t, std::int16_t, std::uint32_t,
                            std::int32_t, float, double>;

// Equal to the last bit, so that a NaN is compared by its payload.
template <typename T>
bool stessi_bit(T a, T b) {
  // Comparing the floats themselves with == would call every NaN unequal to itself and -0.0 equal
  // to 0.0, so the values are compared as bit patterns instead.
  return std::bit_cast<dettaglio_le::Bit<T>>(a) == std::bit_cast<dettaglio_le::Bit<T>>(b);
}

// One number and its encoding. A byte string holding a zero byte is built with an explicit length,
// because a plain literal would end at the first NUL.
struct Caso {
  Numero valore;
  std::string byte;  // as the files hold it: the least significant byte first
};

// Every kind of number, its sign and its highest byte included, and NaNs
// whose payloads must come through unchanged.
const Caso kCasi[] = {
    {std::uint8_t{0xAB}, "\xAB"},
    {std::uint16_t{0x1234}, "\x34\x12"},
    {std::uint16_t{0xFFFF}, "\xFF\xFF"},
    {std::int16_t{-2}, "\xFE\xFF"},
    {std::int16_t{-32768}, std::string("\x00\x80", 2)},
    {std::int16_t{0x1234}, "\x34\x12"},
    {std::uint32_t{0x89ABCDEF}, "\xEF\xCD\xAB\x89"},
    {std::int32_t{-2}, "\xFE\xFF\xFF\xFF"},
    {std::int32_t{-2147483647 - 1}, std::string("\x00\x00\x00\x80", 4)},
    {std::int32_t{82000}, std::string("\x50\x40\x01\x00", 4)},
    {1.0f, std::string("\x00\x00\x80\x3F", 4)},
    {-2.5f, std::string("\x00\x00\x20\xC0", 4)},
    {std::bit_cast<float>(std::uint32_t{0x7FA00001}), std::string("\x01\x00\xA0\x7F", 4)},
    {1.0, std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8)},
    {-21775.613589406417, "\x6F\x80\x0C\x45\xE7\x43\xD5\xC0"},
    {-0.0, std::string("\x00\x00\x00\x00\x00\x00\x00\x80", 8)},
    {std::bit_cast<double>(std::uint64_t{0x7FF4000000000001}),
     std::string("\x01\x00\x00\x00\x00\x00\xF4\x7F", 8)},
    {std::bit_cast<double>(std::uint64_t{0xFFF8000000000000}),
     std::string("\x00\x00\x00\x00\x00\x00\xF8\xFF", 8)},
};

TEST(CodificaLe, EachNumberHasItsBytesLeastSignificantFirstAndReadsBackBitForBit) {
  for (const Caso& caso : kCasi) {
    std::visit(
        [&caso](auto valore) {
          using T = decltype(valore);
          // The case index is the distance from the table's start, so the third row traces as
          // "case 2".
          SCOPED_TRACE(testing::Message() << "case " << (&caso - kCasi) << ", " << sizeof(T)
                                          << " bytes");
          std::string scritto;
          // Appending to an empty string, the result must be exactly the encoding, with nothing
          // before or after it.
          aggiungi_le(scritto, valore);
          EXPECT_EQ(scritto, caso.byte);

          // The buffer is one byte longer than T and filled with 0x55, so a write of more than
          // sizeof(T) bytes shows up. For a uint32_t, metti_le must return data() + 4 and the
          // fifth byte must stay 0x55.
          std::string in_memoria(sizeof(T) + 1, '\x55');
          EXPECT_EQ(metti_le(in_memoria.data(), valore), in_memoria.data() + sizeof(T));
          EXPECT_EQ(in_memoria, caso.byte + '\x55');  // the byte after is left alone

          EXPECT_TRUE(stessi_bit(prendi_le<T>(caso.byte.data()), valore));
          // The reader is given exactly the bytes of one value, so after one prendi it must stand
          // at the end.
          LetturaLe lettura(caso.byte);
          const std::optional<T> letto = lettura.prendi<T>();
          ASSERT_TRUE(letto.has_value());
          EXPECT_TRUE(stessi_bit(*letto, valore));
          EXPECT_TRUE(lettura.fine());
        },
        caso.valore);
  }
}

TEST(CodificaLe, NumbersAndBytesReadBackInTheOrderTheyWereAppended) {
  std::string byte;
  aggiungi_le(byte, std::uint16_t{5});
  aggiungi_le(byte, -1234.5);
  aggiungi_le(byte, std::int16_t{-7});
  byte += "FIRENZE";
  aggiungi_le(byte, std::uint8_t{200});

  LetturaLe lettura(byte);
  // The values take 2 + 8 + 2 bytes, then 7 raw bytes and 1 more, so the final position is 20, the
  // whole string.
  EXPECT_EQ(lettura.prendi<std::uint16_t>(), std::uint16_t{5});
  EXPECT_EQ(lettura.prendi<double>(), -1234.5);
  EXPECT_EQ(lettura.prendi<std::int16_t>(), std::int16_t{-7});
  // The raw text was appended without encoding and comes back by count through prendi_byte.
  EXPECT_EQ(lettura.prendi_byte(7), "FIRENZE");
  EXPECT_EQ(lettura.prendi<std::uint8_t>(), std::uint8_t{200});
  EXPECT_TRUE(lettura.fine());
  EXPECT_EQ(lettura.posizione(), byte.size());
}

// A read that would pass the end gives nothing and leaves the place as it was,
// so that the caller can still say where the value started.
TEST(CodificaLe, ReadingPastTheEndIsRefusedAndMovesNothing) {
  LetturaLe lettura(std::string_view("\x01\x02\x03", 3));
  // Only 3 bytes are there: a uint32_t needs 4 and a double needs 8, so both are refused and the
  // place stays at 0.
  EXPECT_EQ(lettura.prendi<std::uint32_t>(), std::nullopt);
  EXPECT_EQ(lettura.prendi<double>(), std::nullopt);
  EXPECT_EQ(lettura.posizione(), 0u);
  // The first byte is the low one: 0x01 and then 0x02 read as 0x0201, and the place moves to 2.
  EXPECT_EQ(lettura.prendi<std::uint16_t>(), std::uint16_t{0x0201});
  // One byte is left, and an int16_t needs two.
  EXPECT_EQ(lettura.prendi<std::int16_t>(), std::nullopt);
  EXPECT_EQ(lettura.prendi_byte(2), std::nullopt);
  EXPECT_EQ(lettura.posizione(), 2u);
  EXPECT_EQ(lettura.restanti(), 1u);
  EXPECT_EQ(lettura.prendi_byte(1), "\x03");
  EXPECT_EQ(lettura.prendi<std::uint8_t>(), std::nullopt);
  EXPECT_TRUE(lettura.fine());

  LetturaLe vuota{std::string_view{}};
  EXPECT_EQ(vuota.prendi<std::uint8_t>(), std::nullopt);
  // A read of zero bytes never passes the end, so it succeeds even on an empty view.
  EXPECT_EQ(vuota.prendi_byte(0), "");
  EXPECT_TRUE(vuota.fine());
}

}  // namespace
}  // namespace gs
