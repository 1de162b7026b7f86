// A switch of compiled files that a stopped run left cut off: every command
// that reads or writes the folder finishes it first and says so, so what it
// reads is one whole set.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "programmi.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

void scrivi(const fs::path& percorso, const std::string& byte) {
  std::ofstream(percorso, std::ios::binary) << byte;
}

TEST(Ripristino, EveryCommandOnTheFolderFinishesASwitchCutOffFirst) {
  struct Caso {
    const char* comando;
    std::vector<std::string> argomenti;  // after the command; "D" is the folder
  };
  const std::string profilo = test::kCompilati[0];
  const Caso casi[] = {
      {"check", {"D"}},
      {"compile", {"D"}},
      {"dump", {"D/" + profilo}},
      {"diff", {"D", "D"}},
      {"diff", {"D/" + profilo, "D/" + profilo}},
      {"plot", {"D", "-o", "D/disegno.svg"}},
      {"timetable", {"D"}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.comando + std::string(" ") + caso.argomenti.front());
    test::CartellaTemporanea dir;
    const std::string d = dir.percorso().string();
    ASSERT_EQ(test::esegui_strumento({"init", d}).stato, 0);
    ASSERT_EQ(test::esegui_strumento({"compile", d}).stato, 0);
    const std::string intero = test::leggi_byte(dir.file(profilo));
    // The new profile waits in the working folder, the journal names it, and
    // the old one in its place is not a compiled file at all.
    fs::create_directory(dir.file(".genera_scenario-taglio"));
    fs::rename(dir.file(profilo), dir.file(".genera_scenario-taglio/" + profilo));
    scrivi(dir.file(profilo), "an older profile, cut short");
    scrivi(dir.file(".genera_scenario.giornale"),
           "genera_scenario set 1\nwork .genera_scenario-taglio\nplace " + profilo + "\nend\n");

    std::vector<std::string> argomenti{caso.comando};
    for (const std::string& a : caso.argomenti) {
      argomenti.push_back(a.rfind("D", 0) == 0 ? d + a.substr(1) : a);
    }
    const test::EsitoProgramma esito = test::esegui_strumento(argomenti);
    EXPECT_EQ(esito.stato, 0) << esito.errori;
    EXPECT_NE(esito.errori.find("scenario_tool " + std::string(caso.comando) +
                                ": finished putting in place the 1 file of a set that a "
                                "stopped run had begun to put in " + d),
              std::string::npos)
        << esito.errori;
    EXPECT_EQ(test::leggi_byte(dir.file(profilo)), intero);
    EXPECT_FALSE(test::esiste(dir.file(".genera_scenario.giornale")));
    EXPECT_FALSE(test::esiste(dir.file(".genera_scenario-taglio")));
  }
}

}  // namespace
}  // namespace gs
