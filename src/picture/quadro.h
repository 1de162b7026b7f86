// What a picture of a compiled scenario draws, in metres along the track:
// every feature at the cell the compile gave it, the stations' stop zones, the
// bands, the per-cell line data and the curves traced in the plan. The SVG
// plot and the viewer's model both draw from it, so a feature stands at the
// same metres in each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/lettura_compilati.h"

namespace gs::grafico {

struct Stazione {
  double inizio = 0;  // stop zone, inizio <= fine
  double fine = 0;
  double posizione = 0;
  std::string nome;  // Windows-1252
};

// A feature at one cell, drawn from where the cell starts.
struct Marca {
  std::int64_t cella = 0;
  double metri = 0;
  std::string testo;  // Windows-1252; may be empty
};

// A feature over a stretch of cells.
struct Banda {
  double da = 0;
  double a = 0;
  std::string testo;
  std::int64_t cella = 0;  // where it starts
  // A slowdown's: its end cell (none when it runs to the track's end) and
  // where its warning board stands (none without one).
  std::optional<std::int64_t> cella_fine;
  std::optional<double> avviso;
};

// A stretch of the plan that turns at one rate.
struct Curva {
  double da = 0;
  double a = 0;
  double raggio = 0;     // metres
  bool sinistra = false;  // turning left as the train runs
  // Signed curvature per kilometre, left positive: 1000 / raggio.
  double per_km() const { return (sinistra ? 1000.0 : -1000.0) / raggio; }
};

struct Quadro {
  double metri_binario = 0;  // 50 m a cell
  double metri_percorso = 0;  // where the route ends; 0 when the tables do not say
  std::vector<Stazione> stazioni;
  std::vector<Marca> segnali, indicatori, avvisi, abbattimenti, abbattimenti_senza_valore;
  // Texts from the records are cut once to what a tooltip shows, not copied
  // whole onto every cell: signs with their texts, stop markers with their
  // stations' names.
  std::vector<Marca> cartelli, fermate;
  std::vector<Marca> avvicinamenti;   // cells with an approach mark
  std::vector<Banda> rallentamenti, montagne;
  std::vector<double> velocita;  // km/h, one a cell that carries line data
  std::vector<double> pendenza;  // per mille, likewise
  std::vector<double> aderenza;  // the adhesion byte, likewise
  // Whether the plan was traced (without it the simulator gets no curves),
  // and its curves in track order.
  bool pianta = false;
  std::vector<Curva> curve;
};

// Where cell `k` starts, in metres.
double metri_cella(std::size_t k);

// The features of `scenario`, each kind in track order; stations in record
// order, their stop zones and positions clamped inside the track. The route
// ends where the train header says, or 7000 m before the track's end. A
// slowdown runs from its start cell through its end cell.
Quadro quadro(const ScenarioCompilato& scenario);

// The curves of a plan traced one point a metre: each stretch of points that
// turn the heading at one rate, from the metre before its first turning point
// to its last. Rates within a part in a thousand are one.
std::vector<Curva> curve_della_pianta(const ProfiloLinea& profilo);

}  // namespace gs::grafico
