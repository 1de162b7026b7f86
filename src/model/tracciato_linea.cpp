/*
 * Expands a traced profile into full x and y arrays: the fixed start points first, then one walk
 * of its runs.
 */
#include "model/tracciato_linea.h"

#include <algorithm>
#include <cstddef>


namespace gs {

ProfiloLinea punti_profilo(const TracciatoLinea& tracciato) {
  ProfiloLinea p;
  const auto punti = static_cast<std::size_t>(std::max(tracciato.punti, 0));
  p.x.assign(punti, 0.0);
  p.y.assign(punti, 0.0);
  p.assegnati = tracciato.assegnati;
  // Start points are copied only where they are both allocated and assigned: assegnati 1 copies
  // the origin alone.
  const auto iniziali =
      std::min<std::size_t>({2, punti, static_cast<std::size_t>(std::max(p.assegnati, 0))});
  for (std::size_t m = 0; m < iniziali; ++m) {
    p.x[m] = kInizioX[m];
    p.y[m] = kInizioY[m];
  }
  std::size_t m = 2;
  CamminoTracciato cammino(tracciato);
  cammino.avanza(tracciato.assegnati, [&](double x, double y) {
    p.x[m] = x;
    p.y[m] = y;
    ++m;
  });
  return p;
}

}  // namespace gs
