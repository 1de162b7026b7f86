// The built program itself, run from a copy in a scratch directory: it writes
// beside its executable, prints "Attendere" and reports how it ended.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "programmi.h"

namespace gs {
namespace {

TEST(Programma, WritesBesideItsExecutableWhateverTheWorkingDirectory) {
  test::CartellaTemporanea dir;
  const test::EsitoProgramma esito = test::esegui_genera_scenario_in(dir);
  EXPECT_EQ(esito.stato, 0) << esito.errori;
  EXPECT_EQ(esito.uscita, "Attendere\n");
  EXPECT_EQ(esito.errori, "");
  EXPECT_EQ(test::leggi_byte(dir.file("Brisca_Nolte_52806_rallentamenti.txt")).size(), 2860u);
  EXPECT_EQ(test::leggi_byte(dir.file("Brisca_Nolte_52806_scheda_treno.txt")).size(), 3750u);
  EXPECT_TRUE(test::esiste(dir.file("Brisca_Nolte_52806_note.txt")));
}

TEST(Programma, AFailingWriterEndsWithStatusTwoAndNamesThePath) {
  test::CartellaTemporanea dir;
  std::filesystem::create_directory(dir.file("Brisca_Nolte_52806_note.txt"));
  const test::EsitoProgramma esito = test::esegui_genera_scenario_in(dir);
  EXPECT_EQ(esito.stato, 2);
  EXPECT_NE(esito.errori.find(dir.file("Brisca_Nolte_52806_note.txt")), std::string::npos)
      << esito.errori;
  EXPECT_FALSE(test::esiste(dir.file("Brisca_Nolte_52806_rallentamenti.txt")));
}

// Both streams are looked at: a run whose words went nowhere is no success,
// and a run with nothing to say needs no standard error.
TEST(Programma, AStreamThatCannotBeWrittenIsAFailure) {
  struct Caso {
    const char* nome;
    bool resto_di_una_corsa;  // a stopped run's working folder, which the start reports
    const char* redirezione;
    int stato;
  };
  const Caso casi[] = {
      {"standard output full", false, " >/dev/full", 2},
      {"standard error full, nothing to say", false, " 2>/dev/full", 0},
      {"standard error full, a leftover to report", true, " 2>/dev/full", 2},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    test::CartellaTemporanea dir, registro;
    if (caso.resto_di_una_corsa) {
      std::filesystem::create_directory(dir.file(".genera_scenario-resto"));
    }
    const std::string programma = test::copia_programma(GENERA_SCENARIO_EXE, dir.percorso());
    const std::string stato = registro.file("stato");
    test::esegui_comando("{ " + test::tra_apici(programma) + caso.redirezione + "; echo $? >" +
                             test::tra_apici(stato) + "; }",
                         registro);
    EXPECT_EQ(test::leggi_byte(stato), std::to_string(caso.stato) + "\n");
    EXPECT_FALSE(test::esiste(dir.file(".genera_scenario-resto")));
  }
}

}  // namespace
}  // namespace gs
