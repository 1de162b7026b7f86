#include "running/totali_convoglio.h"

#include "running/corsa_veloce.h"

namespace gs {
namespace {

constexpr double kV100 = 100.0 / 3.6;  // 100 km/h in m/s, the formulas' reference speed

// A resistance of per-mille coefficients of the weight, f0 + f1 (v / 100 km/h)
// + f2 (v / 100 km/h)^2, as Davis coefficients for a mass of `massa_t`.
Davis per_mille(double massa_t, double f0, double f1, double f2) {
  const double peso_kn = massa_t * kGravita / 1000.0;  // kN of weight per per mille
  return {f0 * peso_kn, f1 * peso_kn / kV100, f2 * peso_kn / (kV100 * kV100)};
}

}  // namespace

Davis davis_veicolo(const GruppoVeicoli& g) {
  switch (g.resistenza) {
    case ResistenzaVeicolo::davis:
      return {g.davis_a_kn, g.davis_b_kn_per_ms, g.davis_c_kn_per_ms2};
    case ResistenzaVeicolo::locomotiva: {
      // The locomotive formula: a basic resistance of 2.5 per mille of its
      // weight (bearings and rolling, 2 to 3 for an electric locomotive) and
      // an air resistance of 5 kN at 100 km/h growing with v^2 (a four-axle
      // locomotive with square ends and pantographs).
      Davis d = per_mille(g.massa_t, 2.5, 0, 0);
      d.c_kn_per_ms2 = 5.0 / (kV100 * kV100);
      return d;
    }
    case ResistenzaVeicolo::carrozza:
      // Strahl's formula with the coefficients for passenger coaches:
      // 2.0 + 0.715 (v / 100) + 3.64 (v / 100)^2 per mille, v in km/h.
      return per_mille(g.massa_t, 2.0, 0.715, 3.64);
    case ResistenzaVeicolo::carro_merci:
      // Strahl's formula for loaded freight wagons on roller bearings:
      // 1.4 + 3.9 (v / 100)^2 per mille, v in km/h.
      return per_mille(g.massa_t, 1.4, 0, 3.9);
  }
  return {};
}

TotaliConvoglio totali_convoglio(const Convoglio& convoglio) {
  TotaliConvoglio t;
  for (std::size_t i = 0; i < convoglio.size(); ++i) {
    const GruppoVeicoli& g = convoglio[i];
    const double n = g.numero;
    const Davis d = davis_veicolo(g);
    t.veicoli += g.numero;
    if (i > 0) t.vetture += g.numero;
    t.massa_t += n * g.massa_t;
    t.lunghezza_m += n * g.lunghezza_m;
    t.massa_efficace_t += n * g.fattore_masse_rotanti * g.massa_t;
    t.davis.a_kn += n * d.a_kn;
    t.davis.b_kn_per_ms += n * d.b_kn_per_ms;
    t.davis.c_kn_per_ms2 += n * d.c_kn_per_ms2;
  }
  return t;
}

}  // namespace gs
