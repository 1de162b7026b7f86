// Numbers as little-endian bytes, whatever the host's own order: whole
// numbers of 8, 16 and 32 bits, signed or not, and reals of 32 and 64 bits,
// their bits kept as they are (a NaN keeps its payload). Put at a place in
// memory or appended to a string, taken back from a place in memory or from a
// byte view that refuses to read past its end.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace gs {

template <typename T>
concept NumeroLe = std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t> ||
                   std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint32_t> ||
                   std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                   std::is_same_v<T, double>;

namespace dettaglio_le {

template <std::size_t n> struct BitDi;
template <> struct BitDi<1> { using Tipo = std::uint8_t; };
template <> struct BitDi<2> { using Tipo = std::uint16_t; };
template <> struct BitDi<4> { using Tipo = std::uint32_t; };
template <> struct BitDi<8> { using Tipo = std::uint64_t; };

// The unsigned whole number with the bits of a T.
template <typename T>
using Bit = typename BitDi<sizeof(T)>::Tipo;

}  // namespace dettaglio_le

// Stores `valore` at `p`, its least significant byte first; returns the byte
// after it. Every byte is worked out apart and then all are stored together,
// so that the compiler can make one store of them.
template <NumeroLe T>
constexpr char* metti_le(char* p, T valore) {
  const auto bit = std::bit_cast<dettaglio_le::Bit<T>>(valore);
  std::array<char, sizeof(T)> byte{};
  [&]<std::size_t... i>(std::index_sequence<i...>) {
    ((byte[i] = static_cast<char>(static_cast<std::uint8_t>(bit >> (8 * i)))), ...);
  }(std::make_index_sequence<sizeof(T)>{});
  return std::copy(byte.begin(), byte.end(), p);
}

// `valore` appended to `byte`, its least significant byte first.
template <NumeroLe T>
void aggiungi_le(std::string& byte, T valore) {
  std::array<char, sizeof(T)> spazio{};
  metti_le(spazio.data(), valore);
  byte.append(spazio.data(), spazio.size());
}

// The T whose bytes start at `p`, least significant first: all sizeof(T) of
// them must be there.
template <NumeroLe T>
constexpr T prendi_le(const char* p) {
  using Bit = dettaglio_le::Bit<T>;
  Bit bit = 0;
  [&]<std::size_t... i>(std::index_sequence<i...>) {
    ((bit = static_cast<Bit>(bit | (static_cast<Bit>(static_cast<std::uint8_t>(p[i])) << (8 * i)))),
     ...);
  }(std::make_index_sequence<sizeof(T)>{});
  return std::bit_cast<T>(bit);
}

// Reads numbers and runs of bytes in sequence from a view of bytes. A read
// that would pass its end gives nothing and leaves the place where it was.
class LetturaLe {
 public:
  explicit LetturaLe(std::string_view byte) : byte_(byte) {}

  std::size_t dimensione() const { return byte_.size(); }
  std::size_t posizione() const { return posizione_; }
  std::size_t restanti() const { return byte_.size() - posizione_; }
  bool fine() const { return posizione_ == byte_.size(); }

  template <NumeroLe T>
  std::optional<T> prendi() {
    if (restanti() < sizeof(T)) return std::nullopt;
    const T valore = prendi_le<T>(byte_.data() + posizione_);
    posizione_ += sizeof(T);
    return valore;
  }

  // The next `quanti` bytes as they are.
  std::optional<std::string_view> prendi_byte(std::size_t quanti) {
    if (restanti() < quanti) return std::nullopt;
    const std::string_view parte = byte_.substr(posizione_, quanti);
    posizione_ += quanti;
    return parte;
  }

 private:
  std::string_view byte_;
  std::size_t posizione_ = 0;
};

}  // namespace gs
