#include "plot/grafico_svg_diradamento.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plot/grafico_svg_pagina.h"

namespace gs::grafico {
namespace {

std::size_t piegate_in(const std::string& testo) {
  const std::size_t piu = testo.rfind('+');
  if (piu == std::string::npos || piu + 1 == testo.size()) return 0;
  if (testo.find_first_not_of("0123456789", piu + 1) != std::string::npos) return 0;
  return std::stoul(testo.substr(piu + 1));
}

struct Caso {
  const char* nome;
  std::vector<Etichetta> etichette;
  int righe;
  // What the rows must show, in order; empty: only the general rules.
  std::vector<std::string> mostrate;
};

Etichetta a(double x, std::string testo, std::string breve = {}) {
  return {kSinistra + x, std::move(testo), std::move(breve)};
}

std::vector<Etichetta> molte(int quante, double passo, const std::string& testo) {
  std::vector<Etichetta> etichette;
  for (int i = 0; i < quante; ++i) etichette.push_back(a(i * passo, testo + std::to_string(i)));
  return etichette;
}

// Whatever the crowding, labels in a row never touch, stay on the page and
// out of the gutter, and together stand for every label given: shown whole,
// shortened with a tooltip, or counted.
TEST(PosaEtichette, NoLabelTouchesAnotherNorIsLost) {
  const std::vector<Caso> casi = {
      {"far apart", {a(0, "ALFA"), a(200, "BETA"), a(400, "GAMMA")}, 1, {"ALFA", "BETA", "GAMMA"}},
      {"close: the second row", {a(0, "ALFA"), a(10, "BETA")}, 2, {"ALFA", "BETA"}},
      {"closer: the first shortened",
       {a(0, "STAZIONE LUNGA"), a(10, "BETA"), a(50, "GAMMA")},
       2,
       {}},
      {"a speed falls back to its number",
       {a(0, "60 km/h", "60"), a(20, "70 km/h", "70"), a(40, "80 km/h", "80")},
       2,
       {"60", "70 km/h", "80 km/h"}},
      {"all in one place", molte(50, 0, "L"), 2, {}},
      {"one row, dense", molte(200, 3, "ETICHETTA "), 1, {}},
      {"at the right edge", {a(1410, "ULTIMA STAZIONE"), a(1415, "FINE"), a(1420, "X")}, 2, {}},
      {"longer than a label", {a(0, std::string(80, 'N')), a(30, "B")}, 2, {}},
  };
  for (const Caso& caso : casi) {
    const std::vector<EtichettaPosata> posate = posa_etichette(caso.etichette, caso.righe, 10);
    std::size_t rappresentate = 0;
    std::vector<double> fine_riga(static_cast<std::size_t>(caso.righe), -1e9);
    std::vector<std::string> mostrate;
    for (const EtichettaPosata& p : posate) {
      rappresentate += 1 + piegate_in(p.testo);
      mostrate.push_back(p.testo);
      ASSERT_GE(p.riga, 0) << caso.nome;
      ASSERT_LT(p.riga, caso.righe) << caso.nome;
      EXPECT_GE(p.x, fine_riga[static_cast<std::size_t>(p.riga)] + 6)
          << caso.nome << " " << p.testo;
      fine_riga[static_cast<std::size_t>(p.riga)] = p.x + p.larghezza;
      EXPECT_GE(p.x, kSinistra - 2) << caso.nome;
      EXPECT_LE(p.x + p.larghezza, kLarghezzaPagina - 4) << caso.nome << " " << p.testo;
      const bool intera = std::any_of(caso.etichette.begin(), caso.etichette.end(),
                                      [&p](const Etichetta& e) { return e.testo == p.testo; });
      EXPECT_TRUE(intera || !p.titolo.empty()) << caso.nome << " " << p.testo;
    }
    EXPECT_EQ(rappresentate, caso.etichette.size()) << caso.nome;
    if (!caso.mostrate.empty()) {
      EXPECT_EQ(mostrate, caso.mostrate) << caso.nome;
    }
  }
}

// A shortened label's tooltip gives it whole; a counting one names those it
// stands for, up to a few.
TEST(PosaEtichette, TooltipsGiveTheWholeTexts) {
  const auto posate =
      posa_etichette({a(0, "60 km/h", "60"), a(5, "70 km/h", "70"), a(10, "80 km/h", "80")}, 1, 10);
  ASSERT_EQ(posate.size(), 1u);
  EXPECT_EQ(posate[0].testo, "60 km/h +2");
  EXPECT_EQ(posate[0].titolo, "60 km/h; 70 km/h; 80 km/h");
  const auto molte_posate = posa_etichette(molte(13, 0, "S"), 1, 10);
  ASSERT_EQ(molte_posate.size(), 1u);
  EXPECT_EQ(molte_posate[0].titolo, "S0; S1; S2; S3; S4; S5; S6; S7; S8; S9; S10; and 2 more");
}

}  // namespace
}  // namespace gs::grafico
