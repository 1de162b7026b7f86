// The profile flag, the compile's argument `j`: whether the line reader traces
// the line's plan from its curves and the compile writes the line profile
// file. Signed 32-bit, as the tables keep it; any value but 0 sets it.
#pragma once

#include <cstdint>

namespace gs {

enum class FlagProfilo : std::int32_t {
  senza_profilo = 0,  // curves passed over, no line profile file (compile --no-profile)
  con_profilo = 1,    // the run's: curves traced, the line profile file written
};

}  // namespace gs
