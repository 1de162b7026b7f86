// The methods the language server takes, as one table: each one's name, its
// handler, what it adds to the capabilities initialize announces, and when in
// the session it is taken. The dispatch and the capabilities both come from
// it (the table itself is ServerLsp::metodi, in metodi.cpp).
#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/testo_editor.h"

namespace gs::lsp {

class ServerLsp;

// A request the server state answers: its result.
using GestoreRichiesta = DocumentoJson (ServerLsp::*)(const DocumentoJson& parametri);
// A request on one open document, answered from its pair's analysis (none
// where the document is no open description file).
using GestoreDocumento = DocumentoJson (*)(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri,
                                           Codifica codifica);
// A notification: nothing answered. A document's text may move out of it.
using GestoreNotifica = void (ServerLsp::*)(DocumentoJson& parametri);

struct MetodoLsp {
  std::string_view nome;  // "textDocument/hover", ...
  std::variant<GestoreRichiesta, GestoreDocumento, GestoreNotifica> gestore;
  // Its part of the ServerCapabilities, merged into them as a JSON merge
  // patch in the table's order; null for none.
  DocumentoJson (*capacita)() = nullptr;
  bool prima_di_inizializzare = false;  // taken before initialize
  bool dopo_lo_spegnimento = false;     // taken after shutdown
};

// Whether `metodo` is a notification (else a request).
inline bool notifica_lsp(const MetodoLsp& metodo) {
  return std::holds_alternative<GestoreNotifica>(metodo.gestore);
}

// The row of `metodi` named `nome`; nullptr for none.
const MetodoLsp* trova_metodo(std::span<const MetodoLsp> metodi, std::string_view nome);

// The capabilities `metodi` add up to, each row's merged in turn into `capacita`.
void aggiungi_capacita(DocumentoJson& capacita, std::span<const MetodoLsp> metodi);

}  // namespace gs::lsp
