// The embedded scenario on a disk in memory, its two files open in the
// editor with an edit or two, analysed as the language server sees them; and
// the spot of a piece of text in one of them.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/cartella.h"
#include "base/disco_memoria.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"
#include "language/righe_descrizione.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/punto.h"

namespace gs::lsp::test {

inline const std::string kUriLinea = "file:///s/Brisca_Nolte_linea.txt";
inline const std::string kUriTreno = "file:///s/Brisca_Nolte_52806-.txt";

// A line written after the first line that holds `dopo`.
struct Aggiunta {
  std::string dopo;
  std::string riga;
};

inline std::string con_aggiunte(std::string testo, const std::vector<Aggiunta>& aggiunte) {
  for (const Aggiunta& a : aggiunte) {
    const std::size_t i = testo.find(a.dopo);
    if (i == std::string::npos) throw std::logic_error("no " + a.dopo);
    const std::size_t fine = testo.find('\n', i);
    testo.insert(fine + 1, a.riga + "\r\n");
  }
  return testo;
}

// The pair analysed with `linea` and `treno` open in place of the embedded files.
inline CoppiaAnalizzata scenario_dei_testi(const std::u32string& linea, const std::u32string& treno) {
  DiscoMemoria disco;
  disco.crea_cartella("/s");
  dati_linea(identita_incorporata(), Cartella(disco, "/s"));
  dati_treno(identita_incorporata(), Cartella(disco, "/s"));
  Documenti documenti;
  documenti.apri(kUriLinea, a_utf8(linea), 1);
  documenti.apri(kUriTreno, a_utf8(treno), 1);
  return *analizza_coppia(kUriLinea, documenti, disco);
}

// The embedded line (or train) file, with lines added, as characters.
inline std::u32string testo_incorporato(bool treno, const std::vector<Aggiunta>& aggiunte = {}) {
  DiscoMemoria disco;
  disco.crea_cartella("/s");
  if (treno) {
    dati_treno(identita_incorporata(), Cartella(disco, "/s"));
    return da_windows1252(con_aggiunte(*disco.byte("/s/Brisca_Nolte_52806-.txt"), aggiunte));
  }
  dati_linea(identita_incorporata(), Cartella(disco, "/s"));
  return da_windows1252(con_aggiunte(*disco.byte("/s/Brisca_Nolte_linea.txt"), aggiunte));
}

inline CoppiaAnalizzata scenario_aperto(const std::vector<Aggiunta>& alla_linea = {},
                                        const std::vector<Aggiunta>& al_treno = {}) {
  return scenario_dei_testi(testo_incorporato(false, alla_linea), testo_incorporato(true, al_treno));
}

// The spot of the first `pezzo` on the first line of `file` that holds `riga`.
inline Punto punto_del_testo(const FileVisto& file, const std::string& riga, const std::string& pezzo) {
  const std::string& byte = file.testo->byte();
  for (std::size_t r = 0; r < file.inizi.size(); ++r) {
    const std::size_t inizio = file.inizi[r];
    const std::size_t fine = r + 1 < file.inizi.size() ? file.inizi[r + 1] : byte.size();
    const std::string testo = byte.substr(inizio, fine - inizio);
    const std::size_t i = testo.find(riga);
    if (i == std::string::npos) continue;
    const std::size_t j = testo.find(pezzo);
    if (j == std::string::npos) break;
    return Punto{static_cast<std::int64_t>(r) + 1, static_cast<std::int64_t>(j) + 1};
  }
  throw std::logic_error("no " + riga + " / " + pezzo);
}

}  // namespace gs::lsp::test
