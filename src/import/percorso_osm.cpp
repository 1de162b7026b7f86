/*
 * Finds a route through the named stops with Dijkstra over states that pair the current leg with
 * the last arc taken, so the turn from the incoming arc can be checked. A train may not turn back
 * on a segment. At a switch, which is a node with three or more distinct neighbours, it may not
 * turn by kDeviazioneMassima degrees or more. Running lines are tried first, and service tracks
 * are allowed only if that finds nothing. The found arcs become a PercorsoOsm with cumulative
 * chainages.
 */
#include "import/percorso_osm.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <string>
#include <utility>

#include "base/testo_utf8.h"

namespace gs {
namespace {

constexpr std::size_t kNessuno = std::numeric_limits<std::size_t>::max();

// How far the bearing `dopo` turns from `prima`, degrees from 0 to 180.
double deviazione(double prima, double dopo) {
  // Example: from 170 to -170 the difference is 340, which folds to a 20-degree turn.
  const double d = std::fmod(std::abs(dopo - prima), 360.0);
  return d > 180 ? 360 - d : d;
}

// The distinct neighbours of graph node `nodo`: a switch has three or more.
std::size_t vicini(const GrafoFerroviario& grafo, std::size_t nodo) {
  std::vector<std::size_t> altri;
  for (const auto a : grafo.uscenti[nodo]) altri.push_back(grafo.archi[a].a);
  std::sort(altri.begin(), altri.end());
  // Distinct ends are counted, so two arcs to the same neighbour count once.
  return static_cast<std::size_t>(std::unique(altri.begin(), altri.end()) - altri.begin());
}

// Whether a train arriving on arc `arrivo` may go on along arc `partenza`.
bool prosecuzione_ammessa(const GrafoFerroviario& grafo, const std::vector<bool>& scambio,
                          std::size_t arrivo, std::size_t partenza) {
  const ArcoFerroviario& in = grafo.archi[arrivo];
  const ArcoFerroviario& out = grafo.archi[partenza];
  if (out.a == in.da) return false;  // back where it came from
  // Away from switches the bearing is not checked.
  return !scambio[in.a] || deviazione(in.azimut_arrivo, out.azimut_partenza) < kDeviazioneMassima;
}

bool contiene(const std::vector<std::size_t>& ordinati, std::size_t n) {
  return std::binary_search(ordinati.begin(), ordinati.end(), n);
}

// The search over (leg, arc) states; the arcs of the route found, or none.
std::optional<std::vector<std::size_t>> cerca(const GrafoFerroviario& grafo,
                                              const std::vector<StazioneOsm>& tappe,
                                              const std::vector<bool>& scambio, bool con_servizio) {
  const std::size_t archi = grafo.archi.size();
  const std::size_t tratte = tappe.size() - 1;
  // The state index is leg * arcs + arc, so each leg has its own copy of every arc.
  std::vector<double> distanza(tratte * archi, std::numeric_limits<double>::infinity());
  std::vector<std::size_t> precedente(tratte * archi, kNessuno);
  using Voce = std::pair<double, std::size_t>;
  std::priority_queue<Voce, std::vector<Voce>, std::greater<>> coda;
  const auto rilassa = [&](std::size_t stato, double d, std::size_t da) {
    if (d < distanza[stato]) {
      distanza[stato] = d;
      precedente[stato] = da;
      coda.emplace(d, stato);
    }
  };
  for (const auto n : tappe.front().nodi_grafo) {
    for (const auto a : grafo.uscenti[n]) {
      // Seeds every arc leaving any node of the origin, costing its full length, with no
      // predecessor.
      if (con_servizio || !grafo.archi[a].di_servizio) rilassa(a, grafo.archi[a].metri, kNessuno);
    }
  }
  while (!coda.empty()) {
    const auto [d, stato] = coda.top();
    coda.pop();
    // Skips queue entries made stale by a shorter distance found later.
    if (d > distanza[stato]) continue;
    const std::size_t tratta = stato / archi;
    const std::size_t arco = stato % archi;
    const std::size_t nodo = grafo.archi[arco].a;
    // binary_search relies on each stop's nodi_grafo being sorted.
    if (contiene(tappe[tratta + 1].nodi_grafo, nodo)) {
      if (tratta + 1 == tratte) {
        std::vector<std::size_t> percorso;
        for (std::size_t s = stato; s != kNessuno; s = precedente[s]) {
          // Reaching a stop adds a state with the same arc on the next leg; this check keeps that
          // arc only once in the route.
          if (percorso.empty() || percorso.back() != s % archi) percorso.push_back(s % archi);
        }
        std::reverse(percorso.begin(), percorso.end());
        return percorso;
      }
      // Moving to the next leg costs nothing and keeps the arc, so the turn limits still hold at
      // the stop.
      rilassa(stato + archi, d, stato);  // the stop reached: on to the next leg
    }
    for (const auto dopo : grafo.uscenti[nodo]) {
      if (!con_servizio && grafo.archi[dopo].di_servizio) continue;
      if (!prosecuzione_ammessa(grafo, scambio, arco, dopo)) continue;
      rilassa(tratta * archi + dopo, d + grafo.archi[dopo].metri, stato);
    }
  }
  return std::nullopt;
}

PercorsoOsm percorso_di(const GrafoFerroviario& grafo, const std::vector<std::size_t>& archi) {
  PercorsoOsm p;
  const auto aggiungi = [&](std::size_t nodo, double progressiva) {
    p.nodi.push_back(nodo);
    p.punti.push_back(grafo.punti[nodo]);
    p.progressive.push_back(progressiva);
  };
  // The route starts at the first arc's origin with chainage zero; each arc adds its end node at
  // the running total.
  aggiungi(grafo.archi[archi.front()].da, 0);
  for (const auto a : archi) {
    const ArcoFerroviario& arco = grafo.archi[a];
    aggiungi(arco.a, p.progressive.back() + arco.metri);
    p.archi.push_back(a);
    // A way is listed again only when the route leaves it and later returns to it.
    if (p.vie.empty() || p.vie.back() != arco.via) p.vie.push_back(arco.via);
    p.di_servizio = p.di_servizio || arco.di_servizio;
  }
  return p;
}

std::string nomi_tappe(const std::vector<StazioneOsm>& tappe) {
  std::string testo = "from \"" + testo_visibile(tappe.front().nome) + "\"";
  for (std::size_t i = 1; i + 1 < tappe.size(); ++i) {
    testo += (i == 1 ? " via \"" : ", \"") + testo_visibile(tappe[i].nome) + "\"";
  }
  return testo + " to \"" + testo_visibile(tappe.back().nome) + "\"";
}

}  // namespace

PercorsoOsm trova_percorso(const GrafoFerroviario& grafo, const std::vector<StazioneOsm>& tappe) {
  if (tappe.size() < 2) throw ErroreOsm("a route needs an origin and a destination");
  for (std::size_t i = 1; i < tappe.size(); ++i) {
    // Only consecutive repeats are refused; a station may appear again later in the list.
    if (tappe[i].stessa(tappe[i - 1])) {
      throw ErroreOsm("the route names the station \"" + testo_visibile(tappe[i].nome) +
                      "\" twice in a row");
    }
  }
  std::vector<bool> scambio(grafo.punti.size());
  // Switches are found once per call, before either search.
  for (std::size_t n = 0; n < scambio.size(); ++n) scambio[n] = vicini(grafo, n) >= 3;
  // The search without service tracks runs first, so a route on running lines wins even when a
  // service track would give a shorter one.
  for (const bool con_servizio : {false, true}) {
    if (const auto archi = cerca(grafo, tappe, scambio, con_servizio))
      return percorso_di(grafo, *archi);
  }
  throw ErroreOsm("no route leads " + nomi_tappe(tappe) +
                  " without turning back or taking a switch at more than " +
                  std::to_string(static_cast<int>(kDeviazioneMassima)) + " degrees");
}

}  // namespace gs
