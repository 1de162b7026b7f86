#include "picture/pianta.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gs::grafico {
namespace {

// Plan coordinates beyond this many metres from the origin belong to no real
// line (the longest one is 1,007,000 m): such points are skipped.
constexpr double kCoordinataMassima = 1e9;
// The plan is drawn from one point every so many metres, at least.
constexpr std::size_t kPassoPianta = 50;
constexpr std::size_t kPuntiPiantaMassimi = 8000;

}  // namespace

std::size_t punti_assegnati(const ProfiloLinea& profilo) {
  const std::size_t colonne = std::min(profilo.x.size(), profilo.y.size());
  return profilo.assegnati <= 0 ? 0
                                : std::min(static_cast<std::size_t>(profilo.assegnati), colonne);
}

bool punto_utile(double x, double y) {
  return std::isfinite(x) && std::isfinite(y) && std::abs(x) <= kCoordinataMassima &&
         std::abs(y) <= kCoordinataMassima;
}

std::vector<PuntoPianta> campioni_pianta(const ProfiloLinea& profilo) {
  const std::size_t assegnati = punti_assegnati(profilo);
  const std::size_t passo = std::max<std::size_t>(
      kPassoPianta, (assegnati + kPuntiPiantaMassimi - 1) / kPuntiPiantaMassimi);
  std::vector<PuntoPianta> campioni;
  const auto prendi = [&](std::size_t m) {
    if (punto_utile(profilo.x[m], profilo.y[m])) {
      campioni.push_back({profilo.x[m], profilo.y[m], static_cast<double>(m)});
    }
  };
  for (std::size_t m = 0; m < assegnati; m += passo) prendi(m);
  if (assegnati > 1 && (assegnati - 1) % passo != 0) prendi(assegnati - 1);
  return campioni;
}

}  // namespace gs::grafico
