// textDocument/documentSymbol: the outline of a description file. Its
// sections are the containers; inside each, the entries the analysis read
// there: stations by name, signals and boards by position, the others by
// kind (and position where they have one).
#pragma once

#include <string>

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/testo_editor.h"

namespace gs::lsp {

// The hierarchical DocumentSymbol[] of `file`.
DocumentoJson simboli(const CoppiaAnalizzata& coppia, const FileVisto& file, Codifica codifica);

// The name an entry of `file` has in the outline, its keyword as written:
// "FIRENZE RIFREDI", "segnale 8500 m", "curvad3 1150 m".
std::string nome_simbolo(const FileVisto& file, const VoceLetta& voce);

// The answer to textDocument/documentSymbol: null where `coppia` is none.
DocumentoJson risposta_simboli(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri, Codifica codifica);

}  // namespace gs::lsp
