/*
 * Builds one JSON document that describes a scenario for the viewer: its identity, the compile
 * outcome, the diagnostics, the lengths and the plan samples, then the features found on the track
 * cells, runs of speed, gradient and adhesion, and a run-length dump of every cell. Modello holds
 * the input and one ScrittoreJson, and scrivi calls the section writers in a fixed order; each
 * appends keys to the single open object, so the call order is the key order. Where
 * description-file entries are given, features are tied back to the file and line of the entry
 * that landed on their cell, through maps built by fonti. The three public functions differ only
 * in how they fill an IngressoModello: from an analysis, or from compiled files with no entries.
 * All three end in modello_json.
 */
#include "apps/scenario_tool/viewer/modello_vista.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <map>

#include "base/arrotondamento.h"
#include "base/json.h"
#include "plot/grafico_svg_pianta.h"
#include "reader/lettura_linea.h"
#include "analysis/analisi.h"
#include "model/unita_reali.h"

namespace gs {
namespace {

// ---- Where each feature came from ---------------------------------------------

// The entries of one kind by the cell they land on.
using FontiPerCella = std::map<std::int64_t, const VoceLetta*>;

// Decides which entry keeps a cell when two entries land on it; fonti reads it.
enum class Precedenza { prima, ultima };

// The cell an entry at `posizione` lands on, with the reader's offset; none
// for a position no cell index can hold.
std::optional<std::int64_t> cella_della_voce(std::int64_t posizione, int scostamento) {
  // Positions outside the 32-bit range are refused before cella_della_posizione is called, so
  // fonti skips such entries and they never become a feature's source.
  if (posizione < std::numeric_limits<std::int32_t>::min() ||
      posizione > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return cella_della_posizione(posizione, scostamento);
}

// Entries of kind `tipo` by their cell. Where two land on one cell, the first
// keeps it for a feature (the second was refused) and the last for a run (it
// overrides from there on).
FontiPerCella fonti(const std::vector<VoceLetta>* voci, TipoVoce tipo, int scostamento,
                    Precedenza precedenza) {
  // The map holds pointers into `*voci`, so the vector must outlive the map. Two entries A then B
  // on cell 12 leave A with prima, because emplace keeps an existing key, and B with ultima,
  // because operator[] overwrites it.
  FontiPerCella mappa;
  // Compiled files pass no entries, so every lookup then misses and every feature gets a null file
  // and line.
  if (voci == nullptr) return mappa;
  for (const VoceLetta& v : *voci) {
    if (v.tipo != tipo) continue;
    const auto cella = cella_della_voce(v.posizione, scostamento);
    if (!cella) continue;
    if (precedenza == Precedenza::ultima) {
      mappa[*cella] = &v;
    } else {
      mappa.emplace(*cella, &v);
    }
  }
  return mappa;
}

// Returns null for a cell that no entry landed on.
const VoceLetta* fonte_di(const FontiPerCella& mappa, std::int64_t cella) {
  const auto trovata = mappa.find(cella);
  return trovata == mappa.end() ? nullptr : trovata->second;
}

// The kinds whose entries carry a track position; entries of any other kind are never matched by
// posizione_alla_riga.
bool con_posizione(TipoVoce tipo) {
  switch (tipo) {
    case TipoVoce::pendenza: case TipoVoce::curva: case TipoVoce::indicatore:
    case TipoVoce::montagna: case TipoVoce::cartello: case TipoVoce::aderenza:
    case TipoVoce::velocita: case TipoVoce::stazione: case TipoVoce::segnale:
    case TipoVoce::rallentamento: case TipoVoce::abbattimento:
      return true;
    default:
      return false;
  }
}

// The position of the entry at `file`:`riga`, where that entry has one.
std::optional<std::int64_t> posizione_alla_riga(const std::vector<VoceLetta>* voci,
                                                const std::string& file, std::int64_t riga) {
  // A non-positive line can match no entry, so the search stops at once. Otherwise this is a
  // linear scan per diagnostic, and the first matching entry wins.
  if (voci == nullptr || riga <= 0) return std::nullopt;
  for (const VoceLetta& v : *voci) {
    if (v.riga == riga && v.file == file && con_posizione(v.tipo)) return v.posizione;
  }
  return std::nullopt;
}

// ---- Writing ------------------------------------------------------------------

// A plan coordinate to the centimetre: enough for any picture, and short.
double al_centimetro(double metri) { return arrotonda_pari(metri * 100.0) / 100.0; }

// Converts a cell index to metres; cell 5 is 5 * kMetriPerCella. The caller must have already
// removed any reader offset.
std::int64_t metri(std::int64_t cella) { return cella * kMetriPerCella; }

// The last three cells carry no speed, gradient or adhesion.
std::size_t celle_con_dati(const std::vector<Cella>& celle) {
  // Four or more cells are needed for any to carry data; fewer give zero rather than a wrapped
  // unsigned size. With 10 cells, the runs cover cells 0 to 6.
  return celle.size() > 3 ? celle.size() - 3 : 0;
}

// Writes the whole document into j_ in one call to scrivi. It keeps only a reference to its input,
// so that input and the scenario it points to must outlive the object.
class Modello {
 public:
  explicit Modello(const IngressoModello& ingresso) : in_(ingresso) {}

  std::string scrivi();

 private:
  // Both accessors dereference in_.scenario. scrivi calls the feature writers only when it is set,
  // and lunghezze and celle_a_tratti check it themselves before using them.
  const std::vector<Cella>& celle() const { return in_.scenario->celle; }
  const Record& record(std::size_t i) const { return in_.scenario->record[i]; }

  void fonte(const VoceLetta* voce);
  // The metre an entry gave, or the one its cell stands for.
  std::int64_t posizione(const VoceLetta* voce, std::int64_t cella, int scostamento) const {
    // Without an entry, the metre is derived from the cell less the kind's offset: with an offset
    // of 2, cell 10 gives metri(8).
    return voce != nullptr ? voce->posizione : metri(cella - scostamento);
  }

  void identita();
  void esito();
  void diagnostiche();
  void lunghezze();
  void pianta();
  void stazioni();
  void segnali();
  void indicatori();
  void rallentamenti();
  void abbattimenti();
  void cartelli();
  void montagne();
  template <typename Valore>
  void tratti(const char* chiave, const char* unita, TipoVoce tipo, Valore valore_di);
  void celle_a_tratti();

  // A reference, not a copy.
  const IngressoModello& in_;
  ScrittoreJson j_;
};

// Always writes both keys, as nulls where there is no entry, so every feature object has the same
// shape.
void Modello::fonte(const VoceLetta* voce) {
  j_.chiave("file");
  if (voce != nullptr) j_.stringa_sistema(voce->file); else j_.nullo();
  j_.chiave("line");
  if (voce != nullptr) j_.intero(voce->riga); else j_.nullo();
}

void Modello::identita() {
  j_.chiave("scenario").apri_oggetto();
  j_.chiave("code").stringa_sistema(in_.id.codice_scenario);
  j_.chiave("train").stringa_sistema(in_.id.numero_treno);
  j_.chiave("line_file").stringa_sistema(nome_descrizione_linea(in_.id));
  j_.chiave("train_file").stringa_sistema(nome_descrizione_treno(in_.id));
  j_.chiave("source").stringa(in_.origine);
  j_.chiude_oggetto();
}

void Modello::esito() {
  const EsitoVista& e = in_.esito;
  j_.chiave("compile").apri_oggetto();
  j_.chiave("ok").booleano(e.riuscita);
  j_.chiave("error_code");
  // Absent or empty values become JSON null rather than 0 or "", and the same rule holds for the
  // keys that follow.
  if (e.codice) j_.intero(*e.codice); else j_.nullo();
  j_.chiave("error_name");
  if (!e.sigla.empty()) j_.stringa(e.sigla); else j_.nullo();
  j_.chiave("message");
  if (!e.messaggio.empty()) j_.stringa_sistema(e.messaggio); else j_.nullo();
  j_.chiave("file");
  if (!e.file.empty()) j_.stringa_sistema(e.file); else j_.nullo();
  j_.chiave("line");
  if (e.riga > 0) j_.intero(e.riga); else j_.nullo();
  j_.chiude_oggetto();
}

void Modello::diagnostiche() {
  // Errors are counted while the list is written and warnings in a second pass over the same list;
  // any other severity is counted in neither.
  std::int64_t errori = 0;
  j_.chiave("diagnostics").apri_lista();
  for (const Diagnostica& d : in_.diagnostiche) {
    errori += d.gravita == Gravita::errore ? 1 : 0;
    j_.apri_oggetto();
    j_.chiave("severity").stringa(nome_gravita(d.gravita));
    j_.chiave("file").stringa_sistema(d.file);
    j_.chiave("line").intero(d.riga);
    j_.chiave("column").intero(d.colonna);
    j_.chiave("code").stringa(d.codice);
    j_.chiave("message").stringa_sistema(d.messaggio);
    j_.chiave("position");
    // Gives the track position of the entry written at the diagnostic's file and line, so the
    // viewer can place the message on the track.
    if (const auto p = posizione_alla_riga(in_.voci, d.file, d.riga)) j_.intero(*p); else j_.nullo();
    j_.chiude_oggetto();
  }
  j_.chiude_lista();
  j_.chiave("errors").intero(errori);
  j_.chiave("warnings").intero(static_cast<std::int64_t>(std::count_if(
      in_.diagnostiche.begin(), in_.diagnostiche.end(),
      [](const Diagnostica& d) { return d.gravita == Gravita::avviso; })));
}

void Modello::lunghezze() {
  // With no scenario there are zero cells, so track_length and cell_count are both written as 0.
  const std::int64_t numero_celle =
      in_.scenario != nullptr ? static_cast<std::int64_t>(celle().size()) : 0;
  j_.chiave("track_length").intero(metri(numero_celle));
  j_.chiave("cell_count").intero(numero_celle);
  j_.chiave("route_length");
  // The train header keeps the route length as read.
  const std::int32_t letta =
      in_.scenario != nullptr ? record(kRecordTestataTreno).fine_fermata : 0;
  // The header value is used where it is positive. Otherwise the track length less kProlungamento
  // is used, floored at 0; with 100 cells that is max(0, metri(100) - kProlungamento). With no
  // cells the value is null.
  if (letta > 0) j_.intero(letta);
  else if (numero_celle > 0) j_.intero(std::max<std::int64_t>(0, metri(numero_celle) - kProlungamento));
  else j_.nullo();
}

void Modello::pianta() {
  j_.chiave("plan");
  // No scenario, or a profile that was never set, gives "plan": null instead of an object.
  if (in_.scenario == nullptr || !in_.scenario->profilo) {
    j_.nullo();
    return;
  }
  const std::vector<grafico::PuntoPianta> campioni = grafico::campioni_pianta(*in_.scenario->profilo);
  j_.apri_oggetto();
  // The step is taken from the first two samples only, so it assumes even spacing; with fewer than
  // two samples it is 0.
  j_.chiave("step").intero(campioni.size() > 1
                               ? static_cast<std::int64_t>(campioni[1].metri - campioni[0].metri)
                               : 0);
  // The m, x and y lists are parallel: entry i of each belongs to sample i.
  j_.chiave("m").apri_lista();
  for (const auto& c : campioni) j_.intero(static_cast<std::int64_t>(c.metri));
  j_.chiude_lista().chiave("x").apri_lista();
  for (const auto& c : campioni) j_.reale(al_centimetro(c.x));
  j_.chiude_lista().chiave("y").apri_lista();
  for (const auto& c : campioni) j_.reale(al_centimetro(c.y));
  j_.chiude_lista().chiude_oggetto();
}

// Records 1 .. 79 that hold something and that no sign cell points to.
void Modello::stazioni() {
  // A sign cell's valore1 names the record that holds the sign's text. Those records are flagged
  // so the station list below skips them, and only values from 1 through kRecordPrimoCartello are
  // marked.
  std::array<bool, kNumeroRecord> di_cartello{};
  for (const Cella& c : celle()) {
    if (c.tipo == kCellaCartello && c.valore1 >= 1 && c.valore1 <= kRecordPrimoCartello) {
      di_cartello[static_cast<std::size_t>(c.valore1)] = true;
    }
  }
  // Each entry can be used only once, so two records at one position get two distinct entries in
  // record order. With two station entries at 500 m, the first record at 500 gets the first entry
  // and the second record gets the second.
  std::vector<bool> usata(in_.voci != nullptr ? in_.voci->size() : 0, false);
  const auto fonte_stazione = [&](std::int64_t posizione) -> const VoceLetta* {
    if (in_.voci == nullptr) return nullptr;
    for (std::size_t i = 0; i < in_.voci->size(); ++i) {
      const VoceLetta& v = (*in_.voci)[i];
      if (v.tipo == TipoVoce::stazione && !usata[i] && v.posizione == posizione) {
        usata[i] = true;
        return &v;
      }
    }
    return nullptr;
  };
  j_.chiave("stations").apri_lista();
  // The loop runs from record 1 up to, but not including, kRecordPrimoCartello. Records equal to a
  // default Record are empty and are skipped, as are records a sign points to.
  for (std::size_t i = 1; i < static_cast<std::size_t>(kRecordPrimoCartello); ++i) {
    const Record& r = record(i);
    if (r == Record{} || di_cartello[i]) continue;
    j_.apri_oggetto();
    j_.chiave("name").stringa(r.nome);
    j_.chiave("record").intero(static_cast<std::int64_t>(i));
    j_.chiave("position").intero(r.posizione);
    // min and max order the stop bounds, so stop_start <= stop_end whichever order they were
    // stored in.
    j_.chiave("stop_start").intero(std::min(r.inizio_fermata, r.fine_fermata));
    j_.chiave("stop_end").intero(std::max(r.inizio_fermata, r.fine_fermata));
    j_.chiave("kind").intero(r.tipo);
    j_.chiave("time").stringa(testo_orario(r.orario));
    j_.chiave("time_seconds").intero(r.orario);
    j_.chiave("stop_seconds").intero(r.ac);
    fonte(fonte_stazione(r.posizione));
    j_.chiude_oggetto();
  }
  j_.chiude_lista();
}

void Modello::segnali() {
  // The signal entries, keyed by cell with the first entry kept, are built once for the whole loop
  // over the cells.
  const FontiPerCella da = fonti(in_.voci, TipoVoce::segnale, voce_grammatica(TipoVoce::segnale).scostamento, Precedenza::prima);
  // Writes one side of the signal: its kind, then its three aspect digits as a list.
  const auto lato = [this](const char* chiave, int tipo, const int (&cifre)[3]) {
    j_.chiave(chiave).apri_oggetto().chiave("kind").intero(tipo).chiave("aspects").apri_lista();
    for (const int c : cifre) j_.intero(c);
    j_.chiude_lista().chiude_oggetto();
  };
  j_.chiave("signals").apri_lista();
  for (std::size_t k = 0; k < celle().size(); ++k) {
    const Cella& c = celle()[k];
    if (c.tipo != kCellaSegnale) continue;
    const auto cella = static_cast<std::int64_t>(k);
    const VoceLetta* voce = fonte_di(da, cella);
    const AspettiSegnale a = aspetti_segnale(c);
    j_.apri_oggetto();
    // The metre the entry gave, where there is an entry; otherwise the metre derived from the cell
    // index.
    j_.chiave("position").intero(posizione(voce, cella, voce_grammatica(TipoVoce::segnale).scostamento));
    j_.chiave("cell").intero(cella);
    lato("left", a.tipo_sinistro, a.cifre_sinistre);
    lato("right", a.tipo_destro, a.cifre_destre);
    j_.chiave("rapp").intero(a.rapp);
    j_.chiave("time").intero(c.tempo_segnale);
    fonte(voce);
    j_.chiude_oggetto();
  }
  j_.chiude_lista();
}

void Modello::indicatori() {
  const FontiPerCella da = fonti(in_.voci, TipoVoce::indicatore, voce_grammatica(TipoVoce::indicatore).scostamento, Precedenza::prima);
  j_.chiave("boards").apri_lista();
  for (std::size_t k = 0; k < celle().size(); ++k) {
    const Cella& c = celle()[k];
    if (c.tipo != kCellaIndicatoreVelocita) continue;
    const auto cella = static_cast<std::int64_t>(k);
    const VoceLetta* voce = fonte_di(da, cella);
    // Three speed pairs, from valore1 to valore3, split into a left list and a right list in the
    // same order, so index i of each belongs to one rank.
    const std::array<CoppiaVelocita, 3> ranghi = {coppia_velocita(c.valore1),
                                                  coppia_velocita(c.valore2),
                                                  coppia_velocita(c.valore3)};
    const Strisce strisce = strisce_indicatore(c.valore4);
    j_.apri_oggetto();
    j_.chiave("position").intero(posizione(voce, cella, voce_grammatica(TipoVoce::indicatore).scostamento));
    j_.chiave("cell").intero(cella);
    j_.chiave("left_kmh").apri_lista();
    for (const auto& r : ranghi) j_.intero(r.sinistra_kmh);
    j_.chiude_lista().chiave("right_kmh").apri_lista();
    for (const auto& r : ranghi) j_.intero(r.destra_kmh);
    j_.chiude_lista();
    j_.chiave("stripes_left").intero(strisce.sinistra);
    j_.chiave("stripes_right").intero(strisce.destra);
    fonte(voce);
    j_.chiude_oggetto();
  }
  j_.chiude_lista();
}

// From each start cell to the next end cell, as the plot pairs them; a start
// with no end runs on to the end of the track.
void Modello::rallentamenti() {
  // The warning distance in whole cells, from integer division; the warning is looked for exactly
  // this many cells before the start.
  constexpr std::int64_t kCelleAvviso = kAnticipoAvviso / kMetriPerCella;
  const FontiPerCella da = fonti(in_.voci, TipoVoce::rallentamento, voce_grammatica(TipoVoce::rallentamento).scostamento, Precedenza::prima);
  const auto n = static_cast<std::int64_t>(celle().size());
  j_.chiave("slowdowns").apri_lista();
  for (std::int64_t k = 0; k < n; ++k) {
    const Cella& inizio = celle()[static_cast<std::size_t>(k)];
    if (inizio.tipo != kCellaInizioRallentamento) continue;
    // Scans forward for the next end cell; fine == n means none was found.
    std::int64_t fine = k + 1;
    while (fine < n && celle()[static_cast<std::size_t>(fine)].tipo != kCellaFineRallentamento) ++fine;
    const std::int64_t avviso = k - kCelleAvviso;
    // A warning is reported only when the cell kCelleAvviso cells back is a warning cell. A start
    // too near the beginning (avviso < 0) has none.
    const bool con_avviso =
        avviso >= 0 && celle()[static_cast<std::size_t>(avviso)].tipo == kCellaAvvisoRallentamento;
    const VoceLetta* voce = fonte_di(da, k);
    const std::int64_t da_metri = posizione(voce, k, voce_grammatica(TipoVoce::rallentamento).scostamento);
    j_.apri_oggetto();
    j_.chiave("start").intero(da_metri);
    // With an end, the metres are counted from the start's metre: start cell 10 and end cell 14
    // give da_metri + metri(4). Without an end, the run reaches metri(n), the end of the track.
    j_.chiave("end").intero(fine < n ? da_metri + metri(fine - k) : metri(n));
    j_.chiave("start_cell").intero(k);
    j_.chiave("end_cell");
    if (fine < n) j_.intero(fine); else j_.nullo();
    j_.chiave("warning");
    if (con_avviso) j_.intero(da_metri - kAnticipoAvviso); else j_.nullo();
    j_.chiave("speed_kmh").intero(inizio.valore1);
    j_.chiave("d_v").intero(inizio.valore2);
    j_.chiave("f_tt").intero(inizio.valore3);
    fonte(voce);
    j_.chiude_oggetto();
    // Jumps to the end cell so the loop's ++k resumes after it. Start cells inside a slowdown are
    // not reported on their own, and with no end fine is n, so the loop finishes.
    k = std::max(k, fine - 1);
  }
  j_.chiude_lista();
}

void Modello::abbattimenti() {
  const FontiPerCella da = fonti(in_.voci, TipoVoce::abbattimento, voce_grammatica(TipoVoce::abbattimento).scostamento, Precedenza::prima);
  j_.chiave("markers").apri_lista();
  for (std::size_t k = 0; k < celle().size(); ++k) {
    const Cella& c = celle()[k];
    // Both marker cell kinds are listed, and only kCellaAbbattimento carries a value; the other
    // writes null.
    if (c.tipo != kCellaAbbattimento && c.tipo != kCellaAbbattimentoSenzaValore) continue;
    const auto cella = static_cast<std::int64_t>(k);
    const VoceLetta* voce = fonte_di(da, cella);
    j_.apri_oggetto();
    j_.chiave("position").intero(posizione(voce, cella, voce_grammatica(TipoVoce::abbattimento).scostamento));
    j_.chiave("cell").intero(cella);
    j_.chiave("value");
    if (c.tipo == kCellaAbbattimento) j_.intero(c.valore1); else j_.nullo();
    // Markers of the description files have an entry; the others the compile
    // placed on its walk along the track.
    j_.chiave("placed_by_compiler").booleano(in_.voci != nullptr && voce == nullptr);
    fonte(voce);
    j_.chiude_oggetto();
  }
  j_.chiude_lista();
}

void Modello::cartelli() {
  const FontiPerCella da = fonti(in_.voci, TipoVoce::cartello, voce_grammatica(TipoVoce::cartello).scostamento, Precedenza::prima);
  j_.chiave("signs").apri_lista();
  for (std::size_t k = 0; k < celle().size(); ++k) {
    const Cella& c = celle()[k];
    if (c.tipo != kCellaCartello) continue;
    const auto cella = static_cast<std::int64_t>(k);
    const VoceLetta* voce = fonte_di(da, cella);
    j_.apri_oggetto();
    j_.chiave("position").intero(posizione(voce, cella, voce_grammatica(TipoVoce::cartello).scostamento));
    j_.chiave("cell").intero(cella);
    j_.chiave("text");
    // Only a valore1 from 1 through kRecordPrimoCartello names a record, and that record's name is
    // the sign's text; any other value gives null.
    if (c.valore1 >= 1 && c.valore1 <= kRecordPrimoCartello) {
      j_.stringa(record(static_cast<std::size_t>(c.valore1)).nome);
    } else {
      j_.nullo();
    }
    fonte(voce);
    j_.chiude_oggetto();
  }
  j_.chiude_lista();
}

// Runs of cells of one mountain kind.
void Modello::montagne() {
  const FontiPerCella da = fonti(in_.voci, TipoVoce::montagna, voce_grammatica(TipoVoce::montagna).scostamento, Precedenza::prima);
  const std::size_t n = celle().size();
  j_.chiave("mountains").apri_lista();
  // Groups consecutive cells with the same mountain kind; runs of kind 0 are skipped but still
  // advance k. Kinds 0,0,2,2,2,0 give one object with start metri(2), end metri(5) and kind 2.
  // Only the run's first cell is looked up for a source.
  for (std::size_t k = 0; k < n;) {
    const std::uint8_t tipo = celle()[k].montagna;
    std::size_t fine = k + 1;
    while (fine < n && celle()[fine].montagna == tipo) ++fine;
    if (tipo != 0) {
      const VoceLetta* voce = fonte_di(da, static_cast<std::int64_t>(k));
      j_.apri_oggetto();
      j_.chiave("start").intero(metri(static_cast<std::int64_t>(k)));
      j_.chiave("end").intero(metri(static_cast<std::int64_t>(fine)));
      j_.chiave("kind").intero(tipo);
      fonte(voce);
      j_.chiude_oggetto();
    }
    k = fine;
  }
  j_.chiude_lista();
}

// Runs of cells that carry one value of the line data, each with the entry
// that sets it from its first cell, where there is one.
template <typename Valore>
void Modello::tratti(const char* chiave, const char* unita, TipoVoce tipo, Valore valore_di) {
  // ultima, because a later entry for a run overrides from its cell on. The last three cells,
  // which carry no data, are left out through celle_con_dati.
  const FontiPerCella da = fonti(in_.voci, tipo, voce_grammatica(tipo).scostamento, Precedenza::ultima);
  const std::size_t n = celle_con_dati(celle());
  j_.chiave(chiave).apri_lista();
  for (std::size_t k = 0; k < n;) {
    // Every valore_di returns int, so a run continues while the converted values are equal, not
    // the raw cell fields.
    const int valore = valore_di(celle()[k]);
    std::size_t fine = k + 1;
    while (fine < n && valore_di(celle()[fine]) == valore) ++fine;
    j_.apri_oggetto();
    j_.chiave("from").intero(metri(static_cast<std::int64_t>(k)));
    j_.chiave("to").intero(metri(static_cast<std::int64_t>(fine)));
    j_.chiave(unita).intero(valore);
    fonte(fonte_di(da, static_cast<std::int64_t>(k)));
    j_.chiude_oggetto();
    k = fine;
  }
  j_.chiude_lista();
}

// Runs of identical cells: the first index, how many, then every field.
void Modello::celle_a_tratti() {
  // The array order matches the "fields" names that follow "first" and "count"; any change here
  // must be made in both places.
  const auto campi = [](const Cella& c) {
    return std::array<std::int64_t, 11>{c.tipo,          c.valore1,      c.valore2, c.valore3,
                                        c.valore4,       c.tempo_segnale, c.avvicinamento,
                                        c.montagna,      c.velocita,     c.pendenza, c.aderenza};
  };
  j_.chiave("cells").apri_oggetto();
  j_.chiave("fields").apri_lista();
  // Thirteen names in all: first and count, then the eleven values from campi.
  for (const char* nome : {"first", "count", "type", "value1", "value2", "value3", "value4",
                           "signal_time", "approach", "mountain", "speed_steps", "gradient_code",
                           "adhesion"}) {
    j_.stringa(nome);
  }
  j_.chiude_lista();
  j_.chiave("type_names").apri_oggetto();
  // Maps each listed cell type code to its name; the keys are decimal strings because JSON object
  // keys must be strings.
  for (const std::uint8_t tipo :
       {kCellaLibera, kCellaSegnale, kCellaFineRallentamento, kCellaInizioRallentamento,
        kCellaAvvisoRallentamento, kCellaAvvicinamentoRallentamento, kCellaIndicatoreVelocita,
        kCellaFermata, kCellaMontagna, kCellaAbbattimento, kCellaAbbattimentoSenzaValore,
        kCellaCartello}) {
    j_.chiave(std::to_string(tipo)).stringa(nome_tipo_cella(tipo));
  }
  j_.chiude_oggetto();
  j_.chiave("runs").apri_lista();
  // With no scenario, runs is an empty list, but fields and type_names are still written.
  const std::size_t n = in_.scenario != nullptr ? celle().size() : 0;
  for (std::size_t k = 0; k < n;) {
    const auto valori = campi(celle()[k]);
    std::size_t fine = k + 1;
    while (fine < n && celle()[fine] == celle()[k]) ++fine;
    j_.apri_lista().intero(static_cast<std::int64_t>(k)).intero(static_cast<std::int64_t>(fine - k));
    for (const std::int64_t v : valori) j_.intero(v);
    j_.chiude_lista();
    k = fine;
  }
  j_.chiude_lista().chiude_oggetto();
}

// The call order fixes the key order. Without a scenario the same feature keys are written as
// empty lists, so the document always has one shape.
std::string Modello::scrivi() {
  j_.apri_oggetto();
  j_.chiave("format_version").intero(kVersioneModello);
  identita();
  esito();
  diagnostiche();
  lunghezze();
  pianta();
  if (in_.scenario != nullptr) {
    stazioni();
    segnali();
    indicatori();
    rallentamenti();
    abbattimenti();
    cartelli();
    montagne();
    tratti("speed_limits", "kmh", TipoVoce::velocita,
           [](const Cella& c) { return velocita_kmh(c.velocita); });
    tratti("gradients", "per_mille", TipoVoce::pendenza,
           [](const Cella& c) { return pendenza_permille(c.pendenza); });
    tratti("adhesion", "value", TipoVoce::aderenza, [](const Cella& c) { return int{c.aderenza}; });
  } else {
    for (const char* vuota : {"stations", "signals", "boards", "slowdowns", "markers", "signs",
                              "mountains", "speed_limits", "gradients", "adhesion"}) {
      j_.chiave(vuota).apri_lista().chiude_lista();
    }
  }
  celle_a_tratti();
  j_.chiude_oggetto();
  return j_.testo();
}

// riuscita comes straight from the analysis, and the numeric code is set only for an error other
// than nessuno. The name, message, file and line come from the compile diagnostic where there is
// one; otherwise they stay empty and esito writes them as null.
EsitoVista esito_vista(const Analisi& diagnosi) {
  EsitoVista e;
  e.riuscita = diagnosi.esito.riuscita();
  if (diagnosi.esito.errore() != CodiceErrore::nessuno) e.codice = numero(diagnosi.esito.errore());
  if (const auto d = diagnostica_compilazione(diagnosi)) {
    e.sigla = d->codice;
    e.messaggio = d->messaggio;
    e.file = d->file;
    e.riga = d->riga;
  }
  return e;
}

}  // namespace

// Copies the record and cell tables. The profile is filled only where flag_profilo is non-zero;
// otherwise it stays empty and pianta writes "plan": null.
ScenarioCompilato scenario_da_tabelle(const TabelleScenario& tab) {
  ScenarioCompilato scenario;
  scenario.record = tab.record;
  scenario.celle = tab.celle;
  if (tab.flag_profilo != 0) scenario.profilo = punti_profilo(tab.profilo);
  return scenario;
}

std::string modello_diagnosi(const Analisi& diagnosi) {
  // The scenario is a local, and ingresso keeps its address. modello_json finishes before this
  // function returns, so the pointer is valid for the whole write. voci points into the analysis
  // itself.
  const ScenarioCompilato scenario = scenario_da_tabelle(*diagnosi.tabelle);
  IngressoModello ingresso;
  ingresso.id = diagnosi.id;
  ingresso.origine = "description files";
  ingresso.scenario = &scenario;
  ingresso.voci = &diagnosi.verifica.voci;
  ingresso.diagnostiche = diagnosi.diagnostiche;
  ingresso.esito = esito_vista(diagnosi);
  return modello_json(ingresso);
}

// A temporary Modello writes the document and is discarded once scrivi returns.
std::string modello_json(const IngressoModello& ingresso) { return Modello(ingresso).scrivi(); }

// No entries and no diagnostics: every file and line is null, no marker is flagged
// placed_by_compiler, and the compile is reported as successful with no error fields.
std::string modello_compilati(const IdentitaScenario& id, const ScenarioCompilato& scenario) {
  IngressoModello ingresso;
  ingresso.id = id;
  ingresso.origine = "compiled files";
  ingresso.scenario = &scenario;
  ingresso.esito.riuscita = true;
  return modello_json(ingresso);
}

}  // namespace gs
