// The timetable of a train as one model: its origin's departure, each stop's
// arrival and departure, each station passed at its passing time, and the
// sidecar's arrival at the last station, in the order the train meets them,
// on one clock that runs on past midnight. Its own checks: a time out of line
// with the ones around it, and a step past midnight. Knows no files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "running/percorso_marcia.h"

namespace gs {

inline constexpr std::int64_t kSecondiGiorno = 24 * 3600;

// A step back in the clock is taken for a run past midnight only when the
// train then gets there in less than this; any other is a time out of order.
// A step forward of this or more is a time most likely mistyped.
inline constexpr std::int64_t kSaltoMezzanotteMassimo = 12 * 3600;

enum class GenerePuntoOrario : std::uint8_t {
  partenza,   // the origin: a departure only
  fermata,    // a stop: the departure less its stop time `ac`, and the departure
  passaggio,  // a station passed (`ac` 0) at the time it gives
  arrivo,     // the sidecar's arrival at the last station
};

struct PuntoOrario {
  GenerePuntoOrario genere = GenerePuntoOrario::fermata;
  std::size_t stazione = 0;     // index into the route's stations
  std::string nome;             // the station's
  std::int32_t posizione_m = 0; // the station's position
  std::int32_t fermata_m = 0;   // its stopping point
  std::int64_t riga = 0;        // of the station's entry (for the arrival too)
  std::int64_t colonna = 0;     // of its time's hours field; 0 when unknown
  std::int64_t scritto_s = 0;   // the time as written, seconds after midnight
  std::int64_t sosta_s = 0;     // a stop's `ac`; 0 elsewhere
  // On the run's clock: seconds after the midnight before the origin's
  // departure, a day added at each step past midnight.
  std::int64_t arrivo_s = 0;    // when the train gets there (a stop's arrival)
  std::int64_t partenza_s = 0;  // when it leaves (the same but at a stop)
};

enum class GenereRilievoOrario : std::uint8_t {
  fuori_ordine,  // `punto` is out of line with the time of `altro`, its neighbour
  mezzanotte,    // the clock steps back at `punto`: the run goes on past midnight
  // `punto` comes kSaltoMezzanotteMassimo or more after `altro`: no train
  // takes that between two stations, most likely an hour mistyped.
  tratta_lunga,
};

struct RilievoOrario {
  GenereRilievoOrario genere = GenereRilievoOrario::fuori_ordine;
  std::size_t punto = 0;  // index into the points
  std::size_t altro = 0;  // the neighbour it is compared with
};

struct OrarioTreno {
  std::vector<PuntoOrario> punti;  // in the train file's order
  std::vector<RilievoOrario> rilievi;

  // The point of station `stazione`; nullptr for one the timetable has not
  // (the last station without the sidecar's arrival).
  const PuntoOrario* punto_stazione(std::size_t stazione) const;
};

// The timetable of the route's stations. A stop is a station whose stop time
// is not 0; the last station's own time fields are no arrival, so it is in
// the timetable only with `arrivo_finale_s` (seconds after midnight).
OrarioTreno orario_treno(const PercorsoMarcia& percorso, std::optional<std::int64_t> arrivo_finale_s);

}  // namespace gs
