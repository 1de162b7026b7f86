#include "lsp/testo_editor.h"

#include <algorithm>
#include <array>

#include "base/testo_utf8.h"

namespace gs::lsp {
namespace {

constexpr char32_t kSostituto = 0xFFFD;

bool a_capo(char32_t c) { return c == U'\n' || c == U'\r'; }

// The index just past the last character of line `riga`, before its break.
std::size_t fine_riga(std::u32string_view testo, const std::vector<std::size_t>& inizi,
                      std::size_t riga) {
  std::size_t fine = riga + 1 < inizi.size() ? inizi[riga + 1] : testo.size();
  while (fine > inizi[riga] && a_capo(testo[fine - 1])) --fine;
  return fine;
}

// The characters of Windows-1252 bytes 0x80 to 0x9F.
std::array<char32_t, 32> caratteri_alti() {
  std::array<char32_t, 32> tabella{};
  for (unsigned b = 0; b < 32; ++b) tabella[b] = carattere_windows1252(static_cast<unsigned char>(0x80 + b));
  return tabella;
}

}  // namespace

std::u32string da_utf8(std::string_view utf8) {
  std::u32string testo;
  testo.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto primo = static_cast<unsigned char>(utf8[i]);
    if (primo < 0x80) {
      testo.push_back(primo);
      ++i;
      continue;
    }
    const std::size_t lunghezza = sequenza_utf8_multibyte(utf8.substr(i));
    if (lunghezza == 0) {
      testo.push_back(kSostituto);
      ++i;
      continue;
    }
    char32_t c = primo & (0x7F >> lunghezza);
    for (std::size_t k = 1; k < lunghezza; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    testo.push_back(c);
    i += lunghezza;
  }
  return testo;
}

std::string a_utf8(std::u32string_view testo) {
  std::string uscita;
  uscita.reserve(testo.size());
  for (const char32_t c : testo) aggiungi_utf8(uscita, c);
  return uscita;
}

std::size_t unita(char32_t c, Codifica codifica) {
  if (codifica == Codifica::utf16) return c > 0xFFFF ? 2 : 1;
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

std::vector<std::size_t> inizi_righe(std::u32string_view testo) {
  std::vector<std::size_t> inizi{0};
  for (std::size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] == U'\r' && i + 1 < testo.size() && testo[i + 1] == U'\n') ++i;
    if (a_capo(testo[i])) inizi.push_back(i + 1);
  }
  return inizi;
}

std::size_t indice(std::u32string_view testo, const std::vector<std::size_t>& inizi,
                   Posizione posizione, Codifica codifica) {
  if (posizione.riga < 0) return 0;
  if (static_cast<std::uint64_t>(posizione.riga) >= inizi.size()) return testo.size();
  const auto riga = static_cast<std::size_t>(posizione.riga);
  const std::size_t fine = fine_riga(testo, inizi, riga);
  std::size_t i = inizi[riga];
  std::int64_t contate = 0;
  while (i < fine && contate < posizione.carattere) contate += static_cast<std::int64_t>(unita(testo[i++], codifica));
  return i;
}

std::int64_t unita_riga(std::u32string_view testo, const std::vector<std::size_t>& inizi,
                        std::int64_t riga, std::int64_t caratteri, Codifica codifica) {
  if (riga < 0 || static_cast<std::uint64_t>(riga) >= inizi.size() || caratteri <= 0) return 0;
  const auto r = static_cast<std::size_t>(riga);
  const std::size_t fine =
      std::min(fine_riga(testo, inizi, r), inizi[r] + static_cast<std::size_t>(caratteri));
  std::int64_t somma = 0;
  for (std::size_t i = inizi[r]; i < fine; ++i) somma += static_cast<std::int64_t>(unita(testo[i], codifica));
  return somma;
}

std::int64_t lunghezza_riga(std::u32string_view testo, const std::vector<std::size_t>& inizi,
                            std::int64_t riga) {
  if (riga < 0 || static_cast<std::uint64_t>(riga) >= inizi.size()) return 0;
  const auto r = static_cast<std::size_t>(riga);
  return static_cast<std::int64_t>(fine_riga(testo, inizi, r) - inizi[r]);
}

int byte_windows1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  static const std::array<char32_t, 32> alti = caratteri_alti();
  const auto trovato = std::find(alti.begin(), alti.end(), c);
  if (trovato == alti.end()) return -1;
  return 0x80 + static_cast<int>(trovato - alti.begin());
}

Testo1252 in_windows1252(std::u32string_view testo) {
  Testo1252 esito;
  esito.byte.reserve(testo.size());
  std::int64_t riga = 1;
  std::int64_t colonna = 1;
  for (std::size_t i = 0; i < testo.size(); ++i) {
    const char32_t c = testo[i];
    const int b = byte_windows1252(c);
    if (b < 0) {
      esito.byte.push_back(kSegnaposto);
      esito.esclusi.push_back({riga, colonna, c});
    } else {
      esito.byte.push_back(static_cast<char>(static_cast<unsigned char>(b)));
    }
    ++colonna;
    const bool coppia = c == U'\r' && i + 1 < testo.size() && testo[i + 1] == U'\n';
    if (a_capo(c) && !coppia) {
      ++riga;
      colonna = 1;
    }
  }
  return esito;
}

std::u32string da_windows1252(std::string_view byte) {
  std::u32string testo;
  testo.reserve(byte.size());
  for (const char b : byte) testo.push_back(carattere_windows1252(static_cast<unsigned char>(b)));
  return testo;
}

}  // namespace gs::lsp
