// scenario_tool check: every problem of an author's description files, each
// at its file, line and column, then the exact compile's error, if any;
// nothing is written.
#include "model/nomi_file.h"
#include "analysis/analisi.h"
#include "base/documento_json.h"
#include "documents/verdetto.h"
#include "model/diagnostica_json.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {

int comando_check(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const Cartella cartella(disco, argomenti.posizionali.front());
  ripristina_cartella(cartella, uscite, "check");
  const SceltaScenario scelta = scelta_scenario(argomenti);
  const IdentitaScenario id = trova_descrizioni(cartella, scelta.codice, scelta.treno);
  // What the driver documents cannot show is a warning here: the scenario
  // compiles as written. The documents in the folder are held against the
  // ones it gives now.
  const Verdetto v = verdetto(leggi_testi(id, cartella), FlagProfilo::con_profilo,
                               PesoDocumenti::avviso, &cartella);
  const auto [errori, avvisi] = conta_diagnostiche(v.diagnostiche);
  const bool severo = argomenti.ha("--strict");

  if (argomenti.ha("--json")) {
    const CodiceErrore errore = v.analisi.esito.errore();
    DocumentoJson documento;
    documento["diagnostics"] = diagnostiche_json(v.diagnostiche);
    documento["error_code"] =
        errore == CodiceErrore::nessuno ? DocumentoJson(nullptr) : DocumentoJson(numero(errore));
    documento["errors"] = errori;
    documento["warnings"] = avvisi;
    scrivi_documento(documento, uscite.uscita);
  } else {
    for (const Diagnostica& d : v.diagnostiche) {
      uscite.uscita << testo_diagnostica(d) << "\n";
    }
    uscite.uscita << scenario_visibile(id) << ": " << errori
                  << (errori == 1 ? " error, " : " errors, ") << avvisi
                  << (avvisi == 1 ? " warning" : " warnings") << "\n";
  }
  return v.con_errori(severo) ? kStatoErroreScenario : kStatoOk;
}

}  // namespace gs
