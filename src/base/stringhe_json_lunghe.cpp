#include "base/stringhe_json_lunghe.h"

#include <optional>
#include <utility>

#include "base/testo_utf8.h"

namespace gs {
namespace {

// The four hex digits of a \u escape at the start of `testo`, or none.
std::optional<char32_t> quattro_cifre(std::string_view testo) {
  if (testo.size() < 4) return std::nullopt;
  char32_t valore = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const int cifra = cifra_esadecimale(testo[i]);
    if (cifra < 0) return std::nullopt;
    valore = (valore << 4) | static_cast<char32_t>(cifra);
  }
  return valore;
}

char escape_semplice(char c) {
  switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return '\0';
  }
}

// A \u escape (and its low surrogate where it needs one) at the start of
// `testo`, just past the backslash and the u: the character and the bytes it
// took, or none.
std::optional<std::pair<char32_t, std::size_t>> escape_unicode(std::string_view testo) {
  const std::optional<char32_t> alto = quattro_cifre(testo);
  if (!alto || (*alto >= 0xDC00 && *alto <= 0xDFFF)) return std::nullopt;
  if (*alto < 0xD800 || *alto > 0xDBFF) return std::pair{*alto, std::size_t{4}};
  if (testo.size() < 6 || testo[4] != '\\' || testo[5] != 'u') return std::nullopt;
  const std::optional<char32_t> basso = quattro_cifre(testo.substr(6));
  if (!basso || *basso < 0xDC00 || *basso > 0xDFFF) return std::nullopt;
  return std::pair{0x10000 + ((*alto - 0xD800) << 10) + (*basso - 0xDC00), std::size_t{10}};
}

// The value of the string written between the quotes as `corpo`; where it is
// no JSON string, none, and `errore` the offset in `corpo` where it fails.
std::optional<std::string> decodifica(std::string_view corpo, std::size_t& errore) {
  std::string valore;
  valore.reserve(corpo.size());
  std::size_t i = 0;
  while (i < corpo.size()) {
    const auto c = static_cast<unsigned char>(corpo[i]);
    errore = i;
    if (c < 0x20) return std::nullopt;
    if (c >= 0x80) {
      const std::size_t lunghezza = sequenza_utf8_multibyte(corpo.substr(i));
      if (lunghezza == 0) return std::nullopt;
      valore.append(corpo.substr(i, lunghezza));
      i += lunghezza;
      continue;
    }
    if (c != '\\') {
      valore += corpo[i++];
      continue;
    }
    if (i + 1 == corpo.size()) return std::nullopt;
    if (corpo[i + 1] == 'u') {
      const auto carattere = escape_unicode(corpo.substr(i + 2));
      if (!carattere) return std::nullopt;
      aggiungi_utf8(valore, carattere->first);
      i += 2 + carattere->second;
      continue;
    }
    const char semplice = escape_semplice(corpo[i + 1]);
    if (semplice == '\0') return std::nullopt;
    valore += semplice;
    i += 2;
  }
  return valore;
}

// Where the string opened by the quote at `inizio` closes, or npos.
std::size_t chiusura(std::string_view json, std::size_t inizio) {
  for (std::size_t i = inizio + 1; i < json.size(); ++i) {
    if (json[i] == '\\') {
      ++i;
    } else if (json[i] == '"') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t TestoSenzaStringheLunghe::byte_originale(std::size_t byte) const {
  std::size_t originale = byte;
  for (const StringaLunga& s : stringhe) {
    if (s.posto + 2 > byte) break;
    originale += s.tolti;
  }
  return originale;
}

std::optional<TestoSenzaStringheLunghe> togli_stringhe_lunghe(std::string_view json,
                                                              std::size_t soglia,
                                                              std::size_t& errore) {
  TestoSenzaStringheLunghe t;
  std::size_t copiato = 0;  // json[0, copiato) is in t.testo already
  std::size_t ordine = 0;
  for (std::size_t i = json.find('"'); i != std::string_view::npos;
       i = json.find('"', i + 1), ++ordine) {
    const std::size_t fine = chiusura(json, i);
    if (fine == std::string_view::npos) break;  // cut short: the reader says so
    if (fine + 1 - i >= soglia) {
      std::size_t dove = 0;
      std::optional<std::string> valore = decodifica(json.substr(i + 1, fine - i - 1), dove);
      if (!valore) {
        errore = i + 1 + dove;
        return std::nullopt;
      }
      t.testo.append(json.substr(copiato, i - copiato));
      t.stringhe.push_back({ordine, std::move(*valore), t.testo.size(), fine - i - 1});
      t.testo.append("\"\"");
      copiato = fine + 1;
    }
    i = fine;
  }
  if (!t.stringhe.empty()) t.testo.append(json.substr(copiato));
  return t;
}

}  // namespace gs
