#include "model/collegamento_codice.h"

#include "model/codici_diagnostica.h"
#include "model/codici_errore.h"

namespace gs {

std::string collegamento_codice(const std::string& documentazione, const std::string& codice) {
  const bool di_compilazione = voce_errore(codice) != nullptr && voce_diagnostica(codice) == nullptr;
  return documentazione + (di_compilazione ? "#scenario-errors" : "#diagnostics");
}

}  // namespace gs
