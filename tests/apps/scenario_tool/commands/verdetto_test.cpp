// One verdict, two commands: on a table of faulty scenarios grown from the
// skeleton, compile says what check says (the same diagnostics, in the same
// order) and exits as it does; what only a driver document cannot show is a
// warning of both, and an error of documents, compile --documents and pack.
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "archive/archivio_zip.h"
#include "programmi.h"
#include "nome_caso.h"

namespace gs {
namespace {

const std::string kTreno = "Prova_7-.txt";
const std::string kAccessorio = "Prova_7.toml";
const std::string kScheda = "Prova_7_scheda_treno.txt";

// A stop between the two stations of the skeleton.
const std::string kFermata = "stazione, 2500, 2, 400, 0, 0, 1, 1, 1, 0, 4, 1, 1, 60, 8, 4, 0, MEZZO\r\n";

struct Caso {
  const char* nome;
  std::string file;       // the file changed
  std::string vecchio;    // what is replaced in it (empty: the whole file)
  std::string nuovo;
  int stato_check;        // 0 or 1
  const char* codice;     // a code the verdict holds
  bool errore_documenti;  // documents, compile --documents and pack refuse
};

const std::vector<Caso>& casi() {
  static const std::vector<Caso> tabella = {
      {"the skeleton as written", kTreno, "", "", 0, "", false},
      {"a stop's departure with seconds", kTreno, "stazione, 5000",
       std::string(kFermata).replace(kFermata.find("8, 4, 0"), 7, "8, 4, 30") + "stazione, 5000", 0,
       "document-time-not-shown", true},
      {"a station name too long for the sheet", kTreno, "TERMINUS",
       "STAZIONE DAL NOME DAVVERO TROPPO LUNGO", 0, "document-name-too-long", true},
      {"a station renamed: the sheet in the folder is stale", kTreno, "TERMINUS", "CAPOLINEA", 0,
       "document-stale", false},
      {"a bad value in the sidecar", kAccessorio, "", "[train]\npower_kw = -5\n", 1, "", false},
      {"a station beyond the track", kTreno, "stazione, 5000", "stazione, 19000", 1, "beyond-track", false},
  };
  return tabella;
}

class Verdetto : public ::testing::TestWithParam<Caso> {
 protected:
  void SetUp() override {
    const test::EsitoProgramma init = test::esegui_strumento(
        {"init", dir_.percorso().string(), "--skeleton", "--code", "Prova", "--train", "7"});
    ASSERT_EQ(init.stato, 0) << init.errori;
    const Caso& c = GetParam();
    if (c.vecchio.empty() && c.nuovo.empty()) return;
    std::string testo = c.vecchio.empty() ? "" : test::leggi_byte(dir_.file(c.file));
    if (c.vecchio.empty()) {
      testo = c.nuovo;
    } else {
      const std::size_t dove = testo.find(c.vecchio);
      ASSERT_NE(dove, std::string::npos) << c.vecchio;
      testo.replace(dove, c.vecchio.size(), c.nuovo);
    }
    test::scrivi_byte(dir_.file(c.file), testo);
  }

  test::EsitoProgramma strumento(const std::string& comando, std::vector<std::string> altri = {}) {
    altri.insert(altri.begin(), {comando, dir_.percorso().string()});
    return test::esegui_strumento(altri);
  }

  test::CartellaTemporanea dir_;
  test::CartellaTemporanea uscita_;
};

// The diagnostic lines of a text output: every line but the command's own.
std::vector<std::string> righe_diagnostiche(const std::string& testo) {
  std::vector<std::string> righe;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    const std::string riga = testo.substr(inizio, fine - inizio);
    if (riga.find(": error: ") != std::string::npos || riga.find(": warning: ") != std::string::npos ||
        riga.find(": note: ") != std::string::npos) {
      righe.push_back(riga);
    }
    inizio = fine + 1;
  }
  return righe;
}

TEST_P(Verdetto, CompileSaysWhatCheckSaysAndExitsAsItDoes) {
  const Caso& c = GetParam();
  const test::EsitoProgramma check = strumento("check", {"--json"});
  ASSERT_EQ(check.stato, c.stato_check) << check.uscita;
  const auto da_check = nlohmann::json::parse(check.uscita).at("diagnostics");
  if (*c.codice != '\0') {
    EXPECT_NE(check.uscita.find(c.codice), std::string::npos) << check.uscita;
  }

  // A diagnostic of the documents stands at its field, as the reader's do:
  // the departure's seconds.
  if (std::string(c.codice) == "document-time-not-shown") {
    const std::string riga = std::string(kFermata).replace(kFermata.find("8, 4, 0"), 7, "8, 4, 30");
    for (const auto& d : da_check) {
      if (d.at("code") != c.codice) continue;
      EXPECT_EQ(d.at("column"), riga.find("30, MEZZO") + 1) << d.dump();
    }
  }

  const test::EsitoProgramma compile = strumento("compile", {"--json", "--out", uscita_.percorso().string()});
  EXPECT_EQ(compile.stato, check.stato) << compile.uscita;
  EXPECT_EQ(nlohmann::json::parse(compile.uscita).at("diagnostics"), da_check);

  const test::EsitoProgramma check_testo = strumento("check");
  const test::EsitoProgramma compile_testo = strumento("compile", {"--out", uscita_.percorso().string()});
  EXPECT_EQ(righe_diagnostiche(compile_testo.errori), righe_diagnostiche(check_testo.uscita));
  EXPECT_EQ(compile_testo.stato, check_testo.stato);
}

TEST_P(Verdetto, WhatOnlyADocumentCannotShowStopsTheRunsThatWriteDocuments) {
  const Caso& c = GetParam();
  const std::string uscita = uscita_.percorso().string();
  const int atteso = c.errore_documenti || c.stato_check != 0 ? 1 : 0;
  const test::EsitoProgramma documenti = strumento("documents");
  EXPECT_EQ(documenti.stato, atteso) << documenti.errori;
  const test::EsitoProgramma compile = strumento("compile", {"--documents", "--out", uscita});
  EXPECT_EQ(compile.stato, atteso) << compile.errori;
  EXPECT_EQ(test::esiste(uscita_.file("Prova_7.sim")), atteso == 0);
  if (c.errore_documenti) {
    const std::string errore = std::string(": error: ");
    EXPECT_NE(documenti.errori.find(errore), std::string::npos) << documenti.errori;
    EXPECT_NE(documenti.errori.find(c.codice), std::string::npos) << documenti.errori;
    EXPECT_NE(compile.errori.find(c.codice), std::string::npos) << compile.errori;
  }
  if (archivio_disponibile()) {
    const test::EsitoProgramma pack = strumento("pack", {"-o", uscita_.file("p.zip")});
    EXPECT_EQ(pack.stato, atteso) << pack.errori;
  }
}

INSTANTIATE_TEST_SUITE_P(Casi, Verdetto, ::testing::ValuesIn(casi()), test::NomeDelCaso{});

}  // namespace
}  // namespace gs
