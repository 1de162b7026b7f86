/*
 * Turns an analysis's placement log into diagnostics about what one entry's placement did to
 * another's. A first pass over the accepted placements flags three things: a cell type written
 * over another entry's feature, approach marks replacing another entry's marks, and a feature
 * placed on cell 1. The approach-mark warnings are held apart and kept only if the same writer has
 * no overwrite error. A second pass reports each marker value the compile lowered, at the entry
 * that typed that cell, with an edit that writes the new value where the number can be found in
 * the texts.
 */
#include "analysis/diagnosi_posa.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/analisi.h"
#include "language/grammatica.h"
#include "language/righe_descrizione.h"
#include "reader/registro_posa.h"

namespace gs {
namespace {

// Each diagnostic here starts as an error at the entry's file, line and column; the approach-mark
// case lowers it to a warning afterwards.
Diagnostica alla_voce(const VoceLetta& v, const char* codice, std::string messaggio) {
  return diagnostica(Gravita::errore, v.file, v.riga, v.colonna, codice, std::move(messaggio));
}

void correla(Diagnostica& d, const VoceLetta& v, std::string messaggio) {
  d.correlate.push_back(Correlata{v.file, v.riga, v.colonna, std::move(messaggio)});
}

// A cell of either of these types is not reported as overwritten when a feature lands on it.
bool libero(std::int32_t tipo) { return tipo == kCellaLibera || tipo == kCellaMontagna; }

// The end (a column from 1, just past it) of the number that starts at
// column `colonna` of line `riga` of `testo`; none where no digits stand there.
std::optional<std::int64_t> fine_numero(std::string_view testo, std::int64_t riga,
                                        std::int64_t colonna) {
  // Lines before `riga` are skipped, and the first line at or after it is the only one examined.
  // Example: in "x,-12,5" at column 3, the sign moves `fine` to index 3 and the digits move it to
  // 5, so 6 is returned: the comma's column.
  Riga r;
  for (ScorriRighe righe(testo); righe.prossima(r);) {
    if (r.numero < riga) continue;
    const auto inizio = static_cast<std::size_t>(colonna - 1);
    std::size_t fine = inizio;
    if (fine < r.testo.size() && (r.testo[fine] == '-' || r.testo[fine] == '+')) ++fine;
    const std::size_t cifre = fine;
    while (fine < r.testo.size() && r.testo[fine] >= '0' && r.testo[fine] <= '9') ++fine;
    // A lone sign, or a column past the line's end, has no digits and gives none.
    if (fine == cifre) return std::nullopt;
    return static_cast<std::int64_t>(fine) + 1;
  }
  return std::nullopt;
}

// The edit that writes `valore` in place of number `n` of `voce`, where that
// number stands on the entry's own line.
std::optional<Correzione> riscrivi_numero(const VoceLetta& voce, std::size_t n, std::int64_t valore,
                                          const TestiScenario& testi, const Analisi& a) {
  // Only a number on the entry's own line can be rewritten, because `fine_numero` examines just
  // that line. An index past the entry's numbers gives no edit.
  if (n >= voce.colonne.size() || voce.righe[n] != voce.riga) return std::nullopt;
  // The line description file's name selects the line text; any other file selects the train text.
  const std::optional<std::string>& testo =
      voce.file == nome_descrizione_linea(a.id) ? testi.linea : testi.treno;
  if (!testo) return std::nullopt;
  const auto fine = fine_numero(*testo, voce.riga, voce.colonne[n]);
  if (!fine) return std::nullopt;
  // The edit spans from the number's first column to just past its last digit, so a sign is
  // replaced along with the digits.
  return Correzione{"write " + std::to_string(valore) + ", the value the compile gives it",
                    voce.colonne[n], *fine, std::to_string(valore)};
}

}  // namespace

std::vector<Diagnostica> diagnostiche_posa(const Analisi& a, const TestiScenario& testi) {
  std::vector<Diagnostica> risultato;
  std::vector<Diagnostica> avvicinamenti;
  std::set<std::pair<std::int32_t, std::int32_t>> coppie;        // writer, victim of marks
  std::set<std::pair<std::int32_t, std::int32_t>> sovrascritte;  // writer, victim of a cell
  const RegistroPosa& r = *a.registro;
  const CodiceErrore errore = a.esito.errore();
  const bool testate = errore == CodiceErrore::timbro_gia_presente ||
                       errore == CodiceErrore::codice_gara_gia_presente;
  for (const Posa& p : r.pose) {
    // Rejected placements, and placements with no entry behind them, are never reported.
    if (p.rifiutata || p.voce == kNessunaVoce) continue;
    const VoceLetta& chi = r.voci[static_cast<std::size_t>(p.voce)];
    // Only a type written over an occupied cell that another entry placed counts as an overwrite;
    // an entry rewriting its own cell is not reported.
    if (p.cosa == CosaPosata::tipo && !libero(p.precedente) &&
        p.voce_precedente != kNessunaVoce && p.voce_precedente != p.voce) {
      sovrascritte.insert({p.voce, p.voce_precedente});
      const VoceLetta& vittima = r.voci[static_cast<std::size_t>(p.voce_precedente)];
      const std::string nuovo(nome_tipo_cella(static_cast<std::uint8_t>(p.nuovo)));
      const std::string vecchio(nome_tipo_cella(static_cast<std::uint8_t>(p.precedente)));
      Diagnostica d = alla_voce(
          chi, "feature-overwritten",
          "the " + nuovo + " of " + descrizione_voce(chi) + " lands on " + cella_in_parole(p.cella) +
              " and overwrites the " + vecchio + " of " + descrizione_voce(vittima) + " (" +
              luogo_voce(vittima) + "): the simulator loses the " + vecchio + "; move one of them");
      correla(d, vittima, "the " + vecchio + " lost on " + cella_in_parole(p.cella));
      risultato.push_back(std::move(d));
    }
    // Marks replacing marks: the reader means a later signal or stop to take
    // them over (a signal at a station is how lines are written), so it is
    // said once a pair, as a warning.
    if (p.cosa == CosaPosata::avvicinamento && p.precedente != 0 &&
        p.voce_precedente != kNessunaVoce && p.voce_precedente != p.voce &&
        coppie.insert({p.voce, p.voce_precedente}).second) {
      const VoceLetta& vittima = r.voci[static_cast<std::size_t>(p.voce_precedente)];
      Diagnostica d = alla_voce(
          chi, "feature-overwritten",
          "the approach marks of " + descrizione_voce(chi) + " replace those of " +
              descrizione_voce(vittima) + " (" + luogo_voce(vittima) + ") from " + cella_in_parole(p.cella) +
              ": the driver loses the earlier approach marks");
      d.gravita = Gravita::avviso;
      correla(d, vittima, "the entry whose approach marks are replaced");
      avvicinamenti.push_back(std::move(d));
    }
    // Cell 1 is not reported when the compile failed on a repeated stamp or race code, nor for a
    // kCellaMontagna placement.
    if (p.cosa == CosaPosata::tipo && p.cella == 1 && !testate && p.nuovo != kCellaMontagna) {
      risultato.push_back(alla_voce(
          chi, "header-cell",
          "the " + std::string(nome_tipo_cella(static_cast<std::uint8_t>(p.nuovo))) + " of " +
              descrizione_voce(chi) +
              " lands on cell 1, where the compile writes its stamps over the cell's first two "
              "values: move it at least 50 m further"));
    }
  }
  // The overwrite set is matched by file and line, because these warnings sit at the writer's
  // line.
  for (Diagnostica& d : avvicinamenti) {
    const bool gia_detta = std::any_of(sovrascritte.begin(), sovrascritte.end(), [&](const auto& c) {
      const VoceLetta& chi = r.voci[static_cast<std::size_t>(c.first)];
      return chi.file == d.file && chi.riga == d.riga;
    });
    if (!gia_detta) risultato.push_back(std::move(d));
  }
  // The walk lowering a marker's value that an author wrote.
  for (const Posa& p : r.pose) {
    if (p.cosa != CosaPosata::valore_abbattimento) continue;
    // A lowered value on a cell that no entry typed has no author and is not reported.
    const std::int32_t autore = r.autore(p.cella, CosaPosata::tipo);
    if (autore == kNessunaVoce) continue;
    const VoceLetta& chi = r.voci[static_cast<std::size_t>(autore)];
    Diagnostica& d = risultato.emplace_back(alla_voce(
        chi, "value-changed",
        "the compile lowers this marker's value from " + std::to_string(p.precedente) + " to " +
            std::to_string(p.nuovo) +
            ", as the slowdown warning board after the signal beyond it requires; write " +
            std::to_string(p.nuovo)));
    // An author's marker carries its value in its last number.
    if (chi.tipo == TipoVoce::abbattimento) {
      // The value is taken to be the grammar's last field. `riscrivi_numero` may return none, and
      // then the error carries no edit.
      const std::size_t ultimo = voce_grammatica(chi.tipo).campi.size() - 1;
      d.correzione = riscrivi_numero(chi, ultimo, p.nuovo, testi, a);
    }
  }
  return risultato;
}

}  // namespace gs
