// A diagnostic about an author's description files: where (file, line,
// column and end), how grave, which code, the message, the other places it
// concerns and the edit that mends it. The one value the tolerant pass and the
// analysis make, and check, compile, the viewer and the editor show.
#pragma once

#include <cstdint>
#include <optional>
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

// An edit that mends a diagnostic, where the mend is sure: the text to put in
// place of columns [colonna, colonna_fine) of the diagnostic's line.
struct Correzione {
  std::string titolo;  // what it does, in a few words: "write `pendenza`"
  std::int64_t colonna = 0;
  std::int64_t colonna_fine = 0;
  std::string testo;
};

struct Diagnostica {
  Gravita gravita = Gravita::errore;
  std::string file;
  std::int64_t riga = 0;     // from 1; 0 for the file as a whole
  std::int64_t colonna = 0;  // from 1, in bytes; 0 for the line as a whole
  std::int64_t colonna_fine = 0;  // just past the spot on the line; 0 where it is a point
  std::string codice;        // short and stable: "unknown-keyword", "out-of-order", ...
  std::string messaggio;
  std::vector<Correlata> correlate;
  std::optional<Correzione> correzione;
};

// A diagnostic at a point, with nothing related and no fix yet.
Diagnostica diagnostica(Gravita gravita, std::string file, std::int64_t riga,
                        std::int64_t colonna, std::string codice, std::string messaggio);

// "error", "warning" or "information", as the JSON documents say it.
std::string_view nome_gravita(Gravita gravita);

// "FILE:LINE:COL: error: message [code]", the form editors jump to, in UTF-8
// with every control escaped; each
// related place follows on a line of its own ("FILE:LINE:COL: note: ...").
std::string testo_diagnostica(const Diagnostica& d);

// Whether any diagnostic is an error (with `severo`, any warning too).
bool con_errori(const std::vector<Diagnostica>& diagnostiche, bool severo = false);

}  // namespace gs
