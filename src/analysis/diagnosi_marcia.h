// What check says of the timetable: a leg the fastest run cannot keep (a
// warning) and one kept with under 3 % to spare (an information), each at the
// later station's line. Neither changes what the compile writes.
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

// The diagnostics of the legs of `marcia`, in the train file `file_treno`.
std::vector<Diagnostica> diagnostiche_marcia(const MarciaCalcolata& marcia, const std::string& file_treno);

}  // namespace gs
