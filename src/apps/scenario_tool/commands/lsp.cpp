// scenario_tool lsp: the language server on standard input and output, for
// the editor that starts it.
#include <memory>

#include "apps/scenario_tool/commands/comandi.h"
#include "lsp/ingresso_standard.h"
#include "lsp/server_lsp.h"

namespace gs {

int comando_lsp(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  lsp::ImpostazioniLsp impostazioni;
  impostazioni.documentazione = argomenti.valore("--errors-url", impostazioni.documentazione);
  lsp::flussi_binari();
  const std::unique_ptr<lsp::FonteByte> ingresso = lsp::ingresso_standard();
  return lsp::esegui_server(*ingresso, uscite.uscita, disco, impostazioni);
}

}  // namespace gs
