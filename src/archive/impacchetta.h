// What goes into a scenario archive (scenario_tool pack): the scenario's two
// description files as they stand, its sidecar where there is one, the three
// driver documents and the compiled files made from those very bytes, and
// manifest.json listing them all. A scenario with an error is refused.
#pragma once

#include <string>
#include <vector>

#include "archive/archivio_zip.h"
#include "archive/manifesto.h"
#include "base/cartella.h"
#include "model/diagnostica.h"
#include "model/nomi_file.h"

namespace gs {

struct Impacchettamento {
  // Every diagnostic of the analysis, then those of the driver documents:
  // what check says, and what the documents add.
  std::vector<Diagnostica> diagnostiche;
  bool rifiutato = false;  // an error among them, or nothing to compile: no archive
  Manifesto manifesto;
  std::vector<VoceArchivio> voci;  // manifest.json first, then the files in its order
};

// The archive's contents for the scenario `id` in `cartella`: its files read
// once, analysed and compiled in memory. Throws ErroreFile where a file cannot
// be read.
Impacchettamento impacchetta(const IdentitaScenario& id, const Cartella& cartella);

}  // namespace gs
