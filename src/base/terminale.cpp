/*
 * Tells from the environment whether the terminal takes UTF-8, and rewrites UTF-8 text as ASCII
 * escapes where it does not. testo_ascii escapes in one pass. BufferAscii passes each write
 * through it, first joining the bytes it held from the previous write and then holding back any
 * incomplete tail that coda_incompleta finds, so a character split across writes is escaped whole.
 * Those held bytes are the only state kept between writes: sync leaves them held, and the
 * destructor writes them out as \xHH escapes.
 */
#include "base/terminale.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "base/testo_utf8.h"

namespace gs {
namespace {

constexpr char kCifre[] = "0123456789abcdef";

void aggiungi_esadecimale(std::string& uscita, std::uint32_t valore, int cifre) {
  for (int i = cifre - 1; i >= 0; --i) uscita += kCifre[(valore >> (4 * i)) & 0xF];
}

// The character the valid UTF-8 sequence `byte` of `n` bytes holds.
std::uint32_t carattere(std::string_view byte, std::size_t n) {
  const auto b = [&byte](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(byte[i])); };
  if (n == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (n == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

// The bytes a sequence that opens with `primo` takes; 0 for no lead byte.
std::size_t lunghezza_attesa(unsigned char primo) {
  if (primo >= 0xC2 && primo <= 0xDF) return 2;
  if (primo >= 0xE0 && primo <= 0xEF) return 3;
  if (primo >= 0xF0 && primo <= 0xF4) return 4;
  return 0;
}

// How many bytes at the end of `testo` may open a character the next write
// completes.
std::size_t coda_incompleta(std::string_view testo) {
  const std::size_t massimo = std::min<std::size_t>(3, testo.size());
  for (std::size_t k = 1; k <= massimo; ++k) {
    const auto b = static_cast<unsigned char>(testo[testo.size() - k]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    // At most three bytes are held, since a four-byte character lacking its last byte leaves
    // three. The first byte from the end that is not a continuation byte decides. A trailing E2 82
    // gives k = 2 against an expected 3, so both bytes are held. A trailing E2 82 AC gives k = 3
    // against 3, so nothing is held.
    return lunghezza_attesa(b) > k ? k : 0;
  }
  return 0;
}

bool contiene_utf8(const char* valore) {
  std::string minuscolo(valore);
  std::transform(minuscolo.begin(), minuscolo.end(), minuscolo.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return minuscolo.find("utf-8") != std::string::npos || minuscolo.find("utf8") != std::string::npos;
}

}  // namespace

bool locale_utf8(const char* lc_all, const char* lc_ctype, const char* lang) {
  // Only the first set, non-empty variable decides: with LC_ALL=C and LANG naming UTF-8 the answer
  // is still no.
  for (const char* valore : {lc_all, lc_ctype, lang}) {
    if (valore != nullptr && *valore != '\0') return contiene_utf8(valore);
  }
  return false;
}

std::string testo_ascii(std::string_view utf8) {
  std::string uscita;
  uscita.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto b = static_cast<unsigned char>(utf8.front());
    if (b < 0x80) {
      uscita += utf8.front();
      utf8.remove_prefix(1);
      continue;
    }
    // A byte that opens no valid sequence is escaped alone, so the next byte gets its own chance
    // to start a character.
    const std::size_t n = sequenza_utf8_multibyte(utf8);
    if (n == 0) {
      uscita += "\\x";
      aggiungi_esadecimale(uscita, b, 2);
      utf8.remove_prefix(1);
      continue;
    }
    const std::uint32_t c = carattere(utf8, n);
    uscita += c > 0xFFFF ? "\\U" : "\\u";
    aggiungi_esadecimale(uscita, c, c > 0xFFFF ? 8 : 4);
    utf8.remove_prefix(n);
  }
  return uscita;
}

BufferAscii::~BufferAscii() { svuota_sospesi(); }

bool BufferAscii::scrivi(std::string_view testo) {
  std::string tutto = sospesi_;
  tutto.append(testo);
  const std::size_t coda = coda_incompleta(tutto);
  // The tail is stored before the write, so it stays held even when the destination takes less
  // than it is given.
  sospesi_ = tutto.substr(tutto.size() - coda);
  tutto.resize(tutto.size() - coda);
  const std::string ascii = testo_ascii(tutto);
  // overflow and xsputn turn a short write into eof and 0 respectively.
  return destinazione_->sputn(ascii.data(), static_cast<std::streamsize>(ascii.size())) ==
         static_cast<std::streamsize>(ascii.size());
}

bool BufferAscii::svuota_sospesi() {
  if (sospesi_.empty()) return true;
  const std::string ascii = testo_ascii(sospesi_);
  sospesi_.clear();
  return destinazione_->sputn(ascii.data(), static_cast<std::streamsize>(ascii.size())) ==
         static_cast<std::streamsize>(ascii.size());
}

BufferAscii::int_type BufferAscii::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return scrivi(std::string_view(&byte, 1)) ? c : traits_type::eof();
}

std::streamsize BufferAscii::xsputn(const char* s, std::streamsize n) {
  return scrivi(std::string_view(s, static_cast<std::size_t>(n))) ? n : 0;
}

int BufferAscii::sync() {
  // What is held waits for the rest of its character; a flush only passes on
  // what is complete.
  return destinazione_->pubsync();
}

}  // namespace gs
