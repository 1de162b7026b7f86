#include "import/progressive_osm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace gs {
namespace {

// Metres of a degree of latitude, near enough for the foot of a place on a
// segment: the chainage itself is measured on the ellipsoid.
constexpr double kMetriGrado = 111320;

struct Piano {
  double x = 0;
  double y = 0;
};

Piano nel_piano(PuntoGeo origine, PuntoGeo p) {
  const double coseno = std::cos(origine.lat * std::numbers::pi / 180);
  return {(p.lon - origine.lon) * coseno * kMetriGrado, (p.lat - origine.lat) * kMetriGrado};
}

// Whether a station stands near the route, judged cheaply before the search
// for its railway node.
bool vicina(const PercorsoOsm& percorso, PuntoGeo punto) {
  return proietta(percorso, punto).distanza <= kRaggioAggancio;
}

}  // namespace

ProiezioneSulPercorso proietta(const PercorsoOsm& percorso, PuntoGeo punto) {
  ProiezioneSulPercorso migliore{0, std::numeric_limits<double>::infinity()};
  for (std::size_t i = 1; i < percorso.punti.size(); ++i) {
    const PuntoGeo a = percorso.punti[i - 1];
    const Piano b = nel_piano(a, percorso.punti[i]);
    const Piano p = nel_piano(a, punto);
    const double quadrato = b.x * b.x + b.y * b.y;
    const double t = quadrato > 0 ? std::clamp((p.x * b.x + p.y * b.y) / quadrato, 0.0, 1.0) : 0.0;
    const double distanza = std::hypot(p.x - t * b.x, p.y - t * b.y);
    if (distanza < migliore.distanza) {
      const double tratto = percorso.progressive[i] - percorso.progressive[i - 1];
      migliore = {percorso.progressive[i - 1] + t * tratto, distanza};
    }
  }
  return migliore;
}

std::vector<StazioneSulPercorso> stazioni_sul_percorso(const PercorsoOsm& percorso,
                                                       const std::vector<StazioneOsm>& stazioni,
                                                       const EstrattoOsm& estratto,
                                                       const GrafoFerroviario& grafo) {
  std::vector<std::size_t> nodi = percorso.nodi;
  std::sort(nodi.begin(), nodi.end());
  std::vector<StazioneSulPercorso> sul_percorso;
  for (const auto& s : stazioni) {
    const bool sui_binari = std::any_of(s.id_nodi.begin(), s.id_nodi.end(), [&](std::int64_t id) {
      return nodo_del_grafo(grafo, id).has_value();
    });
    // A station beside the tracks takes a search for its railway node: only near the route.
    if (!sui_binari && !vicina(percorso, s.punto)) continue;
    const StazioneOsm agganciata = stazione_agganciata(s, estratto, grafo);
    const bool sul =
        std::any_of(agganciata.nodi_grafo.begin(), agganciata.nodi_grafo.end(),
                    [&](std::size_t n) { return std::binary_search(nodi.begin(), nodi.end(), n); });
    if (sul) sul_percorso.push_back({agganciata, proietta(percorso, agganciata.punto).progressiva});
  }
  std::stable_sort(sul_percorso.begin(), sul_percorso.end(),
                   [](const auto& a, const auto& b) { return a.progressiva < b.progressiva; });
  return sul_percorso;
}

}  // namespace gs
