// The fastest run held against a published running-time suite: three trains
// (an electric intercity, a diesel railcar, a diesel freight train, each
// with an effort table and a consist) on four paths (level, a climb,
// changing limits, 100 km of a real line), each within 1 % of the time the
// suite expects and none impossible. tests/data/tempi_pari/README.md says how
// they were translated.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "aiuti_test.h"
#include "programmi.h"

namespace gs {
namespace {

using json = nlohmann::json;

struct CoppiaPari {
  const char* treno;
  const char* percorso;
  double atteso_s;  // the suite's running time, from rest to rest
};

const std::vector<CoppiaPari>& coppie() {
  static const std::vector<CoppiaPari> elenco = {
      {"freight", "const", 746.6594691660882},      {"freight", "slope", 842.3797947097586},
      {"freight", "speed", 751.9727357301351},      {"freight", "realworld", 8789.299477891092},
      {"local", "const", 392.6801497584646},        {"local", "slope", 396.59291844946534},
      {"local", "speed", 524.3734475900396},        {"local", "realworld", 3438.3543735577446},
      {"longdistance", "const", 330.8511578156266}, {"longdistance", "slope", 331.7163794230447},
      {"longdistance", "speed", 501.13448446081713}, {"longdistance", "realworld", 2913.3759609192407},
  };
  return elenco;
}

// The pair's three files as one scenario folder.
void componi(const CoppiaPari& c, const test::CartellaTemporanea& dir) {
  const std::string dati = std::string(DIRECTORY_SORGENTE) + "/tests/data/tempi_pari/";
  test::scrivi_byte(dir.file("PEER_linea.txt"), test::leggi_byte(dati + "linee/" + c.percorso + ".txt"));
  test::scrivi_byte(dir.file("PEER_1-.txt"),
                    test::leggi_byte(dati + "orari/" + c.treno + "_" + c.percorso + ".txt"));
  test::scrivi_byte(dir.file("PEER_1.toml"), test::leggi_byte(dati + "treni/" + c.treno + ".toml"));
}

TEST(TempiPari, EveryFastestRunIsWithinOnePercentOfThePublishedSuite) {
  for (const CoppiaPari& c : coppie()) {
    SCOPED_TRACE(std::string(c.treno) + " on " + c.percorso);
    test::CartellaTemporanea dir;
    componi(c, dir);
    const test::EsitoProgramma esito =
        test::esegui_strumento({"timetable", dir.percorso().string(), "--json"});
    ASSERT_EQ(esito.stato, 0) << esito.errori;
    const json legs = json::parse(esito.uscita)["legs"];
    ASSERT_EQ(legs.size(), 1u);
    ASSERT_TRUE(legs[0]["fastest_s"].is_number()) << "impossible: " << legs[0].dump();
    const double ottenuto = legs[0]["fastest_s"].get<double>();
    EXPECT_NEAR(ottenuto, c.atteso_s, 0.01 * c.atteso_s);
  }
}

// The translation itself is clean: no error and no warning, so a difference
// above is the calculation's, not a mistake of the scenario's.
TEST(TempiPari, EveryPairChecksClean) {
  for (const CoppiaPari& c : coppie()) {
    SCOPED_TRACE(std::string(c.treno) + " on " + c.percorso);
    test::CartellaTemporanea dir;
    componi(c, dir);
    const test::EsitoProgramma esito = test::esegui_strumento({"check", dir.percorso().string(), "--json"});
    const json d = json::parse(esito.uscita);
    for (const json& x : d["diagnostics"]) {
      EXPECT_NE(x["severity"], "error") << x.dump();
      EXPECT_NE(x["severity"], "warning") << x.dump();
    }
  }
}

}  // namespace
}  // namespace gs
