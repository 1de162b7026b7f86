// The permitted speed along the route, metre by metre: the lowest of the
// train's limits, its rank's boards and every slowdown, a higher value taking
// hold only once the whole train has passed the lower one.
#pragma once

#include <cstdint>
#include <vector>

#include "model/dati_treno_fisici.h"
#include "running/percorso_marcia.h"

namespace gs {

// The limit at each metre 0 .. ultimo_m as the head meets it (km/h), before
// the train's length is taken into account.
std::vector<double> limite_puntuale(const PercorsoMarcia& percorso, RangoVelocita rango,
                                    std::int32_t ultimo_m);

// The permitted speed at each metre for a head at that metre: the lowest
// limit over the `lunghezza_treno_m` metres behind it and under it.
std::vector<double> velocita_ammessa(const std::vector<double>& limite,
                                     std::int32_t lunghezza_treno_m);

}  // namespace gs
