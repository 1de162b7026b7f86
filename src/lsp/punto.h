// What stands at a spot of a description file the editor points at: the
// entry the analysis read there and which of its fields (the keyword, one
// number, the name), and the diagnostics that cover the spot. Hover and go to
// definition both start from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/documento_json.h"
#include "lsp/coppia_analizzata.h"
#include "lsp/testo_editor.h"
#include "model/diagnostica.h"
#include "reader/registro_posa.h"

namespace gs::lsp {

// A spot: line and column (one character a column), both from 1.
struct Punto {
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
};

// The spot `posizione` (in the agreed units) names in `file`; none past its last line.
std::optional<Punto> punto_di(const FileVisto& file, Posizione posizione, Codifica codifica);

enum class ParteVoce { chiave, numero, nome };

// One field of an entry and the columns [colonna, colonna_fine) it spans on its line.
struct CampoVoce {
  const VoceLetta* voce = nullptr;
  ParteVoce parte = ParteVoce::chiave;
  std::size_t indice = 0;  // the number's, for ParteVoce::numero
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
  std::int64_t colonna_fine = 0;
};

// The fields of `voce` in `file`, in the order written: its keyword, its
// numbers, its name.
std::vector<CampoVoce> campi_voce(const FileVisto& file, const VoceLetta& voce);

// The field of an entry of `file` that `punto` stands on; none between fields.
std::optional<CampoVoce> campo_al_punto(const CoppiaAnalizzata& coppia, const FileVisto& file, Punto punto);

// The columns past the end of the keyword field of `voce` (a text field runs
// to a comma or the line's end; trailing blanks are not counted).
std::int64_t fine_chiave(const FileVisto& file, const VoceLetta& voce);

// The keyword field of `voce` as written in `file`, in Windows-1252, its
// trailing blanks left out: "curvad3", where the grammar's row says "curvas1".
std::string chiave_scritta(const FileVisto& file, const VoceLetta& voce);

// The entry in words with its keyword as written: "`curvad3` at 1150 m",
// "`stazione` SIGNA at 15900 m".
std::string voce_scritta(const FileVisto& file, const VoceLetta& voce);

// The diagnostics of `file` whose place covers `punto`: a whole line, their
// columns, or for a point the field that starts there; at the top of the
// file, those of the other file of the pair where that one is missing.
std::vector<const Diagnostica*> diagnostiche_al_punto(const CoppiaAnalizzata& coppia, const FileVisto& file,
                                                      Punto punto);

// The entry of the placement log that the tolerant pass's `voce` is, by its
// file, line and column; none where the exact reader never took it.
std::optional<std::int32_t> voce_nel_registro(const RegistroPosa& registro, const VoceLetta& voce);

// The document and the position of a request's TextDocumentPositionParams
// (a field missing or of the wrong type throws, so the request is InvalidParams).
std::string uri_richiesta(const DocumentoJson& parametri);
Posizione posizione_richiesta(const DocumentoJson& parametri);

// The file of `coppia` and the spot a request's TextDocumentPositionParams
// point at; none for a document not of the pair or a spot past its end.
struct PuntoRichiesto {
  const FileVisto* file = nullptr;
  Punto punto;
};
std::optional<PuntoRichiesto> punto_richiesto(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri,
                                              Codifica codifica);

}  // namespace gs::lsp
