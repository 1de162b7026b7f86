// The effort and the braking as the train's data give them: runs on a curve
// of effort by speed against a fine integration of the same effort written
// here, braking distances of each kind of braking on a slope against v^2 / 2d,
// and a heavy train that only its low-speed effort takes up a steep climb.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "running/corsa_veloce.h"
#include "running/curva_velocita.h"
#include "running/marcia.h"
#include "treni_prova.h"

namespace gs {
namespace {

using test::linea_semplice;
using test::treno_con_curva;

std::optional<double> tempo_minimo(const PercorsoMarcia& p, const DatiTrenoFisici& t) {
  const MarciaCalcolata m = calcola_marcia(p, t, std::nullopt);
  EXPECT_EQ(m.tratte.size(), 1u);
  if (m.tratte.empty()) return std::nullopt;
  return m.tratte.front().minimo_s;
}

// Time and distance to reach v from a stand under effort f(v) (kN, v in m/s)
// on gradient i: the midpoint rule over speed on dt = k m dv / F and dx = v dt.
struct Avviamento {
  double tempo_s = 0;
  double spazio_m = 0;
};
Avviamento integra_avviamento(const std::function<double(double)>& f, const DatiTrenoFisici& t,
                              double pendenza, double v_ms) {
  const double m = t.massa_locomotiva_t, k = t.fattore_masse_rotanti;
  constexpr int kPassi = 200000;
  const double dv = v_ms / kPassi;
  Avviamento a;
  for (int n = 0; n < kPassi; ++n) {
    const double v = (n + 0.5) * dv;
    const double forza = f(v) - m * kGravita * pendenza / 1000;
    a.tempo_s += k * m * dv / forza;
    a.spazio_m += k * m * v * dv / forza;
  }
  return a;
}

TEST(CurvaSforzo, RunsOnTheCurveAgreeWithItsEffortIntegratedFinely) {
  struct Caso {
    const char* nome;
    CurvaVelocita curva;
    std::function<double(double)> sforzo;  // kN at v m/s, as the curve means it
    double pendenza;
    double kmh;
  };
  const Caso casi[] = {
      {"constant", {{0, 100}, {200, 100}}, [](double) { return 100.0; }, 0, 100},
      {"constant, uphill", {{0, 100}, {200, 100}}, [](double) { return 100.0; }, 5, 100},
      {"constant, and beyond its last speed its last effort",
       {{0, 100}, {60, 100}}, [](double) { return 100.0; }, 0, 100},
      {"constant, and below its first speed its first effort",
       {{30, 100}, {200, 100}}, [](double) { return 100.0; }, 0, 100},
      {"falling linearly with speed", {{0, 150}, {180, 60}},
       [](double v) { return 150.0 - 90.0 * (v * 3.6) / 180.0; }, 0, 120},
      {"falling, uphill", {{0, 150}, {180, 60}},
       [](double v) { return 150.0 - 90.0 * (v * 3.6) / 180.0; }, 6, 120},
      {"a gear step at 50 km/h", {{0, 200}, {50, 200}, {50, 100}, {200, 100}},
       [](double v) { return v * 3.6 < 50 ? 200.0 : 100.0; }, 0, 120},
      {"two steps and a slope between them",
       {{0, 180}, {40, 180}, {40, 140}, {80, 100}, {80, 70}, {200, 70}},
       [](double v) {
         const double kmh = v * 3.6;
         return kmh < 40 ? 180.0 : kmh < 80 ? 140.0 - (kmh - 40) : 70.0;
       },
       2, 110},
  };
  constexpr std::int32_t kDistanza = 8000;
  for (const Caso& c : casi) {
    const DatiTrenoFisici t = treno_con_curva(c.curva);
    const double v = c.kmh / 3.6;
    const Avviamento a = integra_avviamento(c.sforzo, t, c.pendenza, v);
    const double b = t.frenatura_ms2 + kGravita * c.pendenza / (1000 * t.fattore_masse_rotanti);
    const double frenata_m = v * v / (2 * b);
    ASSERT_LT(a.spazio_m + frenata_m, kDistanza) << c.nome;
    const double atteso = a.tempo_s + (kDistanza - a.spazio_m - frenata_m) / v + v / b;
    const std::optional<double> tempo =
        tempo_minimo(linea_semplice(kDistanza, c.kmh, c.pendenza), t);
    ASSERT_TRUE(tempo.has_value()) << c.nome;
    EXPECT_NEAR(*tempo, atteso, atteso * 0.005) << c.nome;
  }
}

TEST(CurvaSforzo, IsReadBetweenItsRowsAtItsStepsAndBeyondItsEnds) {
  const CurvaVelocita curva = {{10, 200}, {50, 160}, {50, 100}, {100, 50}};
  struct Caso {
    double kmh;
    double atteso;
  };
  const Caso casi[] = {
      {0, 200},   {10, 200},  {30, 180},  {49.999999, 160},
      {50, 100},  {75, 75},   {100, 50},  {300, 50},
  };
  for (const Caso& c : casi) {
    EXPECT_NEAR(valore_curva(curva, c.kmh), c.atteso, 1e-4) << c.kmh << " km/h";
  }
}

// The distance over which the fastest run brakes from its permitted speed to
// the stand at the end: a train that reaches that speed in a few metres, on
// one gradient throughout.
double spazio_frenatura(const DatiTrenoFisici& t, double kmh, double pendenza) {
  constexpr std::int32_t kMetri = 4000;
  LineaMetri linea;
  linea.ammessa_ms.assign(kMetri + 1, kmh / 3.6);
  linea.pendenza_pm.assign(kMetri + 1, pendenza);
  linea.curva_pm.assign(kMetri + 1, 0.0);
  const CorsaVeloce corsa = corsa_veloce(linea, t, t.massa_locomotiva_t, 0, kMetri);
  EXPECT_TRUE(corsa.possibile);
  std::int32_t inizio = kMetri;
  while (inizio > 0 && corsa.fase[static_cast<std::size_t>(inizio)] == FaseCorsa::frenatura) {
    --inizio;
  }
  return kMetri - inizio;
}

TEST(Frenatura, EachKindBrakesFromItsSpeedOverVSquaredOverTwoD) {
  const CurvaVelocita curva = {{0, 0.9}, {160, 0.5}};
  struct Caso {
    const char* nome;
    CurvaVelocita frenatura;  // empty: the constant 0.6 m/s^2
    PendenzaFrenatura con_pendenza;
    double pendenza;
    bool pendenza_conta;
  };
  const Caso casi[] = {
      {"constant, downhill, the gradient added", {}, PendenzaFrenatura::aggiunta, -12, true},
      {"constant, uphill, the gradient added", {}, PendenzaFrenatura::aggiunta, 10, true},
      {"constant, downhill, the gradient ignored", {}, PendenzaFrenatura::ignorata, -12, false},
      {"by speed, downhill, the gradient added", curva, PendenzaFrenatura::aggiunta, -12, true},
      {"by speed, uphill, the gradient ignored", curva, PendenzaFrenatura::ignorata, 10, false},
  };
  constexpr double kKmh = 140;
  for (const Caso& c : casi) {
    DatiTrenoFisici t = treno_con_curva({{0, 1e5}, {500, 1e5}}, 0.6);
    t.frenatura_curva_ms2 = c.frenatura;
    t.pendenza_frenatura = c.con_pendenza;
    const double k = t.fattore_masse_rotanti;
    const double pendenza = c.pendenza_conta ? kGravita * c.pendenza / (1000 * k) : 0.0;
    // d(v) as the data mean it; v^2 / 2d where it is constant, else the
    // integral of v dv / d(v).
    const auto d = [&](double v) {
      const double piano = c.frenatura.empty() ? 0.6 : 0.9 - 0.4 * (v * 3.6) / 160;
      return piano + pendenza;
    };
    const double v = kKmh / 3.6;
    double atteso = 0;
    constexpr int kPassi = 100000;
    for (int n = 0; n < kPassi; ++n) {
      const double vn = (n + 0.5) * v / kPassi;
      atteso += vn * (v / kPassi) / d(vn);
    }
    if (c.frenatura.empty()) {
      EXPECT_NEAR(atteso, v * v / (2 * d(0)), 1e-3 * atteso) << c.nome;
    }
    EXPECT_NEAR(spazio_frenatura(t, kKmh, c.pendenza), atteso, atteso * 0.005) << c.nome;
  }
}

// A heavy train on a long 18 per mille climb. An effort of min(F0, P / v)
// fitted to its effort at speed never gives it the effort it has at a crawl,
// and stalls; the curve's low-speed effort takes it up to 20 km/h, just below
// the 21.7 km/h at which the curve's effort meets the climb and resistance.
TEST(CurvaSforzo, AHeavyTrainCrawlsUpASteepClimbOnItsLowSpeedEffort) {
  DatiTrenoFisici t = treno_con_curva({{0, 330}, {10, 310}, {30, 240}, {60, 120}, {100, 72}});
  t.massa_locomotiva_t = 1500;
  t.davis_a_kn = 4;
  constexpr double kPendenza = 18;
  constexpr double kKmh = 20;
  constexpr std::int32_t kDistanza = 3000;
  const auto sforzo_netto = [](double v) {
    const double kmh = v * 3.6;
    return (kmh < 10 ? 330 - 2 * kmh : 310 - 3.5 * (kmh - 10)) - 4;
  };
  const double v = kKmh / 3.6;
  const Avviamento a = integra_avviamento(sforzo_netto, t, kPendenza, v);
  const double b = t.frenatura_ms2 + kGravita * kPendenza / (1000 * t.fattore_masse_rotanti);
  const double frenata_m = v * v / (2 * b);
  const double atteso = a.tempo_s + (kDistanza - a.spazio_m - frenata_m) / v + v / b;
  const std::optional<double> tempo =
      tempo_minimo(linea_semplice(kDistanza, kKmh, kPendenza), t);
  ASSERT_TRUE(tempo.has_value()) << "the train stalled on the climb";
  EXPECT_NEAR(*tempo, atteso, atteso * 0.005);

  DatiTrenoFisici adattato = t;
  adattato.sforzo_kn.clear();
  adattato.sforzo_avviamento_kn = 240;  // the curve's 240 kN at 30 km/h, and its power there
  adattato.potenza_kw = 240 * 30 / 3.6;
  EXPECT_FALSE(tempo_minimo(linea_semplice(kDistanza, kKmh, kPendenza), adattato).has_value());
}

}  // namespace
}  // namespace gs
