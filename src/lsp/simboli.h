// textDocument/documentSymbol: the outline of a description file. Its
// sections are the containers; inside each, the entries the analysis read
// there: stations by name, signals and boards by position, the others by
// kind (and position where they have one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/testo_editor.h"

namespace gs::lsp {

// A section header: its line and column (from 1) and its name as the grammar writes it.
struct Sezione {
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
  std::string_view nome;
};

// The headers of `file` of `coppia`: the lines whose first field is one of its sections.
std::vector<Sezione> sezioni_di(const CoppiaAnalizzata& coppia, const FileVisto& file);

// The hierarchical DocumentSymbol[] of `file`.
DocumentoJson simboli(const CoppiaAnalizzata& coppia, const FileVisto& file, Codifica codifica);

// The name an entry of `file` has in the outline, its keyword as written:
// "FIRENZE RIFREDI", "segnale 8500 m", "curvad3 1150 m".
std::string nome_simbolo(const FileVisto& file, const VoceLetta& voce);

// The answer to textDocument/documentSymbol: null where `coppia` is none.
DocumentoJson risposta_simboli(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri, Codifica codifica);

}  // namespace gs::lsp
