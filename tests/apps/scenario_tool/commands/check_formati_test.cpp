// check's reports for a scenario repository's CI: the SARIF log and GitHub's
// annotations of the embedded scenario and of broken ones, each problem at
// its line and column with its related places and its fix, and the same
// exit status whatever the form.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/codici_diagnostica.h"
#include "model/codici_errore.h"
#include "nome_caso.h"
#include "scenario_cartella.h"

namespace gs {
namespace {

constexpr const char* kTreno = "Brisca_Nolte_52806-.txt";

nlohmann::json sarif(const test::Scenario& s, std::vector<std::string> altri = {}) {
  std::vector<std::string> argomenti = {"check", s.percorso(), "--format", "sarif"};
  argomenti.insert(argomenti.end(), altri.begin(), altri.end());
  return nlohmann::json::parse(test::esegui_strumento(argomenti).uscita);
}

TEST(CheckSarif, TheEmbeddedScenarioHasEveryRuleAndNothingToFix) {
  const test::Scenario s;
  const nlohmann::json log = sarif(s, {"--errors-url", "https://example.org/docs/errors.md"});
  const nlohmann::json& run = log.at("runs").at(0);
  const nlohmann::json& driver = run.at("tool").at("driver");
  EXPECT_EQ(driver.at("name"), "scenario_tool");
  std::size_t codici = voci_diagnostica().size();
  for (const VoceErrore& v : voci_errore()) codici += voce_diagnostica(v.sigla) == nullptr ? 1 : 0;
  EXPECT_EQ(driver.at("rules").size(), codici);
  for (const nlohmann::json& r : driver.at("rules")) {
    EXPECT_EQ(r.at("helpUri").get<std::string>().rfind("https://example.org/docs/errors.md#", 0), 0u);
  }
  // Notes only: how the compile places a few entries.
  for (const nlohmann::json& r : run.at("results")) EXPECT_EQ(r.at("level"), "note") << r.dump();
}

struct Caso {
  const char* nome;
  const char* da;
  const char* a;
  std::vector<std::string> attesa;  // the --format github line, after the folder
  int stato;
  int stato_severo;
};

const Caso kCasi[] = {
    {"misspelt station keyword", "stazione,    2750", "stazone,    2750",
     {"::error file=DIR/Brisca_Nolte_52806-.txt,line=38,col=1,title=unknown-keyword::`stazone` is "
      "no keyword of the train description file, so the reader skips this line; did you mean "
      "`stazione`?"},
     1, 1},
    {"two signals on one cell", "segnale,    2100,   2, 3, 1,  1, 0,    0,  0,0,0, 0",
     "segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0",
     {"::error file=DIR/Brisca_Nolte_52806-.txt,line=62,col=1,title=signal-cell-taken::scenario "
      "error 16: signal cell not free, at 1000 m: cell 21 (1050-1099 m) already holds a signal, "
      "laid by `segnale` at 1000 m (Brisca_Nolte_52806-.txt:61)"},
     1, 1},
    {"misspelt section header", "[stazioni]", "[stazoni]",
     {"::warning file=DIR/Brisca_Nolte_52806-.txt,line=33,col=1,title=unknown-section::"}, 0, 1},
};

class CheckFormati : public ::testing::TestWithParam<Caso> {};

// Each form reports the problem and exits as text does.
TEST_P(CheckFormati, EveryFormReportsItAndExitsAlike) {
  const Caso& caso = GetParam();
  const test::Scenario s;
  s.modifica(kTreno, caso.da, caso.a);
  for (const char* forma : {"text", "json", "sarif", "github"}) {
    EXPECT_EQ(test::esegui_strumento({"check", s.percorso(), "--format", forma}).stato, caso.stato) << forma;
    EXPECT_EQ(test::esegui_strumento({"check", s.percorso(), "--format", forma, "--strict"}).stato,
              caso.stato_severo)
        << forma;
  }
  const std::vector<std::string> righe =
      test::righe(test::esegui_strumento({"check", s.percorso(), "--format", "github"}).uscita);
  for (std::string attesa : caso.attesa) {
    attesa.replace(attesa.find("DIR"), 3, s.percorso());
    bool trovata = false;
    for (const std::string& r : righe) trovata = trovata || r.rfind(attesa, 0) == 0;
    EXPECT_TRUE(trovata) << attesa;
  }
}

INSTANTIATE_TEST_SUITE_P(Modifiche, CheckFormati, ::testing::ValuesIn(kCasi), test::NomeDelCaso{});

// The result of `code` at `riga`, or null.
const nlohmann::json* risultato(const nlohmann::json& log, const std::string& codice, int riga) {
  for (const nlohmann::json& r : log.at("runs").at(0).at("results")) {
    const nlohmann::json& fisico = r.at("locations").at(0).at("physicalLocation");
    if (r.at("ruleId") == codice && fisico.at("region").at("startLine") == riga) return &r;
  }
  return nullptr;
}

TEST(CheckSarif, AMisspeltKeywordIsAtItsColumnsWithItsFix) {
  const test::Scenario s;
  s.modifica(kTreno, "stazione,    2750", "stazone,    2750");
  const nlohmann::json log = sarif(s);
  const nlohmann::json* r = risultato(log, "unknown-keyword", 38);
  ASSERT_NE(r, nullptr) << log.dump(1);
  EXPECT_EQ(r->at("level"), "error");
  const nlohmann::json& fisico = r->at("locations").at(0).at("physicalLocation");
  EXPECT_EQ(fisico.at("artifactLocation"),
            nlohmann::json({{"uri", kTreno}, {"uriBaseId", "SCENARIO"}}));
  // "stazone" fills columns 1 to 7: the region ends just past it.
  EXPECT_EQ(fisico.at("region"), nlohmann::json({{"startLine", 38}, {"startColumn", 1}, {"endColumn", 8}}));
  const nlohmann::json& sostituzione =
      r->at("fixes").at(0).at("artifactChanges").at(0).at("replacements").at(0);
  EXPECT_EQ(sostituzione.at("deletedRegion"), fisico.at("region"));
  EXPECT_EQ(sostituzione.at("insertedContent").at("text"), "stazione");
  EXPECT_EQ(log.at("runs").at(0).at("originalUriBaseIds").at("SCENARIO").at("uri"),
            "file://" + s.percorso() + "/");
}

TEST(CheckSarif, ATakenCellPointsAtItsOccupant) {
  const test::Scenario s;
  s.modifica(kTreno, "segnale,    2100,   2, 3, 1,  1, 0,    0,  0,0,0, 0",
             "segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0");
  const nlohmann::json log = sarif(s);
  const nlohmann::json* r = risultato(log, "signal-cell-taken", 62);
  ASSERT_NE(r, nullptr) << log.dump(1);
  const nlohmann::json& correlata = r->at("relatedLocations").at(0);
  EXPECT_EQ(correlata.at("physicalLocation").at("artifactLocation").at("uri"), kTreno);
  EXPECT_EQ(correlata.at("physicalLocation").at("region").at("startLine"), 61);
  EXPECT_FALSE(correlata.at("message").at("text").get<std::string>().empty());
}

TEST(CheckFormato, JsonIsTheOldSwitchAndAnUnknownFormIsMisuse) {
  const test::Scenario s;
  EXPECT_EQ(test::esegui_strumento({"check", s.percorso(), "--format", "json"}).uscita,
            test::esegui_strumento({"check", s.percorso(), "--json"}).uscita);
  EXPECT_EQ(test::esegui_strumento({"check", s.percorso(), "--format=json", "--json"}).stato, 0);
  for (const std::vector<std::string>& sbagliata :
       {std::vector<std::string>{"--format", "xml"}, {"--format", "sarif", "--json"}}) {
    std::vector<std::string> argomenti = {"check", s.percorso()};
    argomenti.insert(argomenti.end(), sbagliata.begin(), sbagliata.end());
    const test::EsitoProgramma esito = test::esegui_strumento(argomenti);
    EXPECT_EQ(esito.stato, 2) << sbagliata.back();
    EXPECT_NE(esito.errori.find("--format"), std::string::npos) << esito.errori;
  }
}

}  // namespace
}  // namespace gs
