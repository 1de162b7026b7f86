#include "apps/genera_scenario/form.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/cartella_di_lavoro.h"
#include "base/errore_file.h"
#include "model/messaggi_errore.h"
#include "embedded/file_della_corsa.h"
#include "apps/genera_scenario/errore.h"

namespace gs {

namespace {

// Steps 5 to 10: the five text files, then the compile, all in `cartella`.
EsitoCompilazione esegui_passi(Form1& form, const Cartella& cartella) {
  scrivi_testi_incorporati(form.identita, cartella);
  const FlagProfilo j = FlagProfilo::con_profilo;
  return memorizza_percorso(j, form.identita, cartella, form.tabelle);
}

// The files a run may leave, in the order they are put in place: the three
// documents, the compiled files, and a description file the reader did not
// take (the train's, when it rejected the line description file).
std::vector<std::string> nomi_da_posare(const IdentitaScenario& id) {
  std::vector<std::string> nomi;
  for (const RuoloFile ruolo :
       {RuoloFile::documento, RuoloFile::compilato, RuoloFile::descrizione}) {
    for (std::string& nome : nomi_di_ruolo(id, ruolo)) nomi.push_back(std::move(nome));
  }
  return nomi;
}

}  // namespace

EsitoCompilazione Form_Load(Form1& form, Piattaforma& piattaforma) {
  form.identita = identita_incorporata();
  piattaforma.mostra_finestra(Finestra{});
  piattaforma.ridisegna_finestra();

  const Cartella cartella = piattaforma.cartella_programma();
  // Runs in one directory follow one another, under its lock: every file left
  // is one run's. The run's files are written apart and replace the earlier
  // ones as a set, once all of them are written: a failure leaves the
  // directory as it was, and a stopped run's switch is finished first.
  CartellaDiLavoro lavoro(cartella);
  for (const std::string& frase : lavoro.ripristini()) piattaforma.nota(frase);
  const EsitoCompilazione esito =
      lavoro.in_lavoro([&form](const Cartella& dove) { return esegui_passi(form, dove); });
  for (const std::string& frase : lavoro.posa(nomi_da_posare(form.identita),
                                              nomi_di_ruolo(form.identita, RuoloFile::descrizione))) {
    piattaforma.nota(frase);
  }
  return esito;
}

int esegui_genera_scenario(Piattaforma& piattaforma) {
  // The tables are large; they live on the heap, not on the stack.
  auto form = std::make_unique<Form1>();
  try {
    return stato_scenario(Form_Load(*form, piattaforma), piattaforma);
  } catch (const ErroreFile& guasto) {
    piattaforma.segnala_guasto(guasto.what());
    return kStatoErroreFile;
  } catch (const std::bad_alloc&) {
    // Memory running out is a failed run to report, never an abort.
    piattaforma.segnala_guasto("out of memory");
    return kStatoErroreFile;
  }
}

int stato_scenario(const EsitoCompilazione& esito, Piattaforma& piattaforma) {
  if (esito.controllo_testate != CodiceErrore::nessuno) {
    errore(piattaforma, std::to_string(numero(esito.controllo_testate)));
    return kStatoErroreScenario;
  }
  if (esito.codice_errore != CodiceErrore::nessuno) {
    std::string testo = testo_errore_scenario(esito.codice_errore, esito.posizione_errore);
    // A run-time failure says what failed, where.
    if (!esito.lettura.motivo.empty()) {
      testo += " (" + esito.lettura.file + " line " + std::to_string(esito.lettura.riga) + ": " +
               esito.lettura.motivo + ")";
    }
    piattaforma.segnala_errore_scenario(testo);
    return kStatoErroreScenario;
  }
  if (!esito.percorso_presente) {
    piattaforma.segnala_errore_scenario(testo_percorso_mancante());
    return kStatoErroreScenario;
  }
  return 0;
}

}  // namespace gs
