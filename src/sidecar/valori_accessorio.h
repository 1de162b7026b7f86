// What a scenario's sidecar (CODE_TRAIN.toml) gives: the train's physical
// data and the timetable's arrival at the last stop, each key's default where
// the sidecar gives none, and the value one key holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "model/dati_treno_fisici.h"

namespace gs {

// A time of day, in whole seconds after midnight (0 .. 86399).
struct OraDelGiorno {
  std::int32_t secondi = 0;
  bool operator==(const OraDelGiorno&) const = default;
};

struct ValoriAccessorio {
  DatiTrenoFisici treno;                // [train]
  std::optional<OraDelGiorno> arrivo;   // [timetable] arrival: at the last stop; none by default
};

// One key's value: none (a key without default, not given), a number, a text
// (the choice keys too) or a time of day.
using ValoreChiave = std::variant<std::monostate, double, std::string, OraDelGiorno>;

}  // namespace gs
