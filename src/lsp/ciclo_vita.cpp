// The lifecycle: initialize (the encoding of positions agreed, the
// capabilities offered), shutdown and exit.
#include <string>

#include "base/versione.h"
#include "lsp/completamento.h"
#include "lsp/metodi.h"
#include "lsp/server_lsp.h"

namespace gs::lsp {
namespace {

// UTF-8 where the client offers it, else the protocol's UTF-16.
Codifica codifica_offerta(const DocumentoJson& parametri) {
  const auto capacita = parametri.find("capabilities");
  if (capacita == parametri.end() || !capacita->is_object()) return Codifica::utf16;
  const auto generale = capacita->find("general");
  if (generale == capacita->end() || !generale->is_object()) return Codifica::utf16;
  const auto codifiche = generale->find("positionEncodings");
  if (codifiche == generale->end() || !codifiche->is_array()) return Codifica::utf16;
  for (const DocumentoJson& c : *codifiche) {
    if (c == "utf-8") return Codifica::utf8;
  }
  return Codifica::utf16;
}

}  // namespace

DocumentoJson ServerLsp::inizializza(const DocumentoJson& parametri) {
  if (inizializzato_) throw RichiestaRifiutata(kRichiestaNonValida, "initialize was already received");
  codifica_ = codifica_offerta(parametri);
  snippet_ = snippet_offerti(parametri);
  inizializzato_ = true;
  annuncia_vista(parametri);
  DocumentoJson capacita;
  capacita["positionEncoding"] = codifica_ == Codifica::utf8 ? "utf-8" : "utf-16";
  aggiungi_capacita(capacita, metodi());
  DocumentoJson risultato;
  risultato["capabilities"] = std::move(capacita);
  risultato["serverInfo"] = {{"name", "scenario_tool"}, {"version", versione_progetto()}};
  return risultato;
}

DocumentoJson ServerLsp::spegni(const DocumentoJson&) {
  // What the last edits left is said before the session ends.
  pubblica_in_sospeso();
  spento_ = true;
  return nullptr;
}

void ServerLsp::esci(DocumentoJson&) { finito_ = true; }

}  // namespace gs::lsp
