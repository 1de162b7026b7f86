// The diagnostics as one SARIF 2.1.0 log, the form code-scanning services
// read: the tool, one rule per code of the two catalogues (with its link to
// the errors catalogue), and each diagnostic as a result at its file, line
// and column, with its related places and its fix.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/documento_json.h"
#include "model/diagnostica.h"

namespace gs {

// Where the log's files are and where their codes are described.
struct OrigineSarif {
  std::string cartella;        // the scenario's folder, as the user gave it
  std::string documentazione;  // the errors catalogue's address: the rules' links where absolute
};

// The base the files of a folder given as an absolute path are named against.
inline constexpr std::string_view kBaseSarif = "SCENARIO";

// A path as a URI reference: UTF-8, "\" read as "/", every byte but the
// unreserved ones and "/" percent-encoded ("a b/c.txt" is "a%20b/c.txt").
std::string riferimento_uri(std::string_view percorso);

// The log: one run of scenario_tool whose rules are every code and whose
// results are `diagnostiche`, files named from the checkout's root
// (%SRCROOT%: "scenari/brisca/X_linea.txt") where the folder is relative, as
// code scanning reads them, else against the folder (kBaseSarif, a "file:"
// URI); columns as the files' characters count them.
DocumentoJson diagnostiche_sarif(const std::vector<Diagnostica>& diagnostiche,
                                 const OrigineSarif& origine);

}  // namespace gs
