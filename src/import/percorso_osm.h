// The route a train takes through the railway graph: the shortest way from
// the origin through each stop asked for to the destination that never
// turns back sharply (at a switch, a node with three or more neighbours, the
// track taken may bend at most kDeviazioneMassima from straight on; a node
// of one line only is followed however the way is drawn; nowhere may the
// train reverse, not at a dead end nor at a stop asked for), on running lines
// alone where they join the stations, else with sidings, yards and service
// tracks too. Its polyline, the ways it
// runs on, and the chainage of each point on the ellipsoid from 0 at the
// origin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "import/geodesia.h"
#include "import/grafo_ferroviario.h"
#include "import/stazioni_osm.h"

namespace gs {

// The greatest bend from straight on at a switch, degrees.
inline constexpr double kDeviazioneMassima = 60;

struct PercorsoOsm {
  std::vector<std::size_t> nodi;    // graph nodes in order
  std::vector<PuntoGeo> punti;      // their places
  std::vector<double> progressive;  // metres from the origin, of each point
  std::vector<std::size_t> archi;   // the arcs between them
  std::vector<std::int64_t> vie;    // the ways it runs on, in order, once per stretch
  bool di_servizio = false;         // it needs a track that is no running line
};

// The route through `tappe` (the stations of the origin, the stops via and
// the destination, each where stazione_agganciata puts it): from any of
// the origin's graph nodes, through one of each stop's, to one of the
// destination's. Throws ErroreOsm where none exists or two consecutive
// stations are the same.
PercorsoOsm trova_percorso(const GrafoFerroviario& grafo, const std::vector<StazioneOsm>& tappe);

}  // namespace gs
