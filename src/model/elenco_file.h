// The one list of the files a run writes, in the order it writes them: the two
// description files, the three driver documents, the three compiled files.
// Whoever writes or names some of them takes their names and order from here:
// the embedded scenario's writers, the author's documents, the compiled files.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/nomi_file.h"
#include "model/ruolo_file.h"

namespace gs {

// Which of the listed files.
enum class QualeFile {
  descrizione_linea,
  descrizione_treno,
  note,
  rallentamenti,
  scheda_treno,
  profilo_linea,
  file_scenario,
  file_percorso,
};

struct FileElencato {
  QualeFile quale;
  RuoloFile ruolo;
  std::string_view cosa;  // what it is, in a few words ("timetable sheet")
  std::string (*nome)(const IdentitaScenario&);
};

std::span<const FileElencato> elenco_file();

// The names of the listed files of one kind, in the list's order.
std::vector<std::string> nomi_di_ruolo(const IdentitaScenario& id, RuoloFile ruolo);

}  // namespace gs
