/*
 * Reads an extract in two libosmium passes over the same file. The first pass keeps rail ways and
 * closed station areas and gathers the ids of their nodes. The second keeps those nodes and any
 * stop node with a location. Then every rail way's node is checked to have been found, and each
 * area is placed at the mean of its found nodes. Tags are filtered to the keys later steps read,
 * and any error is re-thrown prefixed with the file's name.
 */
#include "import/lettura_osm.h"

#include <osmium/io/any_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/testo_utf8.h"

namespace gs {
namespace {

// Whether later steps read the tag `chiave`.
bool chiave_tenuta(std::string_view chiave) {
  static constexpr std::string_view kEsatte[] = {"railway",
                                                 "name",
                                                 "usage",
                                                 "service",
                                                 "railway:position",
                                                 "bridge",
                                                 "tunnel",
                                                 "public_transport",
                                                 "train",
                                                 "railway:position:exact"};
  // Prefix keys: maxspeed also matches maxspeed:forward and the like, and railway:signal: matches
  // every signal subkey.
  static constexpr std::string_view kPrefissi[] = {"maxspeed", "railway:signal:"};
  for (const auto e : kEsatte) {
    if (chiave == e) return true;
  }
  for (const auto p : kPrefissi) {
    if (chiave.starts_with(p)) return true;
  }
  return false;
}

EtichetteOsm etichette_tenute(const osmium::TagList& tag) {
  EtichetteOsm tenute;
  for (const auto& t : tag) {
    // Keeps the file's tag order and copies key and value into owned strings.
    if (chiave_tenuta(t.key())) tenute.emplace_back(t.key(), t.value());
  }
  return tenute;
}

bool via_ferroviaria(const osmium::Way& via) {
  const char* railway = via.tags().get_value_by_key("railway");
  // Only railway=rail makes a way a track of the graph; a way with another railway value can still
  // be a station area.
  return railway != nullptr && std::string_view(railway) == "rail";
}

// A station area seen in the first pass: its nodes, whose middle the second
// pass finds.
struct AreaDaLeggere {
  std::int64_t id = 0;
  std::vector<std::int64_t> nodi;
  EtichetteOsm etichette;
};

// The first pass: the railway ways, the station areas, and the ids of their
// nodes sorted.
void leggi_vie(const osmium::io::File& file, EstrattoOsm& estratto,
               std::vector<AreaDaLeggere>& aree, std::vector<std::int64_t>& nodi_cercati) {
  // Reads ways only, without metadata, so nodes and relations are skipped in this pass.
  osmium::io::Reader lettore{file, osmium::osm_entity_bits::way, osmium::io::read_meta::no};
  while (osmium::memory::Buffer blocco = lettore.read()) {
    for (const auto& via : blocco.select<osmium::Way>()) {
      if (!via_ferroviaria(via)) {
        EtichetteOsm etichette = etichette_tenute(via.tags());
        // A station area needs a closed ring of at least three node references, with the first
        // repeated last.
        if (via.nodes().size() >= 3 && via.is_closed() && e_area_stazione(etichette)) {
          AreaDaLeggere area{via.id(), {}, std::move(etichette)};
          for (const auto& rif : via.nodes()) area.nodi.push_back(rif.ref());
          // Area nodes are sought too, since their places give the area's middle.
          nodi_cercati.insert(nodi_cercati.end(), area.nodi.begin(), area.nodi.end());
          aree.push_back(std::move(area));
        }
        continue;
      }
      // A one-node way would give no segment; it fails the whole read before reaching the graph.
      if (via.nodes().size() < 2) {
        throw ErroreOsm("railway way " + std::to_string(via.id()) + " has " +
                        std::to_string(via.nodes().size()) +
                        (via.nodes().size() == 1 ? " node" : " nodes") +
                        ": a way needs at least two");
      }
      ViaOsm tenuta{via.id(), {}, etichette_tenute(via.tags())};
      tenuta.nodi.reserve(via.nodes().size());
      for (const auto& rif : via.nodes()) {
        tenuta.nodi.push_back(rif.ref());
        nodi_cercati.push_back(rif.ref());
      }
      estratto.vie.push_back(std::move(tenuta));
    }
  }
  lettore.close();
  // Sorted and unique so that the second pass can test each node with binary_search.
  std::sort(nodi_cercati.begin(), nodi_cercati.end());
  nodi_cercati.erase(std::unique(nodi_cercati.begin(), nodi_cercati.end()), nodi_cercati.end());
}

// The second pass: the sought nodes' locations and the stops anywhere; the
// sought nodes the file gives no valid location go in `senza_luogo`.
void leggi_nodi(const osmium::io::File& file, const std::vector<std::int64_t>& nodi_cercati,
                EstrattoOsm& estratto, std::vector<std::int64_t>& senza_luogo) {
  osmium::io::Reader lettore{file, osmium::osm_entity_bits::node, osmium::io::read_meta::no};
  while (osmium::memory::Buffer blocco = lettore.read()) {
    for (const auto& nodo : blocco.select<osmium::Node>()) {
      const bool cercato = std::binary_search(nodi_cercati.begin(), nodi_cercati.end(), nodo.id());
      EtichetteOsm etichette = etichette_tenute(nodo.tags());
      // A node is kept if a way or area names it, or if its own tags make it a stop.
      if (!cercato && !e_fermata(etichette)) continue;
      if (!nodo.location().valid()) {
        // Of no use without a place: a railway way naming it is told.
        if (cercato) senza_luogo.push_back(nodo.id());
        continue;
      }
      estratto.nodi.push_back(
          NodoOsm{nodo.id(), nodo.location().lat(), nodo.location().lon(), std::move(etichette)});
    }
  }
  lettore.close();
  // A stable sort followed by unique keeps the first occurrence of a repeated id, in file order,
  // leaving nodi sorted and unique as trova_nodo needs.
  std::stable_sort(estratto.nodi.begin(), estratto.nodi.end(),
                   [](const NodoOsm& a, const NodoOsm& b) { return a.id < b.id; });
  estratto.nodi.erase(std::unique(estratto.nodi.begin(), estratto.nodi.end(),
                                  [](const NodoOsm& a, const NodoOsm& b) { return a.id == b.id; }),
                      estratto.nodi.end());
}

// Each station area at the middle of its nodes (those the file holds; an
// area with none is of no use).
void colloca_aree(const std::vector<AreaDaLeggere>& aree, EstrattoOsm& estratto) {
  for (const auto& area : aree) {
    double lat = 0;
    double lon = 0;
    std::size_t trovati = 0;
    // The first node closes the way: counted once.
    for (std::size_t i = 1; i < area.nodi.size(); ++i) {
      if (const NodoOsm* nodo = trova_nodo(estratto, area.nodi[i])) {
        lat += nodo->lat;
        lon += nodo->lon;
        ++trovati;
      }
    }
    // An area none of whose nodes was found is dropped rather than placed at 0,0.
    if (trovati == 0) continue;
    const double n = static_cast<double>(trovati);
    // Example: nodes at latitudes 45.0, 45.2, 45.1 and back to the first give (45.0+45.2+45.1)/3 =
    // 45.1; this is a plain mean of degrees.
    estratto.aree.push_back(AreaOsm{area.id, lat / n, lon / n, area.etichette});
  }
}

// Every node of every railway way has a location.
void controlla_nodi(const EstrattoOsm& estratto, std::vector<std::int64_t> senza_luogo) {
  // Sorted so that the error can tell a node without a valid location from one the file lacks.
  std::sort(senza_luogo.begin(), senza_luogo.end());
  for (const auto& via : estratto.vie) {
    for (const auto id : via.nodi) {
      // The first missing node stops the check with an error naming its way.
      if (trova_nodo(estratto, id) == nullptr) {
        const bool senza = std::binary_search(senza_luogo.begin(), senza_luogo.end(), id);
        throw ErroreOsm(
            "railway way " + std::to_string(via.id) + " names node " + std::to_string(id) +
            (senza ? ", which has no valid location" : ", which the extract does not hold"));
      }
    }
  }
}

EstrattoOsm leggi(const std::string& percorso) {
  // The extract is read twice: standard input ("-" to libosmium), a pipe or
  // a directory would give the second pass nothing.
  std::error_code errore;
  // A non-regular file and an error from is_regular_file both refuse the path.
  if (percorso == "-" || !std::filesystem::is_regular_file(percorso, errore)) {
    throw ErroreOsm("not a regular file (the extract is read twice, so it must be a file)");
  }
  const osmium::io::File file{percorso};
  EstrattoOsm estratto;
  std::vector<AreaDaLeggere> aree;
  std::vector<std::int64_t> nodi_cercati;
  leggi_vie(file, estratto, aree, nodi_cercati);
  // Checked before the node pass is run.
  if (estratto.vie.empty()) throw ErroreOsm("it holds no railway way (railway=rail)");
  std::vector<std::int64_t> senza_luogo;
  leggi_nodi(file, nodi_cercati, estratto, senza_luogo);
  controlla_nodi(estratto, std::move(senza_luogo));
  // Areas are placed after the nodes are sorted, since trova_nodo needs that order.
  colloca_aree(aree, estratto);
  return estratto;
}

}  // namespace

bool lettura_osm_disponibile() { return true; }

EstrattoOsm leggi_estratto_osm(const std::string& percorso) {
  const std::string nome = testo_visibile(percorso);
  try {
    return leggi(percorso);
  } catch (const ErroreOsm& e) {
    // Reader errors keep their message behind the file's name.
    throw ErroreOsm(nome + ": " + e.what());
  } catch (const std::exception& e) {
    // Any other std::exception raised while reading becomes an ErroreOsm with its message
    // appended.
    throw ErroreOsm(nome + ": not a readable OpenStreetMap extract: " + testo_visibile(e.what()));
  }
}

}  // namespace gs
