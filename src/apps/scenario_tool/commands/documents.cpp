// scenario_tool documents: the three driver documents of an author's
// scenario, written from its description files and its sidecar.
#include "base/testo_utf8.h"
#include "model/nomi_file.h"
#include "analysis/analisi.h"
#include "base/cartella_di_lavoro.h"
#include "documents/documenti_autore.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {

int comando_documents(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const Cartella cartella(disco, argomenti.posizionali.front());
  ripristina_cartella(cartella, uscite, "documents");
  const SceltaScenario scelta = scelta_scenario(argomenti);
  const IdentitaScenario id = trova_descrizioni(cartella, scelta.codice, scelta.treno);
  const Analisi diagnosi = analizza_cartella(id, cartella, 1);
  const DocumentiAutore documenti = documenti_autore(diagnosi);
  // The mistakes that change what the documents show: the description files',
  // the sidecar's, and a value the documents cannot hold.
  for (const Diagnostica& d : diagnosi.diagnostiche) {
    if (d.gravita == Gravita::errore) uscite.errori << testo_diagnostica(d) << "\n";
  }
  for (const Diagnostica& d : documenti.diagnostiche) uscite.errori << testo_diagnostica(d) << "\n";
  if (documenti.documenti.empty() || diagnosi.con_errori()) {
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
