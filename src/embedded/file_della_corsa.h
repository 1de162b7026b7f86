// The one list of the files a run writes, in the order it writes them: the two
// description files, the three driver documents, the three compiled files.
// genera_scenario's run, scenario_tool init and the README's table take it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/cartella.h"
#include "model/nomi_file.h"
#include "model/ruolo_file.h"

namespace gs {

struct FileCorsa {
  RuoloFile ruolo;
  std::string_view cosa;  // what it is, in a few words ("timetable sheet")
  std::string (*nome)(const IdentitaScenario&);
  // Writes the embedded scenario's file into the directory; none for the
  // compiled files, which the compile writes from the tables.
  void (*scrivi)(const IdentitaScenario&, const Cartella&);
};

const std::vector<FileCorsa>& file_della_corsa();

// The names of the listed files of one kind, in the list's order.
std::vector<std::string> nomi_di_ruolo(const IdentitaScenario& id, RuoloFile ruolo);

// Writes every description file and document of the embedded scenario into
// the directory, in the list's order; returns their names. Throws ErroreFile.
std::vector<std::string> scrivi_testi_incorporati(const IdentitaScenario& id,
                                                  const Cartella& cartella);

}  // namespace gs
