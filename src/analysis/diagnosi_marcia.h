// What check says of the timetable: a time out of line with the ones around
// it (an error, at that time's line), a run past midnight (an information), a
// leg or a passing time the fastest run cannot keep (a warning) and a leg
// kept with under 3 % to spare (an information), each at the later
// station's line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/dati_treno_fisici.h"
#include "model/diagnostica.h"
#include "running/marcia.h"

namespace gs {

// Below this slack, in percent of the fastest run, a kept leg is said to be tight.
inline constexpr double kMarginePercentoMinimo = 3.0;

// "3 min 10 s", "45 s": a duration rounded to the second.
std::string testo_durata(double secondi);

// Where the sidecar gives the arrival at the last station.
struct LuogoArrivo {
  std::string file;
  std::int64_t riga = 0;
};

// What is said: the timetable's order and the legs' verdicts, or the order
// alone (where the legs' verdicts would judge values already said wrong).
enum class GiudizioMarcia { tutto, solo_orario };

// The diagnostics of the timetable and the legs of `marcia`, in the train
// file `file_treno` and, for the arrival, at `arrivo`.
std::vector<Diagnostica> diagnostiche_marcia(const MarciaCalcolata& marcia, const std::string& file_treno,
                                             const LuogoArrivo& arrivo = {},
                                             GiudizioMarcia giudizio = GiudizioMarcia::tutto);

}  // namespace gs
