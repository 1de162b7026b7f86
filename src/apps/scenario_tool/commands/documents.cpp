// scenario_tool documents: the three driver documents of an author's
// scenario, written from its description files and its sidecar.
#include "base/testo_utf8.h"
#include "model/nomi_file.h"
#include "analysis/analisi.h"
#include "base/cartella_di_lavoro.h"
#include "documents/documenti_autore.h"
#include "documents/verdetto.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {

int comando_documents(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const Cartella cartella(disco, argomenti.posizionali.front());
  ripristina_cartella(cartella, uscite, "documents");
  const SceltaScenario scelta = scelta_scenario(argomenti);
  const IdentitaScenario id = trova_descrizioni(cartella, scelta.codice, scelta.treno);
  const Verdetto v = verdetto(leggi_testi(id, cartella), FlagProfilo::con_profilo,
                               PesoDocumenti::errore, nullptr);
  const DocumentiAutore& documenti = v.documenti;
  // The mistakes that change what the documents show: the description files',
  // the sidecar's, a value the documents cannot hold; and what the documents
  // themselves pass over.
  for (const Diagnostica& d : v.diagnostiche) {
    if (d.gravita == Gravita::errore || d.codice.starts_with("document-")) {
      uscite.errori << testo_diagnostica(d) << "\n";
    }
  }
  if (documenti.documenti.empty() || v.con_errori()) {
    uscite.errori << "scenario_tool documents: " << scenario_visibile(id)
                  << " has errors; no document written, earlier ones left as they were\n";
    return kStatoErroreScenario;
  }
  CartellaDiLavoro lavoro(cartella);
  di_ripristini(lavoro.ripristini(), uscite, "documents");
  std::vector<std::string> nomi;
  lavoro.in_lavoro([&](const Cartella& dove) {
    scrivi_documenti_autore(documenti, dove);
    for (const DocumentoAutore& d : documenti.documenti) nomi.push_back(d.nome);
  });
  di_ripristini(lavoro.posa(nomi), uscite, "documents");
  for (const auto& nome : nomi) {
    uscite.uscita << "wrote " << testo_visibile(cartella.file(nome)) << "\n";
  }
  return kStatoOk;
}

}  // namespace gs
