// The running times the pictures draw (the plot's and the viewer's bands):
// the one place that chooses the train's physical data for them.
#pragma once

#include <optional>

#include "analysis/analisi.h"
#include "running/marcia.h"

namespace gs {

// The running-time calculation over the analysed scenario's route, with the
// default train; none when the scenario has no track to run on or was
// read with errors.
std::optional<MarciaCalcolata> marcia_dei_grafici(const Analisi& diagnosi);

}  // namespace gs
