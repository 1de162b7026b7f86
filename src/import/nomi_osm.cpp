/*
 * Turns a UTF-8 name into a comparable form in one pass. Blanks collapse into single spaces with
 * none at the ends, and ASCII capitals go lower case. Decoded characters of Latin-1 and Latin
 * Extended-A fold to unaccented lower-case text from two tables, and typographic single quotes
 * become an apostrophe. Anything else is copied byte for byte.
 */
#include "import/nomi_osm.h"

#include <cstdint>
#include <iterator>
#include <optional>

#include "base/testo_utf8.h"

namespace gs {
namespace {

// The letters of Latin-1 from U+00C0 to U+00FF without accent, lower case;
// "" where the character is no letter (× and ÷).
constexpr std::string_view kLatino1[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// Latin Extended-A (U+0100 to U+017F): the first character of each run of
// letters that fold to one text.
struct Tratto {
  char32_t primo;
  std::string_view lettere;
};
constexpr Tratto kLatinoEsteso[] = {
    {0x100, "a"}, {0x106, "c"},  {0x10E, "d"}, {0x112, "e"}, {0x11C, "g"}, {0x124, "h"},
    {0x128, "i"}, {0x132, "ij"}, {0x134, "j"}, {0x136, "k"}, {0x139, "l"}, {0x143, "n"},
    {0x14C, "o"}, {0x152, "oe"}, {0x154, "r"}, {0x15A, "s"}, {0x162, "t"}, {0x168, "u"},
    {0x174, "w"}, {0x176, "y"},  {0x179, "z"}, {0x17F, "s"}, {0x180, ""}};

// The folded text of one character, or nullopt where it stays as written.
std::optional<std::string_view> piegato(char32_t c) {
  // Indexed by offset from U+00C0: é (U+00E9) is index 41, which holds e.
  if (c >= 0xC0 && c <= 0xFF) {
    const std::string_view l = kLatino1[c - 0xC0];
    if (!l.empty()) return l;
    return std::nullopt;
  }
  if (c >= 0x100 && c < 0x180) {
    // The run holding c is the last one starting at or below it; the final entry only bounds the
    // last run and is never returned.
    for (std::size_t i = 0; i + 1 < std::size(kLatinoEsteso); ++i) {
      if (c < kLatinoEsteso[i + 1].primo) return kLatinoEsteso[i].lettere;
    }
  }
  if (c == 0x2018 || c == 0x2019) return "'";
  return std::nullopt;
}

char32_t decodifica(std::string_view seq) {
  const auto b = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(seq[i]));
  };
  // Masks off the length bits of the lead byte and takes six payload bits from each continuation
  // byte; the length comes from the caller's sequence check, so the bytes are not validated here.
  if (seq.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (seq.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

void aggiungi(std::string& uscita, std::string_view testo, bool& spazio) {
  // A pending blank becomes one space only before the next text and only after some text, so
  // leading, trailing and repeated blanks vanish.
  if (spazio && !uscita.empty()) uscita.push_back(' ');
  spazio = false;
  uscita.append(testo);
}

}  // namespace

std::string nome_confrontabile(std::string_view nome) {
  std::string uscita;
  bool spazio = false;
  std::size_t i = 0;
  while (i < nome.size()) {
    const char c = nome[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      spazio = true;
      ++i;
      continue;
    }
    const std::size_t lunghezza = sequenza_utf8_multibyte(nome.substr(i));
    // Zero means no multibyte sequence starts here: the byte is copied, with only A to Z lowered.
    if (lunghezza == 0) {
      const char minuscola = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      aggiungi(uscita, std::string_view(&minuscola, 1), spazio);
      ++i;
      continue;
    }
    const std::string_view seq = nome.substr(i, lunghezza);
    // Example: "  São  Paulo " becomes "sao paulo".
    aggiungi(uscita, piegato(decodifica(seq)).value_or(seq), spazio);
    i += lunghezza;
  }
  return uscita;
}

}  // namespace gs
