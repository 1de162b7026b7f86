// Where a code is described: the link from a diagnostic or a scenario error
// to its section of the errors catalogue (docs/errors.md), as the editor and
// the SARIF log give it.
#pragma once

#include <string>

namespace gs {

// `documentazione` (the errors catalogue's address) and the section of
// scenario errors or of diagnostics that describes `codice`.
std::string collegamento_codice(const std::string& documentazione, const std::string& codice);

}  // namespace gs
