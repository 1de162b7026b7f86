// Hover (sorvolo: the pointer resting on a spot): what the field under the
// cursor is and what the compile makes of it. On a keyword, the entry's kind
// and meaning; on a number, the field's name, meaning and range, its value in
// real units and the cells it lands on; on a spot with a diagnostic, its
// message and the code's explanation. All of it from the grammar table, the
// placement log and the codes' catalogue.
#pragma once

#include <string>

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/punto.h"
#include "lsp/testo_editor.h"

namespace gs::lsp {

// The hover's Markdown text (UTF-8) at `punto` of `file`; empty where nothing stands there.
std::string testo_sorvolo(const CoppiaAnalizzata& coppia, const FileVisto& file, Punto punto);

// The answer to textDocument/hover: a Hover, or null where nothing stands
// at the position or `coppia` is none.
DocumentoJson risposta_sorvolo(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri, Codifica codifica);

}  // namespace gs::lsp
