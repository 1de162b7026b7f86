// Code actions: the edits the diagnostics carry, each offered as a quick fix
// of the diagnostic it mends.
#pragma once

#include <string>

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/testo_editor.h"

namespace gs::lsp {

// The quick fixes for `file` (a file of `coppia` with its text): one for each
// diagnostic with a sure mend whose range meets `intervallo` (a protocol
// Range) or that `contesto` (the request's CodeActionContext) names by code
// and range. None where `contesto.only` asks for no quick fixes.
DocumentoJson azioni_codice(const CoppiaAnalizzata& coppia, const FileVisto& file,
                            const DocumentoJson& intervallo, const DocumentoJson& contesto,
                            Codifica codifica, const std::string& documentazione);

}  // namespace gs::lsp
