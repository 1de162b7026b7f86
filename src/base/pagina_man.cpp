#include "base/pagina_man.h"

#include <cstdio>

#include "base/testo_utf8.h"

namespace gs {

namespace {

// "\[u00E0]": the glyph by its Unicode name, whatever encoding the reader assumes.
std::string nome_unicode(char32_t carattere) {
  char testo[16];
  std::snprintf(testo, sizeof testo, "\\[u%04X]", static_cast<unsigned>(carattere));
  return testo;
}

// The title line's words go between double quotes, which roff cannot escape
// inside them: a quote there becomes two single ones.
std::string tra_virgolette(std::string_view testo) {
  std::string uscita = "\"";
  for (const char c : riga_roff(testo)) uscita += c == '"' ? std::string("''") : std::string(1, c);
  return uscita + '"';
}

// Text set as it stands, line for line (no filling, no adjusting).
void aggiungi_testo(std::string& pagina, std::string_view testo) {
  pagina += ".nf\n";
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string_view::npos) fine = testo.size();
    (pagina += riga_roff(testo.substr(inizio, fine - inizio))) += '\n';
    inizio = fine + 1;
  }
  pagina += ".fi\n";
}

}  // namespace

std::string riga_roff(std::string_view riga) {
  std::string uscita;
  // A line starting with a control character would be read as a request.
  if (!riga.empty() && (riga.front() == '.' || riga.front() == '\'')) uscita += "\\&";
  for (const char c : riga) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      uscita += "\\e";
    } else if (c == '-') {
      uscita += "\\-";  // a minus sign, as in options, not a typographic hyphen
    } else if (byte >= 0x80) {
      const char32_t carattere = carattere_windows1252(byte);
      // The bytes Windows-1252 leaves undefined name C1 controls, no glyph.
      uscita += nome_unicode(carattere < 0xA0 ? 0xFFFD : carattere);
    } else if (byte < 0x20 && c != '\t') {
      uscita += nome_unicode(0xFFFD);
    } else {
      uscita += c;
    }
  }
  return uscita;
}

std::string sinossi_da_uso(std::string_view aiuto) {
  constexpr std::string_view parola = "usage: ";
  const std::string rientro(parola.size(), ' ');
  std::string testo;
  std::size_t inizio = 0;
  while (inizio < aiuto.size()) {
    std::size_t fine = aiuto.find('\n', inizio);
    if (fine == std::string_view::npos) fine = aiuto.size();
    std::string_view riga = aiuto.substr(inizio, fine - inizio);
    if (riga.empty()) break;
    if (riga.starts_with(parola) || riga.starts_with(rientro)) riga.remove_prefix(parola.size());
    (testo += riga) += '\n';
    inizio = fine + 1;
  }
  return testo;
}

std::string testo_pagina_man(const PaginaMan& pagina) {
  std::string maiuscolo;
  for (const char c : pagina.nome) {
    maiuscolo += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  std::string testo = ".TH " + tra_virgolette(maiuscolo) + " 1 \"\" " +
                      tra_virgolette(pagina.versione) + " \"User Commands\"\n";
  testo += ".SH NAME\n" + riga_roff(pagina.nome) + " \\- " + riga_roff(pagina.sintesi) + "\n";
  for (const SezioneMan& sezione : pagina.sezioni) {
    (testo += sezione.sottosezione ? ".SS " : ".SH ") += tra_virgolette(sezione.titolo) + '\n';
    aggiungi_testo(testo, sezione.testo);
  }
  return testo;
}

}  // namespace gs
