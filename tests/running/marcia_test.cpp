// The running-time calculation against answers known in closed form (a level
// line with one limit, a constant gradient, a limit the train never reaches),
// and the properties any fastest run keeps: a higher limit never makes it
// slower, more mass or less power never makes it faster, and it never runs
// above the permitted speed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "running/corsa_veloce.h"
#include "running/marcia.h"
#include "running/velocita_ammessa.h"
#include "treni_prova.h"

namespace gs {
namespace {

using test::linea_semplice;
using test::treno_costante;

double tempo_minimo(const PercorsoMarcia& p, const DatiTrenoFisici& t) {
  const MarciaCalcolata m = calcola_marcia(p, t, std::nullopt);
  EXPECT_EQ(m.tratte.size(), 1u);
  EXPECT_TRUE(m.tratte.at(0).minimo_s.has_value());
  return m.tratte.at(0).minimo_s.value_or(0);
}

TEST(MarciaAnalitica, TrapezoidTriangleAndGradientAgreeWithTheClosedForm) {
  struct Caso {
    const char* nome;
    std::int32_t distanza;
    double kmh;
    double pendenza;  // per mille
  };
  const Caso casi[] = {
      {"level line, the limit reached and held", 5000, 100, 0},
      {"constant uphill gradient", 5000, 100, 5},
      {"constant downhill gradient", 5000, 100, -3},
      {"a limit higher than the train reaches", 1000, 300, 0},
  };
  const DatiTrenoFisici t = treno_costante(100, 0.5);
  for (const Caso& c : casi) {
    const double k = t.fattore_masse_rotanti, m = t.massa_locomotiva_t;
    const double a = (t.sforzo_avviamento_kn - m * kGravita * c.pendenza / 1000) / (k * m);
    const double b = t.frenatura_ms2 + kGravita * c.pendenza / (1000 * k);
    const double v = c.kmh / 3.6;
    const double d = c.distanza;
    double atteso = 0;
    if (v * v / (2 * a) + v * v / (2 * b) <= d) {
      atteso = d / v + v / (2 * a) + v / (2 * b);
    } else {
      const double picco = std::sqrt(2 * d * a * b / (a + b));
      atteso = picco / a + picco / b;
    }
    EXPECT_NEAR(tempo_minimo(linea_semplice(c.distanza, c.kmh, c.pendenza), t), atteso,
                atteso * 0.005)
        << c.nome;
  }
}

TEST(MarciaAnalitica, PowerAndResistanceSlowTheRunOnlyAboveTheirSpeed) {
  // Power P limits the effort above P / F: with no resistance the train then
  // gains kinetic energy at rate P, so v^3 grows linearly with distance.
  DatiTrenoFisici t = treno_costante(100, 0.5);
  t.potenza_kw = 1000;  // the effort falls below 100 kN above 10 m/s
  const double k = t.fattore_masse_rotanti, m = t.massa_locomotiva_t;
  const double a = t.sforzo_avviamento_kn / (k * m);
  const double v1 = t.potenza_kw / t.sforzo_avviamento_kn;
  const double v = 20.0;  // 72 km/h
  const double d1 = v1 * v1 / (2 * a);
  // k m v^2 dv / P = dx  =>  x = k m (v^3 - v1^3) / (3 P), t = k m (v^2 - v1^2) / (2 P)
  const double d2 = k * m * (v * v * v - v1 * v1 * v1) / (3 * t.potenza_kw);
  const double t2 = k * m * (v * v - v1 * v1) / (2 * t.potenza_kw);
  const double frenata = v * v / (2 * t.frenatura_ms2);
  const double distanza = 4000;
  const double atteso =
      v1 / a + t2 + (distanza - d1 - d2 - frenata) / v + v / t.frenatura_ms2;
  EXPECT_NEAR(tempo_minimo(linea_semplice(4000, 72, 0), t), atteso, atteso * 0.005);
}

TEST(VelocitaAmmessa, ALowerLimitHoldsFromItsStartAHigherOneOnceTheTrainHasPassed) {
  PercorsoMarcia p;
  p.limiti = {{0, 100}, {1000, 60}, {1500, 120}};
  p.cartelli = {{300, {50, 80, 90}, 0}, {600, {0, 0, 0}, 0}, {700, {200, 200, 200}, 0}};
  p.rallentamenti = {{2000, 2100, 30}};
  const std::vector<double> limite = limite_puntuale(p, RangoVelocita::b, 3000);
  const std::vector<double> ammessa = velocita_ammessa(limite, 200);
  struct Caso {
    std::int32_t metro;
    double kmh;
  };
  const Caso casi[] = {
      {0, 100}, {299, 100}, {300, 80},    // board B: 80, and it holds at once
      {650, 80},                           // a board without the rank's speed leaves it
      {700, 80}, {899, 80}, {900, 100},    // the board's 200 once the train is past 80
      {999, 100}, {1000, 60}, {1699, 60}, {1700, 120},
      {1999, 120}, {2000, 30}, {2299, 30}, {2300, 120},
  };
  for (const Caso& c : casi) EXPECT_EQ(ammessa.at(c.metro), c.kmh) << c.metro;
}

// Small routes with the features the calculation meets, each alike the others
// in nothing but its size.
std::vector<PercorsoMarcia> fixture() {
  std::vector<PercorsoMarcia> percorsi;
  PercorsoMarcia a = linea_semplice(6000, 120, 0);
  a.limiti = {{0, 60}, {900, 120}, {3000, 80}, {3800, 140}};
  a.pendenze = {{0, 0}, {1500, 8}, {2500, -6}, {4000, 0}};
  a.curve = {{2000, 2600, 400}, {4500, 4800, 280}};
  percorsi.push_back(a);
  PercorsoMarcia b = linea_semplice(9000, 160, 0);
  b.cartelli = {{0, {100, 110, 120}, 0}, {2500, {140, 160, 160}, 0}, {6000, {90, 95, 100}, 0}};
  b.rallentamenti = {{4000, 4500, 40}};
  b.pendenze = {{0, 3}, {5000, -2}};
  b.stazioni = {{"A", 0, 1, 0, 1}, {"B", 3500, 30, 0, 2}, {"C", 9000, 0, 0, 3}};
  percorsi.push_back(b);
  PercorsoMarcia c = linea_semplice(2500, 90, 12);
  c.curve = {{500, 1500, 333}};
  percorsi.push_back(c);
  return percorsi;
}

std::vector<double> tempi(const PercorsoMarcia& p, const DatiTrenoFisici& t) {
  std::vector<double> v;
  for (const Tratta& tr : calcola_marcia(p, t, std::nullopt).tratte) v.push_back(tr.minimo_s.value());
  return v;
}

void confronta(const std::vector<double>& prima, const std::vector<double>& dopo,
               const std::function<bool(double, double)>& vale, const std::string& cosa) {
  ASSERT_EQ(prima.size(), dopo.size());
  for (std::size_t i = 0; i < prima.size(); ++i) {
    EXPECT_TRUE(vale(prima[i], dopo[i])) << cosa << ", leg " << i << ": " << prima[i] << " -> " << dopo[i];
  }
}

TEST(MarciaProprieta, AHigherLimitNeverLengthensTheRun) {
  const DatiTrenoFisici t{};
  for (const PercorsoMarcia& p : fixture()) {
    const std::vector<double> base = tempi(p, t);
    for (std::size_t i = 0; i < p.limiti.size(); ++i) {
      PercorsoMarcia alzato = p;
      alzato.limiti[i].valore += 20;
      confronta(base, tempi(alzato, t), [](double x, double y) { return y <= x + 1e-9; },
                "limit " + std::to_string(i) + " raised");
    }
    for (std::size_t i = 0; i < p.cartelli.size(); ++i) {
      PercorsoMarcia alzato = p;
      alzato.cartelli[i].kmh[1] += 20;
      confronta(base, tempi(alzato, t), [](double x, double y) { return y <= x + 1e-9; },
                "board " + std::to_string(i) + " raised");
    }
  }
}

TEST(MarciaProprieta, MoreMassOrLessPowerNeverShortensTheRun) {
  const DatiTrenoFisici t{};
  const std::vector<std::function<void(DatiTrenoFisici&)>> piu_lento = {
      [](DatiTrenoFisici& x) { x.massa_vettura_t += 10; },
      [](DatiTrenoFisici& x) { x.massa_locomotiva_t += 30; },
      [](DatiTrenoFisici& x) { x.potenza_kw *= 0.7; },
      [](DatiTrenoFisici& x) { x.sforzo_avviamento_kn *= 0.7; },
  };
  for (const PercorsoMarcia& p : fixture()) {
    const std::vector<double> base = tempi(p, t);
    for (std::size_t i = 0; i < piu_lento.size(); ++i) {
      DatiTrenoFisici lento = t;
      piu_lento[i](lento);
      confronta(base, tempi(p, lento), [](double x, double y) { return y >= x - 1e-9; },
                "change " + std::to_string(i));
    }
  }
}

TEST(MarciaProprieta, TheRunNeverExceedsThePermittedSpeed) {
  for (const PercorsoMarcia& p : fixture()) {
    const MarciaCalcolata m = calcola_marcia(p, DatiTrenoFisici{}, std::nullopt);
    for (const Tratta& t : m.tratte) {
      ASSERT_FALSE(t.corsa.empty());
      EXPECT_EQ(t.corsa.front().kmh, 0);
      EXPECT_EQ(t.corsa.back().kmh, 0);
      for (const PuntoCorsa& punto : t.corsa) {
        double ammessa = 0;
        for (const TrattoAmmesso& a : m.ammessa) {
          if (a.da_m <= punto.posizione_m && punto.posizione_m < a.a_m) ammessa = a.kmh;
        }
        EXPECT_LE(punto.kmh, ammessa + 1e-9) << t.da << " -> " << t.a << " at " << punto.posizione_m;
      }
    }
  }
}

TEST(MarciaProprieta, TheCurveIsSampledAtEveryChangeOfPhaseAndEveryTenMetres) {
  for (const PercorsoMarcia& p : fixture()) {
    for (const Tratta& t : calcola_marcia(p, DatiTrenoFisici{}, std::nullopt).tratte) {
      ASSERT_GE(t.corsa.size(), 2u);
      EXPECT_EQ(t.corsa.front().posizione_m, t.da_m);
      EXPECT_EQ(t.corsa.back().posizione_m, t.a_m);
      EXPECT_DOUBLE_EQ(t.corsa.back().tempo_s, *t.minimo_s);
      EXPECT_EQ(t.corsa[1].fase, FaseCorsa::trazione);
      EXPECT_EQ(t.corsa.back().fase, FaseCorsa::frenatura);
      for (std::size_t i = 1; i < t.corsa.size(); ++i) {
        EXPECT_LE(t.corsa[i].posizione_m - t.corsa[i - 1].posizione_m, 10);
        EXPECT_GT(t.corsa[i].tempo_s, t.corsa[i - 1].tempo_s);
      }
    }
  }
}

TEST(MarciaOrario, StopsLegsAndTheLastLegJudgedOnlyWithAnArrival) {
  PercorsoMarcia p = linea_semplice(9000, 100, 0);
  p.stazioni = {{"A", 0, 1, 1000, 1},     {"B", 3000, 0, 1300, 2},  // B: passed
                {"C", 6000, 60, 1500, 3}, {"D", 9000, 0, 99999, 4}};
  const MarciaCalcolata senza = calcola_marcia(p, DatiTrenoFisici{}, std::nullopt);
  ASSERT_EQ(senza.tratte.size(), 2u);
  const Tratta& prima = senza.tratte[0];
  EXPECT_EQ(prima.da, "A");
  EXPECT_EQ(prima.a, "C");
  EXPECT_EQ(prima.distanza_m, 6000);
  EXPECT_EQ(prima.previsto_s, 1500 - 60 - 1000);  // arrival is departure less the stop
  ASSERT_TRUE(prima.margine_s && prima.minimo_s && prima.margine_percento && prima.margine_min_100km);
  EXPECT_DOUBLE_EQ(*prima.margine_s, 440 - *prima.minimo_s);
  EXPECT_DOUBLE_EQ(*prima.margine_percento, 100 * *prima.margine_s / *prima.minimo_s);
  EXPECT_DOUBLE_EQ(*prima.margine_min_100km, *prima.margine_s / 60 / 0.06);
  EXPECT_EQ(prima.rispettata, *prima.margine_s >= 0);
  EXPECT_FALSE(senza.tratte[1].previsto_s.has_value());
  EXPECT_FALSE(senza.tratte[1].rispettata.has_value());
  EXPECT_TRUE(senza.tratte[1].minimo_s.has_value());

  const MarciaCalcolata con = calcola_marcia(p, DatiTrenoFisici{}, 1500 + 100);
  EXPECT_EQ(con.tratte[1].previsto_s, 100);
  EXPECT_EQ(con.tratte[1].rispettata, false);

  // The passed station shows in the passing times, between the stops' times.
  bool visto = false;
  for (const Passaggio& x : senza.passaggi) {
    if (x.stazione && x.nome == "B") {
      visto = true;
      EXPECT_GT(x.tempo_s, 0);
      EXPECT_LT(x.tempo_s, *prima.minimo_s);
      EXPECT_DOUBLE_EQ(x.orario_s, 1000 + x.tempo_s);
    }
  }
  EXPECT_TRUE(visto);
}

TEST(MarciaOrario, ATimetableThatRunsPastMidnightKeepsItsLegsPositive) {
  PercorsoMarcia p = linea_semplice(6000, 100, 0);
  p.stazioni = {{"A", 0, 1, 23 * 3600 + 58 * 60, 1},
                {"B", 3000, 60, 4 * 60, 2},
                {"C", 6000, 0, 0, 3}};
  const MarciaCalcolata m = calcola_marcia(p, DatiTrenoFisici{}, 9 * 60);
  ASSERT_EQ(m.tratte.size(), 2u);
  EXPECT_EQ(m.tratte[0].previsto_s, 5 * 60);  // 23:58 to 00:03
  EXPECT_EQ(m.tratte[1].previsto_s, 5 * 60);  // 00:04 to 00:09
  EXPECT_EQ(m.tratte[0].rispettata, true);
}

TEST(MarciaOrario, ALegTheTrainCannotRunHasNoFastestTimeAndIsNotKept) {
  struct Caso {
    const char* nome;
    std::function<void(PercorsoMarcia&, DatiTrenoFisici&)> cambia;
  };
  const Caso casi[] = {
      {"a limit of 0 on the way", [](PercorsoMarcia& p, DatiTrenoFisici&) {
         p.limiti = {{0, 100}, {2000, 0}, {2050, 100}};
       }},
      {"a gradient steeper than the effort", [](PercorsoMarcia& p, DatiTrenoFisici&) {
         p.pendenze = {{0, 300}};
       }},
      {"no braking", [](PercorsoMarcia&, DatiTrenoFisici& t) { t.frenatura_ms2 = 0; }},
      {"no mass", [](PercorsoMarcia&, DatiTrenoFisici& t) {
         t.massa_locomotiva_t = 0;
         t.massa_vettura_t = 0;
       }},
      {"no power", [](PercorsoMarcia&, DatiTrenoFisici& t) { t.potenza_kw = 0; }},
  };
  for (const Caso& c : casi) {
    PercorsoMarcia p = linea_semplice(4000, 100);
    p.stazioni[1].partenza_s = 500;
    p.stazioni.push_back({"Z", 4500, 0, 0, 3});
    p.stazioni[1].sosta_s = 30;
    DatiTrenoFisici t{};
    c.cambia(p, t);
    const MarciaCalcolata m = calcola_marcia(p, t, std::nullopt);
    ASSERT_FALSE(m.tratte.empty()) << c.nome;
    EXPECT_FALSE(m.tratte[0].minimo_s.has_value()) << c.nome;
    EXPECT_EQ(m.tratte[0].rispettata, false) << c.nome;
  }
}

}  // namespace
}  // namespace gs
