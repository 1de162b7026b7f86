// What the description files do not say about a train and its running-time
// calculation needs: the speed rank it reads on the line's boards, the masses
// and lengths of its vehicles, its resistance, tractive effort, power and
// service braking. Units are those of the sidecar's keys. The number of
// coaches is the train file's. A consist, where one is given, stands for the
// locomotive and coach masses and lengths, the rotating-mass factor and the
// Davis coefficients.
//
// The defaults are the embedded train: class V160, rank B, 6 coaches and 120 %
// braked mass, 300 t of it by its timetable sheet. A 72 t, 3.5 MW locomotive
// and coaches of 29.7 t make the 250 t whose 120 % that is; with these values
// the embedded timetable is kept on every leg, the two tightest with some 7 %
// (docs/running-times.md gives each value's reason and each leg's slack).
//
// The effort and the braking may instead come as a curve by speed: rows of a
// speed (km/h) and a value, speeds non-decreasing, joined by straight lines; a
// step (a gear change) is two rows at one speed. Below the first speed the
// first value holds, beyond the last the last. An empty curve is none.
#pragma once

#include <vector>

#include "model/convoglio.h"

namespace gs {

// The column of a speed board the train reads.
enum class RangoVelocita { a, b, c };

// Whether the service deceleration takes the gradient in: a slope downhill
// takes from it and one uphill adds to it, or the brakes hold the
// deceleration whatever the slope.
enum class PendenzaFrenatura { aggiunta, ignorata };

// One row of a curve by speed.
struct PuntoCurva {
  double velocita_kmh = 0;
  double valore = 0;
  bool operator==(const PuntoCurva&) const = default;
};

using CurvaVelocita = std::vector<PuntoCurva>;

struct DatiTrenoFisici {
  RangoVelocita rango = RangoVelocita::b;
  double massa_locomotiva_t = 72.0;
  double massa_vettura_t = 29.7;
  double lunghezza_locomotiva_m = 15.75;
  double lunghezza_vettura_m = 26.4;
  double fattore_masse_rotanti = 1.06;  // effective mass = factor x mass
  double davis_a_kn = 4.5;              // resistance A + B v + C v^2, v in m/s
  double davis_b_kn_per_ms = 0.06;
  double davis_c_kn_per_ms2 = 0.0075;
  double sforzo_avviamento_kn = 200.0;  // starting tractive effort
  double potenza_kw = 3500.0;
  double frenatura_ms2 = 0.5;           // service braking deceleration on the level
  CurvaVelocita sforzo_kn;              // effort (kN) by speed: in place of effort and power
  CurvaVelocita frenatura_curva_ms2;    // deceleration by speed: in place of frenatura_ms2
  PendenzaFrenatura pendenza_frenatura = PendenzaFrenatura::aggiunta;
  Convoglio convoglio;                  // none: the keys above
};

}  // namespace gs
