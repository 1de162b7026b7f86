/*
 * Turns the stop nodes and station areas of an extract into named stations, ties each to railway
 * graph nodes, and picks one station per name for a route. stazioni_dell_estratto groups the nodes
 * first, then the areas, by comparable name and nearness. stazione_agganciata maps a station's own
 * node ids into the graph, or falls back to the nearest graph node. scegli_stazioni finds and ties
 * each name's candidates, labels the graph's connected parts with a union-find, and keeps the
 * stations on a part that every name reaches. Failures are thrown as ErroreOsm with readable
 * descriptions.
 */
#include "import/stazioni_osm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "base/somiglianza.h"
#include "base/testo_utf8.h"
#include "import/nomi_osm.h"

namespace gs {
namespace {

// Such a node becomes the main one of its group in place of other stop nodes.
bool stazione_o_fermata(const NodoOsm& nodo) {
  const std::string_view railway = valore_etichetta(nodo.etichette, "railway");
  return railway == "station" || railway == "halt";
}

// The stations already grouped, by the name they compare by.
using GruppiPerNome = std::unordered_map<std::string, std::vector<std::size_t>>;

// The station of name `confrontabile` within kRaggioStazione of `punto`.
StazioneOsm* gruppo_vicino(std::vector<StazioneOsm>& stazioni, const GruppiPerNome& gruppi,
                           const std::string& confrontabile, PuntoGeo punto) {
  // Only stations of the same comparable name are measured. The first within kRaggioStazione in
  // insertion order is returned, which is not always the nearest.
  const auto it = gruppi.find(confrontabile);
  if (it == gruppi.end()) return nullptr;
  for (const auto i : it->second) {
    if (geodetica(stazioni[i].punto, punto).metri <= kRaggioStazione) return &stazioni[i];
  }
  return nullptr;
}

// Gives the first node id, or the first area's way id where the station has no node. The place is
// written to seven decimals, about a centimetre.
std::string descrizione(const StazioneOsm& stazione) {
  char luogo[64];
  std::snprintf(luogo, sizeof luogo, "%.7f, %.7f", stazione.punto.lat, stazione.punto.lon);
  const std::string oggetto = stazione.id_nodi.empty()
                                  ? "way " + std::to_string(stazione.id_aree.front())
                                  : "node " + std::to_string(stazione.id_nodi.front());
  return "\"" + testo_visibile(stazione.nome) + "\" (" + oggetto + " at " + luogo + ")";
}

// The nearest graph node to `punto` within kRaggioAggancio.
std::optional<std::size_t> nodo_piu_vicino(const GrafoFerroviario& grafo, PuntoGeo punto) {
  // A box a little wider than the radius leaves most nodes out unmeasured.
  const double gradi_lat = kRaggioAggancio / 100000.0;
  // A degree of longitude shrinks with cos(latitude), so the box widens by its inverse. The floor
  // of 0.01 keeps it finite near the poles. With kRaggioAggancio at 300 the box spans 0.003
  // degrees of latitude, about 334 m.
  const double gradi_lon = gradi_lat / std::max(0.01, std::cos(punto.lat * std::numbers::pi / 180));
  std::optional<std::size_t> migliore;
  // Starting at the radius keeps farther nodes out. The `<=` admits a node at exactly the radius
  // and lets a later node at an equal distance replace an earlier one.
  double minima = kRaggioAggancio;
  for (std::size_t i = 0; i < grafo.punti.size(); ++i) {
    const PuntoGeo& p = grafo.punti[i];
    if (std::abs(p.lat - punto.lat) > gradi_lat || std::abs(p.lon - punto.lon) > gradi_lon) {
      continue;
    }
    const double metri = geodetica(punto, p).metri;
    if (metri <= minima) {
      minima = metri;
      migliore = i;
    }
  }
  return migliore;
}

// The connected parts of the railway: for each graph node, a representative.
std::vector<std::size_t> parti_connesse(const GrafoFerroviario& grafo) {
  // Each node starts as its own parent. radice walks to the root and halves the path by pointing
  // each visited node at its grandparent.
  std::vector<std::size_t> padre(grafo.punti.size());
  std::iota(padre.begin(), padre.end(), std::size_t{0});
  const auto radice = [&](std::size_t n) {
    while (padre[n] != n) n = padre[n] = padre[padre[n]];
    return n;
  };
  // Each arc merges two parts by hanging the root of `da` under the root of `a`. Arcs 0-1 and 1-2
  // on three nodes leave the parents [1, 2, 2].
  for (const auto& arco : grafo.archi) padre[radice(arco.da)] = radice(arco.a);
  // Flattening turns each entry into its root, so two nodes share a part exactly when their
  // entries are equal. The example above becomes [2, 2, 2].
  for (std::size_t n = 0; n < padre.size(); ++n) padre[n] = radice(n);
  return padre;
}

std::vector<std::size_t> parti_di(const StazioneOsm& stazione,
                                  const std::vector<std::size_t>& parti) {
  std::vector<std::size_t> sue;
  for (const auto n : stazione.nodi_grafo) sue.push_back(parti[n]);
  std::sort(sue.begin(), sue.end());
  sue.erase(std::unique(sue.begin(), sue.end()), sue.end());
  return sue;
}

std::string elenco_nomi(const std::vector<std::string>& nomi) {
  std::string testo;
  for (std::size_t i = 0; i < nomi.size(); ++i) {
    // A comma goes between names and "and" before the last one. Three names give "A", "B" and "C".
    if (i > 0) testo += i + 1 == nomi.size() ? " and " : ", ";
    testo += "\"" + testo_visibile(nomi[i]) + "\"";
  }
  return testo;
}

// The stations of each name that stand on the railway.
std::vector<std::vector<StazioneOsm>> candidate(const std::vector<std::string>& nomi,
                                                const std::vector<StazioneOsm>& stazioni,
                                                const EstrattoOsm& estratto,
                                                const GrafoFerroviario& grafo) {
  std::vector<std::vector<StazioneOsm>> per_nome;
  for (const auto& nome : nomi) {
    std::vector<StazioneOsm> sulla_ferrovia;
    // stazioni_di_nome throws where no station has the name, so trovate holds at least one station
    // and front() below has a station to describe.
    const std::vector<StazioneOsm> trovate = stazioni_di_nome(stazioni, nome);
    for (const auto& s : trovate) {
      StazioneOsm agganciata = stazione_agganciata(s, estratto, grafo);
      if (!agganciata.nodi_grafo.empty()) sulla_ferrovia.push_back(std::move(agganciata));
    }
    if (sulla_ferrovia.empty()) {
      throw ErroreOsm("the station " + descrizione(trovate.front()) + " lies more than " +
                      std::to_string(static_cast<int>(kRaggioAggancio)) + " m from any railway");
    }
    per_nome.push_back(std::move(sulla_ferrovia));
  }
  return per_nome;
}

}  // namespace

std::vector<StazioneOsm> stazioni_dell_estratto(const EstrattoOsm& estratto) {
  std::vector<StazioneOsm> stazioni;
  GruppiPerNome gruppi;
  for (const auto& nodo : estratto.nodi) {
    if (!e_fermata(nodo.etichette)) continue;
    const std::string nome(valore_etichetta(nodo.etichette, "name"));
    const std::string confrontabile = nome_confrontabile(nome);
    const PuntoGeo punto{nodo.lat, nodo.lon};
    // The pointer into `stazioni` is used only in the branches that do not push_back, because
    // growing the vector may move its elements.
    StazioneOsm* gruppo = gruppo_vicino(stazioni, gruppi, confrontabile, punto);
    if (gruppo == nullptr) {
      gruppi[confrontabile].push_back(stazioni.size());
      stazioni.push_back(StazioneOsm{nome, {nodo.id}, punto, {}, {}});
    } else if (stazione_o_fermata(nodo) &&
               (gruppo->id_nodi.empty() ||
                !stazione_o_fermata(*trova_nodo(estratto, gruppo->id_nodi.front())))) {
      // A station node speaks for the station before its stop positions.
      gruppo->id_nodi.insert(gruppo->id_nodi.begin(), nodo.id);
      // The station node also takes over the group's name and place, so later nodes and areas are
      // measured from it.
      gruppo->nome = nome;
      gruppo->punto = punto;
    } else {
      // A further stop node, or a second station node, goes after the main one and leaves the name
      // and place unchanged.
      gruppo->id_nodi.push_back(nodo.id);
    }
  }
  // The areas after the nodes: an area joins the station its nodes make.
  for (const auto& area : estratto.aree) {
    const std::string nome(valore_etichetta(area.etichette, "name"));
    const std::string confrontabile = nome_confrontabile(nome);
    const PuntoGeo punto{area.lat, area.lon};
    StazioneOsm* gruppo = gruppo_vicino(stazioni, gruppi, confrontabile, punto);
    if (gruppo == nullptr) {
      gruppi[confrontabile].push_back(stazioni.size());
      // An area with no matching station nearby founds one without nodes, placed at the area's
      // point.
      stazioni.push_back(StazioneOsm{nome, {}, punto, {}, {area.id}});
    } else {
      gruppo->id_aree.push_back(area.id);
    }
  }
  return stazioni;
}

StazioneOsm stazione_agganciata(StazioneOsm stazione, const EstrattoOsm&,
                                const GrafoFerroviario& grafo) {
  // The graph nodes carried in are cleared first, so snapping a station that was already snapped
  // gives the same nodes again.
  stazione.nodi_grafo.clear();
  for (const auto id : stazione.id_nodi) {
    if (const auto n = nodo_del_grafo(grafo, id)) stazione.nodi_grafo.push_back(*n);
  }
  // The fallback runs only when none of the station's own nodes is in the graph, and it adds one
  // node at most.
  if (stazione.nodi_grafo.empty()) {
    if (const auto n = nodo_piu_vicino(grafo, stazione.punto)) stazione.nodi_grafo.push_back(*n);
  }
  std::sort(stazione.nodi_grafo.begin(), stazione.nodi_grafo.end());
  stazione.nodi_grafo.erase(std::unique(stazione.nodi_grafo.begin(), stazione.nodi_grafo.end()),
                            stazione.nodi_grafo.end());
  return stazione;
}

std::vector<StazioneOsm> stazioni_di_nome(const std::vector<StazioneOsm>& stazioni,
                                          std::string_view nome) {
  const std::string cercato = nome_confrontabile(nome);
  std::vector<StazioneOsm> trovate;
  // confrontabili matches `stazioni` index for index, so the suggested name leads back to the
  // station whose own spelling is shown.
  std::vector<std::string> confrontabili;
  for (const auto& s : stazioni) {
    const std::string c = nome_confrontabile(s.nome);
    if (c == cercato) trovate.push_back(s);
    confrontabili.push_back(c);
  }
  if (!trovate.empty()) return trovate;
  std::string messaggio = "no station or halt is named \"" + testo_visibile(nome) + "\"";
  if (const auto simile = somigliante(cercato, confrontabili)) {
    const auto it = std::find(confrontabili.begin(), confrontabili.end(), *simile);
    messaggio +=
        "; did you mean \"" +
        testo_visibile(stazioni[static_cast<std::size_t>(it - confrontabili.begin())].nome) + "\"?";
  }
  throw ErroreOsm(messaggio);
}

std::vector<StazioneOsm> scegli_stazioni(const std::vector<std::string>& nomi,
                                         const std::vector<StazioneOsm>& stazioni,
                                         const EstrattoOsm& estratto,
                                         const GrafoFerroviario& grafo) {
  const std::vector<std::vector<StazioneOsm>> per_nome = candidate(nomi, stazioni, estratto, grafo);
  const std::vector<std::size_t> parti = parti_connesse(grafo);
  // The connected parts holding a station of every name.
  std::optional<std::vector<std::size_t>> comuni;
  for (const auto& candidati : per_nome) {
    std::vector<std::size_t> del_nome;
    for (const auto& s : candidati) {
      const auto sue = parti_di(s, parti);
      del_nome.insert(del_nome.end(), sue.begin(), sue.end());
    }
    std::sort(del_nome.begin(), del_nome.end());
    // The first name's parts seed the set. Each later name narrows it by sorted intersection, so
    // only parts holding a station of every name remain.
    if (!comuni) {
      comuni = del_nome;
      continue;
    }
    std::vector<std::size_t> restano;
    std::set_intersection(comuni->begin(), comuni->end(), del_nome.begin(), del_nome.end(),
                          std::back_inserter(restano));
    comuni = std::move(restano);
  }
  // With no names at all, comuni is never set, so this also throws, listing no names.
  if (!comuni || comuni->empty()) {
    throw ErroreOsm("no railway joins the stations " + elenco_nomi(nomi));
  }
  std::vector<StazioneOsm> scelte;
  // Each part left came from some candidate of every name, so restano holds at least one station
  // for each name.
  for (const auto& candidati : per_nome) {
    std::vector<const StazioneOsm*> restano;
    for (const auto& s : candidati) {
      const auto sue = parti_di(s, parti);
      if (std::find_first_of(sue.begin(), sue.end(), comuni->begin(), comuni->end()) != sue.end()) {
        restano.push_back(&s);
      }
    }
    // Two candidates of one name on a common part cannot be told apart, so the choice is refused.
    // Only the first two are named.
    if (restano.size() > 1) {
      throw ErroreOsm("two stations on the railway are named \"" +
                      testo_visibile(restano[0]->nome) + "\": " + descrizione(*restano[0]) +
                      " and " + descrizione(*restano[1]));
    }
    scelte.push_back(*restano.front());
  }
  return scelte;
}

}  // namespace gs
