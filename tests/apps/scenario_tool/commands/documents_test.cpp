// scenario_tool documents, compile --documents and check's stale documents,
// end to end on the built program: an author changes the train file and
// sees the documents follow, or be flagged until they do.
#include <string>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "programmi.h"

namespace gs {
namespace {

const std::string kTreno = "Prova_7-.txt";
const std::string kScheda = "Prova_7_scheda_treno.txt";
const std::string kOrdine = "Prova_7_rallentamenti.txt";

class DocumentiComando : public ::testing::Test {
 protected:
  void SetUp() override {
    const test::EsitoProgramma init = test::esegui_strumento(
        {"init", dir_.percorso().string(), "--skeleton", "--code", "Prova", "--train", "7"});
    ASSERT_EQ(init.stato, 0) << init.errori;
  }

  // The train file with `vecchio` made `nuovo`.
  void cambia_treno(const std::string& vecchio, const std::string& nuovo) {
    std::string testo = test::leggi_byte(dir_.file(kTreno));
    const std::size_t dove = testo.find(vecchio);
    ASSERT_NE(dove, std::string::npos) << vecchio;
    testo.replace(dove, vecchio.size(), nuovo);
    test::scrivi_byte(dir_.file(kTreno), testo);
  }

  test::EsitoProgramma strumento(const std::string& comando, std::vector<std::string> altri = {}) {
    altri.insert(altri.begin(), {comando, dir_.percorso().string()});
    return test::esegui_strumento(altri);
  }

  test::CartellaTemporanea dir_;
};

TEST_F(DocumentiComando, ARenamedStationMakesTheSheetStaleUntilTheDocumentsAreWrittenAgain) {
  cambia_treno("TERMINUS", "CAPOLINEA");
  const test::EsitoProgramma stantio = strumento("check");
  EXPECT_EQ(stantio.stato, 0) << stantio.uscita;  // a warning
  EXPECT_NE(stantio.uscita.find(kScheda + ":18: warning: this driver document is not the one the "
                                          "scenario gives now: the sheet lists TERMINUS, which is "
                                          "not a station or point of this scenario"),
            std::string::npos)
      << stantio.uscita;
  EXPECT_EQ(strumento("check", {"--strict"}).stato, 1);

  const test::EsitoProgramma scritti = strumento("documents");
  ASSERT_EQ(scritti.stato, 0) << scritti.errori;
  EXPECT_NE(scritti.uscita.find("wrote " + dir_.file(kScheda)), std::string::npos) << scritti.uscita;
  EXPECT_NE(test::leggi_byte(dir_.file(kScheda)).find("| CAPOLINEA "), std::string::npos);
  const test::EsitoProgramma pulito = strumento("check", {"--strict"});
  EXPECT_EQ(pulito.stato, 0) << pulito.uscita;
}

TEST_F(DocumentiComando, AnErrorWritesNoDocumentAndLeavesTheOldOnes) {
  const std::string ordine = test::leggi_byte(dir_.file(kOrdine));
  cambia_treno("TERMINUS", "STAZIONE DAL NOME DAVVERO TROPPO LUNGO");
  const test::EsitoProgramma rifiutato = strumento("documents");
  EXPECT_EQ(rifiutato.stato, 1);
  EXPECT_NE(rifiutato.errori.find(kTreno + ":"), std::string::npos) << rifiutato.errori;
  EXPECT_NE(rifiutato.errori.find("[document-name-too-long]"), std::string::npos) << rifiutato.errori;
  EXPECT_EQ(test::leggi_byte(dir_.file(kOrdine)), ordine);
  // The scenario compiles as written: check and compile warn of it, and
  // compile --documents refuses.
  const test::EsitoProgramma controllo = strumento("check");
  EXPECT_EQ(controllo.stato, 0) << controllo.uscita;
  EXPECT_NE(controllo.uscita.find(": warning: "), std::string::npos) << controllo.uscita;
  EXPECT_EQ(strumento("check", {"--strict"}).stato, 1);
  const test::EsitoProgramma compilato = strumento("compile", {"--documents"});
  EXPECT_EQ(compilato.stato, 1);
  EXPECT_FALSE(test::esiste(dir_.file("Prova_7.sim")));
  const test::EsitoProgramma semplice = strumento("compile");
  EXPECT_EQ(semplice.stato, 0);
  EXPECT_NE(semplice.errori.find("[document-name-too-long]"), std::string::npos) << semplice.errori;
}

TEST_F(DocumentiComando, CompileWithDocumentsWritesThemBesideTheCompiledFiles) {
  cambia_treno("[rallentamenti]\r\n", "[rallentamenti]\r\nrallentamento, 2000, 60, 500, 0, 0, 0\r\n");
  const test::EsitoProgramma out = strumento("compile", {"--documents", "--out", dir_.file("out")});
  ASSERT_EQ(out.stato, 0) << out.errori;
  for (const std::string& nome : {std::string("Prova_7.sim"), kOrdine, kScheda, std::string("Prova_7_note.txt")}) {
    EXPECT_TRUE(test::esiste(dir_.file("out/" + nome))) << nome;
  }
  EXPECT_NE(test::leggi_byte(dir_.file("out/" + kOrdine)).find(" |  1|ORIGIN "), std::string::npos);
}

}  // namespace
}  // namespace gs
