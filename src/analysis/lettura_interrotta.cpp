#include "analysis/lettura_interrotta.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "analysis/analisi.h"
#include "reader/registro_posa.h"

namespace gs {
namespace {

// Whether the exact reader stopped at the error before the end of the files:
// every error of the tables but the one the train file's end finds
// (progressives) and the walk's, which come once both files are read.
bool lettura_fermata(CodiceErrore codice) {
  using C = CodiceErrore;
  switch (codice) {
    case C::nessuno:
    case C::progressiva_non_multipla:
    case C::nessuna_cella_abbattimento_segnale:
    case C::nessuna_cella_abbattimento_avvicinamento:
    case C::nessuna_cella_abbattimento_rallentamento:
    case C::timbro_gia_presente:
    case C::codice_gara_gia_presente: return false;
    default: return true;
  }
}

// Whether entries of `tipo` carry a position.
bool con_posizione(TipoVoce tipo) { return voce_grammatica(tipo).campo_posizione >= 0; }

// The cell an entry at `posizione` lands on; none for a position no cell
// index can hold.
std::optional<std::int64_t> cella_della_voce(std::int64_t posizione, int scostamento) {
  if (posizione < std::numeric_limits<std::int32_t>::min() ||
      posizione > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return cella_della_posizione(posizione, scostamento);
}

}  // namespace

// At the line a run-time failure names, else at the last entry read, the one
// at fault.
std::optional<LetturaInterrotta> lettura_interrotta(const Analisi& analisi) {
  const EsitoCompilazione& esito = analisi.esito;
  if (!lettura_fermata(esito.codice_errore)) return std::nullopt;
  LetturaInterrotta l;
  l.linea_completa = esito.lettura.treno_aperto;
  const std::vector<VoceLetta>& voci = analisi.registro->voci;
  const VoceLetta* ultima = voci.empty() ? nullptr : &voci.back();
  if (esito.codice_errore == CodiceErrore::errore_esecuzione || ultima == nullptr) {
    l.file = esito.lettura.file;
    l.riga = esito.lettura.riga;
    if (ultima != nullptr && ultima->file == l.file && ultima->riga == l.riga &&
        con_posizione(ultima->tipo)) {
      l.posizione = ultima->posizione;
    }
  } else {
    l.file = ultima->file;
    l.riga = ultima->riga;
    if (con_posizione(ultima->tipo)) l.posizione = ultima->posizione;
  }
  return l;
}

// Where reading stopped, the cells of a list hold its values as far as the
// reader's cursor got: up to the cell of the last entry of the list read
// before the one it stopped at (that entry filled nothing); a list of the line
// file read to its end is whole. None of them beyond the entry it stopped at.
std::size_t celle_note(const std::optional<LetturaInterrotta>& interrotta,
                       const RegistroPosa* registro, TipoVoce tipo, std::size_t celle_con_dati,
                       std::size_t numero_celle) {
  if (!interrotta || (tipo == TipoVoce::pendenza && interrotta->linea_completa)) {
    return celle_con_dati;
  }
  std::int64_t cursore = 0;
  if (registro != nullptr) {
    const std::vector<VoceLetta>& voci = registro->voci;
    const int scostamento = voce_grammatica(tipo).scostamento;
    // Speed limits never reach the last cell index, the others stop at the track.
    const std::int64_t limite = tipo == TipoVoce::velocita
                                    ? static_cast<std::int64_t>(numero_celle) - 1
                                    : std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i + 1 < voci.size(); ++i) {
      if (voci[i].tipo != tipo) continue;
      const auto fino_a = cella_della_voce(voci[i].posizione, scostamento);
      if (fino_a && *fino_a > 0) cursore = std::max(cursore + 1, std::min(*fino_a, limite));
    }
  }
  if (interrotta->posizione) {
    // Not a cell that starts at or beyond the entry reading stopped at.
    const std::int64_t oltre = std::max<std::int64_t>(0, *interrotta->posizione);
    cursore = std::min(cursore, (oltre + kMetriPerCella - 1) / kMetriPerCella);
  }
  return std::min(celle_con_dati, static_cast<std::size_t>(std::max<std::int64_t>(0, cursore)));
}

}  // namespace gs
