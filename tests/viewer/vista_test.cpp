#include "viewer/vista.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "model/nomi_file.h"
#include "programmi.h"

namespace gs {
namespace {

using nlohmann::json;

const std::string kLinea = test::kDescrizioni[0];
const std::string kTreno = test::kDescrizioni[1];

// A folder holding the embedded scenario's description files.
class ScenarioInCartella {
 public:
  ScenarioInCartella() {
    const test::EsitoProgramma esito = test::esegui_strumento({"init", dir_.percorso().string()});
    EXPECT_EQ(esito.stato, 0) << esito.errori;
  }

  // Line `riga` (from 1) of description file `nome` replaced, or, with
  // `inserisci`, the text put before it.
  void cambia_riga(const std::string& nome, std::size_t riga, const std::string& testo,
                   bool inserisci = false) {
    test::cambia_riga(dir_.file(nome), riga, testo, inserisci);
  }

  json modello() const { return json::parse(testo_modello()); }
  std::string testo_modello() const { return modello_vista(dir_.cartella(), identita_incorporata()); }
  const test::CartellaTemporanea& dir() const { return dir_; }

 private:
  test::CartellaTemporanea dir_;
};

// The first feature of `lista` whose `chiave` is `valore`.
json trova(const json& lista, const std::string& chiave, const json& valore) {
  for (const json& f : lista) {
    if (f.at(chiave) == valore) return f;
  }
  ADD_FAILURE() << "no feature with " << chiave << " = " << valore;
  return json::object();
}

TEST(ModelloVista, TheEmbeddedScenarioCompilesWithNoDiagnostic) {
  const json m = ScenarioInCartella().modello();
  EXPECT_EQ(m.at("format_version"), 1);
  EXPECT_EQ(m.at("scenario").at("code"), "Brisca_Nolte");
  EXPECT_EQ(m.at("scenario").at("train"), "52806");
  EXPECT_EQ(m.at("compile").at("ok"), true);
  EXPECT_TRUE(m.at("compile").at("error_code").is_null());
  for (const json& d : m.at("diagnostics")) EXPECT_EQ(d.at("severity"), "information") << d.dump();
  EXPECT_EQ(m.at("route_length"), 82000);
  EXPECT_EQ(m.at("cell_m"), 50);
  EXPECT_EQ(m.at("cell_count"), 1781);
  EXPECT_EQ(m.at("track_length"), 1781 * 50);
  EXPECT_EQ(m.at("stations").size(), 16u);
  EXPECT_EQ(m.at("signals").size(), 42u);
  EXPECT_EQ(m.at("boards").size(), 19u);
  EXPECT_EQ(m.at("signs").size(), 3u);
  EXPECT_EQ(m.at("speed_limits").size(), 20u);
  EXPECT_TRUE(m.at("slowdowns").empty());
  EXPECT_TRUE(m.at("markers").empty());
}

// Each feature in real units, at the file and line of the entry it comes from.
TEST(ModelloVista, EveryFeatureCarriesItsValuesAndTheLineItComesFrom) {
  const json m = ScenarioInCartella().modello();
  struct Caso {
    const char* elenco;
    const char* chiave;
    json valore;
    json atteso;  // the members the feature must have, with these values
  };
  const Caso casi[] = {
      {"signals", "position", 1000,
       {{"cell", 21}, {"file", kTreno}, {"line", 61},
        {"left", {{"kind", 1}, {"aspects", {4, 1, 0}}}},
        {"right", {{"kind", 0}, {"aspects", {0, 0, 0}}}}, {"rapp", 0}}},
      {"signals", "position", 74800, {{"line", 107}, {"time", 190}}},
      {"signals", "position", 79150, {{"line", 110}, {"rapp", 1}}},
      {"boards", "position", 800,
       {{"cell", 17}, {"file", kLinea}, {"line", 93}, {"left_kmh", {105, 115, 120}},
        {"right_kmh", {0, 0, 0}}}},
      {"boards", "position", 66200,
       {{"line", 110}, {"left_kmh", {140, 150, 150}}, {"right_kmh", {120, 130, 135}}}},
      {"stations", "name", "FIRENZE S.M.N.",
       {{"position", 0}, {"stop_start", -400}, {"stop_end", 400}, {"time", "18:05:00"},
        {"file", kTreno}, {"line", 37}}},
      {"stations", "name", "S.DONNINO",
       {{"position", 11950}, {"time", "18:20:00"}, {"time_seconds", 66000}, {"line", 40}}},
      {"signs", "position", 22100,
       {{"text", "( Ponte  ) (su fiume) (  Arno  )"}, {"file", kLinea}, {"line", 120}}},
      {"mountains", "start", 29100, {{"end", 29200}, {"kind", 2}, {"line", 114}}},
      {"speed_limits", "from", 0, {{"to", 500}, {"kmh", 30}, {"file", kTreno}, {"line", 12}}},
      // 2760 m lands on the cell that starts at 2750 m.
      {"speed_limits", "from", 2750, {{"to", 7400}, {"kmh", 95}, {"line", 14}}},
      {"gradients", "from", 4000, {{"to", 4600}, {"per_mille", -4}, {"file", kLinea}, {"line", 19}}},
      // Before the first gradient entry the track is level, set by no line.
      {"gradients", "from", 0, {{"to", 300}, {"per_mille", 0}, {"file", nullptr}, {"line", nullptr}}},
      {"adhesion", "from", 0, {{"value", 75}, {"line", 10}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.elenco) + " " + c.valore.dump());
    const json f = trova(m.at(c.elenco), c.chiave, c.valore);
    for (const auto& [chiave, valore] : c.atteso.items()) EXPECT_EQ(f.value(chiave, json()), valore) << chiave;
  }
}

TEST(ModelloVista, RunsCoverTheLineWithoutGapsAndCellsEveryCell) {
  const json m = ScenarioInCartella().modello();
  for (const char* elenco : {"speed_limits", "gradients", "adhesion"}) {
    SCOPED_TRACE(elenco);
    std::int64_t fino_a = 0;
    for (const json& t : m.at(elenco)) {
      EXPECT_EQ(t.at("from"), fino_a);
      fino_a = t.at("to");
    }
    EXPECT_EQ(fino_a, (1781 - 3) * 50);  // the last three cells carry no line data
  }
  std::int64_t celle = 0;
  for (const json& r : m.at("cells").at("runs")) {
    EXPECT_EQ(r.at(0), celle);
    celle += r.at(1).get<std::int64_t>();
    if (r.at(0) == 21) {
      EXPECT_EQ(r.at(2), 1) << "the signal at 1000 m is on cell 21";
    }
  }
  EXPECT_EQ(celle, 1781);
  EXPECT_EQ(m.at("cells").at("type_names").at("1"), "signal");
}

TEST(ModelloVista, ThePlanIsThinnedToAFewThousandPoints) {
  const json m = ScenarioInCartella().modello();
  const json& pianta = m.at("plan");
  const std::size_t n = pianta.at("m").size();
  EXPECT_EQ(pianta.at("x").size(), n);
  EXPECT_EQ(pianta.at("y").size(), n);
  EXPECT_GT(n, 1000u);
  EXPECT_LE(n, 8001u);
  EXPECT_EQ(pianta.at("m").front(), 0);
  EXPECT_EQ(pianta.at("step"), 50);
  EXPECT_GT(pianta.at("m").back().get<double>(), 82000);
}

TEST(ModelloVista, TextIsWindows1252InTheFilesAndUtf8InTheModel) {
  ScenarioInCartella s;
  s.cambia_riga(kTreno, 40, "stazione,   11950, 28,  400,  0, 0, 0,  0,0,0,  0,0,0,   30,  18,20, 0, CITT\xC0 \x80");
  const json m = s.modello();  // parsing fails on bytes that are not UTF-8
  EXPECT_EQ(trova(m.at("stations"), "line", 40).at("name"), "CITT\xC3\x80 \xE2\x82\xAC");
}

// A scenario error is in the model, at its line, and what was read before it
// is still there.
TEST(ModelloVista, AScenarioErrorIsADiagnosticNeverAThrow) {
  ScenarioInCartella s;
  s.cambia_riga(kTreno, 64, "segnale,    4600,   2, 4, 1,  0, 0,    2,  3,1,0, 0", true);
  json m;
  ASSERT_NO_THROW(m = s.modello());
  const json& esito = m.at("compile");
  EXPECT_EQ(esito.at("ok"), false);
  EXPECT_EQ(esito.at("error_code"), 16);
  EXPECT_EQ(esito.at("error_name"), "signal-cell-taken");
  EXPECT_EQ(esito.at("file"), kTreno);
  EXPECT_EQ(esito.at("line"), 64);
  const json d = trova(m.at("diagnostics"), "code", "signal-cell-taken");
  EXPECT_EQ(d.at("severity"), "error");
  EXPECT_EQ(d.at("line"), 64);
  EXPECT_EQ(d.at("position"), 4600);
  EXPECT_GE(m.at("errors").get<int>(), 1);
  EXPECT_EQ(m.at("stations").size(), 16u);
  EXPECT_EQ(trova(m.at("signals"), "position", 4600).at("line"), 63);
}

// The running times for the page's bands: the permitted speed as steps
// without gaps, each leg's run inside its stops, never above the permitted
// speed, its times rising; none for a scenario read with errors.
TEST(ModelloVista, TheRunningTimesCoverEachLegBeneathThePermittedSpeed) {
  ScenarioInCartella s;
  const json marcia = s.modello().at("running");
  ASSERT_TRUE(marcia.is_object());
  const json& ammessa = marcia.at("permitted");
  ASSERT_FALSE(ammessa.empty());
  EXPECT_EQ(ammessa.front().at("from_m"), 0);
  for (std::size_t i = 1; i < ammessa.size(); ++i) {
    EXPECT_EQ(ammessa[i].at("from_m"), ammessa[i - 1].at("to_m")) << i;
  }
  const auto ammessa_a = [&ammessa](double metro) {
    for (const json& t : ammessa) {
      if (metro >= t.at("from_m").get<double>() && metro < t.at("to_m").get<double>()) {
        return t.at("kmh").is_null() ? 1e9 : t.at("kmh").get<double>();
      }
    }
    return 1e9;
  };
  const json& tratte = marcia.at("legs");
  ASSERT_EQ(tratte.size(), 15u);
  EXPECT_EQ(tratte.front().at("from"), "FIRENZE S.M.N.");
  EXPECT_EQ(tratte.front().at("to"), "FIRENZE RIFREDI");
  EXPECT_EQ(tratte.front().at("scheduled_s"), 240);
  EXPECT_EQ(tratte.back().at("scheduled_s"), 420);  // to the sidecar's arrival, not the station's time
  for (const json& l : tratte) {
    const json& corsa = l.at("run");
    ASSERT_GE(corsa.size(), 2u) << l.at("from");
    EXPECT_EQ(corsa.front()[0], l.at("from_m"));
    EXPECT_EQ(corsa.back()[0], l.at("to_m"));
    EXPECT_NEAR(corsa.back()[2].get<double>(), l.at("fastest_s").get<double>(), 1e-6);
    for (std::size_t i = 0; i < corsa.size(); ++i) {
      const double metro = corsa[i][0].get<double>(), kmh = corsa[i][1].get<double>();
      EXPECT_LE(kmh, ammessa_a(metro) + 1e-6) << l.at("from") << " at " << metro;
      if (i > 0) {
        EXPECT_GT(metro, corsa[i - 1][0].get<double>()) << l.at("from");
        EXPECT_GT(corsa[i][2].get<double>(), corsa[i - 1][2].get<double>()) << l.at("from");
      }
    }
  }
  // An error the compile survives (a limit it rounds to 95 km/h) keeps the
  // bands of what the simulator gets; one the compile stops at takes them.
  s.cambia_riga(kTreno, 14, "velocita' limite,  2760,   97");
  EXPECT_TRUE(s.modello().at("running").is_object());
  s.cambia_riga(kTreno, 64, "segnale,    4600,   2, 4, 1,  0, 0,    2,  3,1,0, 0", true);
  EXPECT_TRUE(s.modello().at("running").is_null());
}

TEST(ModelloVista, AMissingOrUnreadableFileIsADiagnosticOfThatFile) {
  struct Caso {
    std::vector<std::string> tolti;
  };
  for (const Caso& c : {Caso{{kTreno}}, Caso{{kLinea}}, Caso{{kLinea, kTreno}}}) {
    ScenarioInCartella s;
    for (const std::string& nome : c.tolti) {
      std::filesystem::remove(s.dir().file(nome));
      std::filesystem::create_directory(s.dir().file(nome));  // a directory is no file either
    }
    json m;
    ASSERT_NO_THROW(m = s.modello());
    EXPECT_EQ(m.at("compile").at("ok"), false);
    ASSERT_EQ(m.at("diagnostics").size(), c.tolti.size());
    for (std::size_t i = 0; i < c.tolti.size(); ++i) {
      const json& d = m.at("diagnostics").at(i);
      EXPECT_EQ(d.at("file"), c.tolti[i]);
      EXPECT_EQ(d.at("code"), "unreadable-file");
      EXPECT_EQ(d.at("severity"), "error");
    }
    EXPECT_TRUE(m.at("signals").empty());
    EXPECT_TRUE(m.at("cells").at("runs").empty());
    EXPECT_TRUE(m.at("cells").at("owners").empty());
    EXPECT_TRUE(m.at("stop_markers").empty());
    EXPECT_TRUE(m.at("approach_marks").empty());
    EXPECT_TRUE(m.at("plan").is_null());
    // Nothing was read: where reading stopped is the first file, at no position.
    EXPECT_EQ(m.at("read_until"), json({{"file", c.tolti[0]}, {"line", nullptr}, {"position", nullptr}}));
  }
}

// ---- Every cell the simulator gets, with its owner ------------------------------

// The model's cells one by one, from its runs: each the run's list with its
// owner, so that cell k is element k.
struct CellaModello {
  json campi;   // [first, count, type, value1, ..., approach, ...]
  json autore;  // the run's element of `owners`
};

std::vector<CellaModello> celle_del_modello(const json& m) {
  const json& celle = m.at("cells");
  EXPECT_EQ(celle.at("owners").size(), celle.at("runs").size());
  std::vector<CellaModello> tutte;
  for (std::size_t i = 0; i < celle.at("runs").size(); ++i) {
    const json& r = celle.at("runs").at(i);
    for (int k = 0; k < r.at(1).get<int>(); ++k) tutte.push_back({r, celle.at("owners").at(i)});
  }
  return tutte;
}

constexpr int kTipo = 2, kValore1 = 3, kAvvicinamento = 8;  // columns of a run

// Every stop marker and every approach mark of the compiled cells is listed,
// once, on its cell, and nothing else is.
TEST(ModelloVistaCelle, TheListsHoldEveryStopMarkerAndApproachMarkOfTheCells) {
  const json m = ScenarioInCartella().modello();
  const std::vector<CellaModello> celle = celle_del_modello(m);
  std::vector<std::int64_t> fermate, marche;
  for (std::size_t k = 0; k < celle.size(); ++k) {
    if (celle[k].campi.at(kTipo) == 10) fermate.push_back(static_cast<std::int64_t>(k));
    if (celle[k].campi.at(kAvvicinamento) != 0) marche.push_back(static_cast<std::int64_t>(k));
  }
  EXPECT_EQ(fermate.size(), 12u);  // the 16 stations but the four halts of kind 28
  std::vector<std::int64_t> elencate;
  for (const json& f : m.at("stop_markers")) {
    const auto cella = f.at("cell").get<std::int64_t>();
    elencate.push_back(cella);
    EXPECT_EQ(f.at("position"), cella * 50);
    EXPECT_TRUE(f.at("station").is_string()) << f.dump();
    EXPECT_EQ(f.at("file"), kTreno) << f.dump();
    // The station named is the one whose entry wrote the marker.
    const json stazione = trova(m.at("stations"), "name", f.at("station"));
    EXPECT_EQ(f.at("line"), stazione.at("line")) << f.dump();
  }
  EXPECT_EQ(elencate, fermate);
  elencate.clear();
  for (const json& a : m.at("approach_marks")) {
    const auto cella = a.at("cell").get<std::int64_t>();
    elencate.push_back(cella);
    EXPECT_EQ(a.at("position"), cella * 50);
    EXPECT_EQ(a.at("mark"), celle.at(static_cast<std::size_t>(cella)).campi.at(kAvvicinamento));
    EXPECT_TRUE(a.at("owner_kind") == "station" || a.at("owner_kind") == "signal") << a.dump();
    EXPECT_EQ(a.at("file"), kTreno) << a.dump();
    const json proprietario = a.at("owner_kind") == "station"
                                  ? trova(m.at("stations"), "name", a.at("owner"))
                                  : trova(m.at("signals"), "position", a.at("owner"));
    EXPECT_EQ(a.at("line"), proprietario.at("line")) << a.dump();
  }
  EXPECT_EQ(elencate, marche);
}

// A few cells by hand: a station's stop marker and its approach marks, a
// signal's approach marks, each at the entry that wrote it.
TEST(ModelloVistaCelle, EachMarkNamesItsStationOrSignalAndItsLine) {
  const json m = ScenarioInCartella().modello();
  const std::vector<CellaModello> celle = celle_del_modello(m);
  // FIRENZE RIFREDI at 2750 m (line 38): its stop marker on cell 61, its
  // approach marks 81 .. 84 on the four cells before.
  const json fermata = trova(m.at("stop_markers"), "cell", 61);
  EXPECT_EQ(fermata.at("station"), "FIRENZE RIFREDI");
  EXPECT_EQ(fermata.at("line"), 38);
  EXPECT_EQ(celle.at(61).campi.at(kTipo), 10);
  EXPECT_EQ(celle.at(61).campi.at(kValore1), 2);  // the station's record
  struct Marca {
    std::int64_t cella;
    int marca;
    json tipo;
    json proprietario;
    std::int64_t riga;
  };
  const Marca marche[] = {
      {60, 81, "station", "FIRENZE RIFREDI", 38}, {59, 82, "station", "FIRENZE RIFREDI", 38},
      {58, 83, "station", "FIRENZE RIFREDI", 38}, {57, 84, "station", "FIRENZE RIFREDI", 38},
      // The signal at 1000 m (line 61) is on cell 21; its marks every 100 m before it.
      {19, 31, "signal", 1000, 61}, {17, 32, "signal", 1000, 61},
      {15, 33, "signal", 1000, 61}, {13, 34, "signal", 1000, 61},
      // The signal at 4600 m (line 63), on cell 93, writes the marks a station
      // writes: only the log tells them apart.
      {91, 81, "signal", 4600, 63}, {89, 82, "signal", 4600, 63},
      {87, 83, "signal", 4600, 63}, {85, 84, "signal", 4600, 63},
  };
  for (const Marca& c : marche) {
    SCOPED_TRACE("cell " + std::to_string(c.cella));
    EXPECT_EQ(celle.at(static_cast<std::size_t>(c.cella)).campi.at(kAvvicinamento), c.marca);
    const json a = trova(m.at("approach_marks"), "cell", c.cella);
    EXPECT_EQ(a.at("mark"), c.marca);
    EXPECT_EQ(a.at("owner_kind"), c.tipo);
    EXPECT_EQ(a.at("owner"), c.proprietario);
    EXPECT_EQ(a.at("file"), kTreno);
    EXPECT_EQ(a.at("line"), c.riga);
  }
}

// Every run of cells names the entry that wrote its type: none for free
// cells; a run never spans two owners.
TEST(ModelloVistaCelle, EveryRunCarriesTheEntryThatWroteItsType) {
  const json m = ScenarioInCartella().modello();
  const json& celle = m.at("cells");
  ASSERT_EQ(celle.at("owners").size(), celle.at("runs").size());
  for (std::size_t i = 0; i < celle.at("runs").size(); ++i) {
    const json& r = celle.at("runs").at(i);
    const json& autore = celle.at("owners").at(i);
    if (r.at(kTipo) == 0) {
      EXPECT_TRUE(autore.is_null()) << r.dump();
    } else {
      ASSERT_TRUE(autore.is_object()) << r.dump();
      EXPECT_TRUE(autore.at("file").is_string()) << r.dump();
      EXPECT_FALSE(autore.contains("replaced")) << r.dump();
    }
  }
  struct Caso {
    std::size_t cella;
    json autore;
  };
  const Caso casi[] = {
      {21, {{"file", kTreno}, {"line", 61}}},   // the signal at 1000 m
      {17, {{"file", kLinea}, {"line", 93}}},   // the board at 800 m
      {61, {{"file", kTreno}, {"line", 38}}},   // FIRENZE RIFREDI's stop marker
      {20, nullptr},                            // a free cell
  };
  const std::vector<CellaModello> tutte = celle_del_modello(m);
  for (const Caso& c : casi) EXPECT_EQ(tutte.at(c.cella).autore, c.autore) << c.cella;
}

// A write over another cell type says what it replaced: a signal laid on a
// mountain cell.
TEST(ModelloVistaCelle, AWriteOverAnotherTypeSaysWhatItReplaced) {
  ScenarioInCartella s;
  s.cambia_riga(kLinea, 114, "montagna, 29100,29400,12");  // type 11 on every fourth cell
  s.cambia_riga(kTreno, 77, "segnale,  29200, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0", true);
  const json m = s.modello();
  ASSERT_EQ(m.at("compile").at("ok"), true) << m.at("compile").dump();
  const std::vector<CellaModello> celle = celle_del_modello(m);
  const json segnale = trova(m.at("signals"), "position", 29200);
  const auto cella = segnale.at("cell").get<std::size_t>();
  EXPECT_EQ(celle.at(cella).campi.at(kTipo), 1);
  EXPECT_EQ(celle.at(cella).autore,
            json({{"file", kTreno},
                  {"line", 77},
                  {"replaced", {{"type", 11}, {"file", kLinea}, {"line", 114}}}}));
}

// The abbattimento markers the compile's walk places have an owner with no
// entry, as the markers list says they were placed by the compile.
TEST(ModelloVistaCelle, CellsTheCompilePlacedHaveAnOwnerWithoutAnEntry) {
  ScenarioInCartella s;
  s.cambia_riga(kTreno, 56, "rallentamento, 10000, 60, 1000, 0, 1, 0", true);
  const json m = s.modello();
  ASSERT_EQ(m.at("compile").at("ok"), true) << m.at("compile").dump();
  const std::vector<CellaModello> celle = celle_del_modello(m);
  ASSERT_FALSE(m.at("markers").empty());
  for (const json& marcatore : m.at("markers")) {
    EXPECT_EQ(marcatore.at("placed_by_compiler"), true);
    EXPECT_EQ(celle.at(marcatore.at("cell").get<std::size_t>()).autore,
              json({{"file", nullptr}, {"line", nullptr}}));
    // It names the slowdown it was placed for.
    EXPECT_EQ(marcatore.at("serves"),
              json({{"kind", "slowdown"}, {"position", 10000}, {"file", kTreno}, {"line", 56}}));
  }
  // The slowdown's own cells name its entry: warning board, start, end.
  const json rallentamento = m.at("slowdowns").at(0);
  for (const json& cella : {rallentamento.at("start_cell"), rallentamento.at("end_cell"),
                            json(rallentamento.at("warning").get<std::int64_t>() / 50 + 1)}) {
    EXPECT_EQ(celle.at(cella.get<std::size_t>()).autore, json({{"file", kTreno}, {"line", 56}}))
        << cella;
  }
}

// A collision's diagnostic names the cell the entry could not take, which
// the cells show held by the other entry; other diagnostics name no cell.
TEST(ModelloVistaCelle, ACollisionNamesTheContestedCell) {
  ScenarioInCartella s;
  s.cambia_riga(kTreno, 64, "segnale,    4600,   2, 4, 1,  0, 0,    2,  3,1,0, 0", true);
  const json m = s.modello();
  const std::vector<CellaModello> celle = celle_del_modello(m);
  int contese = 0;
  for (const json& d : m.at("diagnostics")) {
    if (d.at("line") != 64 || d.at("file") != kTreno) {
      EXPECT_TRUE(d.at("cell").is_null()) << d.dump();
      continue;
    }
    ASSERT_TRUE(d.at("cell").is_number()) << d.dump();
    const json& occupante = celle.at(d.at("cell").get<std::size_t>()).autore;
    EXPECT_EQ(occupante.at("file"), kTreno);
    EXPECT_NE(occupante.at("line"), 64) << "held by the other entry";
    ++contese;
  }
  EXPECT_GT(contese, 0);
}

// The SVG's x of `metri` on a track of `binario` metres, as it writes it:
// one decimal, none when it is whole.
std::string x_svg(double metri, double binario) {
  std::ostringstream x;
  x.setf(std::ios::fixed);
  x.precision(1);
  x << 150 + metri * 1420 / binario;
  std::string testo = x.str();
  if (testo.ends_with(".0")) testo.resize(testo.size() - 2);
  return testo;
}

// A feature stands where the compile put it, in the model as in the SVG: the
// cell a collision outlines is the one its signal is drawn on, not the metre
// its entry names, which lies a cell before.
TEST(ModelloVistaCelle, AFeatureIsDrawnOnItsCellInTheModelAndInTheSvg) {
  ScenarioInCartella s;
  s.cambia_riga(kTreno, 64, "segnale,    4600,   2, 4, 1,  0, 0,    2,  3,1,0, 0", true);
  const json m = s.modello();
  const json cella_m = m.at("cell_m");
  for (const char* tipo : {"signals", "boards", "markers", "signs", "stop_markers", "approach_marks"}) {
    for (const json& f : m.at(tipo)) {
      ASSERT_EQ(f.at("at"), f.at("cell").get<std::int64_t>() * cella_m.get<std::int64_t>()) << tipo;
    }
  }
  const json contesa = trova(m.at("diagnostics"), "line", 64).at("cell");
  ASSERT_TRUE(contesa.is_number());
  const json segnale = trova(m.at("signals"), "cell", contesa);
  EXPECT_EQ(segnale.at("position"), 4600);
  EXPECT_EQ(segnale.at("at"), 4650);

  const std::string svg_file = s.dir().file("disegno.svg");
  const test::EsitoProgramma esito =
      test::esegui_strumento({"plot", s.dir().percorso().string(), "-o", svg_file});
  ASSERT_EQ(esito.stato, 1) << esito.errori;
  const std::string svg = test::leggi_byte(svg_file);
  const std::size_t aste = svg.find("<path class=\"asta\" d=\"");
  ASSERT_NE(aste, std::string::npos);
  const std::string d = svg.substr(aste, svg.find('"', aste + 25) - aste);
  const double binario = m.at("track_length").get<double>();
  EXPECT_NE(d.find("M" + x_svg(4650, binario) + " "), std::string::npos) << d.substr(0, 300);
  EXPECT_EQ(d.find("M" + x_svg(4600, binario) + " "), std::string::npos);
}

TEST(ModelloVistaCelle, CompiledFilesAloneHaveNoOwners) {
  ScenarioInCartella s;
  const std::string dir = s.dir().percorso().string();
  ASSERT_EQ(test::esegui_strumento({"compile", dir}).stato, 0);
  for (const std::string& nome : test::kDescrizioni) std::filesystem::remove(s.dir().file(nome));
  const std::string uscita = s.dir().file("vista.html");
  ASSERT_EQ(test::esegui_strumento({"plot", dir, "--html", "-o", uscita}).stato, 0);
  const std::string pagina = test::leggi_byte(uscita);
  const std::string apertura = "<script id=\"modello\" type=\"application/json\">";
  const auto da = pagina.find(apertura) + apertura.size();
  const json m = json::parse(pagina.substr(da, pagina.find("</script>", da) - da));
  EXPECT_TRUE(m.at("read_until").is_null());
  EXPECT_TRUE(m.at("running").is_null());  // compiled files hold no timetable to run
  for (const json& autore : m.at("cells").at("owners")) EXPECT_TRUE(autore.is_null());
  ASSERT_EQ(m.at("stop_markers").size(), 12u);
  for (const json& f : m.at("stop_markers")) {
    EXPECT_TRUE(f.at("station").is_string()) << f.dump();  // the cell names its record
    EXPECT_TRUE(f.at("file").is_null());
    EXPECT_TRUE(f.at("line").is_null());
  }
  ASSERT_FALSE(m.at("approach_marks").empty());
  for (const json& a : m.at("approach_marks")) {
    for (const char* chiave : {"owner_kind", "owner", "file", "line", "replaced"}) {
      EXPECT_TRUE(a.at(chiave).is_null()) << a.dump();
    }
  }
  EXPECT_EQ(trova(m.at("stop_markers"), "cell", 61).at("station"), "FIRENZE RIFREDI");
}

// After an error the line data end where reading stopped, or where their cells
// were last filled, never running on as values of 0; a list of a file read to
// its end stays whole.
TEST(ModelloVistaCelle, AfterAnErrorTheLineDataEndWhereReadingStopped) {
  struct Caso {
    const char* nome;
    std::string file;
    std::size_t riga;
    std::string testo;
    bool inserisci;
    json letto_fino_a;
    std::vector<std::string> intere;  // lists read whole
  };
  const Caso casi[] = {
      {"a signal on a taken cell", kTreno, 64,
       "segnale,    4600,   2, 4, 1,  0, 0,    2,  3,1,0, 0", true,
       {{"file", kTreno}, {"line", 64}, {"position", 4600}}, {"gradients"}},
      {"a board on a taken cell", kLinea, 94,
       "indicatori_vmax, 800, 105, 115, 120, 0, 0, 0, 0, 0", true,
       {{"file", kLinea}, {"line", 94}, {"position", 800}}, {}},
      // A gradient out of range fails when the next one fills its cells.
      {"a gradient out of range", kLinea, 20, "pendenza  , 4600   , 999", false,
       {{"file", kLinea}, {"line", 21}, {"position", 6000}}, {}},
  };
  const std::int64_t fine_dati = (1781 - 3) * 50;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ScenarioInCartella s;
    s.cambia_riga(c.file, c.riga, c.testo, c.inserisci);
    const json m = s.modello();
    ASSERT_EQ(m.at("compile").at("ok"), false);
    EXPECT_EQ(m.at("read_until"), c.letto_fino_a);
    for (const char* elenco : {"speed_limits", "gradients", "adhesion"}) {
      SCOPED_TRACE(elenco);
      const bool intera = std::find(c.intere.begin(), c.intere.end(), elenco) != c.intere.end();
      std::int64_t ultimo = 0;
      for (const json& t : m.at(elenco)) {
        EXPECT_EQ(t.at("from"), ultimo);
        ultimo = t.at("to");
      }
      // A list ends where the model says it stops being known.
      const json& ignoto = m.at("unknown_from").at(elenco);
      if (intera) {
        EXPECT_EQ(ultimo, fine_dati);
        EXPECT_TRUE(ignoto.is_null()) << ignoto;
      } else {
        EXPECT_EQ(json(ultimo), ignoto);
      }
    }
  }
  // The adhesion entry at 0 m fills nothing until the next entry or the end
  // of the file: after the signal's error no adhesion is known at all. The
  // speed limits, all read before the signals, are known up to the last one,
  // at 70,650 m, whose own value the end of the file would have spread on.
  ScenarioInCartella s;
  s.cambia_riga(kTreno, 64, casi[0].testo, true);
  const json m = s.modello();
  EXPECT_TRUE(m.at("adhesion").empty());
  EXPECT_EQ(m.at("speed_limits").back().at("to"), 70650);
  EXPECT_EQ(m.at("speed_limits").back().at("kmh"), 150);
  // The stations, all read before the signal at fault, are known all along;
  // the signals not read begin at 4,600 m, their approach marks 8 cells before.
  EXPECT_TRUE(m.at("unknown_from").at("stations").is_null());
  EXPECT_EQ(m.at("unknown_from").at("signals"), 4600);
  EXPECT_EQ(m.at("unknown_from").at("approach_marks"), 4200);
  EXPECT_TRUE(m.at("unknown_from").at("boards").is_null()) << "the line file was read whole";
}

// A signal whose position does not read may stand anywhere past the last
// signal read, at 15,100 m: the signals are unknown from there, not from the
// next one written (at 20,000 m), and reading stopped at no known position.
TEST(ModelloVistaCelle, AnUnreadablePositionIsUnknownFromTheLastOfItsKindRead) {
  ScenarioInCartella s;
  s.cambia_riga(kTreno, 70, "segnale,  18050x, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0");
  const json m = s.modello();
  EXPECT_EQ(m.at("read_until"), json({{"file", kTreno}, {"line", 70}, {"position", nullptr}}));
  EXPECT_EQ(m.at("unknown_from").at("signals"), 15100);
  EXPECT_EQ(m.at("unknown_from").at("approach_marks"), 15100 - 8 * 50);
  EXPECT_TRUE(m.at("unknown_from").at("stations").is_null());
}

TEST(ModelloVistaCelle, ACompletedCompileReadItAll) {
  const json m = ScenarioInCartella().modello();
  EXPECT_TRUE(m.at("read_until").is_null());
}

// The model inside the page: an author's text cannot end its script element.
TEST(PaginaVista, TheModelInsideThePageReadsBackWhateverTheTextHolds) {
  ScenarioInCartella s;
  s.cambia_riga(kTreno, 40,
                "stazione,   11950, 28,  400,  0, 0, 0,  0,0,0,  0,0,0,   30,  18,20, 0, "
                "</script><!--<script>/*@SCRIPT@*/");
  const std::string modello = s.testo_modello();
  const std::string pagina = pagina_vista_autonoma(modello);
  const std::string apertura = "<script id=\"modello\" type=\"application/json\">";
  const auto inizio = pagina.find(apertura);
  ASSERT_NE(inizio, std::string::npos);
  const auto da = inizio + apertura.size();
  const auto fine = pagina.find("</script>", da);
  EXPECT_EQ(json::parse(pagina.substr(da, fine - da)), json::parse(modello));
  EXPECT_EQ(pagina.find("/*@STILE@*/"), std::string::npos);
  EXPECT_NE(pagina.find("window.vista"), std::string::npos);
}

TEST(PaginaVista, TheServedPageFetchesItsModel) {
  const std::string pagina = pagina_vista();
  EXPECT_EQ(pagina.find("id=\"modello\""), std::string::npos);
  for (const char* segnaposto : {"@STILE@", "@SCRIPT@", "@MODELLO@"}) {
    EXPECT_EQ(pagina.find(segnaposto), std::string::npos) << segnaposto;
  }
  EXPECT_NE(pagina.find("/model.json"), std::string::npos);
  EXPECT_NE(pagina.find("/events"), std::string::npos);
}

// The page's sources reach the page byte for byte, however the build cuts
// them into literals: the style and every script of the page's folder, so a
// script the build does not list is caught here rather than in a browser.
TEST(PaginaVista, HoldsItsSourcesByteForByte) {
  const std::string pagina = pagina_vista_autonoma("{}");
  const std::filesystem::path cartella = std::filesystem::path(DIRECTORY_SORGENTE) / "src/viewer/pagina";
  std::vector<std::filesystem::path> sorgenti = {cartella / "vista.css"};
  for (const auto& voce : std::filesystem::directory_iterator(cartella / "js")) {
    if (voce.path().extension() == ".js") sorgenti.push_back(voce.path());
  }
  ASSERT_GT(sorgenti.size(), 2u);
  for (const std::filesystem::path& nome : sorgenti) {
    const std::string sorgente = test::leggi_byte(nome.string());
    ASSERT_FALSE(sorgente.empty()) << nome;
    EXPECT_NE(pagina.find(sorgente), std::string::npos) << nome;
  }
}

TEST(PlotHtml, WritesTheViewerWithTheModelInside) {
  ScenarioInCartella s;
  const std::string dir = s.dir().percorso().string();
  const test::EsitoProgramma esito = test::esegui_strumento({"plot", dir, "--html"});
  ASSERT_EQ(esito.stato, 0) << esito.errori;
  const std::string pagina = test::leggi_byte(s.dir().file("Brisca_Nolte_52806.html"));
  EXPECT_EQ(pagina, pagina_vista_autonoma(s.testo_modello()));
}

// The page and the SVG plot draw with one palette: every kind the SVG's
// legend shows is in the model's legend under the same words, and the SVG's
// style gives its marks the colours the model hands the page.
TEST(PlotHtml, ThePageAndTheSvgShareOneLegend) {
  ScenarioInCartella s;
  const std::string dir = s.dir().percorso().string();
  const std::string svg_file = s.dir().file("disegno.svg");
  const test::EsitoProgramma esito = test::esegui_strumento({"plot", dir, "-o", svg_file});
  ASSERT_EQ(esito.stato, 0) << esito.errori;
  const std::string svg = test::leggi_byte(svg_file);
  const json legenda = s.modello().at("legend");
  const std::size_t inizio = svg.find("<g class=\"legenda\">");
  ASSERT_NE(inizio, std::string::npos);
  int confrontate = 0;
  // Each legend entry of the SVG: a mark (its first path's class), then its words.
  std::string classe;
  std::istringstream righe(svg.substr(inizio, svg.find("</g>", inizio) - inizio));
  for (std::string riga; std::getline(righe, riga);) {
    const std::size_t c = riga.find("class=\"");
    if (c == std::string::npos) continue;
    const std::size_t da = c + 7;
    const std::string nome = riga.substr(da, riga.find_first_of("\" ", da) - da);
    if (riga.rfind("<path", 0) == 0) {
      if (classe.empty()) classe = nome;
      continue;
    }
    if (riga.rfind("<text", 0) != 0) continue;
    const std::size_t testo = riga.find('>') + 1;
    const std::string parole = riga.substr(testo, riga.find('<', testo) - testo);
    const json voce = trova(legenda, "text", parole);
    const std::size_t regola = svg.find("." + classe + "{");
    ASSERT_NE(regola, std::string::npos) << classe;
    const std::string stile = svg.substr(regola, svg.find('}', regola) - regola);
    EXPECT_NE(stile.find("stroke:" + voce.at("stroke").get<std::string>()), std::string::npos)
        << parole << ": " << stile;
    if (stile.find("fill:none") == std::string::npos && stile.find("fill:url(") == std::string::npos) {
      EXPECT_NE(stile.find("fill:" + voce.at("fill").get<std::string>()), std::string::npos)
          << parole << ": " << stile;
    }
    classe.clear();
    ++confrontate;
  }
  EXPECT_GE(confrontate, 8);
}

// After an error the SVG shows what was not read as unknown, hatched, saying
// where reading stopped: the speed-limit line ends where the entries read
// filled its cells (the last speed limit, at 70,650 m), never dropping to
// the 0 the tables hold beyond.
TEST(PlotSvg, AfterAnErrorWhatWasNotReadIsUnknownNeverZero) {
  struct Caso {
    const char* nome;
    bool errore;
  };
  for (const Caso& caso : {Caso{"compiles", false}, Caso{"a signal on a taken cell", true}}) {
    SCOPED_TRACE(caso.nome);
    ScenarioInCartella s;
    if (caso.errore) {
      s.cambia_riga(kTreno, 64, "segnale,    4600,   2, 4, 1,  0, 0,    2,  3,1,0, 0", true);
    }
    const std::string svg_file = s.dir().file("disegno.svg");
    const test::EsitoProgramma esito =
        test::esegui_strumento({"plot", s.dir().percorso().string(), "-o", svg_file});
    ASSERT_EQ(esito.stato, caso.errore ? 1 : 0) << esito.errori;
    const std::string svg = test::leggi_byte(svg_file);
    const std::string fermata = "<title>not known: reading stopped at " + kTreno + ":64</title>";
    EXPECT_EQ(svg.find(fermata) != std::string::npos, caso.errore);
    // A scenario that does not compile says so and why at the top, over a
    // greyed drawing: it is not what the simulator would get.
    EXPECT_EQ(svg.find(">The scenario does not compile") != std::string::npos, caso.errore);
    EXPECT_EQ(svg.find("class=\"causa\"") != std::string::npos, caso.errore);
    EXPECT_EQ(svg.find("<g filter=\"url(#grigio)\"") != std::string::npos, caso.errore);
    // The speed limit's line, in page units: 150 + metres * 1420 / track length.
    const std::size_t linea = svg.find("<polyline class=\"velocita\" points=\"");
    ASSERT_NE(linea, std::string::npos);
    std::istringstream punti(svg.substr(linea + 36, svg.find('"', linea + 36) - linea - 36));
    double ultima_x = 0;
    for (std::string punto; punti >> punto;) ultima_x = std::stod(punto.substr(0, punto.find(',')));
    const double binario = 1781 * 50;
    const double fino_a = caso.errore ? 70650 : (1781 - 3) * 50;
    EXPECT_NEAR(ultima_x, 150 + fino_a * 1420 / binario, 0.1);
  }
}

TEST(PlotHtml, CompiledFilesAloneGiveFeaturesWithoutSourceLines) {
  ScenarioInCartella s;
  const std::string dir = s.dir().percorso().string();
  ASSERT_EQ(test::esegui_strumento({"compile", dir}).stato, 0);
  for (const std::string& nome : test::kDescrizioni) std::filesystem::remove(s.dir().file(nome));
  const std::string uscita = s.dir().file("vista.html");
  const test::EsitoProgramma esito = test::esegui_strumento({"plot", dir, "--html", "-o", uscita});
  ASSERT_EQ(esito.stato, 0) << esito.errori;
  const std::string pagina = test::leggi_byte(uscita);
  const std::string apertura = "<script id=\"modello\" type=\"application/json\">";
  const auto da = pagina.find(apertura) + apertura.size();
  const json m = json::parse(pagina.substr(da, pagina.find("</script>", da) - da));
  EXPECT_EQ(m.at("scenario").at("source"), "compiled files");
  const json segnale = trova(m.at("signals"), "cell", 21);
  EXPECT_EQ(segnale.at("position"), 1000);
  EXPECT_TRUE(segnale.at("line").is_null());
  EXPECT_EQ(m.at("stations").size(), 16u);
}

}  // namespace
}  // namespace gs
