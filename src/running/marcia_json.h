// One leg of the running-time calculation as JSON, for the two documents that
// show it: timetable's (with the slack) and the viewer's model (with where the
// leg lies and when it departs). Keys in the order each document writes them.
#pragma once

#include "base/documento_json.h"
#include "running/marcia.h"

namespace gs {

// Which document the leg is written for.
enum class FormaTratta {
  orario,  // distance_m and the slack: timetable --json
  vista,   // from_m, to_m and departure_s: the viewer's model (which adds the run)
};

// The leg's stations, their lines, its times and whether it is kept; null
// where a value is none.
DocumentoJson tratta_json(const Tratta& tratta, FormaTratta forma);

}  // namespace gs
