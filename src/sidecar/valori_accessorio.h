// What a scenario's sidecar (CODE_TRAIN.toml) gives: the train's physical
// data, the timetable's arrival at the last stop and the texts of the driver
// documents, each key's default where the sidecar gives none, and the value
// one key holds. Texts are Windows-1252, as the documents are.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "model/dati_treno_fisici.h"

namespace gs {

// A time of day, in whole seconds after midnight (0 .. 86399).
struct OraDelGiorno {
  std::int32_t secondi = 0;
  bool operator==(const OraDelGiorno&) const = default;
};

// Names by a key of their own: a station's name as the train file writes it,
// or a position in whole metres written as its digits.
using MappaNomi = std::map<std::string, std::string>;

// What the driver documents show that the description files do not hold. An
// empty text is one the sidecar does not give: the documents then take what
// the key's row says.
struct TestiDocumenti {
  std::string linea;            // [line] name
  std::string origine;          // [sheet] origin
  std::string destinazione;     // [sheet] destination
  std::string categoria = "TRENO";  // [sheet] category
  std::string numero;           // [sheet] number
  std::string classe;           // [sheet] class_box
  std::string classificazione = "REGIONALE";  // [sheet] classification
  std::string massa_frenata;    // [sheet] braked_mass
  std::string autore = "genera_scenario";                // [author] name
  std::string email = "genera_scenario@example.org";    // [author] email
  std::string fonte;            // [notes] source
  std::string osservazioni;     // [notes] remarks, lines parted by "\n"
  MappaNomi nomi_stazioni;      // [station_names]
  MappaNomi riferimenti;        // [landmarks], by position in metres
};

struct ValoriAccessorio {
  DatiTrenoFisici treno;                // [train]
  std::optional<OraDelGiorno> arrivo;   // [timetable] arrival: at the last stop; none by default
  TestiDocumenti documenti;
  // The sidecar's line of each key it gave well ("sheet.origin",
  // "station_names.SIGNA"), so that a document can point at its source.
  std::map<std::string, std::int64_t> righe;
};

// One key's value: none (a key without default, not given), a number, a text
// (the choice keys too), a time of day, a table of names, a curve by speed,
// or a list of vehicles.
using ValoreChiave = std::variant<std::monostate, double, std::string, OraDelGiorno, MappaNomi,
                                  CurvaVelocita, Convoglio>;

}  // namespace gs
