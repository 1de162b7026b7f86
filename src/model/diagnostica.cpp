#include "model/diagnostica.h"

#include <algorithm>
#include <utility>

#include "base/testo_utf8.h"

namespace gs {

Diagnostica diagnostica(Gravita gravita, std::string file, std::int64_t riga,
                        std::int64_t colonna, std::string codice, std::string messaggio) {
  Diagnostica d;
  d.gravita = gravita;
  d.file = std::move(file);
  d.riga = riga;
  d.colonna = colonna;
  d.codice = std::move(codice);
  d.messaggio = std::move(messaggio);
  return d;
}
namespace {

std::string luogo(const std::string& file, std::int64_t riga, std::int64_t colonna) {
  std::string testo = testo_visibile(file);
  if (riga > 0) testo += ':' + std::to_string(riga);
  if (riga > 0 && colonna > 0) testo += ':' + std::to_string(colonna);
  return testo;
}

// A message quotes the author's files (Windows-1252) and names from the disk
// or the command line: shown as UTF-8, as its JSON shows it, with nothing a
// terminal would obey.
std::string messaggio_visibile(const std::string& messaggio) {
  return testo_visibile(utf8_o_windows1252(messaggio));
}

std::string_view parola_gravita(Gravita gravita) {
  switch (gravita) {
    case Gravita::errore: return "error";
    case Gravita::avviso: return "warning";
    case Gravita::informazione: return "note";
  }
  return "error";
}

}  // namespace

std::string_view nome_gravita(Gravita gravita) {
  return gravita == Gravita::informazione ? "information" : parola_gravita(gravita);
}

std::string testo_diagnostica(const Diagnostica& d) {
  std::string testo = luogo(d.file, d.riga, d.colonna);
  testo += ": ";
  testo += parola_gravita(d.gravita);
  testo += ": ";
  testo += messaggio_visibile(d.messaggio);
  testo += " [";
  testo += d.codice;
  testo += ']';
  for (const Correlata& c : d.correlate) {
    testo += '\n';
    testo += luogo(c.file, c.riga, c.colonna);
    testo += ": note: ";
    testo += messaggio_visibile(c.messaggio);
  }
  return testo;
}

bool con_errori(const std::vector<Diagnostica>& diagnostiche, bool severo) {
  return std::any_of(diagnostiche.begin(), diagnostiche.end(), [severo](const Diagnostica& d) {
    return d.gravita == Gravita::errore || (severo && d.gravita == Gravita::avviso);
  });
}

}  // namespace gs
