// The embedded scenario's sidecar: the default train, the arrival at PISA the
// timetable sheet shows, and the texts its driver documents show.
#pragma once

#include "sidecar/valori_accessorio.h"

namespace gs {

ValoriAccessorio valori_accessorio_incorporati();

}  // namespace gs
