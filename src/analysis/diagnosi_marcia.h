// What check says of the timetable: a time out of line with the ones around
// it (an error, at that time's line), a run past midnight (an information), a
// leg or a passing time the fastest run cannot keep, with where the train
// stalls (a warning), and a leg kept with under 3 % to spare (an
// information), each at the later station's line; and a train whose data
// leave it crawling or standing on the level (a warning, at the sidecar's
// line of the value that binds it).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/dati_treno_fisici.h"
#include "model/diagnostica.h"
#include "running/marcia.h"

namespace gs {

// Below this slack, in percent of the fastest run, a kept leg is said to be tight.
inline constexpr double kMarginePercentoMinimo = 3.0;

// Below this speed on the level and straight, a train's data are taken to be
// wrong (a value in another unit), not the line too hard for it.
inline constexpr double kVelocitaInPianoMinimaKmh = 10.0;

// The code of a train whose data leave it crawling or standing on the level.
inline constexpr std::string_view kCodiceTrenoDebole = "train-too-weak";

// "3 min 10 s", "45 s": a duration rounded to the second.
std::string testo_durata(double secondi);

// "stalls at km 3.210 on a gradient of 25.0 per mille (1.3 more for the
// curve), slowing from 62.4 km/h at km 2.900: it needs 180.2 kN there and has
// 150.0 kN"; "cannot start at km 0.000 on ...: it needs ..." where it stands
// from the first.
std::string testo_stallo(const StalloCorsa& stallo);

// Where the sidecar gives the arrival at the last station.
struct LuogoArrivo {
  std::string file;
  std::int64_t riga = 0;
};

// What is said: the timetable's order and the legs' verdicts and lengths, or
// the order alone (where the legs' verdicts would judge values already said
// wrong).
enum class GiudizioMarcia { tutto, solo_orario };

// Where the sidecar gives the train's values: its file and the line of each
// key it gives, by its full name (ValoriAccessorio::righe).
struct LuogoDatiTreno {
  std::string file;
  std::map<std::string, std::int64_t> righe;
};

// The diagnostics of the timetable and the legs of `marcia`, in the train
// file `file_treno` and, for the arrival, at `arrivo`; of the train's data,
// at `dati`.
std::vector<Diagnostica> diagnostiche_marcia(const MarciaCalcolata& marcia, const std::string& file_treno,
                                             const LuogoArrivo& arrivo = {},
                                             const LuogoDatiTreno& dati = {},
                                             GiudizioMarcia giudizio = GiudizioMarcia::tutto);

}  // namespace gs
