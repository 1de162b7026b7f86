#include "lsp/metodi.h"

#include <algorithm>

#include "lsp/definizione.h"
#include "lsp/gettoni_semantici.h"
#include "lsp/server_lsp.h"
#include "lsp/simboli.h"
#include "lsp/sorvolo.h"

namespace gs::lsp {

std::span<const MetodoLsp> ServerLsp::metodi() {
  static const MetodoLsp tabella[] = {
      // The lifecycle (ciclo_vita.cpp).
      {.nome = "initialize", .gestore = &ServerLsp::inizializza, .prima_di_inizializzare = true},
      {.nome = "shutdown", .gestore = &ServerLsp::spegni},
      {.nome = "exit",
       .gestore = &ServerLsp::esci,
       .prima_di_inizializzare = true,
       .dopo_lo_spegnimento = true},
      // The documents' text (sincronizzazione.cpp), changed by increments.
      {.nome = "textDocument/didOpen",
       .gestore = &ServerLsp::apri,
       .capacita = [] { return DocumentoJson{{"textDocumentSync", {{"openClose", true}}}}; }},
      {.nome = "textDocument/didChange",
       .gestore = &ServerLsp::cambia,
       .capacita = [] { return DocumentoJson{{"textDocumentSync", {{"change", 2}}}}; }},
      {.nome = "textDocument/didClose",
       .gestore = &ServerLsp::chiudi,
       .capacita = [] { return DocumentoJson{{"textDocumentSync", {{"openClose", true}}}}; }},
      // The features, each in its own file.
      {.nome = "textDocument/completion",
       .gestore = &ServerLsp::completa,
       .capacita = [] { return DocumentoJson{{"completionProvider", DocumentoJson::object()}}; }},
      {.nome = "textDocument/codeAction",
       .gestore = &ServerLsp::azioni,
       .capacita = [] { return DocumentoJson{{"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}}}; }},
      {.nome = "textDocument/hover",
       .gestore = &risposta_sorvolo,
       .capacita = [] { return DocumentoJson{{"hoverProvider", true}}; }},
      {.nome = "textDocument/documentSymbol",
       .gestore = &risposta_simboli,
       .capacita = [] { return DocumentoJson{{"documentSymbolProvider", true}}; }},
      {.nome = "textDocument/definition",
       .gestore = &definizione,
       .capacita = [] { return DocumentoJson{{"definitionProvider", true}}; }},
      {.nome = "textDocument/semanticTokens/full",
       .gestore = &risposta_gettoni,
       .capacita =
           [] {
             return DocumentoJson{
                 {"semanticTokensProvider", {{"legend", legenda_gettoni()}, {"full", true}}}};
           }},
      // initialized and $/cancelRequest (every request is answered at once)
      // need nothing: like any notification not here, they are dropped.
  };
  return tabella;
}

const MetodoLsp* trova_metodo(std::span<const MetodoLsp> metodi, std::string_view nome) {
  const auto m = std::find_if(metodi.begin(), metodi.end(),
                              [nome](const MetodoLsp& v) { return v.nome == nome; });
  return m == metodi.end() ? nullptr : &*m;
}

void aggiungi_capacita(DocumentoJson& capacita, std::span<const MetodoLsp> metodi) {
  for (const MetodoLsp& m : metodi) {
    if (m.capacita != nullptr) capacita.merge_patch(m.capacita());
  }
}

}  // namespace gs::lsp
