// The files a run writes (model/elenco_file.h), each with the embedded
// scenario's writer where it has one: genera_scenario's run, scenario_tool
// init and the README's table take them in the list's order.
#pragma once

#include <string>
#include <vector>

#include "base/cartella.h"
#include "model/elenco_file.h"

namespace gs {

struct FileCorsa : FileElencato {
  // Writes the embedded scenario's file into the directory; none for the
  // compiled files, which the compile writes from the tables.
  void (*scrivi)(const IdentitaScenario&, const Cartella&);
};

const std::vector<FileCorsa>& file_della_corsa();

// Writes every description file and document of the embedded scenario into
// the directory, in the list's order; returns their names. Throws ErroreFile.
std::vector<std::string> scrivi_testi_incorporati(const IdentitaScenario& id,
                                                  const Cartella& cartella);

}  // namespace gs
