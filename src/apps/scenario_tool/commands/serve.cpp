// scenario_tool serve: the live viewer of a scenario on 127.0.0.1, rebuilt
// each time its description files or its sidecar change.
#include <optional>
#include <ostream>
#include <string>

#include "base/testo_utf8.h"
#include "model/nomi_file.h"
#include "viewer/servizio_vista.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {

std::uint16_t porta_scelta(const Argomenti& argomenti, std::uint16_t predefinita) {
  const auto scritta = opzione(argomenti, "--port");
  if (!scritta) return predefinita;
  const bool cifre = !scritta->empty() && scritta->size() <= 5 &&
                     scritta->find_first_not_of("0123456789") == std::string::npos;
  if (!cifre || std::stoul(*scritta) > 65535) {
    throw ErroreUso("--port '" + *scritta + "' is not a port number (0 to 65535)");
  }
  return static_cast<std::uint16_t>(std::stoul(*scritta));
}

int comando_serve(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const std::string dir = argomenti.posizionali.front();
  const Cartella cartella(disco, dir);
  ripristina_cartella(cartella, uscite, "serve");
  const SceltaScenario scelta = scelta_scenario(argomenti);
  ImpostazioniServizio impostazioni;
  impostazioni.porta = porta_scelta(argomenti, kPortaVistaPredefinita);
  impostazioni.ferma_ai_segnali = true;
  const IdentitaScenario id = trova_descrizioni(cartella, scelta.codice, scelta.treno);

  std::optional<ServizioVista> servizio;
  try {
    servizio.emplace(cartella, id, impostazioni);
  } catch (const ErroreServizio& errore) {
    uscite.errori << "scenario_tool serve: " << errore.what() << "\n";
    return kStatoUso;
  }
  // The first line tells where to look; whoever started the program may be
  // waiting for it, so it goes out at once.
  uscite.uscita << "serving " << scenario_visibile(id) << " from " << testo_visibile(dir)
                << " at http://127.0.0.1:" << servizio->porta() << "/ (Ctrl-C stops)" << std::endl;
  servizio->esegui();
  uscite.uscita << "stopped\n";
  return kStatoOk;
}

}  // namespace gs
