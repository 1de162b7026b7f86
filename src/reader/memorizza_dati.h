// The reader of both description files, though its name says "store the data":
// the line file, then the train file, into the scenario tables. A scenario error
// ends up in the error code, never as a throw; only a failing file operation throws.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/tabelle.h"
#include "model/nomi_file.h"
#include "base/cartella.h"

namespace gs {

// A description file above this size is refused unread: the longest route
// with every feature it can hold is far smaller.
inline constexpr std::uint64_t kByteMassimiDescrizione = 64u << 20;

struct OpzioniLettura {
  bool elimina_descrizioni = true;  // false: both description files stay
};

// How reading ended: the name of the description file it was at (the last one
// it opened or tried to open), the line, from 1, of the last field read there
// (0 when none was read), the reason of a run-time failure (error 25) and the
// number of stations stored.
struct EsitoLettura {
  std::string file;
  std::int64_t riga = 0;
  std::string motivo;
  std::int32_t numero_stazioni = 0;
  bool treno_aperto = false;  // the reader went on to the train description file
};

// The reading itself, on bytes: `linea` is the line description file's text
// (none: the file is missing, error 101); `treno` gives the train file's text
// once the line file has been read (the text it gives must stay alive until the
// reading returns), and may throw ErroreEsecuzione. A run-time
// failure becomes error 25 with its reason. Nothing touches the disk.
EsitoLettura leggi_descrizioni(const IdentitaScenario& id, const std::string* linea,
                               const std::function<std::string_view()>& treno, TabelleScenario& tab);

// Expects the record table cleared and the error code 0 (memorizza_percorso
// does both). Deletes each description file once it has opened it. A file
// absent, not regular or too large is the scenario's error; a read or a
// deletion the system fails throws ErroreFile.
EsitoLettura memorizza_dati(const IdentitaScenario& id, const Cartella& cartella,
                            TabelleScenario& tab, const OpzioniLettura& opzioni = {});

}  // namespace gs
