// Completion: at the start of a line, the keywords the reader would take in
// the zone the line stands in, each with a snippet of its fields, and the
// section headers the file still lacks, all from the grammar table.
#pragma once

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/testo_editor.h"

namespace gs::lsp {

// The CompletionItems at `posizione` of `file` (a file of `coppia` with its
// text): none past the first field of a line, in a comment or where the
// reader reads nothing but the "[generale]" header. With `snippet`, each
// entry comes with placeholders named after its fields; without, as its
// keyword alone.
DocumentoJson completamenti(const CoppiaAnalizzata& coppia, const FileVisto& file,
                            Posizione posizione, Codifica codifica, bool snippet);

// Whether the client, by the capabilities in initialize's `parametri`, takes
// snippets in completions.
bool snippet_offerti(const DocumentoJson& parametri);

}  // namespace gs::lsp
