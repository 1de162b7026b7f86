// The entries of two scenarios matched by kind and identity. An entry without
// a position (route length, clock, ...) is matched by its keyword's row, the
// first with the first; a station by its name and position, else by its name
// (moved), else (renamed) by its position; every other entry by its position. Entries left over on both
// sides are one entry moved only where that is sure: one on each side, within
// kSpostamentoMassimo of each other, of one kind (a signal: the same left and
// right kinds), with no other entry of their kind between them on either side.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "inspect/confronto_autore.h"
#include "inspect/confronto_testo.h"
#include "language/grammatica.h"
#include "model/unita_reali.h"

namespace gs {
namespace {

struct CampoVoce {
  std::string etichetta;
  std::string valore;
  std::string unita;
};

// An entry in the author's terms.
struct VoceAutore {
  const VoceLetta* voce = nullptr;
  std::string tipo;   // "slowdown", "progressive one"
  std::string nome;   // "slowdown", "station SIGNA"
  bool con_posizione = false;
  std::int64_t posizione = 0;
  std::string genere;  // what a moved entry keeps: a signal's two kinds
  std::vector<CampoVoce> campi;
  bool abbinata = false;
};

std::string numero(std::int64_t valore, std::string_view unita) {
  return unita == "m" ? con_migliaia(valore) : std::to_string(valore);
}

std::int64_t valore(const VoceLetta& v, std::size_t i) {
  return i < v.valori.size() ? v.valori[i] : 0;
}

// "4 1 0": values i .. i + n - 1.
std::string gruppo(const VoceLetta& v, std::size_t i, std::size_t n) {
  std::string testo;
  for (std::size_t k = i; k < i + n; ++k) {
    if (!testo.empty()) testo += ' ';
    testo += std::to_string(valore(v, k));
  }
  return testo;
}

// The keyword field as the line file writes it, from the entry's column to
// the comma (the row's word is all the entry keeps).
std::string_view parola_scritta(const VoceLetta& v, std::string_view testo) {
  std::size_t inizio = 0;
  for (std::int64_t riga = 1; riga < v.riga; ++riga) {
    const std::size_t a_capo = testo.find('\n', inizio);
    if (a_capo == std::string_view::npos) return {};
    inizio = a_capo + 1;
  }
  std::string_view riga = testo.substr(inizio);
  riga = riga.substr(0, std::min(riga.find('\n'), riga.find(',')));
  const auto colonna = static_cast<std::size_t>(std::max<std::int64_t>(v.colonna - 1, 0));
  return colonna < riga.size() ? riga.substr(colonna) : std::string_view{};
}

std::string ordinale(std::string_view parola) {
  const std::string_view ultima = parola.substr(parola.rfind(' ') + 1);
  if (ultima == "uno") return "one";
  if (ultima == "due") return "two";
  if (ultima == "tre") return "three";
  return std::string(ultima);
}

std::string nome_tipo(const VoceLetta& v) {
  switch (v.tipo) {
    case TipoVoce::lunghezza: return "route length";
    case TipoVoce::progressiva: return "progressive " + ordinale(v.parola);
    case TipoVoce::sfondo: return "background " + ordinale(v.parola);
    case TipoVoce::ripetizione: return "signal repetition";
    case TipoVoce::pendenza: return "gradient";
    case TipoVoce::curva: return "curve";
    case TipoVoce::indicatore: return "speed board";
    case TipoVoce::montagna: return "mountain stretch";
    case TipoVoce::cartello: return "sign";
    case TipoVoce::vetture: return "coaches";
    case TipoVoce::massa_frenata: return "braked mass";
    case TipoVoce::sabbia: return "sand";
    case TipoVoce::orologio: return "clock";
    case TipoVoce::aderenza: return "adhesion";
    case TipoVoce::velocita: return "speed limit";
    case TipoVoce::stazione: return "station";
    case TipoVoce::segnale: return "signal";
    case TipoVoce::rallentamento: return "slowdown";
    case TipoVoce::abbattimento: break;
  }
  return "abbattimento marker";
}

// The row of the grammar an entry was read by.
std::size_t riga_grammatica(const VoceLetta& v) {
  const auto righe = grammatica();
  for (std::size_t i = 0; i < righe.size(); ++i) {
    if (righe[i].tipo == v.tipo && righe[i].parola == v.parola) return i;
  }
  return righe.size();
}

// Every number of the entry but its position, by the grammar's names.
std::vector<CampoVoce> campi_grammatica(const VoceLetta& v) {
  const VoceGrammatica& regola = voce_grammatica(v.tipo);
  std::vector<CampoVoce> campi;
  for (std::size_t i = 0; i < regola.campi.size() && i < v.valori.size(); ++i) {
    if (static_cast<int>(i) == regola.campo_posizione) continue;
    const CampoGrammatica& campo = regola.campi[i];
    campi.push_back({std::string(campo.nome), numero(v.valori[i], campo.unita),
                     std::string(campo.unita)});
  }
  return campi;
}

std::vector<CampoVoce> campi_voce(const VoceLetta& v, std::string_view testo_linea) {
  switch (v.tipo) {
    case TipoVoce::segnale:
      return {{"left kind", std::to_string(valore(v, 1)), ""},
              {"left aspects", gruppo(v, 2, 3), ""},
              {"rapp", std::to_string(valore(v, 5)), ""},
              {"right kind", std::to_string(valore(v, 6)), ""},
              {"right aspects", gruppo(v, 7, 3), ""},
              {"signal time", std::to_string(valore(v, 10)), "s"}};
    case TipoVoce::indicatore:
      return {{"left speeds", gruppo(v, 1, 3), "km/h"},
              {"left stripes", std::to_string(valore(v, 4)), ""},
              {"right speeds", gruppo(v, 5, 3), "km/h"},
              {"right stripes", std::to_string(valore(v, 8)), ""}};
    case TipoVoce::rallentamento:
      return {{"speed", std::to_string(valore(v, 1)), "km/h"},
              {"length", con_migliaia(valore(v, 2)), "m"},
              {"f_tt", std::to_string(valore(v, 3)), ""},
              {"f_ta", std::to_string(valore(v, 4)), ""},
              {"d_v", std::to_string(valore(v, 5)), ""}};
    case TipoVoce::orologio:
      return {{"", testo_orologio(valore(v, 0), valore(v, 1), valore(v, 2)), ""}};
    case TipoVoce::cartello:
      return {{"", tra_virgolette(v.nome), ""}};
    case TipoVoce::curva: {
      const std::string_view parola = parola_scritta(v, testo_linea);
      const auto k = curvatura(parola);
      const auto cifra = std::find_if(parola.begin(), parola.end(),
                                      [](char c) { return c >= '1' && c <= '6'; });
      std::vector<CampoVoce> campi;
      if (k) campi.push_back({"side", *k < 0 ? "left" : "right", ""});
      if (cifra != parola.end()) campi.push_back({"sharpness", std::string(1, *cifra), ""});
      campi.push_back({"length", con_migliaia(valore(v, 1)), "m"});
      return campi;
    }
    case TipoVoce::ripetizione: {
      std::vector<CampoVoce> campi = campi_grammatica(v);
      if (const auto codici = codici_ripetizione(parola_scritta(v, testo_linea))) {
        campi.push_back({"codes", std::to_string(*codici), ""});
      }
      return campi;
    }
    case TipoVoce::stazione: {
      std::vector<CampoVoce> campi = campi_grammatica(v);
      if (campi.size() >= 3) {  // hours, minutes, seconds: one time
        campi.resize(campi.size() - 3);
        campi.push_back({"time", testo_orologio(valore(v, 13), valore(v, 14), valore(v, 15)), ""});
      }
      return campi;
    }
    default: break;
  }
  std::vector<CampoVoce> campi = campi_grammatica(v);
  if (campi.size() == 1) campi[0].etichetta.clear();  // one value: the entry's own name says it
  return campi;
}

VoceAutore voce_autore(const VoceLetta& v, std::string_view testo_linea) {
  VoceAutore voce;
  voce.voce = &v;
  voce.tipo = nome_tipo(v);
  voce.nome = voce.tipo;
  if (v.tipo == TipoVoce::stazione) voce.nome += " " + v.nome;
  voce.con_posizione = voce_grammatica(v.tipo).campo_posizione >= 0;
  voce.posizione = v.posizione;
  if (v.tipo == TipoVoce::segnale) {
    voce.genere = std::to_string(valore(v, 1)) + "," + std::to_string(valore(v, 6));
  }
  voce.campi = campi_voce(v, testo_linea);
  return voce;
}

// The entries of one side, by what is matched together: a keyword's row
// for entries without a position, else the kind.
using Gruppi = std::map<std::string, std::vector<VoceAutore>>;

Gruppi gruppi(const LatoAutore& lato) {
  Gruppi g;
  if (lato.voci == nullptr) return g;
  for (const VoceLetta& v : *lato.voci) {
    VoceAutore voce = voce_autore(v, lato.testo_linea);
    const std::string chiave_gruppo = voce.con_posizione ? voce.tipo : std::string(v.parola);
    g[chiave_gruppo].push_back(std::move(voce));
  }
  return g;
}

LuogoAutore luogo(const LatoAutore& lato, const VoceAutore& voce) {
  LuogoAutore l;
  l.file = lato.cartella != nullptr ? lato.cartella->file(voce.voce->file) : voce.voce->file;
  l.riga = voce.voce->riga;
  return l;
}

struct Confronto {
  const LatoAutore& a;
  const LatoAutore& b;
  std::size_t ordine = 0;  // the grammar row of the entries being matched
  std::vector<std::pair<std::size_t, DifferenzaAutore>> differenze;

  DifferenzaAutore base(const VoceAutore* va, const VoceAutore* vb) const {
    const VoceAutore& v = va != nullptr ? *va : *vb;
    DifferenzaAutore d;
    d.caratteristica = chiave(v.tipo);
    d.nome = v.nome;
    if (va != nullptr) {
      d.luogo_a = luogo(a, *va);
      if (va->con_posizione) d.posizione_a = va->posizione;
    }
    if (vb != nullptr) {
      d.luogo_b = luogo(b, *vb);
      if (vb->con_posizione) d.posizione_b = vb->posizione;
    }
    return d;
  }

  void da_sola(const VoceAutore& v, bool in_a) {
    DifferenzaAutore d = in_a ? base(&v, nullptr) : base(nullptr, &v);
    d.cambio = in_a ? CambioAutore::rimosso : CambioAutore::aggiunto;
    for (const CampoVoce& c : v.campi) {
      CampoCambiato campo{c.etichetta, std::nullopt, std::nullopt, c.unita};
      (in_a ? campo.prima : campo.dopo) = c.valore;
      d.campi.push_back(std::move(campo));
    }
    differenze.emplace_back(ordine, std::move(d));
  }

  void coppia(VoceAutore& va, VoceAutore& vb) {
    va.abbinata = vb.abbinata = true;
    DifferenzaAutore d = base(&va, &vb);
    if (va.voce->nome != vb.voce->nome && va.voce->tipo == TipoVoce::stazione) {
      d.campi.push_back({"name", tra_virgolette(va.voce->nome), tra_virgolette(vb.voce->nome), ""});
    }
    for (std::size_t i = 0; i < std::max(va.campi.size(), vb.campi.size()); ++i) {
      const CampoVoce* ca = i < va.campi.size() ? &va.campi[i] : nullptr;
      const CampoVoce* cb = i < vb.campi.size() ? &vb.campi[i] : nullptr;
      if (ca != nullptr && cb != nullptr && ca->valore == cb->valore) continue;
      const CampoVoce& c = ca != nullptr ? *ca : *cb;
      d.campi.push_back({c.etichetta, ca ? std::optional(ca->valore) : std::nullopt,
                         cb ? std::optional(cb->valore) : std::nullopt, c.unita});
    }
    const bool spostata = va.con_posizione && va.posizione != vb.posizione;
    if (spostata) d.cambio = CambioAutore::spostato;
    else if (d.campi.empty()) return;
    differenze.emplace_back(ordine, std::move(d));
  }
};

// Matches the i-th entry of each side that `chiave` gives the same key.
template <typename Chiave>
void abbina_per(std::vector<VoceAutore>& va, std::vector<VoceAutore>& vb, Confronto& c,
                Chiave&& chiave) {
  std::map<decltype(chiave(va.front())), std::vector<VoceAutore*>> in_b;
  for (VoceAutore& v : vb) {
    if (!v.abbinata) in_b[chiave(v)].push_back(&v);
  }
  std::map<decltype(chiave(va.front())), std::size_t> presi;
  for (VoceAutore& v : va) {
    if (v.abbinata) continue;
    const auto trovate = in_b.find(chiave(v));
    if (trovate == in_b.end()) continue;
    std::size_t& n = presi[trovate->first];
    if (n < trovate->second.size()) c.coppia(v, *trovate->second[n++]);
  }
}

// How many of `posizioni` (sorted) lie in [da, a].
std::size_t tra(const std::vector<std::int64_t>& posizioni, std::int64_t da, std::int64_t a) {
  return static_cast<std::size_t>(std::upper_bound(posizioni.begin(), posizioni.end(), a) -
                                  std::lower_bound(posizioni.begin(), posizioni.end(), da));
}

std::vector<std::int64_t> posizioni(const std::vector<VoceAutore>& voci) {
  std::vector<std::int64_t> p;
  for (const VoceAutore& v : voci) p.push_back(v.posizione);
  std::sort(p.begin(), p.end());
  return p;
}

// Whether `x` and `y`, left over on the two sides, may be one entry moved.
bool spostabile(const VoceAutore& x, const VoceAutore& y, const std::vector<std::int64_t>& pa,
                const std::vector<std::int64_t>& pb) {
  if (x.genere != y.genere) return false;
  const std::int64_t da = std::min(x.posizione, y.posizione);
  const std::int64_t a = std::max(x.posizione, y.posizione);
  if (a - da > kSpostamentoMassimo) return false;
  return tra(pa, da, a) == 1 && tra(pb, da, a) == 1;
}

// The entries of `voci` left over, by position.
std::vector<VoceAutore*> rimaste(std::vector<VoceAutore>& voci) {
  std::vector<VoceAutore*> r;
  for (VoceAutore& v : voci) {
    if (!v.abbinata) r.push_back(&v);
  }
  std::stable_sort(r.begin(), r.end(), [](const VoceAutore* x, const VoceAutore* y) {
    return x->posizione < y->posizione;
  });
  return r;
}

// The one entry of `altre` (left over, by position) that `x` may have moved
// to or from; none where there are none or several.
template <typename Spostabile>
VoceAutore* unica_vicina(const VoceAutore& x, const std::vector<VoceAutore*>& altre,
                         Spostabile&& spostabile) {
  auto y = std::lower_bound(altre.begin(), altre.end(), x.posizione - kSpostamentoMassimo,
                            [](const VoceAutore* v, std::int64_t p) { return v->posizione < p; });
  VoceAutore* unica = nullptr;
  for (; y != altre.end() && (*y)->posizione <= x.posizione + kSpostamentoMassimo; ++y) {
    if ((*y)->abbinata || !spostabile(x, **y)) continue;
    if (unica != nullptr) return nullptr;
    unica = *y;
  }
  return unica;
}

void abbina_spostate(std::vector<VoceAutore>& va, std::vector<VoceAutore>& vb, Confronto& c) {
  const std::vector<std::int64_t> pa = posizioni(va);
  const std::vector<std::int64_t> pb = posizioni(vb);
  const std::vector<VoceAutore*> ra = rimaste(va);
  const std::vector<VoceAutore*> rb = rimaste(vb);
  const auto da_a = [&](const VoceAutore& x, const VoceAutore& y) { return spostabile(x, y, pa, pb); };
  const auto da_b = [&](const VoceAutore& y, const VoceAutore& x) { return spostabile(x, y, pa, pb); };
  for (VoceAutore* x : ra) {
    VoceAutore* y = unica_vicina(*x, rb, da_a);
    if (y != nullptr && unica_vicina(*y, ra, da_b) == x) c.coppia(*x, *y);
  }
}

void confronta_gruppo(std::vector<VoceAutore>& va, std::vector<VoceAutore>& vb, Confronto& c) {
  const VoceAutore& una = va.empty() ? vb.front() : va.front();
  c.ordine = riga_grammatica(*una.voce);
  if (una.voce->tipo == TipoVoce::stazione) {
    abbina_per(va, vb, c,
               [](const VoceAutore& v) { return std::make_pair(v.voce->nome, v.posizione); });
    abbina_per(va, vb, c, [](const VoceAutore& v) { return v.voce->nome; });
    abbina_per(va, vb, c, [](const VoceAutore& v) { return v.posizione; });
  } else if (una.con_posizione) {
    abbina_per(va, vb, c, [](const VoceAutore& v) { return v.posizione; });
    abbina_spostate(va, vb, c);
  } else {
    abbina_per(va, vb, c, [](const VoceAutore&) { return 0; });
  }
  for (const VoceAutore& v : va) {
    if (!v.abbinata) c.da_sola(v, true);
  }
  for (const VoceAutore& v : vb) {
    if (!v.abbinata) c.da_sola(v, false);
  }
}

// Those without a position first, in the order of the grammar's rows, then
// by position.
bool prima_di(const std::pair<std::size_t, DifferenzaAutore>& x,
              const std::pair<std::size_t, DifferenzaAutore>& y) {
  const auto px = x.second.posizione_a ? x.second.posizione_a : x.second.posizione_b;
  const auto py = y.second.posizione_a ? y.second.posizione_a : y.second.posizione_b;
  if (px.has_value() != py.has_value()) return !px.has_value();
  if (!px) return x.first < y.first;
  return *px < *py;
}

}  // namespace

void confronta_voci(const LatoAutore& a, const LatoAutore& b,
                    std::vector<DifferenzaAutore>& differenze) {
  Gruppi ga = gruppi(a);
  Gruppi gb = gruppi(b);
  Confronto c{a, b, 0, {}};
  for (auto& [chiave_gruppo, voci_a] : ga) confronta_gruppo(voci_a, gb[chiave_gruppo], c);
  for (auto& [chiave_gruppo, voci_b] : gb) {
    if (ga.count(chiave_gruppo) == 0) {
      std::vector<VoceAutore> nessuna;
      confronta_gruppo(nessuna, voci_b, c);
    }
  }
  std::stable_sort(c.differenze.begin(), c.differenze.end(), prima_di);
  for (auto& [ordine, d] : c.differenze) {
    componi_autore(d);
    differenze.push_back(std::move(d));
  }
}

}  // namespace gs
