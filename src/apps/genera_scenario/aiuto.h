// What genera_scenario says about itself: the help that --help prints and the
// manual page made from the very same text.
#pragma once

#include <string>

#include "base/pagina_man.h"

namespace gs {

// The help, as `genera_scenario --help` prints it.
const std::string& aiuto_genera_scenario();

// The manual page: the help's usage as its synopsis, the rest as its sections.
PaginaMan pagina_man_genera_scenario();

}  // namespace gs
