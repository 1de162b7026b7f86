// scenario_tool timetable end to end on the embedded scenario: the table a
// planner reads, the JSON document against its schema, the run as CSV read
// back, where a train too heavy for a climb stalls, and the refusal of
// description files that do not compile.
#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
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
  // `timetable --json` of the folder, each departure from its schema a failure.
  json documento_json() const {
    const test::EsitoProgramma esito =
        test::esegui_strumento({"timetable", dir_.percorso().string(), "--json"});
    EXPECT_EQ(esito.stato, 0) << esito.errori;
    const json d = json::parse(esito.uscita);
    const test::SchemaJson schema(test::leggi_json(std::string(DIRECTORY_SORGENTE) +
                                                   "/docs/schemas/timetable.schema.json"));
    for (const std::string& e : schema.errori(d)) ADD_FAILURE() << e;
    return d;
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
  const json d = documento_json();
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

// A CSV row split at its commas, fields in quotes taken whole.
std::vector<std::string> campi_csv(const std::string& riga) {
  std::vector<std::string> campi(1);
  bool tra_virgolette = false;
  for (std::size_t i = 0; i < riga.size(); ++i) {
    const char c = riga[i];
    if (c == '"') {
      if (tra_virgolette && i + 1 < riga.size() && riga[i + 1] == '"') {
        campi.back() += '"';
        ++i;
      } else {
        tra_virgolette = !tra_virgolette;
      }
    } else if (c == ',' && !tra_virgolette) {
      campi.emplace_back();
    } else {
      campi.back() += c;
    }
  }
  return campi;
}

// The CSV as rows of named fields.
std::vector<std::map<std::string, std::string>> righe_csv(const std::string& csv) {
  std::istringstream testo(csv);
  std::string riga;
  std::getline(testo, riga);
  const std::vector<std::string> intestazione = campi_csv(riga);
  std::vector<std::map<std::string, std::string>> righe;
  while (std::getline(testo, riga)) {
    const std::vector<std::string> campi = campi_csv(riga);
    EXPECT_EQ(campi.size(), intestazione.size()) << riga;
    std::map<std::string, std::string> r;
    for (std::size_t i = 0; i < campi.size() && i < intestazione.size(); ++i) r[intestazione[i]] = campi[i];
    righe.push_back(std::move(r));
  }
  return righe;
}

// The run read back from the CSV: each leg from a stand to a stand, its time
// growing and its speed never above the permitted one, ending at the leg's
// fastest time; the clock the leg's departure plus the run's time.
TEST_F(Orario, TheCsvReadBackIsTheRunOfEveryLeg) {
  const test::EsitoProgramma csv = test::esegui_strumento({"timetable", dir_.percorso().string(), "--csv"});
  ASSERT_EQ(csv.stato, 0) << csv.errori;
  const test::EsitoProgramma j = test::esegui_strumento({"timetable", dir_.percorso().string(), "--json"});
  ASSERT_EQ(j.stato, 0) << j.errori;
  const json d = json::parse(j.uscita);
  const std::vector<std::map<std::string, std::string>> righe = righe_csv(csv.uscita);
  ASSERT_FALSE(righe.empty());
  std::map<std::size_t, std::vector<const std::map<std::string, std::string>*>> per_tratta;
  std::size_t ultima = 0;
  for (const auto& r : righe) {
    const std::size_t tratta = std::stoul(r.at("leg"));
    EXPECT_GE(tratta, ultima);  // legs in order
    ultima = tratta;
    per_tratta[tratta].push_back(&r);
  }
  ASSERT_EQ(per_tratta.size(), d["legs"].size());
  for (const auto& [indice, punti] : per_tratta) {
    SCOPED_TRACE("leg " + std::to_string(indice));
    const json& tratta = d["legs"][indice];
    EXPECT_EQ(punti.front()->at("from"), tratta["from"]);
    EXPECT_EQ(punti.front()->at("to"), tratta["to"]);
    ASSERT_EQ(punti.size(), tratta["run"].size());
    double tempo = -1;
    std::int64_t posizione = -1;
    for (const auto* p : punti) {
      const double t = std::stod(p->at("run_s"));
      const double kmh = std::stod(p->at("speed_kmh"));
      EXPECT_GE(t, tempo);
      EXPECT_GT(std::stoll(p->at("position_m")), posizione);
      tempo = t;
      posizione = std::stoll(p->at("position_m"));
      EXPECT_NEAR(std::stod(p->at("km")) * 1000, static_cast<double>(posizione), 1e-6);
      if (!p->at("permitted_kmh").empty()) {
        EXPECT_LE(kmh, std::stod(p->at("permitted_kmh")) + 0.005);
      }
      EXPECT_NE(std::string("stand traction cruise braking").find(p->at("phase")), std::string::npos);
    }
    EXPECT_EQ(std::stod(punti.front()->at("speed_kmh")), 0.0);
    EXPECT_EQ(std::stod(punti.back()->at("speed_kmh")), 0.0);
    EXPECT_EQ(std::stoll(punti.back()->at("position_m")) - std::stoll(punti.front()->at("position_m")),
              tratta["distance_m"].get<std::int64_t>());
    EXPECT_NEAR(tempo, tratta["fastest_s"].get<double>(), 0.005);
    EXPECT_EQ(punti.back()->at("clock"), tratta["run"].back()["clock"]);
  }
  // The first leg leaves FIRENZE S.M.N. at 18:02 by the sheet: the clock starts there.
  EXPECT_EQ(righe.front().at("clock"), d["legs"][0]["run"][0]["clock"]);
}

// -o writes what standard output would hold; never over a file of the
// scenario; one form of output at a time.
TEST_F(Orario, TheOutputGoesWhereMinusONamesItButNeverOverTheScenario) {
  const test::EsitoProgramma csv = test::esegui_strumento({"timetable", dir_.percorso().string(), "--csv"});
  ASSERT_EQ(csv.stato, 0) << csv.errori;
  const std::string uscita = dir_.file("corsa.csv");
  const test::EsitoProgramma scritto =
      test::esegui_strumento({"timetable", dir_.percorso().string(), "--csv", "-o", uscita});
  ASSERT_EQ(scritto.stato, 0) << scritto.errori;
  EXPECT_EQ(test::leggi_byte(uscita), csv.uscita);
  EXPECT_EQ(scritto.uscita.find("leg,"), std::string::npos) << scritto.uscita;

  for (const char* nome : {"Brisca_Nolte_52806-.txt", "Brisca_Nolte_52806.toml"}) {
    SCOPED_TRACE(nome);
    const std::string file = dir_.file(nome);
    const std::string prima = test::esiste(file) ? test::leggi_byte(file) : "";
    const test::EsitoProgramma rifiutato =
        test::esegui_strumento({"timetable", dir_.percorso().string(), "--csv", "-o", file});
    EXPECT_EQ(rifiutato.stato, 2) << rifiutato.errori;
    EXPECT_EQ(test::esiste(file) ? test::leggi_byte(file) : "", prima);
  }
  const test::EsitoProgramma due =
      test::esegui_strumento({"timetable", dir_.percorso().string(), "--csv", "--json"});
  EXPECT_EQ(due.stato, 2);
  EXPECT_EQ(due.uscita.find("leg,"), std::string::npos) << due.uscita;
}

// A train too heavy for its effort cannot start from the origin, on the
// line's first climb (4 per mille over km 0.3-0.5): the table, the JSON and
// check say where, at the later stop's line; on the level it runs, so the
// sidecar is not blamed.
TEST_F(Orario, ATrainTooHeavyForAClimbIsSaidToStallThere) {
  test::scrivi_byte(dir_.file("Brisca_Nolte_52806.toml"),
                    "[train]\nlocomotive_mass_t = 1000\ncoach_mass_t = 200\nstarting_effort_kn = 30\n");
  const test::EsitoProgramma tabella = test::esegui_strumento({"timetable", dir_.percorso().string()});
  ASSERT_EQ(tabella.stato, 0) << tabella.errori;
  EXPECT_NE(tabella.uscita.find("FIRENZE S.M.N. - FIRENZE RIFREDI: the train cannot start at km 0.400 on a gradient of 4.0 per "
                                    "mille: it needs 90.8 kN there and has 30.0 kN"),
            std::string::npos)
      << tabella.uscita;

  const json d = documento_json();
  const json& stallo = d["legs"][0]["stall"];
  ASSERT_TRUE(stallo.is_object()) << d["legs"][0].dump();
  EXPECT_TRUE(d["legs"][0]["fastest_s"].is_null());
  EXPECT_GE(stallo["position_m"].get<int>(), 300);
  EXPECT_LT(stallo["position_m"].get<int>(), 500);
  EXPECT_EQ(stallo["gradient_permille"], 4.0);
  EXPECT_EQ(stallo["curve_permille"], 0.0);
  EXPECT_GT(stallo["needed_kn"].get<double>(), stallo["available_kn"].get<double>());
  EXPECT_EQ(stallo["available_kn"], 30.0);
  EXPECT_EQ(stallo["slowing_from_kmh"], 0.0);
  // Past the stall the train never gets anywhere: no time, and no infinity.
  const json& punti = d["legs"][0]["run"];
  const auto oltre = std::find_if(punti.begin(), punti.end(), [&](const json& p) {
    return p["position_m"].get<int>() > stallo["position_m"].get<int>();
  });
  ASSERT_NE(oltre, punti.end());
  EXPECT_TRUE((*oltre)["run_s"].is_null());
  EXPECT_EQ((*oltre)["speed_kmh"], 0.0);
  const test::EsitoProgramma csv = test::esegui_strumento({"timetable", dir_.percorso().string(), "--csv"});
  ASSERT_EQ(csv.stato, 0) << csv.errori;
  EXPECT_EQ(csv.uscita.find("inf"), std::string::npos);
  EXPECT_EQ(csv.uscita.find("nan"), std::string::npos);

  const test::EsitoProgramma check = test::esegui_strumento({"check", dir_.percorso().string()});
  EXPECT_NE(check.uscita.find("Brisca_Nolte_52806-.txt:38:"), std::string::npos) << check.uscita;
  EXPECT_NE(check.uscita.find("cannot run from FIRENZE S.M.N. to FIRENZE RIFREDI at all: it cannot start at km 0.400"),
            std::string::npos)
      << check.uscita;
  EXPECT_EQ(check.uscita.find("train-too-weak"), std::string::npos) << check.uscita;
}

// A power typed in MW leaves the train crawling on the level: check says so
// at the sidecar's line of the power, and each leg it spoils points there.
TEST_F(Orario, APowerInTheWrongUnitIsSaidAtItsSidecarLine) {
  test::scrivi_byte(dir_.file("Brisca_Nolte_52806.toml"),
                    "[train]\nrank = \"B\"\npower_kw = 3.5\n");
  const test::EsitoProgramma check = test::esegui_strumento({"check", dir_.percorso().string()});
  EXPECT_NE(check.uscita.find("Brisca_Nolte_52806.toml:3:"), std::string::npos) << check.uscita;
  EXPECT_NE(check.uscita.find("[train-too-weak]"), std::string::npos) << check.uscita;
  EXPECT_NE(check.uscita.find("train.power_kw in kW"), std::string::npos) << check.uscita;
  EXPECT_NE(check.uscita.find("note: the train's data"), std::string::npos) << check.uscita;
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
  const json d = documento_json();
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
