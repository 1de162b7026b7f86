// The timetable sheet of an author's scenario: the embedded sheet's title
// block, head and columns, filled from the scenario's own points.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/documento_testo.h"

namespace gs {

// What the title block shows, each text within its box.
struct TitoloScheda {
  std::string treno;           // "TRENO n. 117"
  std::string origine;         // "FIRENZE S.M.N."
  std::string destinazione;    // "PISA C.le"
  std::string classe;          // "V160 B"
  std::string percentuale;     // "120%"
  std::string classificazione; // "REGIONALE"
  std::string massa;           // "300T"
};

// One point of the line, a row of the table.
struct RigaScheda {
  std::optional<std::int64_t> limite_kmh;  // where the train's limit changes
  std::int64_t posizione_m = 0;
  std::string nome;
  std::string orario;  // the Orario column, set by the campo_* functions below
};

// The Orario column of the origin (departure), of a stop (arrival and
// departure), of a point passed (one time) and of the last stop (arrival).
// Times are the sheet's texts ("18.05", "18.14.30"); a stop's departure fits
// only without seconds.
std::string campo_partenza(const std::string& partenza);
std::string campo_fermata(const std::string& arrivo, const std::string& partenza);
std::string campo_passaggio(const std::string& orario);
std::string campo_arrivo(const std::string& arrivo);

// The lines of the sheet. More than a line list holds throws std::length_error.
ListaRighe righe_scheda_autore(const TitoloScheda& titolo, std::span<const RigaScheda> righe);

// The sheet's first line of table rows (from 1), and where a row's name
// starts (from 0, after its bar and a blank), for those who compare two
// sheets row by row.
inline constexpr std::size_t kPrimaRigaTabellaScheda = 17;
inline constexpr std::size_t kColonnaNomeScheda = 32;

}  // namespace gs
