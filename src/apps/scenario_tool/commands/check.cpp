// scenario_tool check: every problem of an author's description files, each
// at its file, line and column, then the exact compile's error, if any;
// nothing is written. As text, one JSON object, a SARIF log or GitHub's
// annotations.
#include "model/nomi_file.h"
#include "analysis/analisi.h"
#include "base/documento_json.h"
#include "documents/verdetto.h"
#include "model/diagnostica_github.h"
#include "model/diagnostica_json.h"
#include "model/diagnostica_sarif.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {
namespace {

enum class FormaCheck { testo, json, sarif, github };

// --format, with --json the same as --format json.
FormaCheck forma_check(const Argomenti& argomenti) {
  const std::string nome = argomenti.valore("--format", argomenti.ha("--json") ? "json" : "text");
  if (argomenti.ha("--json") && nome != "json") {
    throw ErroreUso("--json is --format json: it goes with no other --format");
  }
  if (nome == "text") return FormaCheck::testo;
  if (nome == "json") return FormaCheck::json;
  if (nome == "sarif") return FormaCheck::sarif;
  if (nome == "github") return FormaCheck::github;
  throw ErroreUso("unknown --format '" + nome + "': text, json, sarif or github");
}

void scrivi_json(const Verdetto& v, int errori, int avvisi, std::ostream& uscita) {
  const CodiceErrore errore = v.analisi.esito.errore();
  DocumentoJson documento;
  documento["diagnostics"] = diagnostiche_json(v.diagnostiche);
  documento["error_code"] =
      errore == CodiceErrore::nessuno ? DocumentoJson(nullptr) : DocumentoJson(numero(errore));
  documento["errors"] = errori;
  documento["warnings"] = avvisi;
  scrivi_documento(documento, uscita);
}

void scrivi_riepilogo(const IdentitaScenario& id, int errori, int avvisi, std::ostream& uscita) {
  uscita << scenario_visibile(id) << ": " << errori << (errori == 1 ? " error, " : " errors, ")
         << avvisi << (avvisi == 1 ? " warning" : " warnings") << "\n";
}

}  // namespace

int comando_check(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const FormaCheck forma = forma_check(argomenti);
  const std::string& percorso = argomenti.posizionali.front();
  const Cartella cartella(disco, percorso);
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

  switch (forma) {
    case FormaCheck::json:
      scrivi_json(v, errori, avvisi, uscite.uscita);
      break;
    case FormaCheck::sarif:
      scrivi_documento(
          diagnostiche_sarif(v.diagnostiche, {percorso, argomenti.valore("--errors-url", "docs/errors.md")}),
          uscite.uscita);
      break;
    case FormaCheck::github:
      for (const Diagnostica& d : v.diagnostiche) uscite.uscita << annotazione_github(d, percorso) << "\n";
      scrivi_riepilogo(id, errori, avvisi, uscite.uscita);
      break;
    case FormaCheck::testo:
      for (const Diagnostica& d : v.diagnostiche) uscite.uscita << testo_diagnostica(d) << "\n";
      scrivi_riepilogo(id, errori, avvisi, uscite.uscita);
      break;
  }
  return v.con_errori(severo) ? kStatoErroreScenario : kStatoOk;
}

}  // namespace gs
