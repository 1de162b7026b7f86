// A diagnostic about an author's description files: where (file, line,
// column), how grave, which code, the message, and the other places it
// concerns. The tolerant pass and the analysis make them; every front end
// shows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// Error: what the simulator gets differs from what the file says (a value
// lost, changed, misplaced) or the compile fails. Warning: it compiles exactly
// as written but looks wrong. Information: how the compile places it.
enum class Gravita { errore, avviso, informazione };

// Another place a diagnostic concerns: the occupant of a taken cell, the
// station before, an entry the mistake also spoils.
struct Correlata {
  std::string file;
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
  std::string messaggio;
};

struct Diagnostica {
  Gravita gravita = Gravita::errore;
  std::string file;
  std::int64_t riga = 0;     // from 1; 0 for the file as a whole
  std::int64_t colonna = 0;  // from 1, in bytes; 0 for the line as a whole
  std::string codice;        // short and stable: "unknown-keyword", "out-of-order", ...
  std::string messaggio;
  std::vector<Correlata> correlate;
};

// "error", "warning" or "information", as the JSON documents say it.
std::string_view nome_gravita(Gravita gravita);

// "FILE:LINE:COL: error: message [code]", the form editors jump to; each
// related place follows on a line of its own ("FILE:LINE:COL: note: ...").
std::string testo_diagnostica(const Diagnostica& d);

// Whether any diagnostic is an error (with `severo`, any warning too).
bool con_errori(const std::vector<Diagnostica>& diagnostiche, bool severo = false);

}  // namespace gs
