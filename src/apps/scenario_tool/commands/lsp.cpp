// scenario_tool lsp: the language server on standard input and output, for
// the editor that starts it, and with --view the viewer following its buffers.
#include <memory>

#include "apps/scenario_tool/commands/comandi.h"
#include "lsp/ingresso_standard.h"
#include "lsp/server_lsp.h"

namespace gs {

int comando_lsp(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  lsp::ImpostazioniLsp impostazioni;
  impostazioni.documentazione = argomenti.valore("--errors-url", impostazioni.documentazione);
  if (argomenti.ha("--view")) {
    ImpostazioniServizio vista;
    // Any free port unless told: an editor may start a server for each of its windows.
    vista.porta = porta_scelta(argomenti, 0);
    impostazioni.vista = vista;
  } else if (opzione(argomenti, "--port")) {
    throw ErroreUso("--port is the viewer's: it goes with --view");
  }
  lsp::flussi_binari();
  const std::unique_ptr<lsp::FonteByte> ingresso = lsp::ingresso_standard();
  return lsp::esegui_server(*ingresso, uscite.uscita, disco, impostazioni);
}

}  // namespace gs
