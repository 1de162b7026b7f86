// What the reader keeps of an OpenStreetMap extract: the railway ways with the
// ids of their nodes, those nodes' locations, and the railway nodes of
// interest (stations, halts, stop positions) with the tags later steps read.
// Names and tags are OpenStreetMap's own text, UTF-8; they become
// Windows-1252 only where a scenario file is written.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gs {

// A trouble with the extract or the route (an unreadable file, a way whose
// node has no location, a station that is not found); the message says what,
// in words for the author, and nothing is written.
class ErroreOsm : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The kept tags of one object, as key and value, in the file's order.
using EtichetteOsm = std::vector<std::pair<std::string, std::string>>;

// The value of `chiave` among `etichette`, empty where it has none.
std::string_view valore_etichetta(const EtichetteOsm& etichette, std::string_view chiave);

// A railway way: its id, its nodes in order, its kept tags.
struct ViaOsm {
  std::int64_t id = 0;
  std::vector<std::int64_t> nodi;
  EtichetteOsm etichette;
};

// A kept node: a node of a railway way, or a railway node of interest off
// them (a station drawn beside the tracks). Degrees, WGS84.
struct NodoOsm {
  std::int64_t id = 0;
  double lat = 0;
  double lon = 0;
  EtichetteOsm etichette;
};

// A station drawn as an area (a closed way): its way's id, the middle of its
// nodes, its kept tags.
struct AreaOsm {
  std::int64_t id = 0;
  double lat = 0;
  double lon = 0;
  EtichetteOsm etichette;
};

struct EstrattoOsm {
  std::vector<ViaOsm> vie;    // in the file's order
  std::vector<NodoOsm> nodi;  // sorted by id, no id twice
  std::vector<AreaOsm> aree;  // the station areas, in the file's order
};

// Whether a node's tags make it a railway stop a route can be asked for by
// name: a station or halt (railway=station|halt), or a stop position of
// trains (public_transport=stop_position with railway=... or train=yes); a
// name is needed too.
bool e_fermata(const EtichetteOsm& etichette);

// Whether a closed way's tags make it the area of a station a route can be
// asked for by name: railway=station, or public_transport=station with
// railway=... or train=yes; a name is needed too.
bool e_area_stazione(const EtichetteOsm& etichette);

// The kept node of id `id`, or nullptr.
const NodoOsm* trova_nodo(const EstrattoOsm& estratto, std::int64_t id);

}  // namespace gs
