// scenario_tool diff in the author's terms: two folders of description files
// compared entry by entry, with the sidecar's keys and the documents' rows.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include <nlohmann/json.hpp>
#include "programmi.h"
#include "scenario_cartella.h"

namespace gs {
namespace {

using Esito = test::EsitoProgramma;
using test::kDescrizioni;

Esito strumento(const std::vector<std::string>& argomenti) {
  return test::esegui_strumento(argomenti);
}

const std::string& kLinea = kDescrizioni[0];
const std::string& kTreno = kDescrizioni[1];
const std::string kAccessorio = "Brisca_Nolte_52806.toml";

using test::righe;
using test::Scenario;

// The number of the first line of side A's sidecar that starts with `inizio`:
// the sidecar init prints gains lines as the tool learns keys.
std::string riga_accessorio(const Scenario& a, const std::string& inizio) {
  std::istringstream testo(test::leggi_byte(a.file(kAccessorio)));
  std::string riga;
  for (int n = 1; std::getline(testo, riga); ++n) {
    if (riga.rfind(inizio, 0) == 0) return std::to_string(n);
  }
  ADD_FAILURE() << "no sidecar line starts with " << inizio;
  return "?";
}

// "<TA>", "<LB>", "<SA>": the train file, the line file or the sidecar of
// side A or B, as the lines name them; "<S#key>": the number of the sidecar's
// line that starts with `key`, the same on both sides.
std::string con_percorsi(std::string riga, const Scenario& a, const Scenario& b) {
  for (auto dove = riga.find("<S#"); dove != std::string::npos; dove = riga.find("<S#")) {
    const auto fine = riga.find('>', dove);
    riga.replace(dove, fine + 1 - dove, riga_accessorio(a, riga.substr(dove + 3, fine - dove - 3)));
  }
  const std::pair<const char*, std::string> segnaposti[] = {
      {"<LA>", a.file(kLinea)}, {"<TA>", a.file(kTreno)}, {"<SA>", a.file(kAccessorio)},
      {"<LB>", b.file(kLinea)}, {"<TB>", b.file(kTreno)}, {"<SB>", b.file(kAccessorio)}};
  for (const auto& [segnaposto, percorso] : segnaposti) {
    for (auto dove = riga.find(segnaposto); dove != std::string::npos; dove = riga.find(segnaposto)) {
      riga.replace(dove, std::string(segnaposto).size(), percorso);
    }
  }
  return riga;
}

struct Ritocco {
  std::string file;
  std::string da;
  std::string a;
};

// A slowdown both sides have, where the embedded scenario has none.
const Ritocco kConRallentamento{kTreno, "[rallentamenti]\r\n",
                                "[rallentamenti]\r\nrallentamento, 40000, 60, 500, 1, 1, 0\r\n"};

const std::string kScheda = "document Brisca_Nolte_52806_scheda_treno.txt: ";
const std::string kOrdine = "document Brisca_Nolte_52806_rallentamenti.txt: ";

// One edit of B (after `comune` on both sides): the lines diff prints first,
// in order, and the documents whose rows the edit changes after them (the
// sheet's times between timetabled rows come from the running times, so its
// rows are only named; a slowdown edited in place may move none of them).
struct Caso {
  const char* nome;
  std::vector<Ritocco> comune;
  std::vector<Ritocco> modifiche;
  std::vector<std::string> attese;
  std::vector<std::string> documenti;
};

TEST(DiffAutore, EachEditIsOneLineInTheAuthorsTerms) {
  const std::string segnale_11750 = "segnale,  11750, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0\r\n";
  const std::string tutto_segnale =
      "left kind 2, left aspects 4 0 0, rapp 0, right kind 2, right aspects 1 0 0, signal time 0 s";
  const Caso casi[] = {
      {"slowdown: its changed fields on one line", {kConRallentamento},
       {{kTreno, "rallentamento, 40000, 60, 500", "rallentamento, 40000, 40, 700"}},
       {"slowdown at km 40.000: speed 60 -> 40 km/h, length 500 -> 700 m (<TA>:56 -> <TB>:56)",
        kOrdine + "\" |  1|EMPOLI                      |    40.000  |     60   |     500 |   A        |\" "
                  "-> \" |  1|EMPOLI                      |    40.000  |     40   |     700 |   A        |\" "
                  "(row 13 -> row 13)"},
       {}},
      {"slowdown: start, speed and length edited", {kConRallentamento},
       {{kTreno, "rallentamento, 40000, 60, 500", "rallentamento, 40300, 40, 800"}},
       {"slowdown moved from km 40.000 to km 40.300: speed 60 -> 40 km/h, length 500 -> 800 m "
        "(<TA>:56 -> <TB>:56)"},
       {kOrdine}},
      {"slowdown added", {},
       {kConRallentamento},
       {"slowdown at km 40.000: added (speed 60 km/h, length 500 m, f_tt 1, f_ta 1, d_v 0) (<TB>:56)"},
       {kOrdine, kScheda}},
      {"signal moved 100 m", {},
       {{kTreno, "segnale,  21950, 2, 4, 0", "segnale,  22050, 2, 4, 0"}},
       {"signal moved from km 21.950 to km 22.050 (<TA>:72 -> <TB>:72)"}, {}},
      {"signal moved with another kind: not sure, removed and added", {},
       {{kTreno, "segnale,  21950, 2, 4, 0", "segnale,  22050, 1, 4, 0"}},
       {"signal at km 21.950: removed (" + tutto_segnale + ") (<TA>:72)",
        "signal at km 22.050: added (left kind 1, left aspects 4 0 0, rapp 0, right kind 2, right "
        "aspects 1 0 0, signal time 0 s) (<TB>:72)"},
       {}},
      {"signal moved farther than 1,000 m: removed and added", {},
       {{kTreno, "segnale,  21950, 2, 4, 0", "segnale,  23000, 2, 4, 0"}},
       {"signal at km 21.950: removed (" + tutto_segnale + ") (<TA>:72)",
        "signal at km 23.000: added (" + tutto_segnale + ") (<TB>:72)"},
       {}},
      {"signal moved past another: removed and added",
       {{kTreno, "segnale,  23500", "segnale,  22500, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0\r\nsegnale,  23500"}},
       {{kTreno, "segnale,  21950, 2, 4, 0", "segnale,  22900, 2, 4, 0"}},
       {"signal at km 21.950: removed (" + tutto_segnale + ") (<TA>:72)",
        "signal at km 22.900: added (" + tutto_segnale + ") (<TB>:72)"},
       {}},
      {"signal: a changed field", {},
       {{kTreno, "segnale,   9800, 2, 4, 0, 0", "segnale,   9800, 2, 4, 1, 0"}},
       {"signal at km 9.800: left aspects 4 0 0 -> 4 1 0 (<TA>:65 -> <TB>:65)"}, {}},
      {"signal removed", {}, {{kTreno, segnale_11750, ""}},
       {"signal at km 11.750: removed (" + tutto_segnale + ") (<TA>:66)"}, {}},
      {"signal added", {},
       {{kTreno, "segnale,  29450", "segnale,  26500, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0\r\nsegnale,  29450"}},
       {"signal at km 26.500: added (" + tutto_segnale + ") (<TB>:77)"}, {}},
      {"curve sharpness", {}, {{kLinea, "curvas5,  4050,  700", "curvas4,  4050,  700"}},
       {"curve at km 4.050: sharpness 5 -> 4 (<LA>:43 -> <LB>:43)"}, {}},
      {"gradient", {}, {{kLinea, "pendenza  , 14000   , 1", "pendenza  , 14000   , 3"}},
       {"gradient at km 14.000: 1 -> 3 per mille (<LA>:23 -> <LB>:23)"}, {}},
      {"route length", {}, {{kLinea, "lunghezza percorso,    82000", "lunghezza percorso,    82100"}},
       {"route length: 82,000 -> 82,100 m (<LA>:6 -> <LB>:6)"}, {}},
      {"clock", {},
       {{kTreno, "orologio,    18              6", "orologio,    18              7"}},
       {"clock: 18:06:40 -> 18:07:40 (<TA>:8 -> <TB>:8)"}, {}},
      {"station time", {}, {{kTreno, "18,25, 0, SIGNA", "18,26, 0, SIGNA"}},
       {"station SIGNA at km 15.900: time 18:25:00 -> 18:26:00 (<TA>:41 -> <TB>:41)"}, {kScheda}},
      {"station moved, matched by its name", {}, {{kTreno, "   15900, 12", "   16000, 12"}},
       {"station SIGNA moved from km 15.900 to km 16.000 (<TA>:41 -> <TB>:41)"}, {kScheda}},
      {"station renamed, matched by its position", {}, {{kTreno, "S.DONNINO", "S. DONNINO"}},
       {"station S.DONNINO at km 11.950: name \"S.DONNINO\" -> \"S. DONNINO\" (<TA>:40 -> <TB>:40)"},
       {}},
      {"station added", {},
       {{kTreno, "stazione,   27550",
         "stazione,   23000, 2,  300,  0, 0, 0,  0,0,0,  0,0,0,   30,  18,32, 0, NUOVA\r\n"
         "stazione,   27550"}},
       {"station NUOVA at km 23.000: added (kind 2, platform length 300 m, tps 0, tab 0, mar 0, "
        "rd2 0, rd3 0, rap 0, d1 0, d2 0, d3 0, ac 30, time 18:32:00) (<TB>:43)"},
       {kScheda}},
      {"station copied with its name kept: the copy is the one added", {},
       {{kTreno, "stazione,   15900",
         "stazione,   13500, 12,  600,  0, 0, 1,  1,1,0,  4,1,1,   60,  18,22, 0, SIGNA\r\n"
         "stazione,   15900"}},
       {"station SIGNA at km 13.500: added (kind 12, platform length 600 m, tps 0, tab 0, mar 1, "
        "rd2 1, rd3 1, rap 0, d1 4, d2 1, d3 1, ac 60, time 18:22:00) (<TB>:41)"},
       {kScheda}},
      {"sidecar key changed, and the sheet's title row", {},
       {{kAccessorio, "origin = \"FIRENZE S.M.N.\"", "origin = \"FIRENZE SMN\""}},
       {"sidecar sheet.origin: \"FIRENZE S.M.N.\" -> \"FIRENZE SMN\" (<SA>:<S#origin => -> <SB>:<S#origin =>)",
        kScheda + "\" |   TRENO n. 117    |                da: FIRENZE S.M.N.            |    V160 B    |\" "
                  "-> \" |   TRENO n. 117    |                da: FIRENZE SMN               |    V160 B    |\" "
                  "(row 5 -> row 5)"},
       {}},
      {"sidecar key removed", {}, {{kAccessorio, "rank = \"B\"\n", ""}},
       {"sidecar train.rank: removed \"B\" (<SA>:<S#rank =>)"}, {}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const Scenario a, b;
    for (const Ritocco& r : caso.comune) {
      a.modifica(r.file, r.da, r.a);
      b.modifica(r.file, r.da, r.a);
    }
    for (const Ritocco& r : caso.modifiche) b.modifica(r.file, r.da, r.a);
    const Esito esito = strumento({"diff", a.percorso(), b.percorso()});
    EXPECT_EQ(esito.stato, 1) << esito.errori;
    const std::vector<std::string> uscita = righe(esito.uscita);
    ASSERT_GE(uscita.size(), caso.attese.size()) << esito.uscita;
    for (std::size_t i = 0; i < caso.attese.size(); ++i) {
      EXPECT_EQ(uscita[i], con_percorsi(caso.attese[i], a, b));
    }
    // The rest: rows of the documents named, each of them at least once.
    std::vector<bool> visti(caso.documenti.size(), false);
    for (std::size_t i = caso.attese.size(); i < uscita.size(); ++i) {
      const auto documento = std::find_if(caso.documenti.begin(), caso.documenti.end(),
                                          [&](const std::string& d) { return uscita[i].rfind(d, 0) == 0; });
      EXPECT_NE(documento, caso.documenti.end()) << uscita[i];
      if (documento != caso.documenti.end()) visti[documento - caso.documenti.begin()] = true;
    }
    for (std::size_t i = 0; i < visti.size(); ++i) EXPECT_TRUE(visti[i]) << caso.documenti[i];
  }
}

// The same lines as one JSON object: each side's file and line, every field
// that changed with its unit.
TEST(DiffAutore, JsonHoldsTheFieldsAndBothSidesPlaces) {
  const Scenario a, b;
  for (const Scenario* s : {&a, &b}) s->modifica(kConRallentamento.file, kConRallentamento.da, kConRallentamento.a);
  b.modifica(kTreno, "rallentamento, 40000, 60, 500", "rallentamento, 40300, 40, 800");
  const Esito esito = strumento({"diff", a.percorso(), b.percorso(), "--json"});
  EXPECT_EQ(esito.stato, 1) << esito.errori;
  const auto json = nlohmann::json::parse(esito.uscita);
  EXPECT_EQ(json.at("format_version").get<double>(), 3);
  EXPECT_EQ(json.at("view").get<std::string>(), "entries");
  EXPECT_FALSE(json.at("equal").get<bool>());
  const auto& d = json.at("differences").at(0);
  EXPECT_EQ(d.at("feature").get<std::string>(), "slowdown");
  EXPECT_EQ(d.at("change").get<std::string>(), "moved");
  EXPECT_EQ(d.at("position_a_m").get<double>(), 40000);
  EXPECT_EQ(d.at("position_b_m").get<double>(), 40300);
  EXPECT_EQ(d.at("a").at("file").get<std::string>(), a.file(kTreno));
  EXPECT_EQ(d.at("b").at("line").get<double>(), 56);
  const auto& campi = d.at("fields");
  ASSERT_EQ(campi.size(), 2u);
  EXPECT_EQ(campi.at(0).at("field").get<std::string>(), "speed");
  EXPECT_EQ(campi.at(0).at("before").get<std::string>(), "60");
  EXPECT_EQ(campi.at(0).at("after").get<std::string>(), "40");
  EXPECT_EQ(campi.at(0).at("unit").get<std::string>(), "km/h");
  EXPECT_EQ(campi.at(1).at("field").get<std::string>(), "length");
  EXPECT_EQ(d.at("text").get<std::string>(),
            "slowdown moved from km 40.000 to km 40.300: speed 60 -> 40 km/h, length 500 -> 800 m (" +
                a.file(kTreno) + ":56 -> " + b.file(kTreno) + ":56)");
}

// --cells keeps the cells' lines for description files; the author's view of
// the same edit is one line.
TEST(DiffAutore, CellsAreBehindTheSwitch) {
  const Scenario a, b;
  b.modifica(kTreno, "segnale,  21950, 2, 4, 0", "segnale,  22050, 2, 4, 0");
  const Esito autore = strumento({"diff", a.percorso(), b.percorso()});
  EXPECT_EQ(righe(autore.uscita).size(), 1u) << autore.uscita;
  const Esito celle = strumento({"diff", a.percorso(), b.percorso(), "--cells"});
  EXPECT_EQ(celle.stato, 1);
  const auto uscita = righe(celle.uscita);
  ASSERT_EQ(uscita.size(), 3u) << celle.uscita;
  EXPECT_EQ(uscita[1].rfind("signal at 21.95 km: removed (", 0), 0u) << uscita[1];
  EXPECT_EQ(uscita[2].rfind("signal at 22.05 km: added (", 0), 0u) << uscita[2];
  const auto json = nlohmann::json::parse(
      strumento({"diff", a.percorso(), b.percorso(), "--cells", "--json"}).uscita);
  EXPECT_EQ(json.at("view").get<std::string>(), "cells");
  EXPECT_EQ(json.at("differences").size(), 3u);
}

}  // namespace
}  // namespace gs
