// The fastest run point by point, as timetable --csv and --json write it:
// each leg's points (every 10 m and each change of phase) with the position
// in metres and kilometres, the speed, the permitted speed, the time from the
// leg's departure and on the timetable's clock, the phase and the gradient;
// and where the train stalls.
#pragma once

#include <string>
#include <string_view>

#include "base/documento_json.h"
#include "running/marcia.h"

namespace gs {

// "stand", "traction", "cruise", "braking".
std::string_view nome_fase(FaseCorsa fase);

// "08:25:03": seconds on the timetable's clock, rounded to the second, as a
// time of day (a run past midnight reads on from 00:00:00).
std::string ora_del_giorno(double secondi);

// The CSV of every leg's points, legs in order: one header row, then one row
// a point. Names in UTF-8, quoted where they hold a comma or a quote; a
// permitted speed left empty where nothing limits the train, the times where
// the train never gets there (past where it stalls and stands).
std::string corsa_csv(const MarciaCalcolata& marcia);

// The leg's points as an array of objects with the CSV's columns (the leg's
// own left out); null where the CSV leaves a field empty.
DocumentoJson corsa_json(const Tratta& tratta);

// Where the train stalls on the leg; null where it does not.
DocumentoJson stallo_json(const Tratta& tratta);

}  // namespace gs
