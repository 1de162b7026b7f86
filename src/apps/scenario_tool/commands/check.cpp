// scenario_tool check: every problem of an author's description files, each
// at its file, line and column, then the exact compile's error, if any;
// nothing is written.
#include "model/nomi_file.h"
#include "analysis/analisi.h"
#include "base/documento_json.h"
#include "documents/documenti_autore.h"
#include "model/diagnostica_json.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {

int comando_check(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const Cartella cartella(disco, argomenti.posizionali.front());
  ripristina_cartella(cartella, uscite, "check");
  const SceltaScenario scelta = scelta_scenario(argomenti);
  const IdentitaScenario id = trova_descrizioni(cartella, scelta.codice, scelta.treno);
  Analisi diagnosi = analizza_cartella(id, cartella, 1);
  // What the driver documents cannot show, and the documents in the folder
  // that are not the scenario's any more.
  const DocumentiAutore documenti = documenti_autore(diagnosi);
  std::vector<Diagnostica> dei_documenti = documenti.diagnostiche;
  for (Diagnostica& d : documenti_stantii(documenti, cartella)) dei_documenti.push_back(std::move(d));
  diagnosi.diagnostiche.insert(diagnosi.diagnostiche.end(), dei_documenti.begin(), dei_documenti.end());
  const auto [errori, avvisi] = conta_diagnostiche(diagnosi.diagnostiche);
  const bool severo = argomenti.ha("--strict");

  if (argomenti.ha("--json")) {
    const CodiceErrore errore = diagnosi.esito.errore();
    DocumentoJson documento;
    documento["diagnostics"] = diagnostiche_json(diagnosi.diagnostiche);
    documento["error_code"] =
        errore == CodiceErrore::nessuno ? DocumentoJson(nullptr) : DocumentoJson(numero(errore));
    documento["errors"] = errori;
    documento["warnings"] = avvisi;
    scrivi_documento(documento, uscite.uscita);
  } else {
    for (const Diagnostica& d : diagnosi.diagnostiche) {
      uscite.uscita << testo_diagnostica(d) << "\n";
    }
    uscite.uscita << scenario_visibile(id) << ": " << errori
                  << (errori == 1 ? " error, " : " errors, ") << avvisi
                  << (avvisi == 1 ? " warning" : " warnings") << "\n";
  }
  return diagnosi.con_errori(severo) ? kStatoErroreScenario : kStatoOk;
}

}  // namespace gs
