// The running times the pictures draw (the plot's and the viewer's bands):
// the one place that chooses the train's physical data for them.
#pragma once

#include <optional>

#include "analysis/analisi.h"
#include "running/marcia.h"

namespace gs {

// The running-time calculation over the analysed scenario's route, with the
// sidecar's train (its defaults without one); none when the scenario does
// not compile or has no track to run on.
std::optional<MarciaCalcolata> marcia_dei_grafici(const Analisi& diagnosi);

}  // namespace gs
