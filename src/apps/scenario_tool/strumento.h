// scenario_tool: what authors of new scenarios need around the compiler —
// start from the embedded scenario, compile, inspect and plot.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/disco.h"
#include "model/stati_uscita.h"

namespace gs {

// Runs the tool on the arguments after the program's name, every file read
// and written on `disco`; returns the exit status.
int esegui_scenario_tool(const std::vector<std::string>& argomenti, Disco& disco,
                         std::ostream& uscita, std::ostream& errori);

}  // namespace gs
