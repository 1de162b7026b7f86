#include "lsp/testo_editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/testo_utf8.h"

namespace gs::lsp {
namespace {

constexpr char32_t kSostituto = 0xFFFD;

using dettaglio::a_capo;

// The characters of Windows-1252 bytes 0x80 to 0x9F.
std::array<char32_t, 32> caratteri_alti() {
  std::array<char32_t, 32> tabella{};
  for (unsigned b = 0; b < 32; ++b) tabella[b] = carattere_windows1252(static_cast<unsigned char>(0x80 + b));
  return tabella;
}

// Where each line starts, of any text whose characters are `testo[i]`.
template <class Testo>
std::vector<std::size_t> inizi_di(const Testo& testo) {
  std::vector<std::size_t> inizi{0};
  for (std::size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
    if (testo[i] == '\n' || testo[i] == '\r') inizi.push_back(i + 1);
  }
  return inizi;
}

// The characters `prossimo` hands out, up to none, as Windows-1252 bytes.
template <class Prossimo>
Testo1252 converti(std::size_t quanti, Prossimo prossimo) {
  Testo1252 esito;
  esito.byte.reserve(quanti);
  std::int64_t riga = 1;
  std::int64_t colonna = 1;
  std::optional<char32_t> c = prossimo();
  while (c) {
    const std::optional<char32_t> dopo = prossimo();
    const int b = byte_windows1252(*c);
    if (b < 0) {
      esito.esclusi.push_back({riga, colonna, *c});
      esito.posti.push_back(esito.byte.size());
      esito.byte.push_back(kSegnaposto);
    } else {
      esito.byte.push_back(static_cast<char>(static_cast<unsigned char>(b)));
    }
    ++colonna;
    const bool coppia = *c == U'\r' && dopo == U'\n';
    if (a_capo(*c) && !coppia) {
      ++riga;
      colonna = 1;
    }
    c = dopo;
  }
  return esito;
}

}  // namespace

char32_t leggi_utf8(std::string_view utf8, std::size_t& i) {
  const auto primo = static_cast<unsigned char>(utf8[i]);
  if (primo < 0x80) {
    ++i;
    return primo;
  }
  const std::size_t lunghezza = sequenza_utf8_multibyte(utf8.substr(i));
  if (lunghezza == 0) {
    ++i;
    return kSostituto;
  }
  char32_t c = primo & (0x7F >> lunghezza);
  for (std::size_t k = 1; k < lunghezza; ++k) {
    c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
  }
  i += lunghezza;
  return c;
}

std::u32string da_utf8(std::string_view utf8) {
  std::u32string testo;
  testo.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) testo.push_back(leggi_utf8(utf8, i));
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

std::vector<std::size_t> inizi_righe(std::u32string_view testo) { return inizi_di(testo); }

std::vector<std::size_t> inizi_righe(std::string_view byte) { return inizi_di(byte); }

std::size_t indice_utf8(std::string_view testo, Posizione posizione, Codifica codifica) {
  if (posizione.riga < 0) return 0;
  std::size_t i = 0;
  for (std::int64_t riga = 0; riga < posizione.riga; ++riga) {
    i = testo.find_first_of("\r\n", i);
    if (i == std::string_view::npos) return testo.size();
    i += testo.compare(i, 2, "\r\n") == 0 ? 2 : 1;
  }
  std::int64_t contate = 0;
  while (i < testo.size() && contate < posizione.carattere && !a_capo(testo[i])) {
    contate += static_cast<std::int64_t>(unita(leggi_utf8(testo, i), codifica));
  }
  return i;
}

int byte_windows1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  static const std::array<char32_t, 32> alti = caratteri_alti();
  const auto trovato = std::find(alti.begin(), alti.end(), c);
  if (trovato == alti.end()) return -1;
  return 0x80 + static_cast<int>(trovato - alti.begin());
}

Testo1252 in_windows1252(std::u32string_view testo) {
  std::size_t i = 0;
  return converti(testo.size(), [&]() -> std::optional<char32_t> {
    if (i == testo.size()) return std::nullopt;
    return testo[i++];
  });
}

Testo1252 utf8_in_windows1252(std::string_view utf8) {
  std::size_t i = 0;
  return converti(utf8.size(), [&]() -> std::optional<char32_t> {
    if (i == utf8.size()) return std::nullopt;
    return leggi_utf8(utf8, i);
  });
}

TestoVisto::TestoVisto(Testo1252 testo)
    : byte_(std::move(testo.byte)), posti_(std::move(testo.posti)) {
  caratteri_.reserve(testo.esclusi.size());
  for (const CarattereEscluso& e : testo.esclusi) caratteri_.push_back(e.carattere);
}

char32_t TestoVisto::operator[](std::size_t i) const {
  const auto b = static_cast<unsigned char>(byte_[i]);
  if (b == static_cast<unsigned char>(kSegnaposto)) {
    const auto posto = std::lower_bound(posti_.begin(), posti_.end(), i);
    if (posto != posti_.end() && *posto == i) {
      return caratteri_[static_cast<std::size_t>(posto - posti_.begin())];
    }
  }
  return carattere_windows1252(b);
}

std::u32string da_windows1252(std::string_view byte) {
  std::u32string testo;
  testo.reserve(byte.size());
  for (const char b : byte) testo.push_back(carattere_windows1252(static_cast<unsigned char>(b)));
  return testo;
}

}  // namespace gs::lsp
