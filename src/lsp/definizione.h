// Go to definition: from a spot with a diagnostic, to the other places it
// concerns; from a slowdown, to the entries of both files that stand in the
// stretch it marks (its warning board, or its start, to its end); from a
// station, to the signs on the line that bear its name, and from such a sign
// back to its stations.
#pragma once

#include <vector>

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/punto.h"
#include "lsp/testo_editor.h"

namespace gs::lsp {

// A place in one file of the pair: line and columns from 1 (0: the whole line).
struct Destinazione {
  const FileVisto* file = nullptr;
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
  std::int64_t colonna_fine = 0;
};

std::vector<Destinazione> destinazioni(const CoppiaAnalizzata& coppia, const FileVisto& file, Punto punto);

// The answer to textDocument/definition: Location[], or null where there is nowhere to go.
DocumentoJson definizione(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri, Codifica codifica);

}  // namespace gs::lsp
