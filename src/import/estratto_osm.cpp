/*
 * Tag lookups and tag tests over kept OpenStreetMap tags, and the lookup of a kept node by id in
 * an extract whose nodes are sorted by id.
 */
#include "import/estratto_osm.h"

#include <algorithm>

namespace gs {

// Linear scan that returns the first pair whose key matches; a missing key and a key with an empty
// value both give an empty view.
std::string_view valore_etichetta(const EtichetteOsm& etichette, std::string_view chiave) {
  for (const auto& [k, v] : etichette) {
    if (k == chiave) return v;
  }
  return {};
}

bool e_fermata(const EtichetteOsm& etichette) {
  if (valore_etichetta(etichette, "name").empty()) return false;
  const std::string_view railway = valore_etichetta(etichette, "railway");
  if (railway == "station" || railway == "halt") return true;
  // A stop position counts only for trains: with any railway value, or with train=yes when railway
  // is absent.
  return valore_etichetta(etichette, "public_transport") == "stop_position" &&
         (!railway.empty() || valore_etichetta(etichette, "train") == "yes");
}

bool e_area_stazione(const EtichetteOsm& etichette) {
  if (valore_etichetta(etichette, "name").empty()) return false;
  const std::string_view railway = valore_etichetta(etichette, "railway");
  if (railway == "station") return true;
  return valore_etichetta(etichette, "public_transport") == "station" &&
         (!railway.empty() || valore_etichetta(etichette, "train") == "yes");
}

const NodoOsm* trova_nodo(const EstrattoOsm& estratto, std::int64_t id) {
  // The binary search needs estratto.nodi sorted by id; the found position is checked again
  // because lower_bound may land on a larger id.
  const auto it = std::lower_bound(estratto.nodi.begin(), estratto.nodi.end(), id,
                                   [](const NodoOsm& n, std::int64_t i) { return n.id < i; });
  return it != estratto.nodi.end() && it->id == id ? &*it : nullptr;
}

}  // namespace gs
