// scenario_tool init: the embedded scenario as a starting point for a new one,
// with its sidecar at the defaults.
#include <vector>

#include "embedded/file_della_corsa.h"
#include "base/cartella_di_lavoro.h"
#include "base/errore_file.h"
#include "model/stati_uscita.h"
#include "sidecar/stampa_accessorio.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {

int comando_init(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const IdentitaScenario id{argomenti.valore("--code", "Brisca_Nolte"),
                            argomenti.valore("--train", "52806")};
  controlla_nome("--code", id.codice_scenario);
  controlla_nome("--train", id.numero_treno);
  const Cartella cartella(disco, argomenti.posizionali.front());
  disco.crea_cartella(cartella.percorso);

  std::vector<std::string> da_scrivere;
  for (const FileCorsa& file : file_della_corsa()) {
    if (file.scrivi != nullptr) da_scrivere.push_back(file.nome(id));  // else the compile's
  }
  da_scrivere.push_back(nome_accessorio(id));
  std::vector<std::string> presenti;
  for (const std::string& nome : da_scrivere) {
    // Any name counts, a link to nowhere included: it is the author's.
    const std::string percorso = cartella.file(nome);
    if (disco.stato(percorso, Disco::Collegamenti::non_seguire).presente()) {
      presenti.push_back(percorso);
    }
  }
  if (!presenti.empty() && !argomenti.ha("--force")) {
    uscite.errori << "scenario_tool init: these files exist already (--force replaces them):\n";
    for (const auto& percorso : presenti) uscite.errori << "  " << percorso << "\n";
    return kStatoUso;
  }
  // Written apart, then put in place together.
  CartellaDiLavoro lavoro(cartella);
  di_ripristini(lavoro.ripristini(), uscite, "init");
  std::vector<std::string> nomi;
  lavoro.in_lavoro([&](const Cartella& dove) {
    nomi = scrivi_testi_incorporati(id, dove);
    scrivi_accessorio(ValoriAccessorio{}, dove, nome_accessorio(id));
    nomi.push_back(nome_accessorio(id));
  });
  di_ripristini(lavoro.posa(nomi), uscite, "init");
  for (const auto& nome : nomi) uscite.uscita << "wrote " << cartella.file(nome) << "\n";
  return kStatoOk;
}

}  // namespace gs
