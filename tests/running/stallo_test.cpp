// Where a train that cannot climb stalls, and how fast it can go on the level
// at all: against the closed form of a train whose effort and resistance do
// not change with speed.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "running/corsa_veloce.h"
#include "running/marcia.h"
#include "treni_prova.h"

namespace gs {
namespace {

// 100 t, effort 100 kN at any speed, no resistance unless a case gives one.
using test::treno_costante;

// One leg of 3000 m at 72 km/h, level but for a climb over [1000, 1800).
PercorsoMarcia con_salita(double pendenza, double raggio_m) {
  PercorsoMarcia p;
  p.lunghezza_m = 3000;
  p.limiti = {{0, 72}};
  p.pendenze = {{0, 0}, {1000, pendenza}, {1800, 0}};
  if (raggio_m > 0) p.curve = {{1000, 1800, raggio_m}};
  p.stazioni = {{"A", 0, 1, 0, 1}, {"B", 3000, 0, 0, 2}};
  return p;
}

TEST(Stallo, TheTrainStallsWhereItsSpeedRunsOutWithTheEffortItNeedsAndHas) {
  struct Caso {
    const char* nome;
    double pendenza;      // of the climb, per mille
    double raggio_m;      // of a curve over the climb; 0 for none
    double davis_a_kn;
    std::int32_t inizio_m;  // where the train starts losing speed
    double v0_ms;           // at what speed
  };
  const std::vector<Caso> casi = {
      {"a climb steeper than the effort", 150, 0, 0, 1000, 20},
      {"a climb the curve on it makes too steep", 130, 300, 0, 1000, 20},
      {"a resistance above the effort: no start on the level", 0, 0, 150, 0, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DatiTrenoFisici t = treno_costante();
    t.davis_a_kn = c.davis_a_kn;
    const MarciaCalcolata m = calcola_marcia(con_salita(c.pendenza, c.raggio_m), t, std::nullopt);
    ASSERT_EQ(m.tratte.size(), 1u);
    const Tratta& tratta = m.tratte[0];
    EXPECT_FALSE(tratta.minimo_s.has_value());
    ASSERT_TRUE(tratta.stallo.has_value());
    const StalloCorsa& s = *tratta.stallo;
    const double r = resistenza_curva(c.raggio_m);
    const double linea_kn = 100 * kGravita * (c.pendenza + r) / 1000;
    const double ritardo = (c.davis_a_kn + linea_kn - 100) / (1.1 * 100);  // m/s^2
    // v^2 falls by 2 x ritardo a metre: the metre it cannot get through
    // begins within one metre of where v^2 reaches 0.
    EXPECT_NEAR(s.posizione_m, c.inizio_m + c.v0_ms * c.v0_ms / (2 * ritardo), 1.0);
    EXPECT_LE(s.velocita_ms, std::sqrt(2 * ritardo));
    // It slows from where the climb begins, at the speed it reached there.
    EXPECT_EQ(s.rallenta_m, c.inizio_m);
    EXPECT_NEAR(s.rallenta_ms, c.v0_ms, 1e-9);
    EXPECT_DOUBLE_EQ(s.pendenza_pm, c.pendenza);
    EXPECT_NEAR(s.curva_pm, r, 1e-12);
    EXPECT_NEAR(s.necessario_kn, c.davis_a_kn + linea_kn, 1e-9);
    EXPECT_NEAR(s.disponibile_kn, 100, 1e-9);
  }
}

TEST(Stallo, OnlyAStallIsRecorded) {
  struct Caso {
    const char* nome;
    PercorsoMarcia percorso;
    bool possibile;
  };
  PercorsoMarcia zero = con_salita(0, 0);
  zero.limiti = {{0, 72}, {1500, 0}, {1550, 72}};
  const std::vector<Caso> casi = {
      {"a climb the train gets over", con_salita(50, 0), true},
      {"a limit of 0 on the way", zero, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const MarciaCalcolata m = calcola_marcia(c.percorso, treno_costante(), std::nullopt);
    ASSERT_EQ(m.tratte.size(), 1u);
    EXPECT_EQ(m.tratte[0].minimo_s.has_value(), c.possibile);
    EXPECT_FALSE(m.tratte[0].stallo.has_value());
  }
}

TEST(InPiano, TheTopSpeedOnTheLevelIsWhereEffortMeetsResistance) {
  struct Caso {
    const char* nome;
    double sforzo_kn, potenza_kw, davis_a_kn, davis_b;
    double velocita_ms;  // where F(v) = A + B v
    bool potenza;
  };
  const std::vector<Caso> casi = {
      {"a power typed in MW: P / v = A", 200, 3.5, 4.5, 0, 3.5 / 4.5, true},
      {"the starting effort binds: F = A + B v", 5, 1e12, 4, 1, 1, false},
      {"an effort below the resistance at a stand", 4, 1e12, 4.5, 0, 0, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DatiTrenoFisici t = treno_costante();
    t.sforzo_avviamento_kn = c.sforzo_kn;
    t.potenza_kw = c.potenza_kw;
    t.davis_a_kn = c.davis_a_kn;
    t.davis_b_kn_per_ms = c.davis_b;
    const InPiano p = in_piano(t, 100);
    EXPECT_NEAR(p.velocita_ms, c.velocita_ms, 1e-9);
    EXPECT_EQ(p.legante == SforzoLegante::potenza, c.potenza);
    EXPECT_NEAR(p.sforzo_kn, p.velocita_ms > 0 ? p.resistenza_kn : c.sforzo_kn, 1e-6);
    EXPECT_NEAR(p.resistenza_kn, c.davis_a_kn + c.davis_b * c.velocita_ms, 1e-6);
  }
}

}  // namespace
}  // namespace gs
