#include "lsp/simboli.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/grammatica.h"
#include "scenario_aperto.h"

namespace gs::lsp {
namespace {

bool contiene_intervallo(const DocumentoJson& esterno, const DocumentoJson& interno) {
  const auto prima = [](const DocumentoJson& a, const DocumentoJson& b) {
    return a["line"] < b["line"] || (a["line"] == b["line"] && a["character"] <= b["character"]);
  };
  return prima(esterno["start"], interno["start"]) && prima(interno["end"], esterno["end"]);
}

const DocumentoJson* sezione(const DocumentoJson& simboli, const std::string& nome) {
  for (const DocumentoJson& s : simboli) {
    if (s["name"] == nome) return &s;
  }
  return nullptr;
}

TEST(Simboli, TheTrainFilesOutlineHoldsItsSectionsAndEveryStationByName) {
  const CoppiaAnalizzata coppia = test::scenario_aperto();
  const DocumentoJson s = simboli(coppia, coppia.treno, Codifica::utf16);
  ASSERT_EQ(s.size(), sezioni(FileDescrizione::treno).size());
  std::vector<std::string> stazioni_lette;
  for (const VoceLetta* v : coppia.voci_di(coppia.treno)) {
    if (v->tipo == TipoVoce::stazione) stazioni_lette.push_back(v->nome);
  }
  const DocumentoJson* stazioni = sezione(s, "[stazioni]");
  ASSERT_NE(stazioni, nullptr);
  ASSERT_EQ((*stazioni)["children"].size(), stazioni_lette.size());
  EXPECT_EQ((*stazioni)["children"][0]["name"], "FIRENZE S.M.N.");
  EXPECT_EQ((*stazioni)["children"][1]["name"], "FIRENZE RIFREDI");
  EXPECT_EQ((*stazioni)["children"].back()["name"], "PISA C.le");
  EXPECT_EQ((*stazioni)["children"][1]["detail"], "2750 m");
  const DocumentoJson* segnali = sezione(s, "[segnali]");
  ASSERT_NE(segnali, nullptr);
  EXPECT_EQ((*segnali)["children"][0]["name"], "segnale 1000 m");
  EXPECT_EQ(sezione(s, "[rallentamenti]")->at("children").size(), 0u);
  // Every child lies inside its section, its selection inside its range.
  for (const DocumentoJson& sez : s) {
    for (const DocumentoJson& figlio : sez["children"]) {
      EXPECT_TRUE(contiene_intervallo(sez["range"], figlio["range"])) << figlio["name"];
      EXPECT_TRUE(contiene_intervallo(figlio["range"], figlio["selectionRange"])) << figlio["name"];
    }
  }
}

TEST(Simboli, TheLineFilesEntriesGoUnderTheSectionTheyStandIn) {
  // A board and a sign added at the end of the speed boards.
  const CoppiaAnalizzata coppia = test::scenario_aperto({{"[indicazioni]", "indicatori_vmax, 50000, 120, 130, 135, 0, 120, 130, 135, 0"}});
  const DocumentoJson s = simboli(coppia, coppia.linea, Codifica::utf16);
  ASSERT_EQ(s.size(), sezioni(FileDescrizione::linea).size());
  const DocumentoJson& generale = *sezione(s, "[generale]");
  EXPECT_EQ(generale["children"][0]["name"], "lunghezza percorso");
  EXPECT_EQ(sezione(s, "[pendenze]")->at("children")[0]["name"], "pendenza 300 m");
  EXPECT_EQ(sezione(s, "[curve]")->at("children")[2]["name"], "curvad3 1150 m");
  bool tabella = false;
  for (const DocumentoJson& f : sezione(s, "[indicazioni]")->at("children")) {
    tabella = tabella || f["name"] == "indicatori_vmax 50000 m";
  }
  EXPECT_TRUE(tabella);
  EXPECT_EQ(sezione(s, "[fine]")->at("children").size(), 0u);
}

}  // namespace
}  // namespace gs::lsp
