// The codes of the authors' diagnostics (scenario_tool check): one table with
// each code's severity, what it means, an example that gives it and the usual
// fix; explain and the error catalogue in docs/ read it.
#pragma once

#include <span>
#include <string_view>

#include "model/esempio_codice.h"

namespace gs {

// The severities a code comes with, by the one rule the error catalogue
// states (error: the simulator gets other than the file says, or the compile
// fails; warning: it looks wrong but compiles as written; information: how an
// entry is placed).
struct GravitaCodice {
  bool errore = false;
  bool avviso = false;
  bool informazione = false;
  std::string_view quando;  // for a code with two severities: when each
};

struct VoceDiagnostica {
  std::string_view sigla;  // "unknown-keyword", ...
  GravitaCodice gravita;
  std::string_view significato;
  EsempioCodice esempio;
  std::string_view rimedio;
};

// Every code, in alphabetical order.
std::span<const VoceDiagnostica> voci_diagnostica();

// The row of `sigla`; nullptr for none.
const VoceDiagnostica* voce_diagnostica(std::string_view sigla);

}  // namespace gs
