// Places of the description files in the protocol's form: a position and a
// range of columns of one line, in the units agreed with the client.
#pragma once

#include <cstdint>

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/testo_editor.h"

namespace gs::lsp {

DocumentoJson posizione_json(std::int64_t riga, std::int64_t carattere);

// The range of columns [colonna, colonna_fine) (bytes from 1) of line `riga`
// (from 1) of `file`: the whole line for column 0, one character for a point,
// the start of the file for line 0.
DocumentoJson intervallo(const FileVisto& file, std::int64_t riga, std::int64_t colonna,
                         std::int64_t colonna_fine, Codifica codifica);

}  // namespace gs::lsp
