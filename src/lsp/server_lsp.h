// The language server: the state of one session (before initialize, running,
// shut down, exited), the documents open, the encoding agreed, the documents
// changed since diagnostics were last published, the viewer where --view
// asks for one; and the loop that reads frames from the editor and answers
// them. Which methods it takes is one table (metodi.h); each message's
// handling lives in the file of its feature.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/disco.h"
#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/cornice.h"
#include "lsp/documenti.h"
#include "lsp/metodi.h"
#include "lsp/testo_editor.h"
#include "lsp/vista_lsp.h"
#include "server/servizio_http.h"

namespace gs::lsp {

// The JSON-RPC and protocol error codes the server answers with.
inline constexpr int kErroreSintassi = -32700;
inline constexpr int kRichiestaNonValida = -32600;
inline constexpr int kMetodoIgnoto = -32601;
inline constexpr int kParametriNonValidi = -32602;
inline constexpr int kErroreInterno = -32603;
inline constexpr int kNonInizializzato = -32002;

// A request its handler refuses, answered with `codice` and the message.
class RichiestaRifiutata : public std::runtime_error {
 public:
  RichiestaRifiutata(int codice, const std::string& messaggio)
      : std::runtime_error(messaggio), codice_(codice) {}
  int codice() const { return codice_; }

 private:
  int codice_;
};

struct ImpostazioniLsp {
  // The address of the errors catalogue the codes link to.
  std::string documentazione = "docs/errors.md";
  // --view: the viewer's server, following the editor's buffers.
  std::optional<ImpostazioniServizio> vista;
};

class ServerLsp {
 public:
  ServerLsp(Disco& disco, std::ostream& uscita, ImpostazioniLsp impostazioni);

  // Handles one frame from the editor; a document's text moves out of it.
  void ricevi(Cornice& cornice);
  // Analyses what changed since the last call and publishes the diagnostics.
  void pubblica_in_sospeso();

  bool finito() const { return finito_; }
  // The exit status: 0 once shutdown was asked for, 1 otherwise.
  int stato_uscita() const { return spento_ ? 0 : 1; }

 private:
  void messaggio(DocumentoJson& corpo);
  void richiesta(const DocumentoJson& id, const std::string& metodo, const DocumentoJson& parametri);
  void notifica(const std::string& metodo, DocumentoJson& parametri);

  // The methods taken, each with its handler and capability (metodi.cpp).
  static std::span<const MetodoLsp> metodi();
  // The answer of request `metodo`'s handler.
  DocumentoJson esegui(const MetodoLsp& metodo, const DocumentoJson& parametri);

  // The lifecycle (ciclo_vita.cpp).
  DocumentoJson inizializza(const DocumentoJson& parametri);
  DocumentoJson spegni(const DocumentoJson& parametri);
  void esci(DocumentoJson& parametri);

  // Completion (completamento.cpp) and code actions (azioni_codice.cpp).
  DocumentoJson completa(const DocumentoJson& parametri);
  DocumentoJson azioni(const DocumentoJson& parametri);

  // The documents' text (sincronizzazione.cpp).
  void apri(DocumentoJson& parametri);
  void cambia(DocumentoJson& parametri);
  void chiudi(DocumentoJson& parametri);
  // Notes `uri` to analyse again, once however often it changes meanwhile.
  void segna(const std::string& uri);
  // Drops the analyses that hold `uri`, before its text changes: the text
  // they saw is no longer the editor's, and one analysis of a pair is alive
  // at a time.
  void scorda_analisi(const std::string& uri);

  // The analysis of the pair `uri` belongs to, as the editor holds it now:
  // the last one made where nothing changed since, else a fresh one. None
  // for a document that is no description file.
  const CoppiaAnalizzata* coppia(const std::string& uri);
  // The same for a document the editor has open; none for any other.
  const CoppiaAnalizzata* coppia_aperta(const std::string& uri);

  void rispondi(const DocumentoJson& id, DocumentoJson risultato);
  void rispondi_errore(const DocumentoJson& id, int codice, const std::string& messaggio);
  void invia_notifica(const std::string& metodo, DocumentoJson parametri);

  // The viewer (vista_lsp.cpp): started with the server, announced at
  // initialize, redrawn with each pair published that it shows.
  void avvia_vista(const ImpostazioniServizio& impostazioni);
  void annuncia_vista(const DocumentoJson& parametri);
  void aggiorna_vista(const std::vector<std::string>& trattati);

  Disco* disco_;
  UscitaCornici uscita_;
  ImpostazioniLsp impostazioni_;
  bool inizializzato_ = false;
  bool spento_ = false;  // shutdown answered
  bool finito_ = false;  // exit received
  Codifica codifica_ = Codifica::utf16;
  bool snippet_ = false;  // the client takes snippets in completions
  Documenti documenti_;
  std::vector<std::string> in_sospeso_;  // URIs changed, each once, in order
  std::vector<std::unique_ptr<CoppiaAnalizzata>> coppie_;  // the last analysis of each pair
  std::string ultimo_toccato_;  // the document last opened or changed
  std::string uri_vista_;       // the document whose pair the viewer draws
  std::string errore_vista_;    // why the viewer could not start
  std::unique_ptr<VistaLsp> vista_;  // after uscita_, which it writes to
};

// Serves the editor on `fonte` and `uscita` until exit or the end of the
// stream; returns the exit status (0 after shutdown, 1 without).
int esegui_server(FonteByte& fonte, std::ostream& uscita, Disco& disco,
                  const ImpostazioniLsp& impostazioni);

}  // namespace gs::lsp
