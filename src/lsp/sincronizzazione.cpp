// didOpen, didChange and didClose: the editor's buffers kept as the editor
// has them, and the documents to analyse again noted.
#include <string>

#include "lsp/coppia_descrizioni.h"
#include "lsp/server_lsp.h"
#include "lsp/uri.h"

namespace gs::lsp {

void ServerLsp::apri(DocumentoJson& parametri) {
  DocumentoJson& documento = parametri.at("textDocument");
  const std::string uri = documento.at("uri").get<std::string>();
  const std::int64_t versione = documento.value("version", std::int64_t{0});
  // The text moves from the message to the document: held once.
  std::string& testo = documento.at("text").get_ref<std::string&>();
  scorda_analisi(uri);
  documenti_.apri(uri, std::move(testo), versione);
  ultimo_toccato_ = uri;
  segna(uri);
}

void ServerLsp::cambia(DocumentoJson& parametri) {
  const DocumentoJson& documento = parametri.at("textDocument");
  const std::string uri = documento.at("uri").get<std::string>();
  const std::int64_t versione = documento.value("version", std::int64_t{0});
  if (documenti_.trova(uri)) scorda_analisi(uri);
  if (documenti_.cambia(uri, parametri.at("contentChanges"), versione, codifica_)) {
    ultimo_toccato_ = uri;
    segna(uri);
  }
}

void ServerLsp::chiudi(DocumentoJson& parametri) {
  const std::string uri = parametri.at("textDocument").at("uri").get<std::string>();
  if (!documenti_.trova(uri)) return;
  scorda_analisi(uri);
  documenti_.chiudi(uri);
  const std::optional<std::string> percorso = percorso_da_uri(uri);
  if (!percorso || !file_descrizione(*percorso)) return;
  // The closed buffer's diagnostics go; its pair, analysed again from the
  // disk, publishes the file's own where it is saved there.
  invia_notifica("textDocument/publishDiagnostics",
                 {{"uri", uri}, {"diagnostics", DocumentoJson::array()}});
  segna(uri);
}

}  // namespace gs::lsp
