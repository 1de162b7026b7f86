/*
 * Chains the import steps into one LineaOsm: read, graph, candidate stations, chosen stops, route,
 * and the stations on it.
 */
#include "import/linea_osm.h"

#include <utility>

#include "import/lettura_osm.h"

namespace gs {

LineaOsm linea_osm(const std::string& file, const std::vector<std::string>& nomi) {
  return linea_osm(leggi_estratto_osm(file), nomi);
}

LineaOsm linea_osm(EstrattoOsm estratto, const std::vector<std::string>& nomi) {
  LineaOsm linea;
  linea.estratto = std::move(estratto);
  // The graph is built from the extract already moved into linea. The station list is computed
  // once and used both for the named stops and for those along the route.
  linea.grafo = costruisci_grafo(linea.estratto);
  const std::vector<StazioneOsm> stazioni = stazioni_dell_estratto(linea.estratto);
  linea.tappe = scegli_stazioni(nomi, stazioni, linea.estratto, linea.grafo);
  linea.percorso = trova_percorso(linea.grafo, linea.tappe);
  linea.stazioni = stazioni_sul_percorso(linea.percorso, stazioni, linea.estratto, linea.grafo);
  return linea;
}

}  // namespace gs
