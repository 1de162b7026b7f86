#include "embedded/file_della_corsa.h"

#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"

namespace gs {
namespace {

using Scrittore = void (*)(const IdentitaScenario&, const Cartella&);

Scrittore scrittore_incorporato(QualeFile quale) {
  switch (quale) {
    case QualeFile::descrizione_linea: return dati_linea;
    case QualeFile::descrizione_treno: return dati_treno;
    case QualeFile::note: return dati_note;
    case QualeFile::rallentamenti: return dati_rallentamenti;
    case QualeFile::scheda_treno: return dati_scheda;
    case QualeFile::profilo_linea:
    case QualeFile::file_scenario:
    case QualeFile::file_percorso: return nullptr;
  }
  return nullptr;
}

}  // namespace

const std::vector<FileCorsa>& file_della_corsa() {
  static const std::vector<FileCorsa> file = [] {
    std::vector<FileCorsa> con_scrittori;
    for (const FileElencato& f : elenco_file()) {
      con_scrittori.push_back({f, scrittore_incorporato(f.quale)});
    }
    return con_scrittori;
  }();
  return file;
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
