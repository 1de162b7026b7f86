// The line between two stations of an extract, from the file to the
// chainage: the extract read, its railway graph, the stations the names mean,
// the route through them and the stations along it. What import builds on.
#pragma once

#include <string>
#include <vector>

#include "import/estratto_osm.h"
#include "import/grafo_ferroviario.h"
#include "import/percorso_osm.h"
#include "import/progressive_osm.h"
#include "import/stazioni_osm.h"

namespace gs {

struct LineaOsm {
  EstrattoOsm estratto;
  GrafoFerroviario grafo;
  std::vector<StazioneOsm> tappe;  // the stations named: origin, via, destination
  PercorsoOsm percorso;
  std::vector<StazioneSulPercorso> stazioni;  // every station along it, in chainage order
};

// The line from the station named `nomi.front()` through the ones between
// to `nomi.back()` in the extract at `file`. Throws ErroreOsm.
LineaOsm linea_osm(const std::string& file, const std::vector<std::string>& nomi);

// The same from an extract already read.
LineaOsm linea_osm(EstrattoOsm estratto, const std::vector<std::string>& nomi);

}  // namespace gs
