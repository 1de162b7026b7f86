// What the placement log tells that nothing else can: features one entry's
// placement overwrote or changed, and entries laid where the compile writes
// its stamps. Each names both entries; a value the compile changes comes with
// the edit that writes what the compile makes of it.
#pragma once

#include <vector>

#include "model/diagnostica.h"

namespace gs {

struct Analisi;
struct TestiScenario;

// The diagnostics of `analisi`'s placement log, in log order; `testi`, the
// texts analysed, give the extent of a value a fix rewrites.
std::vector<Diagnostica> diagnostiche_posa(const Analisi& analisi, const TestiScenario& testi);

}  // namespace gs
