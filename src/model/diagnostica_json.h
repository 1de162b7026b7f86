// The one JSON form of a diagnostic, as check, compile and the viewer's model
// write it: where, how grave, which code, the message, the related places and
// the fix.
#pragma once

#include <utility>
#include <vector>

#include "base/documento_json.h"
#include "model/diagnostica.h"

namespace gs {

// {severity, file, line, column, code, message, related: [{file, line, column,
// message}], and where known end_column and fix: {title, column, end_column, text}}.
DocumentoJson diagnostica_json(const Diagnostica& d);

// The diagnostics as a JSON list.
DocumentoJson diagnostiche_json(const std::vector<Diagnostica>& diagnostiche);

// How many of the diagnostics are errors and how many warnings.
std::pair<int, int> conta_diagnostiche(const std::vector<Diagnostica>& diagnostiche);

}  // namespace gs
