#include "viewer/modello_vista.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <map>

#include "base/arrotondamento.h"
#include "base/documento_json.h"
#include "model/diagnostica_json.h"
#include "base/json.h"
#include "picture/corsie.h"
#include "picture/grigio.h"
#include "picture/ignoti_corsie.h"
#include "picture/pianta.h"
#include "picture/quadro.h"
#include "picture/legenda.h"
#include "picture/marcia_grafici.h"
#include "viewer/modello_marcia.h"
#include "reader/lettura_linea.h"
#include "analysis/analisi.h"
#include "analysis/lettura_interrotta.h"
#include "model/unita_reali.h"

namespace gs {
namespace {

// ---- Where each feature came from ---------------------------------------------

// The entries of one kind by the cell they land on.
using FontiPerCella = std::map<std::int64_t, const VoceLetta*>;

enum class Precedenza { prima, ultima };

// The cell an entry at `posizione` lands on, with the reader's offset; none
// for a position no cell index can hold.
std::optional<std::int64_t> cella_della_voce(std::int64_t posizione, int scostamento) {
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
  FontiPerCella mappa;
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

const VoceLetta* fonte_di(const FontiPerCella& mappa, std::int64_t cella) {
  const auto trovata = mappa.find(cella);
  return trovata == mappa.end() ? nullptr : trovata->second;
}

// Whether entries of `tipo` carry a position.
bool con_posizione(TipoVoce tipo) { return voce_grammatica(tipo).campo_posizione >= 0; }

// The position of the entry at `file`:`riga`, where that entry has one.
std::optional<std::int64_t> posizione_alla_riga(const std::vector<VoceLetta>* voci,
                                                const std::string& file, std::int64_t riga) {
  if (voci == nullptr || riga <= 0) return std::nullopt;
  for (const VoceLetta& v : *voci) {
    if (v.riga == riga && v.file == file && con_posizione(v.tipo)) return v.posizione;
  }
  return std::nullopt;
}

// ---- Writing ------------------------------------------------------------------

// A plan coordinate to the centimetre: enough for any picture, and short.
double al_centimetro(double metri) { return arrotonda_pari(metri * 100.0) / 100.0; }

std::int64_t metri(std::int64_t cella) { return cella * kMetriPerCella; }

// The entry a feature came from: its `file` and `line`, both null without one.
void aggiungi_fonte(DocumentoJson& oggetto, const VoceLetta* voce) {
  oggetto["file"] = voce != nullptr ? stringa_sistema_json(voce->file) : DocumentoJson(nullptr);
  oggetto["line"] = voce != nullptr ? DocumentoJson(voce->riga) : DocumentoJson(nullptr);
}

DocumentoJson lista_interi(std::initializer_list<std::int64_t> valori) {
  DocumentoJson lista = DocumentoJson::array();
  for (const std::int64_t v : valori) lista.push_back(v);
  return lista;
}

// Whether two cells' type writes give them one owner: the same entry, over
// the same type of the same entry; or neither logged.
bool stessa_scrittura(const Posa* a, const Posa* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->voce == b->voce && a->precedente == b->precedente &&
         (a->precedente == kCellaLibera || a->voce_precedente == b->voce_precedente);
}

// The entry an approach mark comes from, as a kind and an owner: a station by
// its name, a signal by its position.
void aggiungi_proprietario(DocumentoJson& oggetto, const VoceLetta* voce) {
  if (voce != nullptr && voce->tipo == TipoVoce::stazione) {
    oggetto["owner_kind"] = "station";
    oggetto["owner"] = stringa_json(voce->nome);
  } else if (voce != nullptr && voce->tipo == TipoVoce::segnale) {
    oggetto["owner_kind"] = "signal";
    oggetto["owner"] = voce->posizione;
  } else {
    oggetto["owner_kind"] = nullptr;
    oggetto["owner"] = nullptr;
  }
  aggiungi_fonte(oggetto, voce);
}

// The picture's rules, the same table the SVG draws with: the page takes its
// colours and its legend from here.
DocumentoJson legenda() {
  DocumentoJson lista = DocumentoJson::array();
  for (const grafico::RegolaDisegno& r : grafico::regole_disegno()) {
    DocumentoJson voce;
    voce["key"] = std::string(r.chiave);
    voce["band"] = std::string(r.fascia);
    voce["fill"] = std::string(r.riempimento);
    voce["stroke"] = std::string(r.contorno);
    voce["symbol"] = std::string(grafico::nome_simbolo(r.simbolo));
    voce["text"] = std::string(r.legenda);
    lista.push_back(std::move(voce));
  }
  return lista;
}

// The lanes of the track view, top to bottom, as the SVG lays them out.
DocumentoJson corsie() {
  DocumentoJson lista = DocumentoJson::array();
  for (const grafico::Corsia& c : grafico::corsie()) {
    DocumentoJson voce;
    voce["id"] = std::string(c.id);
    voce["caption"] = std::string(c.didascalia);
    voce["height"] = c.altezza;
    voce["kind"] = c.genere == grafico::GenereCorsia::diagramma ? "diagram" : "features";
    voce["unit"] = std::string(c.unita);
    voce["value_key"] = std::string(c.chiave);
    voce["symmetric"] = c.simmetrica;
    voce["above"] = std::string(c.sopra);
    voce["below"] = std::string(c.sotto);
    lista.push_back(std::move(voce));
  }
  return lista;
}

// How a drawing of a scenario that does not compile is greyed and what it says.
DocumentoJson grigio() {
  DocumentoJson g;
  g["opacity"] = grafico::kOpacitaGrigio;
  g["text_read"] = std::string(grafico::kNonCompilaLetto);
  g["text_last_good"] = std::string(grafico::kNonCompilaUltimo);
  return g;
}

class Modello {
 public:
  explicit Modello(const IngressoModello& ingresso);

  DocumentoJson documento() const;

 private:
  const std::vector<Cella>& celle() const { return in_.scenario->celle; }
  const Record& record(std::size_t i) const { return in_.scenario->record[i]; }

  // The metre an entry gave, or the one its cell stands for.
  std::int64_t posizione(const VoceLetta* voce, std::int64_t cella, int scostamento) const {
    return voce != nullptr ? voce->posizione : metri(cella - scostamento);
  }

  DocumentoJson identita() const;
  DocumentoJson esito() const;
  void diagnostiche(DocumentoJson& d) const;
  void lunghezze(DocumentoJson& d) const;
  DocumentoJson pianta() const;
  DocumentoJson stazioni() const;
  DocumentoJson segnali() const;
  DocumentoJson indicatori() const;
  DocumentoJson rallentamenti() const;
  DocumentoJson abbattimenti() const;
  DocumentoJson cartelli() const;
  DocumentoJson montagne() const;
  template <typename Membri>
  DocumentoJson elementi(TipoVoce voce_tipo, const std::vector<grafico::Marca>& marche,
                         Membri membri) const;
  DocumentoJson curve() const;
  template <typename Valore>
  DocumentoJson tratti(const char* unita, TipoVoce tipo, Valore valore_di) const;
  DocumentoJson celle_a_tratti() const;
  DocumentoJson fermate() const;
  DocumentoJson avvicinamenti() const;
  DocumentoJson letto_fino_a() const;
  DocumentoJson ignoto_da() const;

  // The last write of the cell's type (or approach mark) the log holds, where
  // the cell still holds what it wrote; none without one.
  const Posa* posa(std::size_t cella, CosaPosata cosa) const;
  // The entry at `indice` of the log; none for the compile's walk.
  const VoceLetta* voce_del_registro(std::int32_t indice) const;
  // The entry that wrote the cell's type and what that write replaced; null
  // when no write is logged.
  DocumentoJson autore_tipo(std::size_t cella) const;
  std::optional<std::int64_t> cella_contesa(const std::string& file, std::int64_t riga) const;
  // The slowdown a marker the compile placed serves; null for any other cell.
  DocumentoJson servito(std::size_t cella) const;
  // Whether the line data of `tipo` were read to the end of their file.
  bool intera(TipoVoce tipo) const {
    return !in_.interrotta || (tipo == TipoVoce::pendenza && in_.interrotta->linea_completa);
  }
  // How many cells from the first hold known values of the line data of `tipo`.
  std::size_t celle_note(TipoVoce tipo) const;

  const IngressoModello& in_;
  // What the pictures draw, at the cells the compile gave.
  grafico::Quadro quadro_;
  // Per cell, the index into the log's writes of its last type write and of
  // its last approach mark write; -1 for none.
  std::vector<std::int64_t> ultima_tipo_;
  std::vector<std::int64_t> ultimo_avvicinamento_;
};

Modello::Modello(const IngressoModello& ingresso) : in_(ingresso) {
  if (in_.scenario != nullptr) quadro_ = grafico::quadro(*in_.scenario);
  if (in_.scenario == nullptr || in_.registro == nullptr) return;
  const std::size_t n = celle().size();
  ultima_tipo_.assign(n, -1);
  ultimo_avvicinamento_.assign(n, -1);
  const std::vector<Posa>& pose = in_.registro->pose;
  for (std::size_t i = 0; i < pose.size(); ++i) {
    const Posa& p = pose[i];
    if (p.rifiutata || p.cella < 0 || static_cast<std::size_t>(p.cella) >= n) continue;
    const auto k = static_cast<std::size_t>(p.cella);
    if (p.cosa == CosaPosata::tipo) ultima_tipo_[k] = static_cast<std::int64_t>(i);
    if (p.cosa == CosaPosata::avvicinamento) ultimo_avvicinamento_[k] = static_cast<std::int64_t>(i);
  }
}

const Posa* Modello::posa(std::size_t cella, CosaPosata cosa) const {
  const std::vector<std::int64_t>& ultime =
      cosa == CosaPosata::tipo ? ultima_tipo_ : ultimo_avvicinamento_;
  if (cella >= ultime.size() || ultime[cella] < 0) return nullptr;
  const Posa& p = in_.registro->pose[static_cast<std::size_t>(ultime[cella])];
  const Cella& c = celle()[cella];
  const std::int32_t ora = cosa == CosaPosata::tipo ? c.tipo : c.avvicinamento;
  return p.nuovo == ora ? &p : nullptr;
}

const VoceLetta* Modello::voce_del_registro(std::int32_t indice) const {
  if (in_.registro == nullptr || indice < 0 ||
      static_cast<std::size_t>(indice) >= in_.registro->voci.size()) {
    return nullptr;
  }
  return &in_.registro->voci[static_cast<std::size_t>(indice)];
}

DocumentoJson Modello::autore_tipo(std::size_t cella) const {
  const Posa* p = posa(cella, CosaPosata::tipo);
  if (p == nullptr) return nullptr;
  DocumentoJson a;
  aggiungi_fonte(a, voce_del_registro(p->voce));
  if (p->precedente != kCellaLibera) {
    DocumentoJson r;
    r["type"] = p->precedente;
    aggiungi_fonte(r, voce_del_registro(p->voce_precedente));
    a["replaced"] = std::move(r);
  }
  return a;
}

std::size_t Modello::celle_note(TipoVoce tipo) const {
  return gs::celle_note(in_.interrotta, in_.registro, tipo, celle().size());
}

DocumentoJson Modello::identita() const {
  DocumentoJson s;
  s["code"] = stringa_sistema_json(in_.id.codice_scenario);
  s["train"] = stringa_sistema_json(in_.id.numero_treno);
  s["line_file"] = stringa_sistema_json(nome_descrizione_linea(in_.id));
  s["train_file"] = stringa_sistema_json(nome_descrizione_treno(in_.id));
  s["source"] = stringa_json(in_.origine);
  return s;
}

DocumentoJson Modello::esito() const {
  const EsitoVista& e = in_.esito;
  const auto sistema_o_nullo = [](const std::string& testo) {
    return !testo.empty() ? stringa_sistema_json(testo) : DocumentoJson(nullptr);
  };
  DocumentoJson c;
  c["ok"] = e.riuscita;
  c["error_code"] = e.codice ? DocumentoJson(*e.codice) : DocumentoJson(nullptr);
  c["error_name"] = !e.sigla.empty() ? stringa_json(e.sigla) : DocumentoJson(nullptr);
  c["message"] = sistema_o_nullo(e.messaggio);
  c["file"] = sistema_o_nullo(e.file);
  c["line"] = e.riga > 0 ? DocumentoJson(e.riga) : DocumentoJson(nullptr);
  return c;
}

// The first cell the entry at `file`:`riga` could not take, another's
// already; else the first it took from another entry; none without either.
std::optional<std::int64_t> Modello::cella_contesa(const std::string& file,
                                                   std::int64_t riga) const {
  if (in_.registro == nullptr || riga <= 0) return std::nullopt;
  std::optional<std::int64_t> presa;
  for (const Posa& p : in_.registro->pose) {
    const VoceLetta* voce = voce_del_registro(p.voce);
    if (voce == nullptr || voce->riga != riga || voce->file != file) continue;
    if (p.rifiutata) return p.cella;
    if (!presa && p.cosa == CosaPosata::tipo && p.voce_precedente != kNessunaVoce &&
        p.voce_precedente != p.voce) {
      presa = p.cella;
    }
  }
  return presa;
}

void Modello::diagnostiche(DocumentoJson& d) const {
  DocumentoJson lista = DocumentoJson::array();
  for (const Diagnostica& x : in_.diagnostiche) {
    DocumentoJson voce = diagnostica_json(x);
    voce["position"] = intero_o_nullo(posizione_alla_riga(in_.voci, x.file, x.riga));
    voce["cell"] = intero_o_nullo(cella_contesa(x.file, x.riga));
    lista.push_back(std::move(voce));
  }
  const auto [errori, avvisi] = conta_diagnostiche(in_.diagnostiche);
  d["diagnostics"] = std::move(lista);
  d["errors"] = errori;
  d["warnings"] = avvisi;
}

void Modello::lunghezze(DocumentoJson& d) const {
  const std::int64_t numero_celle =
      in_.scenario != nullptr ? static_cast<std::int64_t>(celle().size()) : 0;
  d["cell_m"] = kMetriPerCella;
  d["track_length"] = metri(numero_celle);
  d["cell_count"] = numero_celle;
  // The train header keeps the route length as read.
  const std::int32_t letta =
      in_.scenario != nullptr ? record(kRecordTestataTreno).fine_fermata : 0;
  if (letta > 0) {
    d["route_length"] = letta;
  } else if (numero_celle > 0) {
    d["route_length"] = std::max<std::int64_t>(0, metri(numero_celle) - kProlungamento);
  } else {
    d["route_length"] = nullptr;
  }
}

DocumentoJson Modello::pianta() const {
  if (in_.scenario == nullptr || !in_.scenario->profilo) return nullptr;
  const std::vector<grafico::PuntoPianta> campioni = grafico::campioni_pianta(*in_.scenario->profilo);
  DocumentoJson p;
  p["step"] = campioni.size() > 1 ? static_cast<std::int64_t>(campioni[1].metri - campioni[0].metri)
                                  : std::int64_t{0};
  DocumentoJson m = DocumentoJson::array(), x = DocumentoJson::array(), y = DocumentoJson::array();
  for (const auto& c : campioni) {
    m.push_back(static_cast<std::int64_t>(c.metri));
    x.push_back(al_centimetro(c.x));
    y.push_back(al_centimetro(c.y));
  }
  p["m"] = std::move(m);
  p["x"] = std::move(x);
  p["y"] = std::move(y);
  return p;
}

// Records 1 .. 79 that hold something and that no sign cell points to.
DocumentoJson Modello::stazioni() const {
  std::array<bool, kNumeroRecord> di_cartello{};
  for (const Cella& c : celle()) {
    if (c.tipo == kCellaCartello && c.valore1 >= 1 && c.valore1 <= kRecordPrimoCartello) {
      di_cartello[static_cast<std::size_t>(c.valore1)] = true;
    }
  }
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
  DocumentoJson lista = DocumentoJson::array();
  for (std::size_t i = 1; i < static_cast<std::size_t>(kRecordPrimoCartello); ++i) {
    const Record& r = record(i);
    if (r == Record{} || di_cartello[i]) continue;
    DocumentoJson s;
    s["name"] = stringa_json(r.nome);
    s["record"] = static_cast<std::int64_t>(i);
    s["position"] = r.posizione;
    s["stop_start"] = std::min(r.inizio_fermata, r.fine_fermata);
    s["stop_end"] = std::max(r.inizio_fermata, r.fine_fermata);
    s["kind"] = r.tipo;
    s["time"] = stringa_json(testo_orario(r.orario));
    s["time_seconds"] = r.orario;
    s["stop_seconds"] = r.ac;
    aggiungi_fonte(s, fonte_stazione(r.posizione));
    lista.push_back(std::move(s));
  }
  return lista;
}

// One object a feature the pictures draw, in track order: its position (the
// entry's, else its cell's), its cell and where it is drawn (`at`, the
// cell's start), the members `membri` gives it, then the entry it came from.
template <typename Membri>
DocumentoJson Modello::elementi(TipoVoce voce_tipo, const std::vector<grafico::Marca>& marche,
                                Membri membri) const {
  const int scostamento = voce_grammatica(voce_tipo).scostamento;
  const FontiPerCella da = fonti(in_.voci, voce_tipo, scostamento, Precedenza::prima);
  DocumentoJson lista = DocumentoJson::array();
  for (const grafico::Marca& m : marche) {
    const Cella& c = celle()[static_cast<std::size_t>(m.cella)];
    const VoceLetta* voce = fonte_di(da, m.cella);
    DocumentoJson e;
    e["position"] = posizione(voce, m.cella, scostamento);
    e["cell"] = m.cella;
    e["at"] = m.metri;
    membri(e, c, voce);
    aggiungi_fonte(e, voce);
    lista.push_back(std::move(e));
  }
  return lista;
}

DocumentoJson Modello::segnali() const {
  const auto lato = [](int tipo, const int (&cifre)[3]) {
    DocumentoJson l;
    l["kind"] = tipo;
    l["aspects"] = lista_interi({cifre[0], cifre[1], cifre[2]});
    return l;
  };
  return elementi(TipoVoce::segnale, quadro_.segnali,
                  [&lato](DocumentoJson& s, const Cella& c, const VoceLetta*) {
                    const AspettiSegnale a = aspetti_segnale(c);
                    s["left"] = lato(a.tipo_sinistro, a.cifre_sinistre);
                    s["right"] = lato(a.tipo_destro, a.cifre_destre);
                    s["rapp"] = a.rapp;
                    s["time"] = c.tempo_segnale;
                  });
}

DocumentoJson Modello::indicatori() const {
  return elementi(TipoVoce::indicatore, quadro_.indicatori,
                  [](DocumentoJson& t, const Cella& c, const VoceLetta*) {
                    const CoppiaVelocita a = coppia_velocita(c.valore1);
                    const CoppiaVelocita b = coppia_velocita(c.valore2);
                    const CoppiaVelocita r = coppia_velocita(c.valore3);
                    const Strisce strisce = strisce_indicatore(c.valore4);
                    t["left_kmh"] = lista_interi({a.sinistra_kmh, b.sinistra_kmh, r.sinistra_kmh});
                    t["right_kmh"] = lista_interi({a.destra_kmh, b.destra_kmh, r.destra_kmh});
                    t["stripes_left"] = strisce.sinistra;
                    t["stripes_right"] = strisce.destra;
                  });
}

// Each slowdown the pictures draw, from its start cell through its end cell
// (`drawn`), with where its entry puts it (`start`, `end`, `warning`).
DocumentoJson Modello::rallentamenti() const {
  const int scostamento = voce_grammatica(TipoVoce::rallentamento).scostamento;
  const FontiPerCella da = fonti(in_.voci, TipoVoce::rallentamento, scostamento, Precedenza::prima);
  const auto n = static_cast<std::int64_t>(celle().size());
  DocumentoJson lista = DocumentoJson::array();
  for (const grafico::Banda& b : quadro_.rallentamenti) {
    const std::int64_t k = b.cella;
    const Cella& inizio = celle()[static_cast<std::size_t>(k)];
    const VoceLetta* voce = fonte_di(da, k);
    const std::int64_t da_metri = posizione(voce, k, scostamento);
    DocumentoJson r;
    r["start"] = da_metri;
    r["end"] = b.cella_fine ? da_metri + metri(*b.cella_fine - k) : metri(n);
    r["start_cell"] = k;
    r["end_cell"] = intero_o_nullo(b.cella_fine);
    r["warning"] = b.avviso ? DocumentoJson(da_metri - kAnticipoAvviso) : DocumentoJson(nullptr);
    DocumentoJson disegnato;
    disegnato["from"] = b.da;
    disegnato["to"] = b.a;
    disegnato["warning"] = b.avviso ? DocumentoJson(*b.avviso) : DocumentoJson(nullptr);
    r["drawn"] = std::move(disegnato);
    r["speed_kmh"] = inizio.valore1;
    r["d_v"] = inizio.valore2;
    r["f_tt"] = inizio.valore3;
    aggiungi_fonte(r, voce);
    lista.push_back(std::move(r));
  }
  return lista;
}

// The curves of the traced plan, each with the curve entry that begins it.
DocumentoJson Modello::curve() const {
  // A curve entry's turn begins within a metre of its position.
  std::map<std::int64_t, const VoceLetta*> per_posizione;
  if (in_.voci != nullptr) {
    for (const VoceLetta& v : *in_.voci) {
      if (v.tipo == TipoVoce::curva) per_posizione.emplace(v.posizione, &v);
    }
  }
  DocumentoJson lista = DocumentoJson::array();
  for (const grafico::Curva& c : quadro_.curve) {
    DocumentoJson v;
    v["from"] = c.da;
    v["to"] = c.a;
    v["radius_m"] = arrotonda_pari(c.raggio);
    v["side"] = c.sinistra ? "left" : "right";
    v["per_km"] = al_centimetro(c.per_km());
    const auto inizio = static_cast<std::int64_t>(c.da);
    const auto vicina = per_posizione.lower_bound(inizio - 1);
    const bool trovata = vicina != per_posizione.end() && vicina->first <= inizio + 1;
    aggiungi_fonte(v, trovata ? vicina->second : nullptr);
    lista.push_back(std::move(v));
  }
  return lista;
}

DocumentoJson Modello::abbattimenti() const {
  // Markers of the description files have an entry; the others the compile
  // placed on its walk along the track.
  const bool con_voci = in_.voci != nullptr;
  std::vector<grafico::Marca> marche = quadro_.abbattimenti;
  marche.insert(marche.end(), quadro_.abbattimenti_senza_valore.begin(),
                quadro_.abbattimenti_senza_valore.end());
  std::sort(marche.begin(), marche.end(),
            [](const grafico::Marca& a, const grafico::Marca& b) { return a.cella < b.cella; });
  return elementi(TipoVoce::abbattimento, marche,
                  [this, con_voci](DocumentoJson& a, const Cella& c, const VoceLetta* voce) {
                    a["value"] = c.tipo == kCellaAbbattimento ? DocumentoJson(c.valore1)
                                                              : DocumentoJson(nullptr);
                    a["placed_by_compiler"] = con_voci && voce == nullptr;
                    a["serves"] = servito(a["cell"].get<std::size_t>());
                  });
}

DocumentoJson Modello::servito(std::size_t cella) const {
  const Posa* p = posa(cella, CosaPosata::tipo);
  if (p == nullptr || p->voce != kNessunaVoce || p->servita < 0) return nullptr;
  const VoceLetta* rallentamento =
      voce_del_registro(in_.registro->autore(p->servita, CosaPosata::tipo));
  if (rallentamento == nullptr) return nullptr;
  DocumentoJson s;
  s["kind"] = "slowdown";
  s["position"] = rallentamento->posizione;
  aggiungi_fonte(s, rallentamento);
  return s;
}

DocumentoJson Modello::cartelli() const {
  return elementi(TipoVoce::cartello, quadro_.cartelli,
                  [this](DocumentoJson& s, const Cella& c, const VoceLetta*) {
                    const bool con_testo = c.valore1 >= 1 && c.valore1 <= kRecordPrimoCartello;
                    s["text"] = con_testo
                                    ? stringa_json(record(static_cast<std::size_t>(c.valore1)).nome)
                                    : DocumentoJson(nullptr);
                  });
}

// Runs of cells of one mountain kind.
DocumentoJson Modello::montagne() const {
  const int scostamento = voce_grammatica(TipoVoce::montagna).scostamento;
  const FontiPerCella da = fonti(in_.voci, TipoVoce::montagna, scostamento, Precedenza::prima);
  const std::size_t n = celle().size();
  DocumentoJson lista = DocumentoJson::array();
  for (std::size_t k = 0; k < n;) {
    const std::uint8_t tipo = celle()[k].montagna;
    std::size_t fine = k + 1;
    while (fine < n && celle()[fine].montagna == tipo) ++fine;
    if (tipo != 0) {
      DocumentoJson m;
      m["start"] = metri(static_cast<std::int64_t>(k));
      m["end"] = metri(static_cast<std::int64_t>(fine));
      m["kind"] = tipo;
      aggiungi_fonte(m, fonte_di(da, static_cast<std::int64_t>(k)));
      lista.push_back(std::move(m));
    }
    k = fine;
  }
  return lista;
}

// Runs of cells that carry one value of the line data, each with the entry
// that sets it from its first cell, where there is one.
template <typename Valore>
DocumentoJson Modello::tratti(const char* unita, TipoVoce tipo, Valore valore_di) const {
  const FontiPerCella da = fonti(in_.voci, tipo, voce_grammatica(tipo).scostamento, Precedenza::ultima);
  const std::size_t n = celle_note(tipo);
  DocumentoJson lista = DocumentoJson::array();
  for (std::size_t k = 0; k < n;) {
    const std::int64_t da_metri = metri(static_cast<std::int64_t>(k));
    const int valore = valore_di(celle()[k]);
    std::size_t fine = k + 1;
    while (fine < n && valore_di(celle()[fine]) == valore) ++fine;
    DocumentoJson t;
    t["from"] = da_metri;
    t["to"] = metri(static_cast<std::int64_t>(fine));
    t[unita] = valore;
    aggiungi_fonte(t, fonte_di(da, static_cast<std::int64_t>(k)));
    lista.push_back(std::move(t));
    k = fine;
  }
  return lista;
}

// Runs of identical cells: the first index, how many, then every field.
DocumentoJson Modello::celle_a_tratti() const {
  DocumentoJson c;
  c["fields"] = DocumentoJson::array();
  for (const char* nome : {"first", "count", "type", "value1", "value2", "value3", "value4",
                           "signal_time", "approach", "mountain", "speed_steps", "gradient_code",
                           "adhesion"}) {
    c["fields"].push_back(nome);
  }
  DocumentoJson& nomi = c["type_names"] = DocumentoJson::object();
  for (const VoceTipoCella& tipo : voci_tipo_cella()) {
    nomi[std::to_string(tipo.codice)] = stringa_json(tipo.parole);
  }
  DocumentoJson tratti = DocumentoJson::array();
  DocumentoJson autori = DocumentoJson::array();
  const std::size_t n = in_.scenario != nullptr ? celle().size() : 0;
  for (std::size_t k = 0; k < n;) {
    const Cella& x = celle()[k];
    const Posa* autore = posa(k, CosaPosata::tipo);
    std::size_t fine = k + 1;
    while (fine < n && celle()[fine] == x && stessa_scrittura(posa(fine, CosaPosata::tipo), autore)) {
      ++fine;
    }
    tratti.push_back(lista_interi({static_cast<std::int64_t>(k),
                                   static_cast<std::int64_t>(fine - k), x.tipo, x.valore1,
                                   x.valore2, x.valore3, x.valore4, x.tempo_segnale,
                                   x.avvicinamento, x.montagna, x.velocita, x.pendenza,
                                   x.aderenza}));
    autori.push_back(autore_tipo(k));
    k = fine;
  }
  c["runs"] = std::move(tratti);
  c["owners"] = std::move(autori);
  return c;
}

// Every stop marker cell, with the station its first value names.
DocumentoJson Modello::fermate() const {
  DocumentoJson lista = DocumentoJson::array();
  for (std::size_t k = 0; k < celle().size(); ++k) {
    const Cella& c = celle()[k];
    if (c.tipo != kCellaFermata) continue;
    const bool di_stazione = c.valore1 >= 1 && c.valore1 < kRecordPrimoCartello &&
                             record(static_cast<std::size_t>(c.valore1)) != Record{};
    const Posa* p = posa(k, CosaPosata::tipo);
    DocumentoJson f;
    f["cell"] = static_cast<std::int64_t>(k);
    f["position"] = metri(static_cast<std::int64_t>(k));
    f["at"] = metri(static_cast<std::int64_t>(k));
    f["station"] = di_stazione ? stringa_json(record(static_cast<std::size_t>(c.valore1)).nome)
                               : DocumentoJson(nullptr);
    aggiungi_fonte(f, p != nullptr ? voce_del_registro(p->voce) : nullptr);
    lista.push_back(std::move(f));
  }
  return lista;
}

// Every cell with an approach mark, with the station or signal that wrote it
// and, where it wrote over another, what it replaced.
DocumentoJson Modello::avvicinamenti() const {
  DocumentoJson lista = DocumentoJson::array();
  for (std::size_t k = 0; k < celle().size(); ++k) {
    const Cella& c = celle()[k];
    if (c.avvicinamento == 0) continue;
    const Posa* p = posa(k, CosaPosata::avvicinamento);
    DocumentoJson a;
    a["cell"] = static_cast<std::int64_t>(k);
    a["position"] = metri(static_cast<std::int64_t>(k));
    a["at"] = metri(static_cast<std::int64_t>(k));
    a["mark"] = c.avvicinamento;
    aggiungi_proprietario(a, p != nullptr ? voce_del_registro(p->voce) : nullptr);
    if (p != nullptr && p->precedente != 0) {
      DocumentoJson r;
      r["mark"] = p->precedente;
      aggiungi_proprietario(r, voce_del_registro(p->voce_precedente));
      a["replaced"] = std::move(r);
    } else {
      a["replaced"] = nullptr;
    }
    lista.push_back(std::move(a));
  }
  return lista;
}

// Each lane's metre from which it is not known, by the lanes' ids.
DocumentoJson Modello::ignoto_da() const {
  DocumentoJson d = DocumentoJson::object();
  for (const grafico::Corsia& c : grafico::corsie()) {
    d[std::string(c.id)] = intero_o_nullo(grafico::ignoto_della_corsia(in_.ignoti, c.id));
  }
  return d;
}

DocumentoJson Modello::letto_fino_a() const {
  const auto sistema_o_nullo = [](const std::string& testo) {
    return !testo.empty() ? stringa_sistema_json(testo) : DocumentoJson(nullptr);
  };
  DocumentoJson r;
  if (in_.interrotta) {
    r["file"] = sistema_o_nullo(in_.interrotta->file);
    r["line"] = in_.interrotta->riga > 0 ? DocumentoJson(in_.interrotta->riga) : DocumentoJson(nullptr);
    r["position"] = intero_o_nullo(in_.interrotta->posizione);
  } else if (in_.scenario == nullptr && !in_.esito.riuscita) {
    // Nothing was read: a file missing or unreadable.
    r["file"] = sistema_o_nullo(in_.esito.file);
    r["line"] = in_.esito.riga > 0 ? DocumentoJson(in_.esito.riga) : DocumentoJson(nullptr);
    r["position"] = nullptr;
  } else {
    return nullptr;
  }
  return r;
}

DocumentoJson Modello::documento() const {
  DocumentoJson d;
  d["format_version"] = kVersioneModello;
  d["scenario"] = identita();
  d["editor"] = in_.editore;
  d["compile"] = esito();
  diagnostiche(d);
  lunghezze(d);
  d["plan"] = pianta();
  if (in_.scenario != nullptr) {
    d["stations"] = stazioni();
    d["signals"] = segnali();
    d["boards"] = indicatori();
    d["slowdowns"] = rallentamenti();
    d["markers"] = abbattimenti();
    d["signs"] = cartelli();
    d["mountains"] = montagne();
    d["speed_limits"] = tratti("kmh", TipoVoce::velocita,
                               [](const Cella& c) { return velocita_kmh(c.velocita); });
    d["gradients"] = tratti("per_mille", TipoVoce::pendenza,
                            [](const Cella& c) { return pendenza_permille(c.pendenza); });
    d["adhesion"] =
        tratti("value", TipoVoce::aderenza, [](const Cella& c) { return int{c.aderenza}; });
    d["stop_markers"] = fermate();
    d["approach_marks"] = avvicinamenti();
    d["curves"] = curve();
    d["plan_traced"] = quadro_.pianta;
  } else {
    for (const grafico::Corsia& c : grafico::corsie()) d[std::string(c.id)] = DocumentoJson::array();
    d["plan_traced"] = false;
  }
  d["read_until"] = letto_fino_a();
  d["unknown_from"] = ignoto_da();
  d["cells"] = celle_a_tratti();
  d["running"] = in_.marcia != nullptr ? modello_marcia(*in_.marcia) : DocumentoJson(nullptr);
  d["legend"] = legenda();
  d["lanes"] = corsie();
  d["lane_gap"] = grafico::kSpazioCorsie;
  d["greyed"] = grigio();
  return d;
}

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

ScenarioCompilato scenario_da_tabelle(const TabelleScenario& tab) {
  ScenarioCompilato scenario;
  scenario.record = tab.record;
  scenario.celle = tab.celle;
  if (tab.flag_profilo != 0) scenario.profilo = punti_profilo(tab.profilo);
  return scenario;
}

std::string modello_diagnosi(const Analisi& diagnosi, bool editore) {
  const ScenarioCompilato scenario = scenario_da_tabelle(*diagnosi.tabelle);
  IngressoModello ingresso;
  ingresso.id = diagnosi.id;
  ingresso.origine = "description files";
  ingresso.scenario = &scenario;
  ingresso.voci = &diagnosi.verifica.voci.tutte();
  ingresso.registro = diagnosi.registro.get();
  ingresso.diagnostiche = diagnosi.diagnostiche;
  ingresso.esito = esito_vista(diagnosi);
  ingresso.interrotta = lettura_interrotta(diagnosi);
  ingresso.ignoti = ignoti(diagnosi);
  ingresso.editore = editore;
  const std::optional<MarciaCalcolata> marcia = marcia_dei_grafici(diagnosi);
  if (marcia) ingresso.marcia = &*marcia;
  return modello_json(ingresso);
}

std::string modello_json(const IngressoModello& ingresso) {
  ScrittoreJson j;
  j.valore(Modello(ingresso).documento());
  return j.testo();
}

std::string modello_compilati(const IdentitaScenario& id, const ScenarioCompilato& scenario) {
  IngressoModello ingresso;
  ingresso.id = id;
  ingresso.origine = "compiled files";
  ingresso.scenario = &scenario;
  ingresso.esito.riuscita = true;
  return modello_json(ingresso);
}

}  // namespace gs
