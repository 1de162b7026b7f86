#include "embedded/file_della_corsa.h"

#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"

namespace gs {

const std::vector<FileCorsa>& file_della_corsa() {
  static const std::vector<FileCorsa> file = {
      {RuoloFile::descrizione, "line description", nome_descrizione_linea, dati_linea},
      {RuoloFile::descrizione, "train description", nome_descrizione_treno, dati_treno},
      {RuoloFile::documento, "notes on the scenario", nome_note, dati_note},
      {RuoloFile::documento, "slowdown order", nome_rallentamenti, dati_rallentamenti},
      {RuoloFile::documento, "timetable sheet", nome_scheda_treno, dati_scheda},
      {RuoloFile::compilato, "compiled line profile", nome_profilo_linea, nullptr},
      {RuoloFile::compilato, "compiled scenario records", nome_file_scenario, nullptr},
      {RuoloFile::compilato, "compiled track cells", nome_file_percorso, nullptr},
  };
  return file;
}

std::vector<std::string> nomi_di_ruolo(const IdentitaScenario& id, RuoloFile ruolo) {
  std::vector<std::string> nomi;
  for (const FileCorsa& file : file_della_corsa()) {
    if (file.ruolo == ruolo) nomi.push_back(file.nome(id));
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
