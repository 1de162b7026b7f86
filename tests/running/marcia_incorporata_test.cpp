// The embedded scenario's route as the calculation takes it from the compiled
// tables, and its timetable held against the default train: every leg, its
// lines, distance, scheduled time, slack and verdict.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "analysis/analisi.h"
#include "base/documento_testo.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"
#include "model/dati_treno_fisici.h"
#include "running/marcia.h"
#include "running/percorso_marcia.h"

namespace gs {
namespace {

TestiScenario testi_incorporati(const std::string& righe_in_piu = "") {
  TestiScenario testi;
  testi.id = {"Brisca_Nolte", "52806"};
  testi.linea = testo_documento(righe_linea());
  std::string treno = testo_documento(righe_treno());
  treno.insert(treno.rfind("[fine]"), righe_in_piu);
  testi.treno = treno;
  return testi;
}

PercorsoMarcia percorso_di(const TestiScenario& testi) {
  const Analisi a = analizza(testi, FlagProfilo::con_profilo);
  // A slowdown may make a leg too tight to keep: that says nothing of the route.
  for (const Diagnostica& d : a.diagnostiche) {
    if (d.gravita != Gravita::informazione && d.codice != "timetable-too-tight") {
      ADD_FAILURE() << testo_diagnostica(d);
    }
  }
  return percorso_da_tabelle(*a.tabelle, *a.registro);
}

TEST(PercorsoDaTabelle, TheEmbeddedRouteAsTheCompileLaysIt) {
  const PercorsoMarcia p = percorso_di(testi_incorporati());
  EXPECT_EQ(p.lunghezza_m, 82000);
  EXPECT_EQ(p.vetture, 6);
  ASSERT_EQ(p.limiti.size(), 20u);
  EXPECT_EQ(p.limiti[0].da_m, 0);
  EXPECT_EQ(p.limiti[0].valore, 30);
  // A limit at 2760 m fills from its cell, 2750 m on.
  EXPECT_EQ(p.limiti[2].da_m, 2750);
  EXPECT_EQ(p.limiti[2].valore, 95);
  // Boards stand on the cell after their position, each with its three ranks.
  ASSERT_EQ(p.cartelli.size(), 19u);
  EXPECT_EQ(p.cartelli[0].posizione_m, 850);
  EXPECT_EQ(p.cartelli[0].kmh, (std::array<double, 3>{105, 115, 120}));
  EXPECT_EQ(p.cartelli[0].riga, 93);
  // 48 curves: the first "curvas2, 700, 100", radius 5000 m.
  ASSERT_EQ(p.curve.size(), 48u);
  EXPECT_NEAR(p.curve[0].raggio_m, 5000, 1e-6);
  EXPECT_NEAR(p.curve[0].da_m, 700, 2);
  EXPECT_NEAR(p.curve[0].a_m, 800, 2);
  ASSERT_EQ(p.pendenze.size(), 21u);  // 0 before the first gradient, then the 20
  EXPECT_EQ(p.pendenze[1].da_m, 300);
  EXPECT_EQ(p.pendenze[1].valore, 4);
  EXPECT_TRUE(p.rallentamenti.empty());
  ASSERT_EQ(p.stazioni.size(), 16u);
  EXPECT_EQ(p.stazioni[1].nome, "FIRENZE RIFREDI");
  EXPECT_EQ(p.stazioni[1].fermata_m, 3100);  // 2750 + 600 / 2 + 50 (`mar`)
  EXPECT_EQ(p.stazioni[1].sosta_s, 60);
  EXPECT_EQ(p.stazioni[1].partenza_s, 18 * 3600 + 10 * 60);
  EXPECT_EQ(p.stazioni[1].riga, 38);
}

TEST(PercorsoDaTabelle, ASlowdownRunsFromItsStartCellToItsEndCell) {
  const PercorsoMarcia p =
      percorso_di(testi_incorporati("rallentamento, 36000, 30, 1000, 0, 0, 0\r\n"));
  ASSERT_EQ(p.rallentamenti.size(), 1u);
  EXPECT_EQ(p.rallentamenti[0].da_m, 36050);
  EXPECT_EQ(p.rallentamenti[0].a_m, 37050);
  EXPECT_EQ(p.rallentamenti[0].kmh, 30);
}

TEST(MarciaIncorporata, EveryLegWithItsVerdict) {
  struct Attesa {
    const char* da;
    const char* a;
    std::int64_t da_riga, a_riga;
    std::int32_t distanza_m;
    std::optional<std::int64_t> previsto_s;
    double margine_percento;  // of the default train, within half a point
    const char* verdetto;
  };
  const Attesa attese[] = {
      {"FIRENZE S.M.N.", "FIRENZE RIFREDI", 37, 38, 2700, 240, 47.2, "kept"},
      {"FIRENZE RIFREDI", "FIRENZE CASCINE", 38, 39, 4600, 270, 23.2, "kept"},
      {"FIRENZE CASCINE", "S.DONNINO", 39, 40, 4450, 270, 44.1, "kept"},
      {"S.DONNINO", "SIGNA", 40, 41, 4100, 240, 32.1, "kept"},
      {"SIGNA", "CARMIGNANO", 41, 42, 3050, 210, 31.3, "kept"},
      {"CARMIGNANO", "MONTELUPO", 42, 43, 8450, 420, 7.0, "kept"},
      {"MONTELUPO", "EMPOLI", 43, 44, 6350, 300, 32.9, "kept"},
      {"EMPOLI", "S.MINIATO", 44, 45, 9550, 420, 41.0, "kept"},
      {"S.MINIATO", "S.ROMANO", 45, 46, 5950, 240, 7.6, "kept"},
      {"S.ROMANO", "LA ROTTA", 46, 47, 7350, 330, 34.8, "kept"},
      {"LA ROTTA", "PONTEDERA", 47, 48, 4800, 240, 25.2, "kept"},
      {"PONTEDERA", "CASCINA", 48, 49, 6750, 360, 53.4, "kept"},
      {"CASCINA", "S.FREDIANO", 49, 50, 2300, 180, 41.8, "kept"},
      {"S.FREDIANO", "NAVACCHIO", 50, 51, 2600, 180, 32.8, "kept"},
      {"NAVACCHIO", "PISA C.le", 51, 52, 7800, std::nullopt, 0, "not judged"},
  };
  const MarciaCalcolata m =
      calcola_marcia(percorso_di(testi_incorporati()), DatiTrenoFisici{}, std::nullopt);
  ASSERT_EQ(m.tratte.size(), std::size(attese));
  for (std::size_t i = 0; i < m.tratte.size(); ++i) {
    const Tratta& t = m.tratte[i];
    const Attesa& e = attese[i];
    SCOPED_TRACE(std::string(e.da) + " -> " + e.a);
    EXPECT_EQ(t.da, e.da);
    EXPECT_EQ(t.a, e.a);
    EXPECT_EQ(t.da_riga, e.da_riga);
    EXPECT_EQ(t.a_riga, e.a_riga);
    EXPECT_EQ(t.distanza_m, e.distanza_m);
    EXPECT_EQ(t.previsto_s, e.previsto_s);
    ASSERT_TRUE(t.minimo_s.has_value());
    const std::string verdetto =
        !t.rispettata ? "not judged" : (*t.rispettata ? "kept" : "too tight");
    EXPECT_EQ(verdetto, e.verdetto);
    if (t.margine_percento) {
      EXPECT_NEAR(*t.margine_percento, e.margine_percento, 0.5);
    }
  }
  // With the sheet's arrival at PISA, 19.29, the last leg is judged too.
  const MarciaCalcolata con_arrivo = calcola_marcia(percorso_di(testi_incorporati()),
                                                    DatiTrenoFisici{}, 19 * 3600 + 29 * 60);
  EXPECT_EQ(con_arrivo.tratte.back().previsto_s, 420);
  EXPECT_EQ(con_arrivo.tratte.back().rispettata, true);
}

TEST(MarciaIncorporata, PassingTimesRiseAlongEachLegAndNameEveryStationAndBoard) {
  const MarciaCalcolata m =
      calcola_marcia(percorso_di(testi_incorporati()), DatiTrenoFisici{}, std::nullopt);
  std::size_t stazioni = 0, cartelli = 0;
  for (std::size_t i = 0; i < m.passaggi.size(); ++i) {
    const Passaggio& p = m.passaggi[i];
    (p.stazione ? stazioni : cartelli)++;
    if (i > 0 && m.passaggi[i - 1].tratta == p.tratta) {
      EXPECT_GT(p.tempo_s, m.passaggi[i - 1].tempo_s) << p.posizione_m;
      EXPECT_GT(p.orario_s, m.passaggi[i - 1].orario_s) << p.posizione_m;
    }
  }
  EXPECT_EQ(stazioni, 15u);  // every station after the first
  EXPECT_EQ(cartelli, 19u);  // the first stop ends at 400 m, before the first board
}

}  // namespace
}  // namespace gs
