// The fastest run of a train from one stop to the next: as hard as its
// effort allows against resistance, gradient and curves, never above the
// permitted speed, braking at its service deceleration to meet every lower
// limit at its start and to stop at the next stopping point.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/dati_treno_fisici.h"

namespace gs {

inline constexpr double kGravita = 9.81;  // m/s^2
inline constexpr double kKmhPerMs = 3.6;

// What the train meets at each metre of the route.
struct LineaMetri {
  std::vector<double> ammessa_ms;   // permitted speed (m/s)
  std::vector<double> pendenza_pm;  // gradient (per mille, positive uphill)
  std::vector<double> curva_pm;     // curve resistance as an equivalent gradient (N/kN)
};

enum class FaseCorsa : std::uint8_t { ferma, trazione, crociera, frenatura };

// Where the train first stalls: the metre from `posizione_m` on, which it
// enters at `velocita_ms` (next to nothing, as a rule) and cannot get
// through, having lost speed since `rallenta_m`, where it ran at
// `rallenta_ms` (the same point and speed 0 where it cannot start); the
// effort it needs there (the resistance and the line's: gradient and curve)
// against the effort it has at that speed.
struct StalloCorsa {
  std::int32_t posizione_m = 0;
  double velocita_ms = 0;
  std::int32_t rallenta_m = 0;
  double rallenta_ms = 0;
  double pendenza_pm = 0;  // the metre's gradient (per mille, positive uphill)
  double curva_pm = 0;     // its curve resistance as an equivalent gradient
  double necessario_kn = 0;
  double disponibile_kn = 0;
};

// Speed (m/s) at every metre da_m .. a_m, and the time (s) to reach it.
struct CorsaVeloce {
  std::int32_t da_m = 0;
  std::vector<double> velocita_ms;
  std::vector<double> tempo_s;
  std::vector<FaseCorsa> fase;  // of the metre that ends at each point
  bool possibile = true;        // false: the train stalls, or a limit of 0 bars the way
  std::optional<StalloCorsa> stallo;  // the first place the train stalls, if it does
};

// Röckl's curve resistance (N/kN) of radius r metres.
double resistenza_curva(double raggio_m);

// The tractive effort (kN) the train can give at v m/s: its effort curve
// where it has one, else min(starting effort, power / v).
double sforzo_trazione_kn(const DatiTrenoFisici& treno, double v_ms);

// How fast the train can go on the level and straight: the highest speed it
// holds there, where its effort meets its resistance (0: it cannot start),
// what binds it at that speed (its effort curve, its power or its starting
// effort),
// and its effort and resistance (kN) there.
enum class SforzoLegante { avviamento, potenza, curva };

struct InPiano {
  double velocita_ms = 0;
  SforzoLegante legante = SforzoLegante::avviamento;
  double sforzo_kn = 0;
  double resistenza_kn = 0;
};

InPiano in_piano(const DatiTrenoFisici& treno, double massa_t);

// The acceleration (m/s^2) the train can give itself at v m/s on a metre of
// equivalent gradient i (per mille): its tractive effort less the Davis
// resistance and m g i / 1000, over the effective mass.
double accelerazione(const DatiTrenoFisici& treno, double massa_t, double v_ms, double i_pm);

// The service deceleration (m/s^2) at v m/s on gradient i (per mille): the
// constant one or the curve's at v, and, unless the train's brakes hold it
// whatever the slope, uphill helps and downhill takes from it.
double decelerazione(const DatiTrenoFisici& treno, double v_ms, double i_pm);

// From a stand at da_m to a stand at a_m (da_m < a_m, both within the metres).
CorsaVeloce corsa_veloce(const LineaMetri& linea, const DatiTrenoFisici& treno, double massa_t,
                         std::int32_t da_m, std::int32_t a_m);

}  // namespace gs
