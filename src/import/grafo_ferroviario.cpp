/*
 * Builds the railway graph from the extract. Graph nodes are the sorted, deduplicated ids of the
 * ways' nodes, each with its place. Every consecutive pair of a way's nodes becomes two opposite
 * arcs added one after the other, so an arc's reverse is its index with the low bit flipped.
 * Lookups of a graph node by id rely on id_nodi staying sorted.
 */
#include "import/grafo_ferroviario.h"

#include <algorithm>

namespace gs {

bool linea_di_corsa(const EtichetteOsm& etichette) {
  // Any service value, whatever it is, makes the way a service track.
  if (!valore_etichetta(etichette, "service").empty()) return false;
  const std::string_view uso = valore_etichetta(etichette, "usage");
  return uso.empty() || uso == "main" || uso == "branch";
}

std::optional<std::size_t> nodo_del_grafo(const GrafoFerroviario& grafo, std::int64_t id) {
  const auto it = std::lower_bound(grafo.id_nodi.begin(), grafo.id_nodi.end(), id);
  if (it == grafo.id_nodi.end() || *it != id) return std::nullopt;
  return static_cast<std::size_t>(it - grafo.id_nodi.begin());
}

namespace {

void aggiungi_nodi(const EstrattoOsm& estratto, GrafoFerroviario& grafo) {
  for (const auto& via : estratto.vie) {
    grafo.id_nodi.insert(grafo.id_nodi.end(), via.nodi.begin(), via.nodi.end());
  }
  std::sort(grafo.id_nodi.begin(), grafo.id_nodi.end());
  // Duplicates come from nodes shared by several ways; keeping one makes those ways meet at a
  // single graph node.
  grafo.id_nodi.erase(std::unique(grafo.id_nodi.begin(), grafo.id_nodi.end()), grafo.id_nodi.end());
  grafo.punti.reserve(grafo.id_nodi.size());
  for (const auto id : grafo.id_nodi) {
    const NodoOsm* nodo = trova_nodo(estratto, id);
    if (nodo == nullptr) throw ErroreOsm("node " + std::to_string(id) + " has no location");
    grafo.punti.push_back(PuntoGeo{nodo->lat, nodo->lon});
  }
  grafo.uscenti.resize(grafo.id_nodi.size());
}

void aggiungi_segmento(GrafoFerroviario& grafo, std::size_t da, std::size_t a, std::int64_t via,
                       bool di_servizio) {
  const Geodetica andata = geodetica(grafo.punti[da], grafo.punti[a]);
  // Reverses a bearing within -180..180: 30 becomes -150, and -90 becomes 90.
  const auto opposto = [](double azimut) { return azimut > 0 ? azimut - 180 : azimut + 180; };
  grafo.uscenti[da].push_back(grafo.archi.size());
  grafo.archi.push_back(ArcoFerroviario{da, a, via, andata.metri, andata.azimut_partenza,
                                        andata.azimut_arrivo, di_servizio});
  grafo.uscenti[a].push_back(grafo.archi.size());
  // The return arc reuses the same length; its departure bearing is the reverse of the forward
  // arrival bearing, and its arrival bearing the reverse of the forward departure.
  grafo.archi.push_back(ArcoFerroviario{a, da, via, andata.metri, opposto(andata.azimut_arrivo),
                                        opposto(andata.azimut_partenza), di_servizio});
}

}  // namespace

GrafoFerroviario costruisci_grafo(const EstrattoOsm& estratto) {
  GrafoFerroviario grafo;
  aggiungi_nodi(estratto, grafo);
  for (const auto& via : estratto.vie) {
    const bool di_servizio = !linea_di_corsa(via.etichette);
    for (std::size_t i = 1; i < via.nodi.size(); ++i) {
      // Every id of a way was put into id_nodi by aggiungi_nodi, so the lookup finds it.
      const std::size_t da = *nodo_del_grafo(grafo, via.nodi[i - 1]);
      const std::size_t a = *nodo_del_grafo(grafo, via.nodi[i]);
      if (da != a) aggiungi_segmento(grafo, da, a, via.id, di_servizio);
    }
  }
  return grafo;
}

}  // namespace gs
