#include "analysis/lettura_interrotta.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "analysis/analisi.h"
#include "model/nomi_file.h"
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

// The position entry `v` read; none where it stopped before its position.
std::optional<std::int64_t> posizione_letta(const VoceLetta& v) {
  const int campo = voce_grammatica(v.tipo).campo_posizione;
  if (campo < 0 || v.valori.size() <= static_cast<std::size_t>(campo)) return std::nullopt;
  return v.posizione;
}

// The cell an entry at `posizione` lands on; none for a position no cell
// index can hold.
std::optional<std::int64_t> cella_della_voce(std::int64_t posizione, int scostamento) {
  if (posizione < std::numeric_limits<std::int32_t>::min() ||
      posizione > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return cella_della_posizione(posizione, scostamento);
}

// Whether the exact reader took the entry `v` that the line-by-line pass
// found: in the file it stopped in, the entries before the one it stopped
// at; the line file whole when it stopped in the train file; nothing of the
// train file when it stopped in the line file.
bool letta(const std::string& file, std::int64_t riga, const LetturaInterrotta& l,
           const std::string& file_linea) {
  if (file == l.file) return riga < l.riga;
  return file == file_linea && l.file != file_linea;
}

std::optional<std::int64_t> minimo(std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// `da` moved `anticipo` metres back, not before the track's start.
std::optional<std::int64_t> prima(std::optional<std::int64_t> da, std::int64_t anticipo) {
  if (!da) return da;
  return std::max<std::int64_t>(0, *da - anticipo);
}

// How far before what it marks the compile writes a mark: a station's approach
// marks stand up to 250 m before its stopping point, a signal's up to 8 cells
// before it; the walk's markers up to 22 cells before a slowdown's warning
// board, which stands kAnticipoAvviso before its start.
constexpr std::int64_t kAnticipoAvvicinamentoStazione = 250;
constexpr std::int64_t kAnticipoAvvicinamentoSegnale = 8 * kMetriPerCella;
constexpr std::int64_t kAnticipoMarcatori = kAnticipoAvviso + 22 * kMetriPerCella;

// Where the last entry of `tipo` the reader took before stopping at `l`
// stands; the track's start when it took none.
std::int64_t ultima_presa(const Analisi& analisi, TipoVoce tipo, const LetturaInterrotta& l) {
  std::int64_t da = 0;
  for (const VoceLetta& v : analisi.registro->voci) {
    if (v.tipo == tipo && !(v.file == l.file && v.riga == l.riga)) da = v.posizione;
  }
  return da;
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
    if (ultima != nullptr && ultima->file == l.file && ultima->riga == l.riga) {
      l.tipo = ultima->tipo;
      l.posizione = posizione_letta(*ultima);
    }
  } else {
    l.file = ultima->file;
    l.riga = ultima->riga;
    l.tipo = ultima->tipo;
    l.posizione = posizione_letta(*ultima);
  }
  return l;
}

// Where reading stopped, the cells of a list hold its values as far as the
// reader's cursor got: up to the cell of the last entry of the list read
// before the one it stopped at (that entry filled nothing); a list of the line
// file read to its end is whole. The cells up to there hold what entries
// wrote, wherever the entry it stopped at stands.
std::size_t celle_note(const std::optional<LetturaInterrotta>& interrotta,
                       const RegistroPosa* registro, TipoVoce tipo, std::size_t numero_celle) {
  const std::size_t con_dati = celle_con_dati(numero_celle);
  if (!interrotta || (tipo == TipoVoce::pendenza && interrotta->linea_completa)) {
    return con_dati;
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
  return std::min(con_dati, static_cast<std::size_t>(std::max<std::int64_t>(0, cursore)));
}

Ignoti ignoti(const Analisi& analisi) {
  const std::optional<LetturaInterrotta> l = lettura_interrotta(analisi);
  if (!l) return {};
  const std::string file_linea = nome_descrizione_linea(analisi.id);
  const auto non_letti = [&](TipoVoce tipo) {
    std::optional<std::int64_t> da;
    const ElencoVoci& voci = analisi.verifica.voci;
    for (std::size_t i = 0; i < voci.size(); ++i) {
      if (voci.tipo(i) == tipo && !letta(voci.file(i), voci.riga(i), *l, file_linea)) {
        da = minimo(da, voci.posizione(i));
      }
    }
    if (l->tipo == tipo && !l->posizione) da = minimo(da, ultima_presa(analisi, tipo, *l));
    return da;
  };
  const std::size_t celle = analisi.tabelle->celle.size();
  const std::size_t con_dati = celle_con_dati(celle);
  const auto dati_fino_a = [&](TipoVoce tipo) -> std::optional<std::int64_t> {
    const std::size_t note = celle_note(l, analisi.registro.get(), tipo, celle);
    if (note >= con_dati) return std::nullopt;
    return static_cast<std::int64_t>(note) * kMetriPerCella;
  };
  Ignoti i;
  i.stazioni = non_letti(TipoVoce::stazione);
  i.fermate = i.stazioni;
  i.segnali = non_letti(TipoVoce::segnale);
  i.avvicinamenti = minimo(prima(i.stazioni, kAnticipoAvvicinamentoStazione),
                           prima(i.segnali, kAnticipoAvvicinamentoSegnale));
  i.indicatori = non_letti(TipoVoce::indicatore);
  const std::optional<std::int64_t> rallentamenti = non_letti(TipoVoce::rallentamento);
  i.rallentamenti = prima(rallentamenti, kAnticipoAvviso);
  i.abbattimenti =
      minimo(non_letti(TipoVoce::abbattimento), prima(rallentamenti, kAnticipoMarcatori));
  i.cartelli = non_letti(TipoVoce::cartello);
  i.montagne = non_letti(TipoVoce::montagna);
  i.curve = non_letti(TipoVoce::curva);
  i.velocita = dati_fino_a(TipoVoce::velocita);
  i.pendenza = dati_fino_a(TipoVoce::pendenza);
  i.aderenza = dati_fino_a(TipoVoce::aderenza);
  return i;
}

}  // namespace gs
