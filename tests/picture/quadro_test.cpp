#include "picture/quadro.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/tracciato_linea.h"
#include "picture/corsie.h"
#include "picture/ignoti_corsie.h"

namespace gs::grafico {
namespace {

// A plan traced from runs as the reader traces curve entries: each run up to
// its last point, straight (k 0) or turning by k a metre, negative to the left.
ProfiloLinea pianta(std::vector<TrattoLinea> tratti) {
  TracciatoLinea t;
  t.tratti = std::move(tratti);
  t.assegnati = t.tratti.back().ultimo + 1;
  t.punti = t.assegnati;
  return punti_profilo(t);
}

TrattoLinea dritto(std::int32_t ultimo) { return {ultimo, false, 0}; }
TrattoLinea curva(std::int32_t ultimo, double k) { return {ultimo, true, k}; }

struct Attesa {
  double da, a, raggio;
  bool sinistra;
};

TEST(CurveDellaPianta, EachCurveKeepsItsStretchSideAndRadius) {
  struct Caso {
    const char* nome;
    std::vector<TrattoLinea> tratti;
    std::vector<Attesa> attese;
  };
  const Caso casi[] = {
      {"a straight line", {dritto(1000)}, {}},
      {"one left curve", {dritto(200), curva(300, -1.0 / 1000), dritto(500)},
       {{200, 300, 1000, true}}},
      {"one right curve to the end", {dritto(100), curva(400, 1.0 / 333)}, {{100, 400, 333, false}}},
      {"left into right with no straight between",
       {dritto(50), curva(150, -1.0 / 2500), curva(350, 1.0 / 500), dritto(400)},
       {{50, 150, 2500, true}, {150, 350, 500, false}}},
      {"two sharpnesses one way are two curves",
       {dritto(50), curva(150, -1.0 / 10000), curva(250, -1.0 / 5000), dritto(300)},
       {{50, 150, 10000, true}, {150, 250, 5000, true}}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const std::vector<Curva> curve = curve_della_pianta(pianta(caso.tratti));
    ASSERT_EQ(curve.size(), caso.attese.size());
    for (std::size_t i = 0; i < curve.size(); ++i) {
      EXPECT_DOUBLE_EQ(curve[i].da, caso.attese[i].da);
      EXPECT_DOUBLE_EQ(curve[i].a, caso.attese[i].a);
      EXPECT_NEAR(curve[i].raggio, caso.attese[i].raggio, caso.attese[i].raggio * 1e-3);
      EXPECT_EQ(curve[i].sinistra, caso.attese[i].sinistra);
      EXPECT_NEAR(curve[i].per_km(), (caso.attese[i].sinistra ? 1000 : -1000) / caso.attese[i].raggio,
                  1e-3);
    }
  }
}

// A plan that turns at a new rate every metre, as no curve entry traces it,
// gives a curve a cell at most: a picture of it stays as small as the track's.
TEST(CurveDellaPianta, APlanTurningAtEveryMetreGivesACurveACellAtMost) {
  ProfiloLinea p;
  constexpr int kPunti = 200001;
  for (int m = 0; m < kPunti; ++m) {
    p.x.push_back(3000 * std::sin(m / 700.0) + m / 100.0);
    p.y.push_back(3000 * std::cos(m / 900.0));
  }
  p.assegnati = kPunti;
  const std::vector<Curva> curve = curve_della_pianta(p);
  EXPECT_GT(curve.size(), 100u);
  EXPECT_LE(curve.size(), static_cast<std::size_t>(kPunti / 50 + 1));
  for (std::size_t i = 0; i < curve.size(); ++i) {
    EXPECT_LT(curve[i].da, curve[i].a);
    EXPECT_TRUE(std::isfinite(curve[i].raggio));
    if (i > 0) {
      EXPECT_LE(curve[i - 1].a, curve[i].da);
    }
  }
}

TEST(CurveDellaPianta, PointsNoRealLineHasTurnNothing) {
  ProfiloLinea p = pianta({dritto(200), curva(300, -1.0 / 1000), dritto(500)});
  for (std::size_t m = 0; m < p.x.size(); m += 7) p.x[m] = m % 2 ? NAN : INFINITY;
  for (const Curva& c : curve_della_pianta(p)) {
    EXPECT_TRUE(std::isfinite(c.per_km())) << c.da;
  }
  p.assegnati = -5;
  EXPECT_TRUE(curve_della_pianta(p).empty());
}

// A lane added to the table without its unknown would be drawn known all
// along after reading stopped: each lane has its own.
TEST(Corsie, EachLaneHasItsOwnUnknown) {
  const Ignoti ignoti;
  std::vector<const std::optional<std::int64_t>*> visti;
  for (const Corsia& c : kCorsie) {
    const std::optional<std::int64_t>* campo = campo_ignoto(ignoti, c.id);
    ASSERT_NE(campo, nullptr) << c.id;
    EXPECT_EQ(std::count(visti.begin(), visti.end(), campo), 0) << c.id << " shares another lane's";
    visti.push_back(campo);
  }
}

}  // namespace
}  // namespace gs::grafico
