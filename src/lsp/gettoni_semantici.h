// Semantic tokens: the colours of a description file as the analysis read
// it. Section headers, each entry's keyword, its numbers and its name, and
// the comment lines, each a token in the protocol's relative encoding.
#pragma once

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/testo_editor.h"

namespace gs::lsp {

// The legend the capabilities announce: the token types, in the order their numbers index.
DocumentoJson legenda_gettoni();

// The data of SemanticTokens for `file`: five numbers a token.
DocumentoJson gettoni_semantici(const CoppiaAnalizzata& coppia, const FileVisto& file, Codifica codifica);

// The answer to textDocument/semanticTokens/full: null where `coppia` is none.
DocumentoJson risposta_gettoni(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri, Codifica codifica);

}  // namespace gs::lsp
