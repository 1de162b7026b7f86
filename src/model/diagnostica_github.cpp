#include "model/diagnostica_github.h"

#include "base/testo_utf8.h"

namespace gs {
namespace {

std::string_view comando(Gravita gravita) {
  switch (gravita) {
    case Gravita::errore: return "error";
    case Gravita::avviso: return "warning";
    case Gravita::informazione: return "notice";
  }
  return "error";
}

// The file within the folder, "/" between them; the current folder adds
// nothing.
std::string percorso_nel_repository(std::string_view cartella, const std::string& file) {
  while (cartella.size() > 1 && (cartella.back() == '/' || cartella.back() == '\\')) {
    cartella.remove_suffix(1);
  }
  if (cartella.empty() || cartella == "." || cartella == "./") return file;
  std::string percorso(cartella);
  if (percorso.back() != '/' && percorso.back() != '\\') percorso += '/';
  return percorso + file;
}

}  // namespace

std::string valore_comando_github(std::string_view testo_utf8, bool proprieta) {
  std::string uscita;
  std::string pezzo;
  const auto versa = [&] {
    for (const char c : testo_visibile(pezzo)) {
      if (c == '%') {
        uscita += "%25";
      } else if (proprieta && c == ':') {
        uscita += "%3A";
      } else if (proprieta && c == ',') {
        uscita += "%2C";
      } else {
        uscita += c;
      }
    }
    pezzo.clear();
  };
  for (const char c : testo_utf8) {
    if (c == '\r' || c == '\n') {
      versa();
      uscita += c == '\r' ? "%0D" : "%0A";
    } else {
      pezzo += c;
    }
  }
  versa();
  return uscita;
}

std::string annotazione_github(const Diagnostica& d, std::string_view cartella) {
  std::string riga = "::";
  riga += comando(d.gravita);
  riga += " file=";
  riga += valore_comando_github(utf8_o_windows1252(percorso_nel_repository(cartella, d.file)), true);
  if (d.riga > 0) riga += ",line=" + std::to_string(d.riga);
  if (d.riga > 0 && d.colonna > 0) riga += ",col=" + std::to_string(d.colonna);
  riga += ",title=" + valore_comando_github(utf8_o_windows1252(d.codice), true);
  riga += "::";
  riga += valore_comando_github(utf8_o_windows1252(d.messaggio), false);
  return riga;
}

}  // namespace gs
