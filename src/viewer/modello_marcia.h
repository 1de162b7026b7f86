// The running times in the viewer's model (its `running` key): the permitted
// speed's steps, each leg's fastest run, the stops and the schedule, for the
// page's speed-distance and time-distance bands. docs/viewer.md lists the keys.
#pragma once

#include "base/documento_json.h"
#include "running/marcia.h"

namespace gs {

DocumentoJson modello_marcia(const MarciaCalcolata& marcia);

}  // namespace gs
