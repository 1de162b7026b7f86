// The fastest run of a train from one stop to the next: as hard as its
// effort allows against resistance, gradient and curves, never above the
// permitted speed, braking at its service deceleration to meet every lower
// limit at its start and to stop at the next stopping point.
#pragma once

#include <cstdint>
#include <vector>

#include "model/dati_treno_fisici.h"

namespace gs {

inline constexpr double kGravita = 9.81;  // m/s^2

// What the train meets at each metre of the route.
struct LineaMetri {
  std::vector<double> ammessa_ms;   // permitted speed (m/s)
  std::vector<double> pendenza_pm;  // gradient (per mille, positive uphill)
  std::vector<double> curva_pm;     // curve resistance as an equivalent gradient (N/kN)
};

enum class FaseCorsa : std::uint8_t { ferma, trazione, crociera, frenatura };

// Speed (m/s) at every metre da_m .. a_m, and the time (s) to reach it.
struct CorsaVeloce {
  std::int32_t da_m = 0;
  std::vector<double> velocita_ms;
  std::vector<double> tempo_s;
  std::vector<FaseCorsa> fase;  // of the metre that ends at each point
  bool possibile = true;        // false: the train stalls, or a limit of 0 bars the way
};

// Röckl's curve resistance (N/kN) of radius r metres.
double resistenza_curva(double raggio_m);

// The tractive effort (kN) the train can give at v m/s: its effort curve
// where it has one, else min(starting effort, power / v).
double sforzo_trazione_kn(const DatiTrenoFisici& treno, double v_ms);

// The acceleration (m/s^2) the train can give itself at v m/s on a metre of
// equivalent gradient i (per mille): its tractive effort less the Davis
// resistance and m g i / 1000, over the effective mass.
double accelerazione(const DatiTrenoFisici& treno, double massa_t, double v_ms, double i_pm);

// The service deceleration (m/s^2) at v m/s on gradient i (per mille): the
// constant one or the curve's at v, and, unless the train's brakes hold it
// whatever the slope, uphill helps and downhill takes from it.
double decelerazione(const DatiTrenoFisici& treno, double v_ms, double i_pm);

// The same from a standstill.
double decelerazione(const DatiTrenoFisici& treno, double i_pm);

// From a stand at da_m to a stand at a_m (da_m < a_m, both within the metres).
CorsaVeloce corsa_veloce(const LineaMetri& linea, const DatiTrenoFisici& treno, double massa_t,
                         std::int32_t da_m, std::int32_t a_m);

}  // namespace gs
