// didOpen, didChange and didClose: the editor's buffers kept as the editor
// has them, and the documents to analyse again noted.
#include <string>

#include "lsp/coppia_descrizioni.h"
#include "lsp/server_lsp.h"
#include "lsp/uri.h"

namespace gs::lsp {

void ServerLsp::apri(const DocumentoJson& parametri) {
  const DocumentoJson& documento = parametri.at("textDocument");
  const std::string uri = documento.at("uri").get<std::string>();
  documenti_.apri(uri, da_utf8(documento.at("text").get<std::string>()),
                  documento.value("version", std::int64_t{0}));
  ultimo_toccato_ = uri;
  segna(uri);
}

void ServerLsp::cambia(const DocumentoJson& parametri) {
  const DocumentoJson& documento = parametri.at("textDocument");
  const std::string uri = documento.at("uri").get<std::string>();
  const std::int64_t versione = documento.value("version", std::int64_t{0});
  if (documenti_.cambia(uri, parametri.at("contentChanges"), versione, codifica_)) {
    ultimo_toccato_ = uri;
    segna(uri);
  }
}

void ServerLsp::chiudi(const DocumentoJson& parametri) {
  const std::string uri = parametri.at("textDocument").at("uri").get<std::string>();
  if (!documenti_.trova(uri)) return;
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
