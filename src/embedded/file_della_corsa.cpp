#include "embedded/file_della_corsa.h"

#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"

namespace gs {

const std::vector<FileCorsa>& file_della_corsa() {
  static const std::vector<FileCorsa> file = {
      {GenereFile::descrizione, "line description", nome_descrizione_linea, dati_linea},
      {GenereFile::descrizione, "train description", nome_descrizione_treno, dati_treno},
      {GenereFile::documento, "notes on the scenario", nome_note, dati_note},
      {GenereFile::documento, "slowdown order", nome_rallentamenti, dati_rallentamenti},
      {GenereFile::documento, "timetable sheet", nome_scheda_treno, dati_scheda},
      {GenereFile::compilato, "compiled line profile", nome_profilo_linea, nullptr},
      {GenereFile::compilato, "compiled scenario records", nome_file_scenario, nullptr},
      {GenereFile::compilato, "compiled track cells", nome_file_percorso, nullptr},
  };
  return file;
}

std::vector<std::string> nomi_di_genere(const IdentitaScenario& id, GenereFile genere) {
  std::vector<std::string> nomi;
  for (const FileCorsa& file : file_della_corsa()) {
    if (file.genere == genere) nomi.push_back(file.nome(id));
  }
  return nomi;
}

std::vector<std::string> scrivi_testi_incorporati(const IdentitaScenario& id,
                                                  const Cartella& cartella) {
  std::vector<std::string> scritti;
  for (const FileCorsa& file : file_della_corsa()) {
    if (file.scrivi == nullptr) continue;
    file.scrivi(id, cartella);
    scritti.push_back(file.nome(id));
  }
  return scritti;
}

}  // namespace gs
