// The manual pages, made from the programs' own help: every command of the
// table is in scenario_tool's page with its whole help, genera_scenario's page
// holds what its --help prints, and groff reads both without a warning, every
// line coming out as the terminal shows it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "programmi.h"
#include "apps/genera_scenario/aiuto.h"
#include "apps/scenario_tool/commands/comandi.h"
#include "apps/scenario_tool/strumento.h"
#include "base/pagina_man.h"

namespace gs {
namespace {

bool groff_presente() { return std::system("command -v groff >/dev/null 2>&1") == 0; }

std::vector<std::string> righe(const std::string& testo) {
  std::vector<std::string> uscita;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    const std::size_t fine = std::min(testo.find('\n', inizio), testo.size());
    uscita.push_back(testo.substr(inizio, fine - inizio));
    inizio = fine + 1;
  }
  return uscita;
}

// The page set by groff for a plain ASCII terminal, every warning enabled;
// what it says on standard error is a fault of the page.
test::EsitoProgramma componi(const std::string& pagina) {
  const test::CartellaTemporanea lavoro;
  test::scrivi_byte(lavoro.file("pagina.1"), pagina);
  return test::esegui_comando(
      "groff -man -Tascii -ww -rLL=200n " + test::tra_apici(lavoro.file("pagina.1")), lavoro);
}

TEST(PagineMan, TextLinesAreEscapedSoRoffReadsThemAsText) {
  struct Caso {
    std::string riga;
    std::string attesa;
  };
  const Caso casi[] = {
      {"plain words, 2 km", "plain words, 2 km"},
      {".SH NOT A SECTION", "\\&.SH NOT A SECTION"},
      {"'br not a request", "\\&'br not a request"},
      {"mid.line 'quote'", "mid.line 'quote'"},
      {"C:\\scenari\\n", "C:\\escenari\\en"},
      {"--code CODE -o FILE", "\\-\\-code CODE \\-o FILE"},
      {"Citt\xe0 \x80", "Citt\\[u00E0] \\[u20AC]"},
      {std::string("\x81") + '\x01', "\\[uFFFD]\\[uFFFD]"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.riga);
    EXPECT_EQ(riga_roff(caso.riga), caso.attesa);
  }
}

TEST(PagineMan, TheSynopsisIsTheUsageLinesWithoutTheWordUsage) {
  EXPECT_EQ(sinossi_da_uso("usage: prog A [--b]\n"
                           "            [--c]\n"
                           "       prog --d\n"
                           "\n"
                           "usage: not the synopsis\n"),
            "prog A [--b]\n     [--c]\nprog --d\n");
  EXPECT_EQ(sinossi_da_uso("usage: prog"), "prog\n");
}

TEST(PagineMan, ScenarioToolsPageHoldsEveryCommandWithItsWholeHelp) {
  const std::vector<std::string> pagina = righe(testo_pagina_man(pagina_man_scenario_tool()));
  const auto ha = [&pagina](const std::string& riga) {
    return std::find(pagina.begin(), pagina.end(), riga) != pagina.end();
  };
  for (const Comando& comando : comandi()) {
    SCOPED_TRACE(comando.nome);
    EXPECT_TRUE(ha(".SS \"" + comando.nome + "\""));
    for (const std::string& riga : righe(comando.uso)) EXPECT_TRUE(ha(riga_roff(riga))) << riga;
  }
  EXPECT_EQ(pagina.front(), ".TH \"SCENARIO_TOOL\" 1 \"\" \"scenario_tool " +
                                std::string(GS_VERSIONE_ATTESA) + "\" \"User Commands\"");
}

TEST(PagineMan, GeneraScenariosHelpIsItsPagesText) {
  const std::string pagina = testo_pagina_man(pagina_man_genera_scenario());
  for (const std::string& riga : righe(aiuto_genera_scenario())) {
    if (riga.empty() || riga.starts_with("usage: ") || riga.starts_with("       ")) continue;
    EXPECT_NE(pagina.find("\n" + riga_roff(riga) + "\n"), std::string::npos) << riga;
  }
  // Asked for its help, the program prints it and writes nothing beside itself.
  const test::CartellaTemporanea dir;
  const test::CartellaTemporanea registro;
  const test::EsitoProgramma esito = test::esegui_comando(
      test::tra_apici(test::copia_programma(GENERA_SCENARIO_EXE, dir.percorso())) + " --help",
      registro);
  EXPECT_EQ(esito.stato, 0);
  EXPECT_EQ(esito.errori, "");
  EXPECT_EQ(esito.uscita, aiuto_genera_scenario());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.percorso()),
                          std::filesystem::directory_iterator()),
            1);
}

// groff warns about nothing, and sets every line of the help as it stands:
// the pages, and one whose text would be requests and escapes unescaped.
TEST(PagineMan, GroffSetsEveryLineAsTheHelpPrintsIt) {
  if (!groff_presente()) GTEST_SKIP() << "no groff";
  std::string scenario_tool_aiuto;
  for (const Comando& comando : comandi()) scenario_tool_aiuto += comando.uso;
  const PaginaMan ostile{"prova", "a page of hostile text", "prova 1",
                         {{"DESCRIPTION", ".TH X\n'sp 3\n\\fBbold\\fR \\\" not a comment\n"
                                          "-- \\- .\n\n\t.tab\n"}}};
  struct Caso {
    PaginaMan pagina;
    std::string aiuto;
  };
  const Caso casi[] = {
      {pagina_man_scenario_tool(), scenario_tool_aiuto},
      {pagina_man_genera_scenario(), aiuto_genera_scenario()},
      {ostile, ostile.sezioni.front().testo},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.pagina.nome);
    const test::EsitoProgramma esito = componi(testo_pagina_man(caso.pagina));
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    for (const std::string& riga : righe(caso.aiuto)) {
      if (riga.empty()) continue;
      // The synopsis gives the usage lines without their word "usage:".
      std::string testo = riga.starts_with("usage: ") ? riga.substr(7) : riga;
      if (!testo.empty() && testo.front() == '\t') testo.erase(0, 1);
      EXPECT_NE(esito.uscita.find(testo), std::string::npos) << riga;
    }
  }
}

}  // namespace
}  // namespace gs
