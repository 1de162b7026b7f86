// A curve by speed read at a speed: the train's effort or deceleration as its
// rows give them, joined by straight lines.
#pragma once

#include "model/dati_treno_fisici.h"

namespace gs {

// The value of `curva` (not empty, speeds non-decreasing) at v km/h: between
// two rows on the line that joins them; at a step's speed the row after it;
// below the first speed the first value, beyond the last the last.
double valore_curva(const CurvaVelocita& curva, double v_kmh);

}  // namespace gs
