// scenario_tool timetable end to end on the embedded scenario: the table a
// planner reads, the JSON document against its schema, and the refusal of
// description files that do not compile.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "programmi.h"
#include "schema_json.h"

namespace gs {
namespace {

using nlohmann::json;

class Orario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test::esegui_strumento({"init", dir_.percorso().string()}).stato, 0);
  }
  test::CartellaTemporanea dir_;
};

TEST_F(Orario, TheTableShowsEveryLegWithItsVerdict) {
  const test::EsitoProgramma esito = test::esegui_strumento({"timetable", dir_.percorso().string()});
  ASSERT_EQ(esito.stato, 0) << esito.errori;
  const std::string& t = esito.uscita;
  EXPECT_NE(t.find("from"), std::string::npos);
  EXPECT_NE(t.find("min/100km"), std::string::npos);
  // One header and 15 legs.
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 16);
  const std::size_t prima = t.find("FIRENZE S.M.N.     FIRENZE RIFREDI       2.70      4:00");
  ASSERT_NE(prima, std::string::npos) << t;
  EXPECT_NE(t.find("kept", prima), std::string::npos);
  // The sidecar init writes gives the arrival at PISA the sheet shows, 19:29.
  const std::size_t ultima = t.find("NAVACCHIO          PISA C.le             7.80      7:00");
  ASSERT_NE(ultima, std::string::npos) << t;
  EXPECT_NE(t.find("kept", ultima), std::string::npos);
  EXPECT_EQ(t.find("too tight"), std::string::npos);
}

TEST_F(Orario, TheJsonDocumentFitsItsSchemaAndNamesTheTrainsValues) {
  const test::EsitoProgramma esito =
      test::esegui_strumento({"timetable", dir_.percorso().string(), "--json"});
  ASSERT_EQ(esito.stato, 0) << esito.errori;
  const json d = json::parse(esito.uscita);
  const test::SchemaJson schema(test::leggi_json(std::string(DIRECTORY_SORGENTE) +
                                                 "/docs/schemas/timetable.schema.json"));
  for (const std::string& e : schema.errori(d)) ADD_FAILURE() << e;
  EXPECT_EQ(d["format_version"], 1);
  EXPECT_EQ(d["train"]["rank"], "B");
  EXPECT_EQ(d["train"]["coaches"], 6);
  ASSERT_EQ(d["legs"].size(), 15u);
  const json& prima = d["legs"][0];
  EXPECT_EQ(prima["from"], "FIRENZE S.M.N.");
  EXPECT_EQ(prima["to"], "FIRENZE RIFREDI");
  EXPECT_EQ(prima["from_line"], 37);
  EXPECT_EQ(prima["to_line"], 38);
  EXPECT_EQ(prima["distance_m"], 2700);
  EXPECT_EQ(prima["scheduled_s"], 240);
  EXPECT_EQ(prima["kept"], true);
  EXPECT_NEAR(prima["slack_s"].get<double>(), 240 - prima["fastest_s"].get<double>(), 1e-9);
  const json& ultima = d["legs"][14];
  EXPECT_EQ(ultima["scheduled_s"], 420);  // to the sidecar's arrival
  EXPECT_EQ(ultima["kept"], true);
  EXPECT_TRUE(ultima["fastest_s"].is_number());
  EXPECT_EQ(d["passing"].size(), 15u + 19u);
}

TEST_F(Orario, DescriptionFilesThatDoNotCompileAreAScenarioError) {
  const std::string treno = dir_.file("Brisca_Nolte_52806-.txt");
  std::string testo = test::leggi_byte(treno);
  const std::string riga = "stazione,    2750,  2,  600";
  testo.replace(testo.find(riga), riga.size(), "stazione,    2760,  2,  600");
  test::scrivi_byte(treno, testo);
  const test::EsitoProgramma esito = test::esegui_strumento({"timetable", dir_.percorso().string()});
  EXPECT_EQ(esito.stato, 1);
  EXPECT_EQ(esito.uscita, "");
  EXPECT_NE(esito.errori.find("does not compile"), std::string::npos) << esito.errori;
}

// A departure typed earlier than the one before (18:05 at FIRENZE CASCINE,
// after 18:10) and an arrival before the last departure: their legs run
// backwards, never a day long and kept. The table shows them and says why.
TEST_F(Orario, ALegThatRunsBackwardsIsShownSoAndNeverKept) {
  const std::string treno = dir_.file("Brisca_Nolte_52806-.txt");
  std::string testo = test::leggi_byte(treno);
  const std::string riga = "30,  18,15, 0, FIRENZE CASCINE";
  testo.replace(testo.find(riga), riga.size(), "30,  18, 5, 0, FIRENZE CASCINE");
  test::scrivi_byte(treno, testo);
  test::scrivi_byte(dir_.file("Brisca_Nolte_52806.toml"), "[timetable]\narrival = \"19:20:00\"\n");
  const test::EsitoProgramma esito = test::esegui_strumento({"timetable", dir_.percorso().string()});
  ASSERT_EQ(esito.stato, 0) << esito.errori;
  const std::string& t = esito.uscita;
  for (const char* tratta : {"FIRENZE RIFREDI    FIRENZE CASCINE", "NAVACCHIO          PISA C.le"}) {
    const std::size_t inizio = t.find(tratta);
    ASSERT_NE(inizio, std::string::npos) << t;
    const std::string riga_tratta = t.substr(inizio, t.find('\n', inizio) - inizio);
    EXPECT_NE(riga_tratta.find("backwards"), std::string::npos) << riga_tratta;
    EXPECT_EQ(riga_tratta.find("kept"), std::string::npos) << riga_tratta;
  }
  EXPECT_EQ(t.find("1439:"), std::string::npos) << t;
  EXPECT_EQ(t.find("1436:"), std::string::npos) << t;
  EXPECT_NE(esito.errori.find("time-backwards"), std::string::npos) << esito.errori;

  const test::EsitoProgramma j = test::esegui_strumento({"timetable", dir_.percorso().string(), "--json"});
  ASSERT_EQ(j.stato, 0) << j.errori;
  const json d = json::parse(j.uscita);
  const json& indietro = d["legs"][1];
  EXPECT_EQ(indietro["to"], "FIRENZE CASCINE");
  EXPECT_LT(indietro["scheduled_s"].get<std::int64_t>(), 0);
  EXPECT_TRUE(indietro["kept"].is_null());
}

// The sidecar's train runs the legs: a weak locomotive makes some too tight,
// an arrival judges the last leg, and a bad value is said and gives way to
// its default; --print-train shows what is in use.
TEST_F(Orario, TheSidecarsTrainAndArrivalAreTheOnesInUse) {
  test::scrivi_byte(dir_.file("Brisca_Nolte_52806.toml"),
                    "[train]\npower_kw = 900\ncoach_mass_t = \"heavy\"\n[timetable]\narrival = \"19:30:00\"\n");
  const test::EsitoProgramma esito = test::esegui_strumento({"timetable", dir_.percorso().string()});
  ASSERT_EQ(esito.stato, 0) << esito.errori;
  EXPECT_NE(esito.uscita.find("too tight"), std::string::npos) << esito.uscita;
  EXPECT_EQ(esito.uscita.find("not judged"), std::string::npos) << esito.uscita;
  EXPECT_NE(esito.errori.find("Brisca_Nolte_52806.toml:3:"), std::string::npos) << esito.errori;

  const test::EsitoProgramma treno =
      test::esegui_strumento({"timetable", dir_.percorso().string(), "--print-train"});
  ASSERT_EQ(treno.stato, 0) << treno.errori;
  EXPECT_NE(treno.uscita.find("power_kw = 900"), std::string::npos) << treno.uscita;
  EXPECT_NE(treno.uscita.find("arrival = \"19:30:00\""), std::string::npos) << treno.uscita;
}

// A consist runs in place of the locomotive and coach keys: the JSON gives
// each group and the totals the run takes, --print-train the groups as the
// sidecar writes them and the totals after them.
TEST_F(Orario, AConsistIsShownWithItsTotals) {
  test::scrivi_byte(dir_.file("Brisca_Nolte_52806.toml"),
                    "[train]\n"
                    "[[train.vehicles]]\nmass_t = 84\nlength_m = 18.9\n"
                    "rotating_mass_factor = 1.1\nresistance = \"locomotive\"\n"
                    "[[train.vehicles]]\ncount = 6\nmass_t = 40\nlength_m = 26.4\n"
                    "rotating_mass_factor = 1.05\nresistance = \"davis\"\ndavis_a_kn = 0.5\n");
  const test::EsitoProgramma esito =
      test::esegui_strumento({"timetable", dir_.percorso().string(), "--json"});
  ASSERT_EQ(esito.stato, 0) << esito.errori;
  const json d = json::parse(esito.uscita);
  const test::SchemaJson schema(test::leggi_json(std::string(DIRECTORY_SORGENTE) +
                                                 "/docs/schemas/timetable.schema.json"));
  for (const std::string& e : schema.errori(d)) ADD_FAILURE() << e;
  const json& treno = d["train"];
  ASSERT_EQ(treno["vehicles"].size(), 2u);
  EXPECT_EQ(treno["vehicles"][0]["resistance"], "locomotive");
  EXPECT_NEAR(treno["vehicles"][0]["davis_a_kn"].get<double>(), 84 * 9.81 * 2.5 / 1000, 1e-9);
  EXPECT_EQ(treno["vehicles"][1]["count"], 6);
  EXPECT_EQ(treno["consist"]["coaches"], 6);
  EXPECT_NEAR(treno["consist"]["mass_t"].get<double>(), 84 + 6 * 40, 1e-9);
  EXPECT_NEAR(treno["consist"]["davis_a_kn"].get<double>(), 84 * 9.81 * 2.5 / 1000 + 3, 1e-9);
  EXPECT_NEAR(treno["mass_t"].get<double>(), 84 + 6 * 40, 1e-9);
  EXPECT_NEAR(treno["length_m"].get<double>(), 18.9 + 6 * 26.4, 1e-9);

  const test::EsitoProgramma stampa =
      test::esegui_strumento({"timetable", dir_.percorso().string(), "--print-train"});
  ASSERT_EQ(stampa.stato, 0) << stampa.errori;
  EXPECT_NE(stampa.uscita.find("[[train.vehicles]]\ncount = 6\nmass_t = 40.0\n"), std::string::npos)
      << stampa.uscita;
  EXPECT_NE(stampa.uscita.find("7 vehicles, 6 coaches"), std::string::npos) << stampa.uscita;
  EXPECT_NE(stampa.uscita.find("mass 324.000 t, length 177.300 m"), std::string::npos) << stampa.uscita;
}

}  // namespace
}  // namespace gs
