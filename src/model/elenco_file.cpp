#include "model/elenco_file.h"

namespace gs {
namespace {

constexpr FileElencato kFile[] = {
    {QualeFile::descrizione_linea, RuoloFile::descrizione, "line description", nome_descrizione_linea},
    {QualeFile::descrizione_treno, RuoloFile::descrizione, "train description", nome_descrizione_treno},
    {QualeFile::note, RuoloFile::documento, "notes on the scenario", nome_note},
    {QualeFile::rallentamenti, RuoloFile::documento, "slowdown order", nome_rallentamenti},
    {QualeFile::scheda_treno, RuoloFile::documento, "timetable sheet", nome_scheda_treno},
    {QualeFile::profilo_linea, RuoloFile::compilato, "compiled line profile", nome_profilo_linea},
    {QualeFile::file_scenario, RuoloFile::compilato, "compiled scenario records", nome_file_scenario},
    {QualeFile::file_percorso, RuoloFile::compilato, "compiled track cells", nome_file_percorso},
};

}  // namespace

std::span<const FileElencato> elenco_file() { return kFile; }

std::vector<std::string> nomi_di_ruolo(const IdentitaScenario& id, RuoloFile ruolo) {
  std::vector<std::string> nomi;
  for (const FileElencato& file : kFile) {
    if (file.ruolo == ruolo) nomi.push_back(file.nome(id));
  }
  return nomi;
}

}  // namespace gs
