// What the placement log tells that nothing else can: features one entry's
// placement overwrote or changed, and entries laid where the compile writes
// its stamps. Each names both entries.
#pragma once

#include <vector>

#include "model/diagnostica.h"

namespace gs {

struct Analisi;

// The diagnostics of `analisi`'s placement log, in log order.
std::vector<Diagnostica> diagnostiche_posa(const Analisi& analisi);

}  // namespace gs
