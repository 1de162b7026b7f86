/*
 * Converts between Windows-1252 bytes and UTF-8 and makes outside text fit for a message line.
 * carattere_windows1252 and aggiungi_utf8 are the building blocks the converters share.
 * sequenza_utf8 is the one validator every UTF-8 reader here goes through, and it accepts only
 * shortest-form sequences of Unicode scalars. testo_visibile and testo_visibile_1252 combine it
 * with carattere_invisibile and the escape writers to keep printable text and escape what a
 * terminal would act on. testo_windows1252 inverts the byte table by searching it.
 */
#include "base/testo_utf8.h"

#include <array>

namespace gs {
namespace {

constexpr char32_t kSostituto = 0xFFFD;

// Bytes 0x80 .. 0x9F; every other byte is the character of the same number.
constexpr std::array<char32_t, 32> kBlocco80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// Surrogates and values past U+10FFFF are not scalars, and aggiungi_utf8 writes U+FFFD in their
// place.
bool scalare_unicode(char32_t carattere) {
  return carattere <= 0x10FFFF && (carattere < 0xD800 || carattere > 0xDFFF);
}

char byte_utf8(char32_t valore) { return static_cast<char>(static_cast<unsigned char>(valore)); }

}  // namespace

char32_t carattere_windows1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kBlocco80[byte - 0x80];
  return byte;
}

void aggiungi_utf8(std::string& uscita, char32_t carattere) {
  if (!scalare_unicode(carattere)) carattere = kSostituto;
  if (carattere < 0x80) {
    uscita += byte_utf8(carattere);
  } else if (carattere < 0x800) {
    uscita += byte_utf8(0xC0 | (carattere >> 6));
    uscita += byte_utf8(0x80 | (carattere & 0x3F));
  } else if (carattere < 0x10000) {
    uscita += byte_utf8(0xE0 | (carattere >> 12));
    uscita += byte_utf8(0x80 | ((carattere >> 6) & 0x3F));
    uscita += byte_utf8(0x80 | (carattere & 0x3F));
  } else {
    uscita += byte_utf8(0xF0 | (carattere >> 18));
    uscita += byte_utf8(0x80 | ((carattere >> 12) & 0x3F));
    uscita += byte_utf8(0x80 | ((carattere >> 6) & 0x3F));
    uscita += byte_utf8(0x80 | (carattere & 0x3F));
  }
}

std::string testo_utf8(std::string_view windows1252) {
  std::string uscita;
  uscita.reserve(windows1252.size());
  for (const char c : windows1252) {
    aggiungi_utf8(uscita, carattere_windows1252(static_cast<unsigned char>(c)));
  }
  return uscita;
}

namespace {

// The length of the valid UTF-8 sequence at the start of `testo`, or 0.
std::size_t sequenza_utf8(std::string_view testo) {
  // Byte 0 is read unconditionally, so `testo` must not be empty; every caller checks this first.
  const auto byte = [&testo](std::size_t i) { return static_cast<unsigned char>(testo[i]); };
  const unsigned char primo = byte(0);
  std::size_t lunghezza = 0;
  char32_t minimo = 0;
  char32_t valore = 0;
  if (primo < 0x80) return 1;
  // Lead bytes C0, C1 and F5 to FF are refused outright. The lead also fixes the smallest value
  // its length may carry.
  if (primo >= 0xC2 && primo <= 0xDF) {
    lunghezza = 2, minimo = 0x80, valore = primo & 0x1F;
  } else if (primo >= 0xE0 && primo <= 0xEF) {
    lunghezza = 3, minimo = 0x800, valore = primo & 0x0F;
  } else if (primo >= 0xF0 && primo <= 0xF4) {
    lunghezza = 4, minimo = 0x10000, valore = primo & 0x07;
  } else {
    return 0;
  }
  if (testo.size() < lunghezza) return 0;
  for (std::size_t i = 1; i < lunghezza; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    valore = (valore << 6) | (byte(i) & 0x3F);
  }
  const bool surrogato = valore >= 0xD800 && valore <= 0xDFFF;
  // minimo refuses overlong forms: E0 80 80 decodes to 0, below 0x800, and gives 0. F4 90 80 80
  // gives 0x110000, which is above the limit. ED A0 80 decodes to a surrogate and is refused too.
  return valore < minimo || valore > 0x10FFFF || surrogato ? 0 : lunghezza;
}

}  // namespace

int cifra_esadecimale(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t sequenza_utf8_multibyte(std::string_view testo) {
  // ASCII bytes and empty text give 0, so callers see only lengths 2 to 4.
  if (testo.empty() || static_cast<unsigned char>(testo.front()) < 0x80) return 0;
  return sequenza_utf8(testo);
}

std::string utf8_o_windows1252(std::string_view testo) {
  std::string uscita;
  uscita.reserve(testo.size());
  while (!testo.empty()) {
    const std::size_t valida = sequenza_utf8(testo);
    if (valida > 0) {
      uscita.append(testo.substr(0, valida));
      testo.remove_prefix(valida);
    } else {
      // An invalid byte is taken alone as Windows-1252 and scanning resumes at the next byte, so
      // one stray byte never swallows the valid sequence after it.
      aggiungi_utf8(uscita, carattere_windows1252(static_cast<unsigned char>(testo.front())));
      testo.remove_prefix(1);
    }
  }
  return uscita;
}

namespace {

constexpr char kCifre[] = "0123456789abcdef";

// A C0 control byte or DEL as its escape: \0, \t, \n, \r or \xHH.
void aggiungi_controllo(std::string& uscita, unsigned char c) {
  switch (c) {
    case '\0': uscita += "\\0"; break;
    case '\t': uscita += "\\t"; break;
    case '\n': uscita += "\\n"; break;
    case '\r': uscita += "\\r"; break;
    default:
      uscita += "\\x";
      uscita += kCifre[c >> 4];
      uscita += kCifre[c & 0xF];
  }
}

bool controllo(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A character a terminal takes as a command or that turns the line around:
// the C1 controls and the bidirectional embeddings, overrides and isolates.
bool carattere_invisibile(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

char32_t decodifica(std::string_view sequenza) {
  const auto byte = [&sequenza](std::size_t i) { return static_cast<unsigned char>(sequenza[i]); };
  // Only a sequence that sequenza_utf8 accepted reaches here, so its size is 2 to 4 and the mask
  // keeps exactly the lead's payload bits.
  const unsigned char maschera = sequenza.size() == 2 ? 0x1F : sequenza.size() == 3 ? 0x0F : 0x07;
  char32_t valore = byte(0) & maschera;
  for (std::size_t i = 1; i < sequenza.size(); ++i) valore = (valore << 6) | (byte(i) & 0x3F);
  return valore;
}

void aggiungi_codice(std::string& uscita, char32_t c) {
  uscita += "\\u";
  for (int spostamento = 12; spostamento >= 0; spostamento -= 4) {
    uscita += kCifre[(c >> spostamento) & 0xF];
  }
}

}  // namespace

std::string testo_visibile(std::string_view testo) {
  std::string uscita;
  uscita.reserve(testo.size());
  while (!testo.empty()) {
    const auto c = static_cast<unsigned char>(testo.front());
    const std::size_t valida = sequenza_utf8(testo);
    // valida 1 is ASCII and 0 an invalid byte. A checked multi-byte character is decoded only to
    // test whether it must be escaped; otherwise its bytes are copied as they are.
    if (valida == 1) {
      if (controllo(c)) {
        aggiungi_controllo(uscita, c);
      } else {
        uscita += testo.front();
      }
    } else if (valida == 0) {
      uscita += "\\x";
      uscita += kCifre[c >> 4];
      uscita += kCifre[c & 0xF];
    } else if (const char32_t car = decodifica(testo.substr(0, valida));
               carattere_invisibile(car)) {
      aggiungi_codice(uscita, car);
    } else {
      uscita.append(testo.substr(0, valida));
    }
    testo.remove_prefix(valida == 0 ? 1 : valida);
  }
  return uscita;
}

std::string testo_visibile_1252(std::string_view windows1252) {
  std::string uscita;
  uscita.reserve(windows1252.size());
  for (const char carattere : windows1252) {
    const auto c = static_cast<unsigned char>(carattere);
    if (controllo(c)) {
      aggiungi_controllo(uscita, c);
    } else if (carattere_invisibile(carattere_windows1252(c))) {
      uscita += "\\x";
      uscita += kCifre[c >> 4];
      uscita += kCifre[c & 0xF];
    } else {
      uscita += carattere;
    }
  }
  return uscita;
}

std::optional<std::string> testo_windows1252(std::string_view utf8, std::string& impossibile) {
  std::string uscita;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto primo = static_cast<unsigned char>(utf8[i]);
    if (primo < 0x80) {
      uscita += utf8[i++];
      continue;
    }
    const std::size_t lunga = sequenza_utf8(utf8.substr(i));
    if (lunga == 0) {
      impossibile = std::string(utf8.substr(i, 1));
      return std::nullopt;
    }
    // 0xFF >> (lunga + 1) is the lead's payload mask: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t carattere = primo & (0xFF >> (lunga + 1));
    for (std::size_t k = 1; k < lunga; ++k) {
      carattere = (carattere << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    bool trovato = false;
    // This is a reverse lookup that tries each byte from 0x80 upward, and the first whose
    // character matches is written. Overlong forms never get this far, so a character below U+0080
    // never needs the search.
    for (unsigned byte = 0x80; byte <= 0xFF && !trovato; ++byte) {
      if (carattere_windows1252(static_cast<unsigned char>(byte)) == carattere) {
        uscita += static_cast<char>(byte);
        trovato = true;
      }
    }
    if (!trovato) {
      impossibile = std::string(utf8.substr(i, lunga));
      return std::nullopt;
    }
    i += lunga;
  }
  return uscita;
}

}  // namespace gs
