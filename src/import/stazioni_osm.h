// The stations of an extract by name: the stop nodes (railway=station|halt,
// stop positions of trains) grouped into one station where they share a
// name and lie near each other, the graph nodes each stands at (its own, or
// for a station drawn beside the tracks the nearest railway node within
// kRaggioAggancio), and the choice, for the names of a route, of the one
// station each name means on the railway that joins them all. A station
// area (a closed way) joins the station of its name nearby, or stands for
// one at its middle; stop-area relations are not read yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/estratto_osm.h"
#include "import/geodesia.h"
#include "import/grafo_ferroviario.h"

namespace gs {

// How far from the tracks a station node may lie and still stand at the
// nearest railway node, in metres.
inline constexpr double kRaggioAggancio = 300;

// How far apart the nodes of one station (its station node, the stop
// positions on each track) may lie, in metres.
inline constexpr double kRaggioStazione = 1000;

struct StazioneOsm {
  std::string nome;                     // as its main node (or area) writes it (UTF-8)
  std::vector<std::int64_t> id_nodi;    // its stop nodes, the main one first
  PuntoGeo punto;                       // of its main node: the station or halt node, if any;
                                        // of its area where it has no node
  std::vector<std::size_t> nodi_grafo;  // where it stands on the railway (sorted)
  std::vector<std::int64_t> id_aree;    // the ways of its station areas

  // Whether it is the same station as `altra` (the same nodes and areas).
  bool stessa(const StazioneOsm& altra) const {
    return id_nodi == altra.id_nodi && id_aree == altra.id_aree;
  }
};

// Every stop of the extract, grouped into stations; where each stands on
// the railway is left for stazione_agganciata (it takes a search).
std::vector<StazioneOsm> stazioni_dell_estratto(const EstrattoOsm& estratto);

// The station with the graph nodes it stands at: its own nodes on the
// railway, or, where none is, the nearest railway node to its main node
// within kRaggioAggancio; none beyond.
StazioneOsm stazione_agganciata(StazioneOsm stazione, const EstrattoOsm& estratto,
                                const GrafoFerroviario& grafo);

// The stations whose name compares equal to `nome` (nomi_osm.h). Throws
// ErroreOsm where none does, with the nearest name as "did you mean".
std::vector<StazioneOsm> stazioni_di_nome(const std::vector<StazioneOsm>& stazioni,
                                          std::string_view nome);

// For the names of a route in order (origin, stops via, destination), the
// one station each means: among the stations of each name that stand on the
// railway, those on a connected part of the railway holding a station of
// every name. Throws ErroreOsm where a name has no station on the railway,
// where no connected railway holds all, and where two stations of one name
// remain (naming both, with their nodes and places).
std::vector<StazioneOsm> scegli_stazioni(const std::vector<std::string>& nomi,
                                         const std::vector<StazioneOsm>& stazioni,
                                         const EstrattoOsm& estratto,
                                         const GrafoFerroviario& grafo);

}  // namespace gs
