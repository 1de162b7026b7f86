#include "running/curva_velocita.h"

#include <algorithm>
#include <iterator>

namespace gs {

double valore_curva(const CurvaVelocita& curva, double v_kmh) {
  const auto dopo = std::upper_bound(
      curva.begin(), curva.end(), v_kmh,
      [](double v, const PuntoCurva& punto) { return v < punto.velocita_kmh; });
  if (dopo == curva.begin()) return curva.front().valore;
  if (dopo == curva.end()) return curva.back().valore;
  const PuntoCurva& prima = *std::prev(dopo);
  const double quota = (v_kmh - prima.velocita_kmh) / (dopo->velocita_kmh - prima.velocita_kmh);
  return prima.valore + quota * (dopo->valore - prima.valore);
}

}  // namespace gs
