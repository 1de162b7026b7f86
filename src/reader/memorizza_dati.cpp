#include "reader/memorizza_dati.h"

#include <exception>
#include <optional>

#include "base/errore_file.h"
#include "language/errore_esecuzione.h"
#include "language/lettore_campi.h"
#include "reader/lettura_linea.h"
#include "reader/lettura_treno.h"

namespace gs {
namespace {


// Any name counts, whatever stands there: reading it tells what is wrong
// with it, as it does for a name that cannot even be looked at.
bool file_esiste(Disco& disco, const std::string& percorso) {
  try {
    return disco.stato(percorso, Disco::Collegamenti::segui).presente();
  } catch (const ErroreFile&) {
    return true;
  }
}

// Whether a file that could not be read is itself at fault (it is not there,
// is not a regular file, or is too large), not the system that failed to
// read it.
bool colpa_del_file(Disco& disco, const std::string& percorso) {
  try {
    const StatoFile stato = disco.stato(percorso, Disco::Collegamenti::segui);
    return stato.genere != GenereFile::regolare || stato.dimensione > kByteMassimiDescrizione;
  } catch (const ErroreFile&) {
    return false;
  }
}

// The whole content of a description file. A file at fault is a run-time
// failure of the reader; a system that fails to read a file that is there
// (an I/O error, a refusal) fails the run as ErroreFile, never taken for
// something wrong with the scenario.
std::string leggi_tutto(Disco& disco, const std::string& percorso) {
  try {
    return disco.leggi(percorso, kByteMassimiDescrizione);
  } catch (const ErroreFile& guasto) {
    if (colpa_del_file(disco, percorso)) throw ErroreEsecuzione(guasto.what());
    throw;
  }
}

// A description file goes once read; one that cannot be deleted fails the
// run (ErroreFile), as any other file operation does.
void elimina_descrizione(Disco& disco, const std::string& percorso,
                         const OpzioniLettura& opzioni) {
  if (!opzioni.elimina_descrizioni || !file_esiste(disco, percorso)) return;
  disco.rimuovi(percorso);
}

}  // namespace

EsitoLettura leggi_descrizioni(const IdentitaScenario& id, const std::string* linea,
                               const std::function<std::string_view()>& treno, TabelleScenario& tab) {
  tab.record[kRecordTestataScenario].nome = id.codice_scenario;
  tab.record[kRecordTestataRipetizione].nome = id.numero_treno;
  const std::string nome_linea = nome_descrizione_linea(id);
  EsitoLettura esito{nome_linea, 0, {}, 0, false};
  if (linea == nullptr) {
    tab.codice_errore = CodiceErrore::descrizione_linea_mancante;
    return esito;
  }
  // A run-time failure anywhere below becomes error 25.
  std::optional<LettoreCampi> lettore;
  try {
    lettore.emplace(nome_linea, *linea, LettoreCampi::SenzaCopia{});
    const EsitoLinea letta = leggi_descrizione_linea(*lettore, tab);
    if (letta.leggi_treno) {
      lettore.reset();
      esito.file = nome_descrizione_treno(id);
      esito.treno_aperto = true;
      lettore.emplace(esito.file, treno(), LettoreCampi::SenzaCopia{});
      esito.numero_stazioni = leggi_descrizione_treno(*lettore, tab, letta.indice_cartelli);
    }
  } catch (const ErroreFile&) {
    throw;  // the system failed, not the scenario
  } catch (const std::exception& guasto) {
    esito.motivo = guasto.what();
    tab.codice_errore = CodiceErrore::errore_esecuzione;
  }
  if (lettore) esito.riga = lettore->riga();
  return esito;
}

EsitoLettura memorizza_dati(const IdentitaScenario& id, const Cartella& cartella,
                            TabelleScenario& tab, const OpzioniLettura& opzioni) {
  Disco& disco = cartella.disco();
  const std::string percorso_linea = cartella.file(nome_descrizione_linea(id));
  const std::string percorso_treno = cartella.file(nome_descrizione_treno(id));
  if (!file_esiste(disco, percorso_linea)) return leggi_descrizioni(id, nullptr, {}, tab);
  EsitoLettura esito;
  try {
    const std::string linea = leggi_tutto(disco, percorso_linea);
    std::string treno;  // read once the line file asks for it; lives while it is read
    esito = leggi_descrizioni(
        id, &linea,
        [&]() -> std::string_view {
          treno = leggi_tutto(disco, percorso_treno);
          return treno;
        },
        tab);
  } catch (const ErroreFile&) {
    throw;
  } catch (const std::exception& guasto) {  // the line file itself could not be read
    tab.record[kRecordTestataScenario].nome = id.codice_scenario;
    tab.record[kRecordTestataRipetizione].nome = id.numero_treno;
    esito = EsitoLettura{nome_descrizione_linea(id), 0, guasto.what(), 0, false};
    tab.codice_errore = CodiceErrore::errore_esecuzione;
  }
  // Each description file goes once opened; after a run-time failure both go.
  elimina_descrizione(disco, percorso_linea, opzioni);
  if (esito.treno_aperto || tab.codice_errore == CodiceErrore::errore_esecuzione) {
    elimina_descrizione(disco, percorso_treno, opzioni);
  }
  return esito;
}

}  // namespace gs
