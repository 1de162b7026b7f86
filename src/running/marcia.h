// The running-time calculation: the permitted speed along the route, the
// fastest run between consecutive stops, each leg held against the
// timetable, and when a train that keeps the timetable passes each point.
// Takes the route and the train's physical data; knows no files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/dati_treno_fisici.h"
#include "running/corsa_veloce.h"
#include "running/orario_treno.h"
#include "running/percorso_marcia.h"

namespace gs {

// The permitted speed `kmh` over metres [da_m, a_m); infinity where nothing
// limits the train.
struct TrattoAmmesso {
  std::int32_t da_m = 0;
  std::int32_t a_m = 0;
  double kmh = 0;
};

// A point of the fastest run: each change of phase and every 10 m.
struct PuntoCorsa {
  std::int32_t posizione_m = 0;
  double kmh = 0;
  double tempo_s = 0;  // from the departure of the leg's stop
  FaseCorsa fase = FaseCorsa::ferma;
  double ammessa_kmh = 0;  // the permitted speed there; infinity where nothing limits the train
  double pendenza_pm = 0;  // the gradient from there on (per mille, positive uphill)
};

// One leg between two consecutive stops.
struct Tratta {
  std::string da, a;            // the stations' names
  std::int64_t da_riga = 0;     // their entries' lines in the train file
  std::int64_t a_riga = 0;
  std::int64_t a_colonna = 0;   // of the later station's time, 0 when unknown
  std::int32_t da_m = 0, a_m = 0;  // the stopping points
  std::int32_t distanza_m = 0;
  std::int64_t partenza_s = 0;  // scheduled departure from `da`, on the timetable's clock
  // Scheduled running time; none where none is given; below 0 where the
  // timetable runs backwards (then nothing is judged).
  std::optional<std::int64_t> previsto_s;
  std::optional<double> minimo_s;          // the fastest run; none where the train cannot run it
  std::optional<double> margine_s;
  std::optional<double> margine_percento;  // of the fastest time
  std::optional<double> margine_min_100km;
  std::optional<bool> rispettata;          // kept; none where there is nothing to judge
  // A time out of order touches the leg: the time blamed stands at its ends
  // or within it, or the step back lies within it. Nothing is judged, as
  // where the scheduled time is below 0.
  bool fuori_ordine = false;
  std::optional<StalloCorsa> stallo;       // where the train stalls on the leg, if it does
  std::vector<PuntoCorsa> corsa;
};

// When the fastest run passes a station or a board.
struct Passaggio {
  bool stazione = true;  // else a speed board
  std::string nome;      // a station's; empty for a board
  std::int32_t posizione_m = 0;
  std::int64_t riga = 0;
  std::size_t tratta = 0;
  double tempo_s = 0;    // from the departure of the leg's stop
  double orario_s = 0;   // the leg's scheduled departure plus that
  double kmh = 0;
};

struct MarciaCalcolata {
  double lunghezza_treno_m = 0;
  double massa_t = 0;
  std::optional<InPiano> in_piano;  // on the level; none for a train that cannot move or stop at all
  std::vector<TrattoAmmesso> ammessa;
  std::vector<std::size_t> fermate;  // indexes into the route's stations
  std::vector<Tratta> tratte;
  std::vector<Passaggio> passaggi;
  OrarioTreno orario;  // the timetable the legs are held against
};

// The train's length and mass: the locomotive and `vetture` coaches, or
// its consist's where it has one (the count is then the consist's own).
double lunghezza_treno(const DatiTrenoFisici& treno, std::int32_t vetture);
double massa_treno(const DatiTrenoFisici& treno, std::int32_t vetture);

// The train as the fastest run takes it: with a consist, its rotating-mass
// factor (the effective mass over the mass) and Davis coefficients are the
// consist's totals; without one, the train as given.
DatiTrenoFisici treno_in_corsa(const DatiTrenoFisici& treno);

// The timetable's times along the line: when a train that keeps the
// timetable passes `posizione_m` (a position as the train file gives its
// stations), seconds on the timetable's clock. Between two timetabled times
// the train runs the fastest run's shape stretched to them, the slack spread
// over the stretch in proportion to the fastest run's time, so the times
// grow along the line and meet each timetabled one; past the last, the
// fastest run itself; before the first, the origin's departure. With
// `passo_s`, rounded to that step and kept between the timetabled times
// either side. None past the last stop or where a leg cannot be run.
std::optional<double> orario_disteso(const MarciaCalcolata& marcia, std::int32_t posizione_m,
                                     double passo_s = 0);

// The calculation over the whole route. A stop is every station whose stop
// time is not 0, and the last station; the last leg is judged only against
// `arrivo_finale_s` (seconds after midnight), the last station's own time
// fields being no arrival. The legs' times are the timetable's (orario_treno).
MarciaCalcolata calcola_marcia(const PercorsoMarcia& percorso, const DatiTrenoFisici& treno,
                               std::optional<std::int64_t> arrivo_finale_s);

}  // namespace gs
