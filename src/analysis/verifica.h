// The tolerant pass over both description files: line by line, by the same
// grammar as the exact reader, it never stops at the first problem and
// reports every one at the file, line and column of the field at fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagnostica.h"
#include "reader/elenco_voci.h"
#include "reader/registro_posa.h"

namespace gs {

// A file is given at most this many diagnostics of one code, and then one more
// that says how many like it follow and up to which line: a file of garbage
// costs the checks no more than that, however many lines it has.
inline constexpr std::size_t kDiagnosticheElencate = 1000;

// Where the reader's zones begin in one file: the line holding "[generale]"
// (nothing before it is read; none: the file is not read at all) and, in the
// line file, the line that ends the general section (the rest of the file
// is read by the line file's other keywords).
struct ZoneFile {
  std::optional<std::int64_t> generale;
  std::optional<std::int64_t> fine_generale;
};

struct Verifica {
  std::vector<Diagnostica> diagnostiche;
  ZoneFile zone_linea;
  ZoneFile zone_treno;
  ElencoVoci voci;  // every entry found, in file order, the line file's first
  std::optional<std::int64_t> lunghezza;  // the route length, where one was read
  std::optional<std::size_t> voce_lunghezza;  // its entry in voci
};

// Checks the two description files, given by their names and bytes; a file
// that is missing is given as none. `con_profilo`: the curves are read.
Verifica verifica_descrizioni(const std::string& nome_linea, std::optional<std::string_view> linea,
                              const std::string& nome_treno, std::optional<std::string_view> treno,
                              bool con_profilo = true);

}  // namespace gs
