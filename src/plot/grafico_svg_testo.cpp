#include "plot/grafico_svg_testo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "base/testo_utf8.h"

namespace gs::grafico {
namespace {

// Longest label drawn for a name or a sign text, in bytes.
constexpr std::size_t kEtichettaMassima = 32;

// Longest text given whole in a tooltip, in bytes.

// The entity that stands for a markup character; empty for any other.
std::string_view entita_xml(char32_t carattere) {
  switch (carattere) {
    case U'&':
      return "&amp;";
    case U'<':
      return "&lt;";
    case U'>':
      return "&gt;";
    case U'"':
      return "&quot;";
    case U'\'':
      return "&apos;";
    default:
      return {};
  }
}

// One character as XML text: markup characters as entities; line breaks and
// tabs as blanks; the other controls, which XML does not allow even as
// references, as U+FFFD.
void aggiungi_carattere_xml(std::string& uscita, char32_t carattere) {
  if (const std::string_view entita = entita_xml(carattere); !entita.empty()) {
    uscita += entita;
    return;
  }
  if (carattere == U'\t' || carattere == U'\n' || carattere == U'\r') carattere = U' ';
  if (carattere < 0x20 || carattere == 0xFFFE || carattere == 0xFFFF) carattere = 0xFFFD;
  aggiungi_utf8(uscita, carattere);
}

// The number of bytes of the UTF-8 sequence that starts `testo` and its
// character; 0 bytes when no well-formed sequence starts there.
std::pair<std::size_t, char32_t> sequenza_utf8(std::string_view testo) {
  const auto primo = static_cast<unsigned char>(testo.front());
  if (primo < 0x80) return {1, primo};
  std::size_t lunghezza = 0;
  char32_t minimo = 0;
  char32_t carattere = 0;
  if ((primo & 0xE0) == 0xC0) {
    lunghezza = 2, minimo = 0x80, carattere = primo & 0x1F;
  } else if ((primo & 0xF0) == 0xE0) {
    lunghezza = 3, minimo = 0x800, carattere = primo & 0x0F;
  } else if ((primo & 0xF8) == 0xF0) {
    lunghezza = 4, minimo = 0x10000, carattere = primo & 0x07;
  } else {
    return {0, 0};
  }
  if (testo.size() < lunghezza) return {0, 0};
  for (std::size_t k = 1; k < lunghezza; ++k) {
    const auto seguito = static_cast<unsigned char>(testo[k]);
    if ((seguito & 0xC0) != 0x80) return {0, 0};
    carattere = (carattere << 6) | (seguito & 0x3F);
  }
  const bool surrogato = carattere >= 0xD800 && carattere <= 0xDFFF;
  if (carattere < minimo || carattere > 0x10FFFF || surrogato) return {0, 0};
  return {lunghezza, carattere};
}

constexpr char32_t kEllissi = U'\u2026';

char32_t da_tabella(char c) { return carattere_windows1252(static_cast<unsigned char>(c)); }

// At most `massimo` bytes of `compatto` and the ellipsis when they are not all
// of it, as a label.
TestoMisurato taglia(std::string_view compatto, std::size_t massimo) {
  const bool tagliato = compatto.size() > massimo;
  TestoMisurato t;
  for (const char c : compatto.substr(0, tagliato ? massimo : compatto.size())) {
    aggiungi_carattere_xml(t.xml, da_tabella(c));
    t.em += em_carattere(da_tabella(c));
  }
  if (tagliato) {
    aggiungi_carattere_xml(t.xml, kEllissi);
    t.em += em_carattere(kEllissi);
  }
  return t;
}

// The longest of `compatto`'s first `massimo` bytes or fewer, with the
// ellipsis where cut, that fits in `em_massimi`; empty when not even three do.
TestoMisurato taglia_entro(std::string_view compatto, std::size_t massimo, double em_massimi) {
  for (std::size_t n = massimo;; --n) {
    TestoMisurato t = taglia(compatto, n);
    if (t.em <= em_massimi) return t;
    if (n <= 3) return {};
  }
}

// The bytes of a compacted text that a label shows before any ellipsis.
std::size_t byte_in_etichetta(std::string_view compatto) {
  return compatto.size() > kEtichettaMassima ? kEtichettaMassima - 1 : compatto.size();
}

}  // namespace

double em_carattere(char32_t c) {
  if (c < 0x80 && std::string_view(" .,:;'!|()[]Iijlft").find(static_cast<char>(c)) !=
                      std::string_view::npos) {
    return 0.4;
  }
  if (c == U'M' || c == U'W' || c == U'm' || c == U'w' || c == kEllissi) return 0.95;
  if ((c >= U'A' && c <= U'Z') || c >= 0xC0) return 0.8;
  return 0.64;
}

std::string numero(double valore) {
  if (!std::isfinite(valore)) return "0";
  char buffer[64];
  const auto [fine, errore] =
      std::to_chars(buffer, buffer + sizeof buffer, valore, std::chars_format::fixed, 1);
  if (errore != std::errc{}) return "0";
  std::string testo(buffer, fine);
  if (testo.size() > 2 && testo.compare(testo.size() - 2, 2, ".0") == 0)
    testo.resize(testo.size() - 2);
  if (testo == "-0") testo = "0";
  return testo;
}

// Blanks compacted, cut to kEtichettaMassima bytes with an ellipsis.
TestoMisurato testo_tabella(std::string_view windows1252) {
  const std::string compatto = spazi_compattati(windows1252);
  return taglia(compatto, byte_in_etichetta(compatto));
}

TestoMisurato testo_tabella_entro(std::string_view windows1252, double em_massimi) {
  const std::string compatto = spazi_compattati(windows1252);
  return taglia_entro(compatto, byte_in_etichetta(compatto), em_massimi);
}

TestoMisurato testo_intero_entro(std::string_view windows1252, double em_massimi) {
  const std::string compatto = spazi_compattati(windows1252);
  return taglia_entro(compatto, std::min(compatto.size(), kTitoloMassimo), em_massimi);
}

std::string testo_tabella_intero(std::string_view windows1252) {
  std::string xml;
  for (const char c : spazi_compattati(windows1252)) aggiungi_carattere_xml(xml, da_tabella(c));
  return xml;
}

std::string testo_tabella_titolo(std::string_view windows1252) {
  return testo_tabella_intero(testo_tabella_breve(windows1252));
}

std::string testo_utf8_xml(std::string_view utf8) {
  std::string uscita;
  while (!utf8.empty()) {
    const auto [lunghezza, carattere] = sequenza_utf8(utf8);
    aggiungi_carattere_xml(uscita, lunghezza == 0 ? char32_t{0xFFFD} : carattere);
    utf8.remove_prefix(std::max<std::size_t>(lunghezza, 1));
  }
  return uscita;
}

}  // namespace gs::grafico
