// An author's walk through scenario_tool: the skeleton of `init` grown into a
// small line (stations with stops and a pass, signals, a speed limit, a
// slowdown, a curve and a gradient) that every command takes; then each kind
// of mistake an author makes on that line, one at a time, read through every
// command together: check's diagnostic, compile's verdict and files, the
// timetable's legs, the documents written or refused, and what diff names
// between the good folder and the faulty one.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "programmi.h"
#include "nome_caso.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kLinea = "Via_linea.txt";
const std::string kTreno = "Via_9-.txt";
const std::string kAccessorio = "Via_9.toml";
const std::string kScenario = "Via_9.sim";
const std::vector<std::string> kDocumentiVia = {"Via_9_note.txt", "Via_9_rallentamenti.txt",
                                                "Via_9_scheda_treno.txt"};

// One edit of a file of the folder: `vecchio`, which must be there, becomes
// `nuovo` at its first place.
struct Modifica {
  std::string file;
  std::string vecchio;
  std::string nuovo;
};

// Where `m` left its text in the folder: the edited file's bytes and the
// offset of `nuovo` in them; npos where `vecchio` was not found.
std::size_t applica(const fs::path& cartella, const Modifica& m) {
  const std::string percorso = (cartella / m.file).string();
  std::string testo = test::leggi_byte(percorso);
  const std::size_t dove = testo.find(m.vecchio);
  if (dove == std::string::npos) return dove;
  testo.replace(dove, m.vecchio.size(), m.nuovo);
  test::scrivi_byte(percorso, testo);
  return dove;
}

// The skeleton grown into the line: 12 km, a gradient and a curve; stops at
// ORIGIN, MEZZO (30 s) and TERMINUS, PASSO passed at 08:08; a limit of
// 80 km/h from 8500 m, a slowdown at 60 km/h, two signals; the sidecar's
// arrival at 08:13.
const std::vector<Modifica>& crescita() {
  static const std::vector<Modifica> modifiche = {
      {kLinea, "lunghezza percorso, 6000", "lunghezza percorso, 12000"},
      {kLinea, "- their start and length in metres. This line runs straight.\r\n",
       "- their start and length in metres.\r\ncurvad3, 6500, 600\r\n"},
      {kTreno, "velocita' limite, 0, 100\r\n", "velocita' limite, 0, 100\r\nvelocita' limite, 8500, 80\r\n"},
      {kTreno, "stazione, 5000, 2, 400, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 6, 0, TERMINUS",
       "stazione, 4000, 2, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 30, 8, 5, 0, MEZZO\r\n"
       "stazione, 7000, 2, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 8, 0, PASSO\r\n"
       "stazione, 10000, 2, 400, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 12, 0, TERMINUS"},
      {kTreno, "three switches. None here.\r\n", "three switches.\r\nrallentamento, 5500, 60, 500, 0, 0, 0\r\n"},
      {kTreno, "segnale, 1000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\n",
       "segnale, 1000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\nsegnale, 8000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\n"},
      {kAccessorio, "arrival = \"08:07:00\"", "arrival = \"08:13:00\""},
  };
  return modifiche;
}

test::EsitoProgramma strumento(std::vector<std::string> argomenti) {
  return test::esegui_strumento(argomenti);
}

// The skeleton in `cartella`, grown into the line; its documents are still
// the skeleton's.
void cresci(const fs::path& cartella) {
  const test::EsitoProgramma init =
      strumento({"init", cartella.string(), "--skeleton", "--code", "Via", "--train", "9"});
  ASSERT_EQ(init.stato, 0) << init.errori;
  for (const Modifica& m : crescita()) {
    ASSERT_NE(applica(cartella, m), std::string::npos) << m.file << ": " << m.vecchio;
  }
}

// ---- What each command says, as the author reads it.

std::vector<std::string> righe(const std::string& testo) {
  std::vector<std::string> r;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    r.push_back(testo.substr(inizio, fine - inizio));
    inizio = fine + 1;
  }
  return r;
}

// check --json: its exit status and its diagnostics.
struct Verifica {
  int stato = -1;
  json diagnostiche;
};

Verifica leggi_check(const fs::path& cartella) {
  const test::EsitoProgramma check = strumento({"check", cartella.string(), "--json"});
  return {check.stato, json::parse(check.uscita).at("diagnostics")};
}

// The codes of the errors and warnings check says, but those of driver
// documents older than the scenario.
std::vector<std::string> codici_gravi(const Verifica& v) {
  std::vector<std::string> codici;
  for (const json& d : v.diagnostiche) {
    if (d.at("severity") != "information" && d.at("code") != "document-stale") codici.push_back(d.at("code"));
  }
  return codici;
}

// The diagnostic lines of a text output: every line but the command's own.
std::vector<std::string> righe_diagnostiche(const std::string& testo) {
  std::vector<std::string> r;
  for (const std::string& riga : righe(testo)) {
    if (riga.find(": error: ") != std::string::npos || riga.find(": warning: ") != std::string::npos ||
        riga.find(": note: ") != std::string::npos) {
      r.push_back(riga);
    }
  }
  return r;
}

// The timetable's table: the verdict of each leg, the last word of its row;
// none where the command refused.
struct Orario {
  int stato = -1;
  std::vector<std::string> verdetti;
  std::string errori;
};

Orario leggi_orario(const fs::path& cartella) {
  const test::EsitoProgramma t = strumento({"timetable", cartella.string()});
  Orario o{t.stato, {}, t.errori};
  const std::vector<std::string> r = righe(t.uscita);
  for (std::size_t i = 1; i < r.size(); ++i) {
    const std::size_t spazio = r[i].find_last_of(' ');
    std::string verdetto = r[i].substr(spazio + 1);
    // "too tight" and "not judged" are two words.
    if (r[i].size() > 10 && r[i].compare(r[i].size() - 9, 9, "too tight") == 0) verdetto = "too tight";
    if (r[i].size() > 11 && r[i].compare(r[i].size() - 10, 10, "not judged") == 0) verdetto = "not judged";
    o.verdetti.push_back(verdetto);
  }
  return o;
}

std::string documenti_in(const fs::path& cartella) {
  std::string tutti;
  for (const std::string& nome : kDocumentiVia) tutti += test::leggi_byte((cartella / nome).string()) + '\0';
  return tutti;
}

// ---- The walk: from the skeleton to a line every command takes.

TEST(PercorsoAutore, TheSkeletonGrowsIntoALineEveryCommandTakes) {
  const test::CartellaTemporanea dir;
  cresci(dir.percorso());

  // The description files are clean; only the skeleton's documents are
  // older than the line now.
  const Verifica prima = leggi_check(dir.percorso());
  EXPECT_EQ(prima.stato, 0) << prima.diagnostiche.dump(1);
  EXPECT_FALSE(prima.diagnostiche.empty());
  for (const json& d : prima.diagnostiche) EXPECT_EQ(d.at("code"), "document-stale") << d.dump();

  const test::EsitoProgramma documenti = strumento({"documents", dir.percorso().string()});
  ASSERT_EQ(documenti.stato, 0) << documenti.errori;
  const std::string scritti = documenti_in(dir.percorso());
  EXPECT_NE(scritti.find("PASSO"), std::string::npos);

  const Verifica dopo = leggi_check(dir.percorso());
  EXPECT_EQ(dopo.stato, 0);
  EXPECT_EQ(dopo.diagnostiche, json::array()) << dopo.diagnostiche.dump(1);

  const test::EsitoProgramma compile = strumento({"compile", dir.percorso().string()});
  ASSERT_EQ(compile.stato, 0) << compile.errori;
  EXPECT_EQ(compile.errori, "");
  for (const std::string& nome : {std::string("Via_linea.dat"), kScenario, std::string("Via_9.dat")}) {
    EXPECT_TRUE(test::esiste(dir.file(nome))) << nome;
  }
  EXPECT_NE(compile.uscita.find("stations       4"), std::string::npos) << compile.uscita;
  EXPECT_NE(compile.uscita.find("slowdowns      1"), std::string::npos) << compile.uscita;

  // Two legs, both kept: ORIGIN-MEZZO and MEZZO-TERMINUS past PASSO.
  const Orario orario = leggi_orario(dir.percorso());
  EXPECT_EQ(orario.stato, 0) << orario.errori;
  EXPECT_EQ(orario.verdetti, (std::vector<std::string>{"kept", "kept"}));
  EXPECT_EQ(orario.errori, "");

  // Written again from the same files, the documents are the same bytes.
  const test::EsitoProgramma ancora = strumento({"documents", dir.percorso().string()});
  ASSERT_EQ(ancora.stato, 0) << ancora.errori;
  EXPECT_EQ(documenti_in(dir.percorso()), scritti);
}

// ---- Each mistake on that line, read through every command.

enum class Atteso { errore, avviso, nessuno };

struct Sbaglio {
  const char* nome;
  Modifica modifica;
  // check: the diagnostic's code and severity, standing at the first byte
  // of `ancora` (searched from the edit on); `riga_sola`: at its line alone.
  const char* codice;
  Atteso gravita;
  std::string ancora;
  bool riga_sola;
  // timetable: each leg's verdict; none where it refuses.
  std::vector<std::string> verdetti;
  bool scrive_documenti;
  // diff from the good folder: its exit status and the start of the line
  // that names the entry changed (empty: no entry is named).
  int stato_diff;
  std::string diff;
};

void PrintTo(const Sbaglio& s, std::ostream* o) { *o << s.nome; }

const std::vector<std::string> kTenuto = {"kept", "kept"};
const std::vector<std::string> kRifiuta = {};
constexpr Atteso E = Atteso::errore;
constexpr Atteso W = Atteso::avviso;

const std::vector<Sbaglio>& sbagli() {
  static const std::vector<Sbaglio> tabella = {
      // A stop's departure typed 10 minutes late: out of line with both its
      // neighbours, it is the one blamed, and neither leg it touches is kept.
      {"a time going backwards", {kTreno, "8, 5, 0, MEZZO", "8, 15, 0, MEZZO"},
       "time-backwards", E, "8, 15, 0, MEZZO", false, {"backwards", "backwards"}, false, 1,
       "station MEZZO at km 4.000: time 08:05:00 -> 08:15:00"},
      // A passing time before the departure before it: the leg it lies in is
      // not kept, though its stops' times are in order.
      {"a passing time going backwards", {kTreno, "8, 8, 0, PASSO", "8, 3, 0, PASSO"},
       "time-backwards", E, "8, 3, 0, PASSO", false, {"kept", "backwards"}, false, 1,
       "station PASSO at km 7.000: time 08:08:00 -> 08:03:00"},
      // The leg as a whole is kept; the passing time is not.
      {"a passing time too tight", {kTreno, "8, 8, 0, PASSO", "8, 6, 0, PASSO"},
       "timetable-too-tight", W, "8, 6, 0, PASSO", false, kTenuto, true, 1,
       "station PASSO at km 7.000: time 08:08:00 -> 08:06:00"},
      {"the sidecar's arrival before the last departure",
       {kAccessorio, "arrival = \"08:13:00\"", "arrival = \"08:04:00\""}, "time-backwards", E, "arrival", true,
       {"kept", "backwards"}, false, 1, "sidecar timetable.arrival: 08:13:00 -> 08:04:00"},
      // 5,5 stores 5, as before: the compile reads no other entry.
      {"a decimal comma", {kLinea, "pendenza, 2000, 5", "pendenza, 2000, 5,5"}, "decimal-comma", E, ",5", false,
       kRifiuta, false, 1, ""},
      {"a speed limit out of order, its value lost",
       {kTreno, "velocita' limite, 8500, 80\r\n", "velocita' limite, 8500, 80\r\nvelocita' limite, 3000, 90\r\n"},
       "out-of-order", E, "3000, 90", false, kRifiuta, false, 1, "speed limit at km 3.000: added 90 km/h"},
      {"a sidecar key in the wrong table",
       {kAccessorio, "arrival = \"08:13:00\"", "arrival = \"08:13:00\"\npower_kw = 3000.0"}, "sidecar-unknown-key",
       E, "power_kw", false, kTenuto, false, 0, ""},
      {"a negative coach count", {kTreno, "numero vetture, 6", "numero vetture, -6"}, "out-of-range", E, "-6",
       false, kRifiuta, false, 1, "coaches: 6 -> -6"},
      {"a Ctrl-Z after the last line", {kTreno, "[fine]\r\n", "[fine]\r\n\x1A"}, nullptr, Atteso::nessuno, "",
       false, kTenuto, true, 0, ""},
      {"a comment opened with an en dash", {kTreno, "- Rail adhesion", "\x96 Rail adhesion"}, "look-alike-dash", W,
       "\x96", false, kTenuto, true, 0, ""},
      // The stop time typed twice: every field after it one place late.
      {"one field too many", {kTreno, "30, 8, 5, 0, MEZZO", "30, 30, 8, 5, 0, MEZZO"}, "field-too-many", E,
       "30, 8, 5", false, kRifiuta, false, 1, "station MEZZO at km 4.000: name \"MEZZO\" -> "},
      {"a missing comma", {kTreno, "segnale, 8000", "segnale 8000"}, "missing-comma", E, "8000", false, kRifiuta,
       false, 2, ""},
      {"a no-break space", {kLinea, "pendenza, 4000", "pendenza, \xA0" "4000"}, "invisible-blank", E, "\xA0",
       false, kRifiuta, false, 2, ""},
      {"a line pasted twice", {kLinea, "pendenza, 4000, 0", "pendenza, 2000, 5\r\npendenza, 4000, 0"},
       "pasted-twice", W, "pendenza, 2000, 5", false, kTenuto, true, 1, "gradient at km 2.000: added 5 per mille"},
      // The name is stored without its quotes: nothing the compile reads
      // changed.
      {"a quoted station name", {kTreno, "0, MEZZO", "0, \"MEZZO\""}, "quoted-text", W, "\"MEZZO\"", false,
       kTenuto, true, 0, ""},
      {"a speed past any train's", {kTreno, "velocita' limite, 8500, 80", "velocita' limite, 8500, 800"},
       "speed-past-trains", W, "800", false, kTenuto, true, 1, "speed limit at km 8.500: 80 -> 800 km/h"},
      {"a station name two stations share", {kTreno, "0, PASSO", "0, MEZZO"}, "station-name-shared", W, "MEZZO",
       false, kTenuto, true, 1, "station PASSO at km 7.000: name \"PASSO\" -> \"MEZZO\""},
      {"a clock after the first departure", {kTreno, "orologio, 7, 58, 0", "orologio, 8, 10, 0"},
       "clock-after-departure", W, "8, 10, 0", false, kTenuto, true, 1, "clock: 07:58:00 -> 08:10:00"},
      // Warned of by check and compile, refused by documents.
      {"a departure with seconds", {kTreno, "8, 5, 0, MEZZO", "8, 5, 20, MEZZO"}, "document-time-not-shown", W,
       "20, MEZZO", false, kTenuto, false, 1, "station MEZZO at km 4.000: time 08:05:00 -> 08:05:20"},
  };
  return tabella;
}

// The good line, grown once with its documents; each case edits a copy.
class Sbagli : public ::testing::TestWithParam<Sbaglio> {
 protected:
  static void SetUpTestSuite() {
    buona_ = std::make_unique<test::CartellaTemporanea>();
    cresci(buona_->percorso());
    ASSERT_EQ(strumento({"documents", buona_->percorso().string()}).stato, 0);
  }
  static void TearDownTestSuite() { buona_.reset(); }

  void SetUp() override {
    ASSERT_NE(buona_, nullptr);
    guasta_ = dir_.percorso() / "guasta";
    fs::copy(buona_->percorso(), guasta_);
    documenti_prima_ = documenti_in(guasta_);
    const Sbaglio& s = GetParam();
    const std::size_t dove = applica(guasta_, s.modifica);
    ASSERT_NE(dove, std::string::npos) << s.modifica.vecchio;
    // The line and column the diagnostic stands at.
    const std::string testo = test::leggi_byte((guasta_ / s.modifica.file).string());
    const std::size_t punto = testo.find(s.ancora, dove);
    ASSERT_NE(punto, std::string::npos) << s.ancora;
    const std::size_t inizio_riga = testo.rfind('\n', punto == 0 ? 0 : punto - 1);
    riga_ = 1 + std::count(testo.begin(), testo.begin() + static_cast<std::ptrdiff_t>(punto), '\n');
    colonna_ = s.riga_sola ? 0
                           : static_cast<std::int64_t>(punto - (inizio_riga == std::string::npos ? 0 : inizio_riga + 1)) + 1;
  }

  static std::unique_ptr<test::CartellaTemporanea> buona_;
  test::CartellaTemporanea dir_;
  fs::path guasta_;
  std::string documenti_prima_;
  std::int64_t riga_ = 0;
  std::int64_t colonna_ = 0;
};

std::unique_ptr<test::CartellaTemporanea> Sbagli::buona_;

TEST_P(Sbagli, CheckSaysItOnceAtItsPlace) {
  const Sbaglio& s = GetParam();
  const Verifica v = leggi_check(guasta_);
  EXPECT_EQ(v.stato, s.gravita == E ? 1 : 0) << v.diagnostiche.dump(1);
  if (s.codice == nullptr) {
    EXPECT_EQ(v.diagnostiche, json::array()) << v.diagnostiche.dump(1);
    return;
  }
  // Said once, and no consequence of it said besides.
  EXPECT_EQ(codici_gravi(v), std::vector<std::string>{s.codice}) << v.diagnostiche.dump(1);
  for (const json& d : v.diagnostiche) {
    if (d.at("code") != s.codice) continue;
    EXPECT_EQ(d.at("file"), s.modifica.file);
    EXPECT_EQ(d.at("line"), riga_);
    EXPECT_EQ(d.at("column"), colonna_);
    EXPECT_EQ(d.at("severity"), s.gravita == E ? "error" : "warning");
  }
}

TEST_P(Sbagli, CompileSaysWhatCheckSaysAndWritesOnlyWithoutErrors) {
  const test::EsitoProgramma check = strumento({"check", guasta_.string()});
  const test::EsitoProgramma compile = strumento({"compile", guasta_.string()});
  EXPECT_EQ(compile.stato, check.stato) << compile.errori;
  EXPECT_EQ(righe_diagnostiche(compile.errori), righe_diagnostiche(check.uscita));
  EXPECT_EQ(test::esiste((guasta_ / kScenario).string()), check.stato == 0);
}

TEST_P(Sbagli, TheTimetableShowsTheLegsOrRefusesAndSaysTheError) {
  const Sbaglio& s = GetParam();
  const Orario o = leggi_orario(guasta_);
  EXPECT_EQ(o.stato, s.verdetti.empty() ? 1 : 0) << o.errori;
  EXPECT_EQ(o.verdetti, s.verdetti);
  if (s.gravita == E) {
    EXPECT_NE(o.errori.find(std::string("[") + s.codice + "]"), std::string::npos) << o.errori;
  }
  if (s.verdetti.empty()) {
    EXPECT_NE(o.errori.find("does not compile"), std::string::npos) << o.errori;
  }
}

TEST_P(Sbagli, DocumentsAreWrittenOrRefusedWithNothingTouched) {
  const Sbaglio& s = GetParam();
  const test::EsitoProgramma documenti = strumento({"documents", guasta_.string()});
  EXPECT_EQ(documenti.stato, s.scrive_documenti ? 0 : 1) << documenti.errori;
  if (!s.scrive_documenti) {
    EXPECT_NE(documenti.errori.find(std::string("[") + s.codice + "]"), std::string::npos) << documenti.errori;
    EXPECT_EQ(documenti_in(guasta_), documenti_prima_);
    return;
  }
  // What was written is what the scenario gives now.
  for (const json& d : leggi_check(guasta_).diagnostiche) EXPECT_NE(d.at("code"), "document-stale") << d.dump();
}

TEST_P(Sbagli, DiffNamesTheEntryAndTheLineChanged) {
  const Sbaglio& s = GetParam();
  const test::EsitoProgramma diff = strumento({"diff", buona_->percorso().string(), guasta_.string()});
  EXPECT_EQ(diff.stato, s.stato_diff) << diff.uscita << diff.errori;
  const std::string dove = (guasta_ / s.modifica.file).string() + ":" + std::to_string(riga_);
  if (s.stato_diff == 2) {
    // Description files that do not compile: the error at its line.
    EXPECT_NE(diff.errori.find("do not compile"), std::string::npos) << diff.errori;
    EXPECT_NE(diff.errori.find(dove + ":" + std::to_string(colonna_) + ": error: "), std::string::npos)
        << diff.errori;
    EXPECT_NE(diff.errori.find(std::string("[") + s.codice + "]"), std::string::npos) << diff.errori;
    return;
  }
  if (s.diff.empty()) {
    for (const std::string& riga : righe(diff.uscita)) {
      EXPECT_EQ(riga.rfind("documents: ", 0), 0u) << riga;
    }
    return;
  }
  bool trovata = false;
  for (const std::string& riga : righe(diff.uscita)) {
    if (riga.rfind(s.diff, 0) != 0) continue;
    trovata = true;
    EXPECT_NE(riga.find(dove + ")"), std::string::npos) << riga;
  }
  EXPECT_TRUE(trovata) << diff.uscita;
}

INSTANTIATE_TEST_SUITE_P(Casi, Sbagli, ::testing::ValuesIn(sbagli()), test::NomeDelCaso{});

}  // namespace
}  // namespace gs
