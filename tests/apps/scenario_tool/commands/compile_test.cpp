// compile writes the compiled files apart while the rest of the analysis
// runs: an error the analysis finds after a clean compile, or a failure of
// the writing, leaves the folder exactly as the earlier compile left it, with
// nothing behind; the failure is said with the file's own path.
#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/disco_memoria.h"
#include "programmi.h"

namespace gs {
namespace {

using Op = DiscoMemoria::Operazione;
using File = std::map<std::string, std::string>;

const std::string kTreno = "/s/Brisca_Nolte_52806-.txt";

// The embedded scenario compiled once into /s, on the disk in memory.
void scenario_compilato(DiscoMemoria& disco) {
  ASSERT_EQ(test::esegui_strumento({"init", "/s"}, disco).stato, 0);
  ASSERT_EQ(test::esegui_strumento({"compile", "/s"}, disco).stato, 0);
}

// Whether the run wrote a compiled file into a working directory of /s.
bool scritto_a_parte(const std::vector<std::string>& registro) {
  for (const std::string& passo : registro) {
    if (passo.rfind("write /s/.genera_scenario-", 0) == 0 && passo.ends_with(".dat")) return true;
  }
  return false;
}

TEST(Compile, AnErrorTheAnalysisFindsAfterACleanCompileLeavesTheFolderAsItWas) {
  struct Caso {
    const char* nome;
    std::string file;  // replaced whole where `vecchio` is empty
    std::string vecchio;
    std::string nuovo;
    std::vector<std::string> altri;  // after compile /s
    std::string detto;               // in the errors
  };
  const Caso casi[] = {
      {"a bad value in the sidecar", "/s/Brisca_Nolte_52806.toml", "", "[train]\npower_kw = -5\n",
       {}, "not compiled (1 error)"},
      {"a station name the driver documents cannot hold", kTreno, "FIRENZE S.M.N.",
       "FIRENZE SANTA MARIA NOVELLA DAL NOME TROPPO LUNGO", {"--documents"},
       "not compiled (1 error)"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    DiscoMemoria disco;
    ASSERT_NO_FATAL_FAILURE(scenario_compilato(disco));
    std::string testo = caso.nuovo;
    if (!caso.vecchio.empty()) {
      testo = *disco.byte(caso.file);
      const auto dove = testo.find(caso.vecchio);
      ASSERT_NE(dove, std::string::npos) << caso.vecchio;
      testo.replace(dove, caso.vecchio.size(), caso.nuovo);
    }
    disco.scrivi_file(caso.file, testo);
    const File prima = disco.file_in("/s");
    const std::set<std::string> nomi = disco.nomi("/s");

    disco.registra();
    std::vector<std::string> argomenti{"compile", "/s"};
    argomenti.insert(argomenti.end(), caso.altri.begin(), caso.altri.end());
    const test::EsitoProgramma esito = test::esegui_strumento(argomenti, disco);
    EXPECT_EQ(esito.stato, 1) << esito.errori;
    EXPECT_NE(esito.errori.find(caso.detto), std::string::npos) << esito.errori;
    EXPECT_TRUE(scritto_a_parte(disco.registro()))
        << "the files were written apart: " << testing::PrintToString(disco.registro());
    EXPECT_EQ(disco.file_in("/s"), prima);
    EXPECT_EQ(disco.nomi("/s"), nomi) << "nothing left behind";
    EXPECT_EQ(disco.blocchi_tenuti(), 0);
  }
}

TEST(Compile, AFailureOfTheWritingIsSaidAndLeavesTheFolderAsItWas) {
  struct Caso {
    const char* nome;
    DiscoMemoria::Guasto guasto;
    std::string detto;
  };
  const Caso casi[] = {
      {"a full disk", {Op::scrivi, "/s", ENOSPC},
       "scenario_tool compile: cannot write '/s/Brisca_Nolte_linea.dat': No space left on "
       "device\n"},
      {"a compiled file that cannot be made durable", {Op::sincronizza, "/s", EIO},
       "scenario_tool compile: cannot sync '/s/Brisca_Nolte_linea.dat': Input/output error\n"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    DiscoMemoria disco;
    ASSERT_NO_FATAL_FAILURE(scenario_compilato(disco));
    const File prima = disco.file_in("/s");
    const std::set<std::string> nomi = disco.nomi("/s");
    disco.aggiungi_guasto(caso.guasto);
    const test::EsitoProgramma esito = test::esegui_strumento({"compile", "/s", "--json"}, disco);
    EXPECT_EQ(esito.stato, 2);
    EXPECT_NE(esito.errori.find(caso.detto), std::string::npos) << esito.errori;
    disco.togli_guasti();
    EXPECT_EQ(disco.file_in("/s"), prima);
    EXPECT_EQ(disco.nomi("/s"), nomi) << "nothing left behind";
    EXPECT_EQ(disco.blocchi_tenuti(), 0);
  }
}

}  // namespace
}  // namespace gs
