#include "running/velocita_ammessa.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <limits>

namespace gs {
namespace {

// Fills metres [da, a) of `limite` with the lower of what it holds and `kmh`.
void abbassa(std::vector<double>& limite, std::int64_t da, std::int64_t a, double kmh) {
  da = std::max<std::int64_t>(da, 0);
  a = std::min<std::int64_t>(a, static_cast<std::int64_t>(limite.size()));
  for (std::int64_t m = da; m < a; ++m) {
    double& l = limite[static_cast<std::size_t>(m)];
    l = std::min(l, kmh);
  }
}

// A list of steps laid on the metres: each from its start up to the next.
void abbassa_gradini(std::vector<double>& limite, const std::vector<GradinoMarcia>& gradini) {
  const auto fine = static_cast<std::int64_t>(limite.size());
  for (std::size_t i = 0; i < gradini.size(); ++i) {
    const std::int64_t a = i + 1 < gradini.size() ? gradini[i + 1].da_m : fine;
    abbassa(limite, gradini[i].da_m, a, gradini[i].valore);
  }
}

}  // namespace

std::vector<double> limite_puntuale(const PercorsoMarcia& percorso, RangoVelocita rango,
                                    std::int32_t ultimo_m) {
  std::vector<double> limite(static_cast<std::size_t>(std::max(ultimo_m, 0)) + 1,
                             std::numeric_limits<double>::infinity());
  abbassa_gradini(limite, percorso.limiti);
  // A board shows its rank's speed up to the next board that shows one; a
  // board without a speed for the rank leaves the last one standing.
  std::vector<GradinoMarcia> cartelli;
  const auto r = static_cast<std::size_t>(rango);
  for (const CartelloMarcia& c : percorso.cartelli) {
    if (c.kmh[r] > 0) cartelli.push_back({c.posizione_m, c.kmh[r]});
  }
  abbassa_gradini(limite, cartelli);
  for (const RallentamentoMarcia& r : percorso.rallentamenti) abbassa(limite, r.da_m, r.a_m, r.kmh);
  return limite;
}

std::vector<double> velocita_ammessa(const std::vector<double>& limite,
                                     std::int32_t lunghezza_treno_m) {
  // The minimum over a sliding window, kept by a deque of increasing values.
  std::vector<double> ammessa(limite.size());
  std::deque<std::size_t> finestra;
  const auto coda = static_cast<std::size_t>(std::max(lunghezza_treno_m, 0));
  for (std::size_t m = 0; m < limite.size(); ++m) {
    while (!finestra.empty() && limite[finestra.back()] >= limite[m]) finestra.pop_back();
    finestra.push_back(m);
    while (finestra.front() + coda < m) finestra.pop_front();
    ammessa[m] = limite[finestra.front()];
  }
  return ammessa;
}

}  // namespace gs
