// The graph of the railway: one node for each node of a railway way, joined
// where ways share a node, one pair of arcs (one each way) for each segment
// of a way, with its length on the ellipsoid and whether it is a running
// line or a track only a fallback may take (siding, yard, spur, crossover).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "import/estratto_osm.h"
#include "import/geodesia.h"

namespace gs {

// A segment of a way travelled one way: from graph node `da` to `a`.
struct ArcoFerroviario {
  std::size_t da = 0;
  std::size_t a = 0;
  std::int64_t via = 0;  // the OpenStreetMap way it belongs to
  double metri = 0;
  double azimut_partenza = 0;  // the bearing leaving `da`, degrees
  double azimut_arrivo = 0;    // the bearing reaching `a`
  bool di_servizio = false;    // not a running line: taken only when nothing else joins
};

struct GrafoFerroviario {
  std::vector<std::int64_t> id_nodi;              // sorted; a graph node is its index here
  std::vector<PuntoGeo> punti;                    // of each graph node
  std::vector<ArcoFerroviario> archi;             // arcs 2k and 2k+1 are one segment, each way
  std::vector<std::vector<std::size_t>> uscenti;  // the arcs leaving each graph node
};

// Whether a railway way with these tags is a running line: no service tag,
// and a usage of main or branch, or none.
bool linea_di_corsa(const EtichetteOsm& etichette);

// The graph of the extract's railway ways (every node of them has a place:
// the reader holds it so). A segment from a node to itself is left out.
GrafoFerroviario costruisci_grafo(const EstrattoOsm& estratto);

// The graph node of the OpenStreetMap node `id`, if it lies on a railway way.
std::optional<std::size_t> nodo_del_grafo(const GrafoFerroviario& grafo, std::int64_t id);

// The arc that runs the other way along the same segment.
inline std::size_t arco_inverso(std::size_t arco) { return arco ^ 1u; }

}  // namespace gs
