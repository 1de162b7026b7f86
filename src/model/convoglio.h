// The train as its vehicles: groups of identical vehicles in the order they
// run, each with its mass, length, rotating-mass factor and running
// resistance, either Davis coefficients of its own or a standard formula of
// the kind of vehicle it is. Units are those of the sidecar's keys.
#pragma once

#include <cstdint>
#include <vector>

namespace gs {

// How a vehicle's running resistance is worked out.
enum class ResistenzaVeicolo {
  davis,        // its own A + B v + C v^2
  locomotiva,   // a locomotive: a basic term on its mass, an air term on v^2
  carrozza,     // a passenger coach: Strahl's formula on its mass
  carro_merci,  // a loaded freight wagon: Strahl's formula on its mass
};

// `numero` identical vehicles.
struct GruppoVeicoli {
  std::int32_t numero = 1;
  double massa_t = 0;
  double lunghezza_m = 0;
  double fattore_masse_rotanti = 1.0;  // effective mass = factor x mass
  ResistenzaVeicolo resistenza = ResistenzaVeicolo::davis;
  double davis_a_kn = 0;               // one vehicle's, with `davis`
  double davis_b_kn_per_ms = 0;
  double davis_c_kn_per_ms2 = 0;
  bool operator==(const GruppoVeicoli&) const = default;
};

// The vehicles front to back; empty where the train is a locomotive and the
// train file's coaches.
using Convoglio = std::vector<GruppoVeicoli>;

}  // namespace gs
