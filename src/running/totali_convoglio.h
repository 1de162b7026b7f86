// A consist's totals: the train's mass, length, effective mass and Davis
// coefficients summed over its vehicles, each vehicle's resistance worked out
// by its own coefficients or by the standard formula of its kind. Every
// formula is quadratic in v, so the sums are exact.
#pragma once

#include <cstdint>

#include "model/convoglio.h"

namespace gs {

// A vehicle's resistance as A + B v + C v^2 (kN, v in m/s).
struct Davis {
  double a_kn = 0;
  double b_kn_per_ms = 0;
  double c_kn_per_ms2 = 0;
};

struct TotaliConvoglio {
  std::int32_t veicoli = 0;
  std::int32_t vetture = 0;  // the vehicles behind the first group
  double massa_t = 0;
  double lunghezza_m = 0;
  double massa_efficace_t = 0;  // the sum of factor x mass
  Davis davis;
};

// One vehicle of `gruppo`.
Davis davis_veicolo(const GruppoVeicoli& gruppo);

TotaliConvoglio totali_convoglio(const Convoglio& convoglio);

}  // namespace gs
