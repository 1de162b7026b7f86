// The train as a consist of vehicles: its totals worked out by hand, and the
// running-time calculation on the embedded route taking them in place of the
// locomotive and coach keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analisi.h"
#include "base/documento_testo.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"
#include "model/dati_treno_fisici.h"
#include "running/marcia.h"
#include "running/percorso_marcia.h"
#include "running/totali_convoglio.h"

namespace gs {
namespace {

GruppoVeicoli gruppo(std::int32_t numero, double massa_t, double lunghezza_m, double fattore,
                     ResistenzaVeicolo resistenza, double a = 0, double b = 0, double c = 0) {
  return {numero, massa_t, lunghezza_m, fattore, resistenza, a, b, c};
}

struct CasoTotali {
  std::string nome;
  Convoglio convoglio;
  TotaliConvoglio attesi;
};

void PrintTo(const CasoTotali& caso, std::ostream* o) { *o << caso.nome; }

using R = ResistenzaVeicolo;

// A locomotive of 84 t, four coaches of 70 t and one of 78 t:
//   mass    84 + 4 x 70 + 78 = 442 t
//   length  18.9 + 4 x 26.4 + 26.4 = 150.9 m
// With Davis coefficients of their own:
//   effective mass 1.15 x 84 + 4 x 1.04 x 70 + 1.05 x 78 = 96.6 + 291.2 + 81.9 = 469.7 t
//   A = 2.0 + 4 x 1.0 + 1.1 = 7.1 kN
//   B = 0.02 + 4 x 0.01 + 0.012 = 0.072 kN/(m/s)
//   C = 0.004 + 4 x 0.0008 + 0.0009 = 0.0081 kN/(m/s)^2
// With the standard formulas (weight m g / 1000 in kN per per mille, 100 km/h
// = 27.777... m/s, so 1 / (100 km/h)^2 = 0.001296 (s/m)^2), the 78 t one a
// freight wagon:
//   locomotive 84 t: weight 824.04 kN; A = 2.5 x 0.82404 = 2.0601,
//     C = 5 kN x 0.001296 = 0.00648
//   coach 70 t: weight 686.7 kN; A = 2.0 x 0.6867 = 1.3734,
//     B = 0.715 x 0.6867 x 0.036 = 0.017675658,
//     C = 3.64 x 0.6867 x 0.001296 = 0.003239466048
//   wagon 78 t: weight 765.18 kN; A = 1.4 x 0.76518 = 1.071252,
//     C = 3.9 x 0.76518 x 0.001296 = 0.003867525792
//   A = 2.0601 + 4 x 1.3734 + 1.071252 = 8.624952 kN
//   B = 4 x 0.017675658 = 0.070702632 kN/(m/s)
//   C = 0.00648 + 4 x 0.003239466048 + 0.003867525792 = 0.023305389984 kN/(m/s)^2
//   effective mass 1.09 x 84 + 4 x 1.04 x 70 + 1.03 x 78 = 91.56 + 291.2 + 80.34 = 463.1 t
const std::vector<CasoTotali>& casi_totali() {
  static const std::vector<CasoTotali> casi = {
      {"DavisOfTheirOwn",
       {gruppo(1, 84, 18.9, 1.15, R::davis, 2.0, 0.02, 0.004),
        gruppo(4, 70, 26.4, 1.04, R::davis, 1.0, 0.01, 0.0008),
        gruppo(1, 78, 26.4, 1.05, R::davis, 1.1, 0.012, 0.0009)},
       {6, 5, 442, 150.9, 469.7, {7.1, 0.072, 0.0081}}},
      {"StandardFormulas",
       {gruppo(1, 84, 18.9, 1.09, R::locomotiva), gruppo(4, 70, 26.4, 1.04, R::carrozza),
        gruppo(1, 78, 26.4, 1.03, R::carro_merci)},
       {6, 5, 442, 150.9, 463.1, {8.624952, 0.070702632, 0.023305389984}}},
      // A formula's vehicle ignores Davis coefficients left in its group.
      {"AFormulaTakesNoCoefficientsOfItsOwn",
       {gruppo(2, 84, 18.9, 1.09, R::locomotiva, 9, 9, 9)},
       {2, 0, 168, 37.8, 183.12, {4.1202, 0, 0.01296}}},
  };
  return casi;
}

class TotaliConvoglioCaso : public ::testing::TestWithParam<CasoTotali> {};

TEST_P(TotaliConvoglioCaso, AreTheSumsWorkedOutByHand) {
  const CasoTotali& caso = GetParam();
  const TotaliConvoglio t = totali_convoglio(caso.convoglio);
  const TotaliConvoglio& e = caso.attesi;
  EXPECT_EQ(t.veicoli, e.veicoli);
  EXPECT_EQ(t.vetture, e.vetture);
  EXPECT_NEAR(t.massa_t, e.massa_t, 1e-9);
  EXPECT_NEAR(t.lunghezza_m, e.lunghezza_m, 1e-9);
  EXPECT_NEAR(t.massa_efficace_t, e.massa_efficace_t, 1e-9);
  EXPECT_NEAR(t.davis.a_kn, e.davis.a_kn, 1e-12);
  EXPECT_NEAR(t.davis.b_kn_per_ms, e.davis.b_kn_per_ms, 1e-12);
  EXPECT_NEAR(t.davis.c_kn_per_ms2, e.davis.c_kn_per_ms2, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Convogli, TotaliConvoglioCaso, ::testing::ValuesIn(casi_totali()),
                         [](const auto& info) { return info.param.nome; });

// ---- The run ----

PercorsoMarcia percorso_incorporato() {
  TestiScenario testi;
  testi.id = {"Brisca_Nolte", "52806"};
  testi.linea = testo_documento(righe_linea());
  testi.treno = testo_documento(righe_treno());
  const Analisi a = analizza(testi, FlagProfilo::con_profilo);
  return percorso_da_tabelle(*a.tabelle, *a.registro);
}

// The default train as a consist: its locomotive with the whole Davis
// resistance, and the train file's six coaches.
DatiTrenoFisici come_convoglio(const DatiTrenoFisici& t) {
  DatiTrenoFisici c = t;
  c.convoglio = {gruppo(1, t.massa_locomotiva_t, t.lunghezza_locomotiva_m,
                        t.fattore_masse_rotanti, R::davis, t.davis_a_kn, t.davis_b_kn_per_ms,
                        t.davis_c_kn_per_ms2),
                 gruppo(6, t.massa_vettura_t, t.lunghezza_vettura_m, t.fattore_masse_rotanti,
                        R::davis)};
  // The keys the consist stands for, set apart so that a run reading them shows.
  c.massa_locomotiva_t = c.massa_vettura_t = 1;
  c.lunghezza_locomotiva_m = c.lunghezza_vettura_m = 1;
  c.davis_a_kn = c.davis_b_kn_per_ms = c.davis_c_kn_per_ms2 = 0;
  c.fattore_masse_rotanti = 1;
  return c;
}

TEST(MarciaConvoglio, AConsistEqualToTheKeysTrainRunsTheSameTimes) {
  const PercorsoMarcia percorso = percorso_incorporato();
  ASSERT_EQ(percorso.vetture, 6);
  const DatiTrenoFisici chiavi;
  const MarciaCalcolata attesa = calcola_marcia(percorso, chiavi, std::nullopt);
  const MarciaCalcolata data = calcola_marcia(percorso, come_convoglio(chiavi), std::nullopt);
  EXPECT_EQ(data.massa_t, attesa.massa_t);
  EXPECT_EQ(data.lunghezza_treno_m, attesa.lunghezza_treno_m);
  ASSERT_EQ(data.tratte.size(), attesa.tratte.size());
  ASSERT_FALSE(attesa.tratte.empty());
  for (std::size_t i = 0; i < attesa.tratte.size(); ++i) {
    ASSERT_TRUE(data.tratte[i].minimo_s && attesa.tratte[i].minimo_s) << i;
    // The effective mass over the mass gives back the factor to the last bit or so.
    EXPECT_NEAR(*data.tratte[i].minimo_s, *attesa.tratte[i].minimo_s, 1e-6) << attesa.tratte[i].a;
  }
}

TEST(MarciaConvoglio, TheConsistsMassAndResistanceAreTheOnesThatRun) {
  const PercorsoMarcia percorso = percorso_incorporato();
  const DatiTrenoFisici chiavi;
  const MarciaCalcolata base = calcola_marcia(percorso, come_convoglio(chiavi), std::nullopt);
  struct Variante {
    const char* nome;
    void (*cambia)(Convoglio&);
  };
  const Variante varianti[] = {
      {"heavier coaches", [](Convoglio& c) { c[1].massa_t += 20; }},
      {"more resistance", [](Convoglio& c) { c[1].davis_c_kn_per_ms2 = 0.002; }},
      {"more rotating mass", [](Convoglio& c) { c[0].fattore_masse_rotanti = 1.3; }},
      {"a coach of Strahl's formula", [](Convoglio& c) { c[1].resistenza = R::carrozza; }},
  };
  for (const Variante& v : varianti) {
    DatiTrenoFisici t = come_convoglio(chiavi);
    v.cambia(t.convoglio);
    const MarciaCalcolata lenta = calcola_marcia(percorso, t, std::nullopt);
    for (std::size_t i = 0; i < base.tratte.size(); ++i) {
      ASSERT_TRUE(lenta.tratte[i].minimo_s) << v.nome;
      EXPECT_GT(*lenta.tratte[i].minimo_s, *base.tratte[i].minimo_s) << v.nome << ", leg " << i;
    }
  }
}

TEST(MarciaConvoglio, TheLengthIsTheConsistsWhateverTheTrainFileCounts) {
  DatiTrenoFisici t = come_convoglio(DatiTrenoFisici{});
  EXPECT_DOUBLE_EQ(lunghezza_treno(t, 2), 15.75 + 6 * 26.4);
  EXPECT_DOUBLE_EQ(massa_treno(t, 2), 72 + 6 * 29.7);
  t.convoglio.clear();
  EXPECT_DOUBLE_EQ(massa_treno(t, 2), 1 + 2 * 1);
}

}  // namespace
}  // namespace gs
