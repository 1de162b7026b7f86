// scenario_tool init --skeleton end to end on the built program: the small
// new scenario checks clean and compiles whatever it is named, needs its
// names, and leaves an author's files alone unless forced.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "programmi.h"

namespace gs {
namespace {

// The built scenario_tool with `argomenti`, each quoted for the shell.
test::EsitoProgramma strumento(const std::vector<std::string>& argomenti) {
  std::string comando = test::tra_apici(SCENARIO_TOOL_EXE);
  for (const std::string& a : argomenti) comando += " " + test::tra_apici(a);
  const test::CartellaTemporanea registro;
  return test::esegui_comando(comando, registro);
}

struct Nomi {
  std::string codice, treno;
};

class Scheletro : public ::testing::TestWithParam<Nomi> {};

TEST_P(Scheletro, ChecksCleanAndCompiles) {
  const Nomi& n = GetParam();
  test::CartellaTemporanea dir;
  const std::string d = dir.file("nuovo");
  const test::EsitoProgramma scritto = strumento({"init", d, "--skeleton", "--code", n.codice, "--train", n.treno});
  ASSERT_EQ(scritto.stato, 0) << scritto.errori;
  const std::string radice = n.codice + "_" + n.treno;
  for (const std::string& nome : {n.codice + "_linea.txt", radice + "-.txt", radice + "_note.txt",
                                  radice + "_rallentamenti.txt", radice + "_scheda_treno.txt", radice + ".toml"}) {
    EXPECT_TRUE(test::esiste(dir.file("nuovo/" + nome))) << nome;
    EXPECT_NE(scritto.uscita.find(nome), std::string::npos) << scritto.uscita;
  }

  const test::EsitoProgramma controllato = strumento({"check", d});
  const std::string detto = controllato.uscita + controllato.errori;
  EXPECT_EQ(controllato.stato, 0) << detto;
  EXPECT_NE(detto.find(": 0 errors, 0 warnings"), std::string::npos) << detto;
  EXPECT_EQ(detto.find(": warning:"), std::string::npos) << detto;
  EXPECT_EQ(detto.find(": error:"), std::string::npos) << detto;

  const test::EsitoProgramma compilato = strumento({"compile", d});
  ASSERT_EQ(compilato.stato, 0) << compilato.errori;
  for (const std::string& nome : {n.codice + "_linea.dat", radice + ".sim", radice + ".dat"}) {
    EXPECT_TRUE(test::esiste(dir.file("nuovo/" + nome))) << nome;
  }
  EXPECT_NE(compilato.uscita.find("stations       2"), std::string::npos) << compilato.uscita;
  EXPECT_NE(compilato.uscita.find("signals        1"), std::string::npos);
}

// Names that stand in the files' headings: plain ones, and one holding the
// quote and brackets the reader would act on.
INSTANTIATE_TEST_SUITE_P(Nomi, Scheletro,
                         ::testing::Values(Nomi{"Nuova", "7"}, Nomi{"Linea_Uno", "10234"},
                                           Nomi{"Val \"[generale]\" d", "R 2"}));

TEST(InitScheletro, NeedsBothNames) {
  test::CartellaTemporanea dir;
  const std::string d = dir.file("nuovo");
  for (const auto& argomenti : std::vector<std::vector<std::string>>{
           {"init", d, "--skeleton"}, {"init", d, "--skeleton", "--train", "7"},
           {"init", d, "--skeleton", "--code", "Nuova"}}) {
    const test::EsitoProgramma esito = strumento(argomenti);
    EXPECT_EQ(esito.stato, 2) << argomenti.size();
    EXPECT_NE(esito.errori.find("--skeleton needs --code and --train"), std::string::npos) << esito.errori;
    EXPECT_FALSE(test::esiste(d));
  }
}

TEST(InitScheletro, LeavesAnAuthorsFilesAloneUnlessForced) {
  test::CartellaTemporanea dir;
  const std::string d = dir.percorso().string();
  test::scrivi_byte(dir.file("Nuova_7-.txt"), "mine");
  const std::vector<std::string> init{"init", d, "--skeleton", "--code", "Nuova", "--train", "7"};
  const test::EsitoProgramma rifiutato = strumento(init);
  EXPECT_EQ(rifiutato.stato, 2);
  EXPECT_NE(rifiutato.errori.find(dir.file("Nuova_7-.txt")), std::string::npos) << rifiutato.errori;
  EXPECT_EQ(test::leggi_byte(dir.file("Nuova_7-.txt")), "mine");
  EXPECT_FALSE(test::esiste(dir.file("Nuova_linea.txt")));

  std::vector<std::string> forzato = init;
  forzato.push_back("--force");
  ASSERT_EQ(strumento(forzato).stato, 0);
  EXPECT_NE(test::leggi_byte(dir.file("Nuova_7-.txt")), "mine");
  EXPECT_EQ(strumento({"check", d}).stato, 0);
}

}  // namespace
}  // namespace gs
