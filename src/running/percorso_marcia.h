// The route as the running-time calculation sees it: the train's speed
// limits, the line's boards, the slowdowns, gradients, curves and stations,
// each where the compile placed it, with the line each came from. Built from
// the compiled tables and their placement log, or by hand in tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gs {

class RegistroPosa;
struct TabelleScenario;

// A value that holds from `da_m` on, up to the next step.
struct GradinoMarcia {
  std::int32_t da_m = 0;
  double valore = 0;  // km/h for limits, per mille for gradients
};

// A speed indicator board: the speeds it shows for ranks A, B and C (0: no
// indication for that rank).
struct CartelloMarcia {
  std::int32_t posizione_m = 0;
  std::array<double, 3> kmh{};
  std::int64_t riga = 0;  // of its entry in the line file, 0 when unknown
};

// A slowdown: `kmh` over [da_m, a_m).
struct RallentamentoMarcia {
  std::int32_t da_m = 0;
  std::int32_t a_m = 0;
  double kmh = 0;
};

// A curve of radius `raggio_m` over [da_m, a_m).
struct CurvaMarcia {
  std::int32_t da_m = 0;
  std::int32_t a_m = 0;
  double raggio_m = 0;
};

struct StazioneMarcia {
  std::string nome;
  std::int32_t fermata_m = 0;    // the stopping point: where the head of a stopping train stands
  std::int32_t sosta_s = 0;      // the stop time `ac`; 0: the train passes
  std::int64_t partenza_s = 0;   // scheduled departure, seconds after midnight
  std::int64_t riga = 0;         // of its entry in the train file, 0 when unknown
  std::int32_t posizione_m = 0;  // the station's position, as its entry gives it
  std::int64_t colonna = 0;      // of its time's hours field, 0 when unknown
};

struct PercorsoMarcia {
  std::int32_t lunghezza_m = 0;         // the route's length
  std::int32_t vetture = 0;             // the train file's number of coaches
  std::vector<GradinoMarcia> limiti;    // the train's speed limits (km/h), ascending
  std::vector<CartelloMarcia> cartelli; // ascending
  std::vector<RallentamentoMarcia> rallentamenti;
  std::vector<GradinoMarcia> pendenze;  // per mille, ascending; 0 before the first
  std::vector<CurvaMarcia> curve;
  std::vector<StazioneMarcia> stazioni; // in the train file's order
};

// The route of a compiled scenario as the simulator gets it: the speed limits
// and gradients of the cells, each board and slowdown at the cell it was
// placed on (its speeds as its entry gave them), the curves of the traced
// profile (none unless the profile was traced), the stations' records.
PercorsoMarcia percorso_da_tabelle(const TabelleScenario& tabelle, const RegistroPosa& registro);

}  // namespace gs
