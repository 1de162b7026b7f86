// Where stations fall along a route: a place's chainage is that of its
// nearest point on the route's polyline (its foot on the nearest segment),
// and the stations on a route are those standing at one of its nodes.
#pragma once

#include <vector>

#include "import/estratto_osm.h"
#include "import/geodesia.h"
#include "import/grafo_ferroviario.h"
#include "import/percorso_osm.h"
#include "import/stazioni_osm.h"

namespace gs {

// The nearest point of the route to a place: its chainage in metres from the
// origin, and how far the place lies from it.
struct ProiezioneSulPercorso {
  double progressiva = 0;
  double distanza = 0;
};

ProiezioneSulPercorso proietta(const PercorsoOsm& percorso, PuntoGeo punto);

struct StazioneSulPercorso {
  StazioneOsm stazione;
  double progressiva = 0;  // of its main node's place
};

// The stations of `stazioni` that stand at a node of the route (a station
// off the tracks where stazione_agganciata puts it), in chainage order.
std::vector<StazioneSulPercorso> stazioni_sul_percorso(const PercorsoOsm& percorso,
                                                       const std::vector<StazioneOsm>& stazioni,
                                                       const EstrattoOsm& estratto,
                                                       const GrafoFerroviario& grafo);

}  // namespace gs
