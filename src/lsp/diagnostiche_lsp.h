// The diagnostics the editor shows: the one analysis run on the pair of
// description files a document belongs to, open buffers in place of the
// files on disk, each diagnostic turned into the protocol's form (range in
// the agreed units, severity, code and its link, related places), plus one
// for each character a buffer holds that Windows-1252 cannot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/testo_editor.h"
#include "model/diagnostica.h"

namespace gs::lsp {

// The params of one publishDiagnostics.
struct Pubblicazione {
  std::string uri;
  DocumentoJson parametri;
};

// The message of a character a buffer holds that Windows-1252 cannot (UTF-8).
std::string messaggio_escluso(const CarattereEscluso& e);

// `d` in the protocol's form, at its place in `file` (the other file of the
// pair being `altro`, for the related places).
DocumentoJson diagnostica_lsp(const Diagnostica& d, const FileVisto& file, const FileVisto& altro,
                              Codifica codifica, const std::string& documentazione);

// The publications for `coppia`, one for each of its files that is open or
// on disk.
std::vector<Pubblicazione> pubblicazioni(const CoppiaAnalizzata& coppia, Codifica codifica,
                                         const std::string& documentazione);

}  // namespace gs::lsp
